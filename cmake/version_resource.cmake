# The project's one version, for the programs: TES2730_VERSION in the code
# of every target that links tes2730_version.
add_library(tes2730_version INTERFACE)
target_compile_definitions(tes2730_version INTERFACE TES2730_VERSION="${PROJECT_VERSION}")

set(TES2730_PRODUCT "TES 2730")
# The licence's copyright line is the one statement of who holds the
# copyright and since when: the version resources and the Debian copyright
# file take it from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright \\(c\\) ")
if(NOT copyright_line MATCHES "^Copyright \\(c\\) ([0-9-]+) (.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEARS HOLDER\"")
endif()
set(TES2730_COPYRIGHT_YEARS ${CMAKE_MATCH_1})
set(TES2730_COPYRIGHT_HOLDER ${CMAKE_MATCH_2})
set(TES2730_COPYRIGHT "Copyright © ${TES2730_COPYRIGHT_YEARS} ${TES2730_COPYRIGHT_HOLDER}")

# Gives a Windows program a version resource (product, description, version,
# copyright, in English and French), which Explorer's Properties show.
# Elsewhere it does nothing, so that callers need no test of their own.
function(tes2730_version_resource target description_en description_fr)
  if(NOT WIN32)
    return()
  endif()
  set(rc ${PROJECT_BINARY_DIR}/version_resources/${target}.rc)
  set(object ${PROJECT_BINARY_DIR}/version_resources/${target}.res.o)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  # Made now, as the version is known now: the object is then a plain file
  # that any directory may add to the target, and windres is kept off the
  # C++ options that CMake's RC language would hand it. Changing the
  # template or the version reconfigures and rewrites the .rc, which makes
  # it again; only then, so that a configure alone relinks nothing.
  if(${rc} IS_NEWER_THAN ${object})
    execute_process(
      COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${object}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      file(REMOVE ${object})
      message(FATAL_ERROR "windres failed on ${rc}")
    endif()
  endif()
  target_sources(${target} PRIVATE ${object})
endfunction()
