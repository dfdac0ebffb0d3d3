# SPDX-License-Identifier: MIT
# The Windows DLL, quanel.dll: exports named by a module-definition file (on
# 32-bit Windows the stdcall function under its plain and its decorated
# name), no C++ runtime DLLs to ship.
set_target_properties(quanel PROPERTIES PREFIX "")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_sources(quanel PRIVATE ${PROJECT_SOURCE_DIR}/interface/quanel_x86.def)
else()
  target_sources(quanel PRIVATE ${PROJECT_SOURCE_DIR}/interface/quanel_x64.def)
endif()
# --disable-stdcall-fixup: a function that is accidentally cdecl fails to
# link instead of being exported under the stdcall names.
target_link_options(quanel PRIVATE -Wl,--disable-stdcall-fixup -static-libgcc -static-libstdc++)

# The extended DLL, quanel-ext.dll: the same arrangement, its functions under
# their plain names only (on 32-bit Windows too), worker threads from the
# system (CreateThread), so it imports system DLLs only.
set_target_properties(quanel_ext PROPERTIES PREFIX "" OUTPUT_NAME quanel-ext)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_sources(quanel_ext PRIVATE ${PROJECT_SOURCE_DIR}/interface/quanel_ext_x86.def)
else()
  target_sources(quanel_ext PRIVATE ${PROJECT_SOURCE_DIR}/interface/quanel_ext_x64.def)
endif()
target_link_options(quanel_ext PRIVATE -Wl,--disable-stdcall-fixup -static-libgcc -static-libstdc++)

option(QUANEL_BUILD_WINDOWS_TESTS "Build the Windows test hosts" ${PROJECT_IS_TOP_LEVEL})
if(QUANEL_BUILD_WINDOWS_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
