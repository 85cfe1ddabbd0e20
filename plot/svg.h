// The figure of a reading log as an SVG 1.1 document: one panel per unit,
// the readings against the rows' local time, failed readings as gaps
// coloured by status, range changes marked, min, mean and max per panel.
// Plain SVG (generic fonts, no script, nothing outside the file), so that a
// browser and an office suite both open it.
#ifndef PLOT_SVG_H_
#define PLOT_SVG_H_

#include <string>

#include "readings/log_read.h"
#include "text/language.h"

namespace plot {

/// The figure's size in pixels, and the plotting area's width: the number
/// of columns each quantity is reduced to.
inline constexpr int kWidth = 1000;
inline constexpr int kPlotLeft = 90;
inline constexpr int kPlotWidth = 880;
inline constexpr int kPanelHeight = 240;
/// At most this many panels: the units after them are said, not drawn.
inline constexpr int kMaxPanels = 8;

/// The line's colour, kept for the line alone (the tests look for it).
inline constexpr const char* kLineColour = "#0000C8";

std::string figure_svg(const readings::Log& log, text::Language language);

}  // namespace plot

#endif  // PLOT_SVG_H_
