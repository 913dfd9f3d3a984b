# tolvex-term's command line as a user meets it: --help succeeds and explains
# the options, a bad value is refused with a message, and a replay that is not
# a file is refused with the file's name and the reason, before any window opens.
function(run expected_code expected_text)
  execute_process(COMMAND ${TERM} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "tolvex-term ${ARGN} exited with ${code}, not ${expected_code}: ${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "tolvex-term ${ARGN} did not say '${expected_text}': ${out}${err}")
  endif()
endfunction()
run(0 "--speed N" --help)
run(2 "--speed takes a number of bytes a second" --replay x.ans --speed abc)
run(1 "${WORKDIR}: is a folder, not a file" --replay ${WORKDIR} --png ${WORKDIR}/x.png)
run(1 "${WORKDIR}: is a folder, not a file" --replay ${WORKDIR})
run(1 "nothing.ans: No such file or directory" --replay ${WORKDIR}/nothing.ans)
