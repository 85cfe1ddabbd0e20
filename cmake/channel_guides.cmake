# The channel guide, in English and French, as the probe prints it
# (--channels) from the driver's own tables: made at build time for the
# packages, never kept in the sources. channel_guide_en.txt and
# channel_guide_fr.txt in the build's packaging/.
set(channel_guides)
if(WIN32)
  # Wine would need a prefix of its own at build time; the Linux build's
  # probe prints the same guide from the same tables, and the package checks
  # compare the zip's guides with what its own probe prints.
  set(guide_probe ${TES2730_LINUX_BUILD_DIR}/tes2730-probe)
else()
  # The build's own probe, under its emulator (qemu-user) in a cross build.
  set(guide_probe tes2730-probe)
endif()
foreach(lang en fr)
  set(guide ${PROJECT_BINARY_DIR}/packaging/channel_guide_${lang}.txt)
  add_custom_command(OUTPUT ${guide}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${guide_probe} --channels --lang ${lang} > ${guide}.new
    COMMAND ${CMAKE_COMMAND} -E rename ${guide}.new ${guide}
    DEPENDS ${guide_probe})
  list(APPEND channel_guides ${guide})
endforeach()
set(channel_guide_en ${PROJECT_BINARY_DIR}/packaging/channel_guide_en.txt)
set(channel_guide_fr ${PROJECT_BINARY_DIR}/packaging/channel_guide_fr.txt)
