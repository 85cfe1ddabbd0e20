# Makes the README that the Debian package ships from README.md, run at
# build time:
#   cmake -DSOURCE=README.md -DOUTPUT=out -P user_readme.cmake
# What only a checkout has (its scripts, the figure in doc/, CONTRIBUTING.md,
# LICENSE) lies in README.md between a line "<!-- checkout only -->" and a
# line "<!-- end checkout only -->", and is left out; a line
# "<!-- package: TEXT -->", which GitHub does not show, is TEXT here.
file(READ ${SOURCE} text)
set(begin "<!-- checkout only -->\n")
set(end "<!-- end checkout only -->\n")
string(LENGTH "${end}" end_length)
set(kept "")
string(FIND "${text}" "${begin}" at)
while(NOT at EQUAL -1)
  string(SUBSTRING "${text}" 0 ${at} before)
  string(APPEND kept "${before}")
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" "${end}" stop)
  if(stop EQUAL -1)
    message(FATAL_ERROR "${SOURCE}: a checkout-only part without its end")
  endif()
  math(EXPR stop "${stop} + ${end_length}")
  string(SUBSTRING "${text}" ${stop} -1 text)
  string(FIND "${text}" "${begin}" at)
endwhile()
string(APPEND kept "${text}")
string(FIND "${kept}" "${end}" stray)
if(NOT stray EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: a checkout-only part's end without its beginning")
endif()
string(REGEX REPLACE "<!-- package: ([^\n]*) -->" "\\1" kept "${kept}")
file(WRITE ${OUTPUT} "${kept}")
