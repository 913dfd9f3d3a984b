# A long replay fed in blocks larger than a 16-bit length must show the same
# screen as one fed in the usual 4096-byte blocks. The sample is followed by
# 70000 bytes of colour resets, which change nothing on the screen, so the
# sample's text is only seen when the first large block is not lost. The rows
# shown are compared as text (the PNG files also show the clock).
file(READ ${INPUT} sample)
string(ASCII 27 esc)
set(reset "${esc}[0m${esc}[0m${esc}[0m${esc}[0m${esc}[0m")
set(resets "")
foreach(i RANGE 3499)
  string(APPEND resets "${reset}")
endforeach()
set(long "${sample}${resets}")
set(replay ${WORKDIR}/long_replay.ans)
file(WRITE ${replay} "${long}")
foreach(block 4096 65536)
  set(out ${WORKDIR}/blocks_${block}.png)
  file(REMOVE ${out} ${out}.txt)
  execute_process(COMMAND ${TERM} --replay ${replay} --block ${block} --png ${out} --text ${out}.txt
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tolvex-term --block ${block} exited with ${result}")
  endif()
  file(READ ${out}.txt shown_${block})
endforeach()
if(NOT shown_4096 STREQUAL shown_65536)
  message(FATAL_ERROR "the screens differ between 4096- and 65536-byte blocks")
endif()
string(FIND "${shown_65536}" "dark red bright red" at)
if(at LESS 0)
  message(FATAL_ERROR "the sample's text is not on the screen")
endif()
