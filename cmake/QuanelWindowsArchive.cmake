# SPDX-License-Identifier: MIT
# The Windows release archive: `cpack -G ZIP` in a cross-build folder makes
# quanel-<version>-win32.zip (i686) or quanel-<version>-win64.zip (x86_64),
# one folder of that name holding quanel.dll, quanel-ext.dll, quanel.h,
# quanel_ext.h, quanel.cdef (the headers' declarations for an FFI, __stdcall
# in the 32-bit archive), Quanel.bas, declarations.txt (the VBA and Python
# ctypes declarations for this bitness) and LICENSE.txt.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QUANEL_WINDOWS_BITNESS 32)
  # VBA knows only stdcall on 32-bit Windows, which is the DLL's convention;
  # ctypes calls stdcall functions through WinDLL.
  set(QUANEL_VBA_DECLARE "Declare PtrSafe Function")
  set(QUANEL_VBA_NOTE "(Office before 2010, VBA 6: the same line without PtrSafe.)")
  set(QUANEL_CTYPES_LOADER WinDLL)
  set(QUANEL_CTYPES_NOTE "WinDLL: the 32-bit DLL uses the stdcall convention (CDLL would be wrong).")
else()
  set(QUANEL_WINDOWS_BITNESS 64)
  set(QUANEL_VBA_DECLARE "Declare PtrSafe Function")
  set(QUANEL_VBA_NOTE "(64-bit Office only: 32-bit Office needs the 32-bit archive.)")
  set(QUANEL_CTYPES_LOADER CDLL)
  set(QUANEL_CTYPES_NOTE "x64 has one calling convention: CDLL and WinDLL are the same.")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_declarations.txt.in
  ${PROJECT_BINARY_DIR}/declarations.txt @ONLY NEWLINE_STYLE CRLF)
# The licence with Windows line ends, as Notepad shows it.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

# The DLLs stripped; their import libraries stay out of the archive.
install(TARGETS quanel quanel_ext
  RUNTIME DESTINATION .
  ARCHIVE DESTINATION lib COMPONENT ImportLibraries EXCLUDE_FROM_ALL)
install(FILES ${quanel_headers} ${QUANEL_CDEF} ${PROJECT_SOURCE_DIR}/hosts/excel/Quanel.bas ${PROJECT_BINARY_DIR}/declarations.txt
  ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Liquid densities of six pure fluids from Helmholtz equations of state")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME quanel-${PROJECT_VERSION}-win${QUANEL_WINDOWS_BITNESS})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
