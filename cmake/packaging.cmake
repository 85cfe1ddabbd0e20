# What is installed, and the packages CPack makes of it: a Debian package on
# Linux, a zip to put beside the host program on Windows.
set(TES2730_MAINTAINER "tes2730 developers <tes2730@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(programs tes2730)
foreach(companion tes2730-sim tes2730-probe)
  if(TARGET ${companion})
    list(APPEND programs ${companion})
  endif()
endforeach()

# Directories get 0755 whatever the builder's umask: the staging tree would
# otherwise pass on 0777 or 0775 into the package.
set(directory_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${directory_modes})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${directory_modes})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
             ${PROJECT_SOURCE_DIR}/packaging/copyright)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)

set(CPACK_PACKAGE_NAME tes2730)
set(CPACK_PACKAGE_VENDOR "${TES2730_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "driver for the TES 2730 serial multimeter")

include(${PROJECT_SOURCE_DIR}/cmake/channel_guides.cmake)
if(WIN32)
  # The guides for the lab: LISEZMOI.txt (French) and README.txt (English),
  # each with the channel guide in its language.
  set(windows_guides)
  foreach(guide LISEZMOI.txt:fr README.txt:en)
    string(REPLACE ":" ";" guide ${guide})
    list(GET guide 0 name)
    list(GET guide 1 lang)
    set(output ${PROJECT_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/packaging/${name}
              -DCHANNEL_GUIDE=${channel_guide_${lang}} -DVERSION=${PROJECT_VERSION}
              -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/windows_guide.cmake
      DEPENDS packaging/${name} ${channel_guide_${lang}} cmake/windows_guide.cmake)
    list(APPEND windows_guides ${output})
  endforeach()
  add_custom_target(guides ALL DEPENDS ${windows_guides})
  install(TARGETS ${programs} RUNTIME DESTINATION .)
  install(FILES ${windows_guides} DESTINATION .)
  # The licence as Notepad shows it, beside the guides.
  string(REPLACE "\n" "\r\n" licence "${licence}")
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt "${licence}")
  install(FILES ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
  # Linked stripped already.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tes2730-${PROJECT_VERSION}-win32)
  # "Extract all" makes a folder of its own already.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Debian wants man pages and the changelog compressed, with no timestamp
  # inside, so that each build makes the same package. The man pages exist
  # in English and in French.
  set(compressed)
  function(compress source subdir)
    get_filename_component(name ${source} NAME)
    set(output ${PROJECT_BINARY_DIR}/packaging/${subdir}${name}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/${subdir}
      COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
      DEPENDS ${source})
    set(compressed ${compressed} ${output} PARENT_SCOPE)
  endfunction()
  compress(packaging/changelog "")
  foreach(program IN LISTS programs)
    compress(man/${program}.1 man/)
    compress(man/fr/${program}.1 man/fr/)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/man/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/man/fr/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed})
  # The Debian copyright file (machine-readable, DEP-5): its licence
  # paragraph is LICENSE's terms, each line indented, blank lines as " .".
  string(REGEX REPLACE "^.*\nCopyright \\(c\\) [^\n]*\n\n" "" terms "${licence}")
  string(REGEX REPLACE "\n+$" "" terms "${terms}")
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " TES2730_LICENSE_TERMS " ${terms}")
  configure_file(packaging/copyright ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
  # The README without what only a checkout has.
  set(user_readme ${PROJECT_BINARY_DIR}/packaging/README.md)
  add_custom_command(OUTPUT ${user_readme}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${user_readme}
            -P ${PROJECT_SOURCE_DIR}/cmake/user_readme.cmake
    DEPENDS README.md cmake/user_readme.cmake)
  add_custom_target(user_readme ALL DEPENDS ${user_readme})
  install(FILES ${user_readme} ${PROJECT_BINARY_DIR}/packaging/copyright
          ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The channel guide in both languages. The Windows lab guide (LISEZMOI)
  # speaks of tes2730.exe and COM ports, so it stays in the zip.
  add_custom_target(guides ALL DEPENDS ${channel_guides})
  install(FILES ${channel_guide_en} RENAME channel-guide.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${channel_guide_fr} RENAME guide-des-canaux.txt
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The README's quick start, for French readers.
  install(FILES packaging/premiers-pas.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES packaging/lintian-overrides RENAME tes2730
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

  set(CPACK_GENERATOR DEB)
  set(CPACK_TES2730_STRIP ${CMAKE_STRIP})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_staged.cmake)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TES2730_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps reads only this machine's dpkg database, which has no
    # arm64 or armhf libc6: Depends is set by hand. The programs link
    # libstdc++ and libgcc statically and need libc6 alone, from the newest
    # glibc symbol version they use (readelf -V); tests/check_packages
    # checks both against the packaged programs.
    set(cross_glibc_arm64 2.35)
    set(cross_glibc_armhf 2.34)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TES2730_DEBIAN_ARCHITECTURE})
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6 (>= ${cross_glibc_${TES2730_DEBIAN_ARCHITECTURE}})")
  endif()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PACKAGE_DESCRIPTION
      "tes2730 reads a TES 2730 digital multimeter on a serial port for a host
measurement program: started once per request with a command word and up to
two numbers, it prints one line, the reading scaled for the channel asked for.

tes2730-sim is a virtual meter on a pseudo-terminal, for trying host programs
without a meter.")
  if(TARGET tes2730-probe)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "
tes2730-probe finds the meter, says why a reading fails and logs readings.")
  endif()
endif()

include(CPack)
