// Text from a log as XML character data: markup escaped, and bytes that no
// XML document may hold (control bytes, broken UTF-8) replaced.
#ifndef PLOT_XML_TEXT_H_
#define PLOT_XML_TEXT_H_

#include <string>
#include <string_view>

namespace plot {

std::string xml_text(std::string_view text);

}  // namespace plot

#endif  // PLOT_XML_TEXT_H_
