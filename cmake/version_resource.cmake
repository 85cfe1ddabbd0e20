# The project's one version, for the programs: TES2730_VERSION in the code
# of every target that links tes2730_version.
add_library(tes2730_version INTERFACE)
target_compile_definitions(tes2730_version INTERFACE TES2730_VERSION="${PROJECT_VERSION}")

set(TES2730_PRODUCT "TES 2730")
set(TES2730_COPYRIGHT_HOLDER "tes2730 developers")
set(TES2730_COPYRIGHT "Copyright © 2026 ${TES2730_COPYRIGHT_HOLDER}")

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
