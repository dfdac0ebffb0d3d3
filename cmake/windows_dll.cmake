# SPDX-License-Identifier: MIT
# A Windows DLL of the library: no "lib" prefix, exports named by the
# module-definition file interface/STEM_x86.def or interface/STEM_x64.def,
# no C++ runtime DLLs to ship.  --disable-stdcall-fixup: a function that is
# accidentally cdecl fails to link instead of being exported under the
# stdcall names.
function(quanel_windows_dll target stem)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/interface/${stem}_x86.def)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/interface/${stem}_x64.def)
  endif()
  target_link_options(${target} PRIVATE -Wl,--disable-stdcall-fixup -static-libgcc -static-libstdc++)
endfunction()

# quanel.dll: on 32-bit Windows the stdcall function under its plain and its
# decorated name.
quanel_windows_dll(quanel quanel)

# quanel-ext.dll: its functions under their plain names only (on 32-bit
# Windows too), worker threads from the system (CreateThread), so it imports
# system DLLs only.
quanel_windows_dll(quanel_ext quanel_ext)

option(QUANEL_BUILD_WINDOWS_TESTS "Build the Windows test hosts" ${PROJECT_IS_TOP_LEVEL})
if(QUANEL_BUILD_WINDOWS_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
