# SPDX-License-Identifier: MIT
# The test density_dump: the dump program's output over STATES, written to
# OUTPUT, must be byte for byte the committed dump EXPECTED.  Where the C
# library runs its plain variants of exp, log and pow (no fused
# multiply-adds: a CPU without FMA, or GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2)
# a few densities round differently: there the expected dump is EXPECTED
# with the rows of PLAIN_ROWS in place of its own.  On a difference it
# prints the first changed rows (old "<", new ">") and how to record the new
# dump once the change is understood.
foreach(variable PROGRAM STATES OUTPUT EXPECTED PLAIN_ROWS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "compare_dump.cmake needs -D${variable}=...")
  endif()
endforeach()
execute_process(COMMAND ${PROGRAM} ${STATES} ${OUTPUT} RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the dump program failed (${written})")
endif()
execute_process(COMMAND ${PROGRAM} --libm-variant OUTPUT_VARIABLE variant OUTPUT_STRIP_TRAILING_WHITESPACE)
if(variant STREQUAL "plain")
  file(READ ${EXPECTED} expected)
  file(STRINGS ${PLAIN_ROWS} rows)
  list(REMOVE_AT rows 0)
  foreach(row IN LISTS rows)
    # The state: set, fluid code, flag, temperature and pressure bits.
    string(REGEX MATCH "^[^,]*,[^,]*,[^,]*,[^,]*,[^,]*," key "${row}")
    string(FIND "${expected}" "\n${key}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${PLAIN_ROWS}: no row of ${EXPECTED} has the state of ${row}")
    endif()
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${expected}" ${at} 400 old)
    string(FIND "${old}" "\n" end)
    string(SUBSTRING "${old}" 0 ${end} old)
    string(REPLACE "${old}\n" "${row}\n" expected "${expected}")
  endforeach()
  set(EXPECTED ${OUTPUT}.plain-libm-expected)
  file(WRITE ${EXPECTED} "${expected}")
  message(STATUS "the C library runs its plain variants: compared with the rows of ${PLAIN_ROWS} in place")
elseif(NOT variant STREQUAL "fma")
  message(STATUS "the C library's exp is neither glibc's FMA variant nor its plain one: "
                 "compared with the dump of the FMA variant")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${OUTPUT} RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} ${EXPECTED} ${OUTPUT} OUTPUT_VARIABLE changes)
    string(LENGTH "${changes}" length)
    if(length GREATER 6000)
      string(SUBSTRING "${changes}" 0 6000 changes)
      string(APPEND changes "...\n")
    endif()
    message("${changes}")
  endif()
  message(FATAL_ERROR "the density dump changed: ${OUTPUT} differs from ${EXPECTED}.\n"
    "Once every changed row is explained, record the new dump with\n"
    "  cmake --build <build folder> --target density_dump\n"
    "and the rows of the C library's plain variants with\n"
    "  cmake --build <build folder> --target density_dump_plain_libm")
endif()
