# SPDX-License-Identifier: MIT
# Runs quanel-density once and checks its exit status and output.
#   TOOL          the program
#   ARGS          its arguments, separated by |
#   INPUT         file for standard input (optional)
#   RC            expected exit status
#   LINES         expected number of lines on standard output (optional)
#   STDOUT_REGEX  pattern that standard output must match (optional)
#   STDERR_REGEX  pattern that standard error must match (optional)
string(REPLACE "|" ";" ARGS "${ARGS}")
set(input_option)
if(INPUT)
  set(input_option INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${TOOL} ${ARGS} ${input_option}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED LINES)
  string(REGEX MATCHALL "\n" newlines "${out}")
  list(LENGTH newlines count)
  if(NOT count EQUAL LINES)
    message(FATAL_ERROR "${count} lines on stdout, expected ${LINES}:\n${out}")
  endif()
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  message(FATAL_ERROR "stdout does not match '${STDOUT_REGEX}':\n${out}")
endif()
if(DEFINED STDERR_REGEX AND NOT err MATCHES "${STDERR_REGEX}")
  message(FATAL_ERROR "stderr does not match '${STDERR_REGEX}':\n${err}")
endif()
