# Runs the reference script on PRINT_OUT and fails unless its output equals EXPECTED byte for byte.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${PRINT_OUT} OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/reference_results.txt
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the reference refused ${PRINT_OUT} (status ${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CMAKE_CURRENT_BINARY_DIR}/reference_results.txt ${EXPECTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from the reference's results table")
endif()
