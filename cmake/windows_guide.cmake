# The guides for the lab, in the zip: LISEZMOI.txt (French) and README.txt
# (English), plain text from their own sources, each with the probe's
# channel guide in its language; UTF-8 with CR LF and a byte order mark, so
# that Notepad shows them as written: Notepad before Windows 10 1903 reads a
# file without the mark as the ANSI code page and garbles the accents. The
# sources have no mark. The package checks compare both channel guides with
# what the packaged probe prints.
set(guide_dir ${PROJECT_BINARY_DIR}/packaging)
set(channel_guide_fr ${PROJECT_SOURCE_DIR}/packaging/channel_guide_fr.txt)
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/LISEZMOI.txt
             ${PROJECT_SOURCE_DIR}/packaging/README.txt ${channel_guide_fr} ${readme})

file(READ ${channel_guide_fr} TES2730_CHANNEL_GUIDE_FR)

# The English channel guide is the README's, whose block an end-to-end test
# compares with the probe's output.
file(READ ${readme} readme_text)
string(FIND "${readme_text}" "\n## What each channel answers\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"## What each channel answers\"")
endif()
string(SUBSTRING "${readme_text}" ${start} -1 readme_text)
string(FIND "${readme_text}" "```text\n" start)
string(FIND "${readme_text}" "\n```\n" end)
if(start EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "README.md's channel section has no text block")
endif()
math(EXPR start "${start} + 8")
math(EXPR length "${end} + 1 - ${start}")
string(SUBSTRING "${readme_text}" ${start} ${length} TES2730_CHANNEL_GUIDE_EN)

foreach(guide LISEZMOI.txt README.txt)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/${guide} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 byte_order_mark)
  file(WRITE ${guide_dir}/${guide} "${byte_order_mark}${text}")
endforeach()

set(windows_guides ${guide_dir}/LISEZMOI.txt ${guide_dir}/README.txt)
