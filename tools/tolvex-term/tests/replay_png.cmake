# Runs tolvex-term headless on a replay: it must write a PNG file and, beside
# it, the rows the window shows, which must be the sample's text.
file(REMOVE ${OUTPUT} ${OUTPUT}.txt)
execute_process(COMMAND ${TERM} --replay ${INPUT} --png ${OUTPUT} --text ${OUTPUT}.txt
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tolvex-term exited with ${result}")
endif()
file(READ ${OUTPUT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no PNG written: ${signature}")
endif()
file(READ ${OUTPUT}.txt shown)
string(FIND "${shown}" " tolvex-term\n\ndark red bright red yellow green blue magenta cyan\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the window shows:\n${shown}")
endif()
