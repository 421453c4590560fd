# Runs a generator into OUTPUT and fails unless the result equals the checked-in file CHECKED_IN.
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${CHECKED_IN} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${CHECKED_IN} differs from what ${GENERATOR} writes; regenerate it")
endif()
