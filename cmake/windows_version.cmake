# SPDX-License-Identifier: MIT
# The Windows DLLs' version resource: FileVersion and ProductVersion are the
# project's version, with product name, description and file names, so that
# Explorer's properties and GetFileVersionInfo show them.
enable_language(RC)

# quanel_version_resource(TARGET DESCRIPTION)
function(quanel_version_resource target description)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(QUANEL_RC_FILE_NAME ${name})
  set(QUANEL_RC_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/interface/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

quanel_version_resource(quanel "quanel: liquid densities of six pure fluids")
quanel_version_resource(quanel_ext "quanel extended library: densities with their phase, saturation states, equation data")
