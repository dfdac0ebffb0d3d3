# SPDX-License-Identifier: MIT
# Reads a shared library's dynamic symbol table: its defined symbols must be
# exactly EXPORTS (names separated by commas), and its soname SONAME.  With FORBIDDEN, no symbol
# it defines or imports may name FORBIDDEN, and with FORBIDDEN_DEPENDENCY it
# may not depend on that library.  INSTRUMENTED_EXTRA: in an instrumented
# build, the type information it exports besides its coverage sections'
# bounds (a regular expression).
if(NOT INSTRUMENTED_EXTRA)
  set(INSTRUMENTED_EXTRA "^$")
endif()
execute_process(COMMAND ${NM} -D ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  if(FORBIDDEN AND line MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "names ${FORBIDDEN}: ${line}")
  endif()
  # Lines read "address type name" (imported symbols have no address);
  # absolute version-definition symbols are not code.
  if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(INSTRUMENTED AND name MATCHES "^(__start___sancov_|__stop___sancov_)|${INSTRUMENTED_EXTRA}")
    elseif(NOT type STREQUAL "A")
      list(APPEND exported "${name}")
    endif()
  endif()
endforeach()
list(SORT exported)
string(REPLACE "," ";" expected "${EXPORTS}")
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported symbols: '${exported}', expected '${expected}'")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic)
string(REPLACE "." "\\." soname_pattern "${SONAME}")
if(NOT dynamic MATCHES "Library soname: \\[${soname_pattern}\\]")
  message(FATAL_ERROR "soname is not ${SONAME}:\n${dynamic}")
endif()
if(FORBIDDEN_DEPENDENCY)
  string(REPLACE "." "\\." dependency_pattern "${FORBIDDEN_DEPENDENCY}")
  if(dynamic MATCHES "Shared library: \\[${dependency_pattern}")
    message(FATAL_ERROR "depends on ${FORBIDDEN_DEPENDENCY}:\n${dynamic}")
  endif()
endif()
message(STATUS "exports: ${exported}; soname ${SONAME}")
