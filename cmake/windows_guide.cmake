# The guide for the lab, in the zip: LISEZMOI.txt (French, its own source,
# with the probe's French channel guide) and README.txt (English: the
# README's Windows and channel sections), UTF-8 with CR LF, so that Notepad
# shows them as written. The package checks compare both channel guides
# with what the packaged probe prints.
set(guide_dir ${PROJECT_BINARY_DIR}/packaging)
set(channel_guide ${PROJECT_SOURCE_DIR}/packaging/channel_guide_fr.txt)
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/LISEZMOI.txt ${channel_guide} ${readme})

file(READ ${channel_guide} TES2730_CHANNEL_GUIDE_FR)
file(READ ${PROJECT_SOURCE_DIR}/packaging/LISEZMOI.txt guide_fr)
string(CONFIGURE "${guide_fr}" guide_fr @ONLY)
string(REPLACE "\n" "\r\n" guide_fr "${guide_fr}")
file(WRITE ${guide_dir}/LISEZMOI.txt "${guide_fr}")

# Appends to out the README's section under "## heading", up to the next
# heading of that level, heading included.
function(append_readme_section heading out)
  file(READ ${readme} text)
  string(FIND "${text}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"## ${heading}\"")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n## " end)
  string(SUBSTRING "${text}" 0 ${end} text)
  set(${out} "${${out}}${text}\n" PARENT_SCOPE)
endfunction()

set(guide_en "TES 2730 driver for host measurement programs, version ${PROJECT_VERSION}\n\n")
append_readme_section("On Windows" guide_en)
append_readme_section("What each channel answers" guide_en)
string(REPLACE "\n" "\r\n" guide_en "${guide_en}")
file(WRITE ${guide_dir}/README.txt "${guide_en}")

set(windows_guides ${guide_dir}/LISEZMOI.txt ${guide_dir}/README.txt)
