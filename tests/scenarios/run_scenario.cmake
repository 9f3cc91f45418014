# Runs one script in a fresh, empty data folder and checks the exit code (and, when MATCH is
# given, that the output matches that regular expression):
#   cmake -DNERILUNE=exe -DSCRIPT=file -DDATA=folder [-DEXIT=code] [-DMATCH=regex] -P this
# The folder is emptied before the run and kept after it, so a failure can be looked at.
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND "${NERILUNE}" --script "${SCRIPT}" --data-dir "${DATA}"
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
message("${_out}")
if(NOT _rc STREQUAL "${EXIT}")
  message(FATAL_ERROR "nerilune exited with ${_rc}, expected ${EXIT}")
endif()
if(DEFINED MATCH AND NOT _out MATCHES "${MATCH}")
  message(FATAL_ERROR "the output does not match: ${MATCH}")
endif()
