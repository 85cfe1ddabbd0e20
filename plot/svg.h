// The figure of a reading log as an SVG 1.1 document: one panel per port
// and unit, the readings placed by their true instant and labelled in local
// time, under each panel a strip that shows the share of the port's rows
// that failed, by status, in each pixel column; each panel's heading says
// how many failed, by status. Plain SVG (generic fonts, no script, nothing
// outside the file), so that a browser and an office suite both open it.
//
// A log is read twice, as a stream: survey() every row, start_drawing(),
// place() every row again, then svg(). Nothing is kept per row: the memory
// and the figure's size are the figure's, whatever the log's length or its
// rows' order.
#ifndef PLOT_SVG_H_
#define PLOT_SVG_H_

#include <memory>
#include <string>
#include <vector>

#include "readings/log_read.h"
#include "text/language.h"

namespace plot {

/// The figure's width in pixels, and the plotting area's: the number of
/// columns each panel's readings are gathered in.
inline constexpr int kWidth = 1000;
inline constexpr int kPlotLeft = 90;
inline constexpr int kPlotWidth = 880;

/// The line's colour, kept for the line alone (the tests look for it).
inline constexpr const char* kLineColour = "#0000C8";

/// How a status is shown: its colour ("#D55E00"), hatched or not, its name
/// in the figure's language, and its place in the order of the statuses.
struct StatusLook {
  std::string colour;
  bool hatched = false;
  std::string name;
  int order = 0;
};

class Figure {
 public:
  Figure();
  ~Figure();
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  /// The first pass.
  void survey(const readings::Row& row);
  /// Between the passes: the statuses' looks, by the log's status numbers
  /// (a status without one is grey, hatched, named by its keyword).
  void start_drawing(const readings::Log& lists,
                     const std::vector<StatusLook>& looks);
  /// The second pass, over the same rows.
  void place(const readings::Row& row);
  /// The document, from the lists of the log read.
  std::string svg(const readings::Log& lists, text::Language language) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// The figure of a log read whole: both passes over its rows.
std::string figure_svg(const readings::Log& log,
                       const std::vector<StatusLook>& looks,
                       text::Language language);

}  // namespace plot

#endif  // PLOT_SVG_H_
