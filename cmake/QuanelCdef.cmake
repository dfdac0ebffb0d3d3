# SPDX-License-Identifier: MIT
# quanel.cdef in the build folder: both public headers as the plain C
# declarations an FFI reads (cffi's cdef, LuaJIT's ffi.cdef), written by
# generate_cdef.py whenever a header changes.  The 32-bit Windows build marks
# its functions __stdcall, the DLLs' convention.  Installed to share/quanel/
# (libquanel-dev) and carried by the Windows archives.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(QUANEL_CDEF ${PROJECT_BINARY_DIR}/quanel.cdef)
set(cdef_headers ${PROJECT_SOURCE_DIR}/include/quanel.h ${PROJECT_SOURCE_DIR}/include/quanel_ext.h)
set(cdef_convention "")
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(cdef_convention --stdcall)
endif()
add_custom_command(OUTPUT ${QUANEL_CDEF}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/generate_cdef.py ${QUANEL_CDEF} ${PROJECT_VERSION}
          ${cdef_convention} ${cdef_headers}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate_cdef.py ${cdef_headers}
  COMMENT "Writing quanel.cdef"
  VERBATIM)
add_custom_target(quanel_cdef ALL DEPENDS ${QUANEL_CDEF})
