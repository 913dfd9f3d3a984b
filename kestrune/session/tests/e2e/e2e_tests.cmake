# End-to-end runs of the engine against kestrune-peer over the platform's serial
# line. Included once the whole tree is configured (see ../../CMakeLists.txt),
# and only when the peer and the serial line are built.
set(_e2e ${KESTRUNE_SESSION_DIR}/tests/e2e)
set(_e2e_libs kestrune_session_comm platform_testing_files)
if(TARGET kestrune_database)
  list(APPEND _e2e_libs kestrune_database)
endif()
dialdesk_add_test(NAME kestrune_session_e2e_tests
  SOURCES ${_e2e}/peer_call_test.cpp ${_e2e}/transcript.cpp
  LIBS ${_e2e_libs}
  LABELS e2e)
if(TARGET kestrune_session_e2e_tests)
  add_dependencies(kestrune_session_e2e_tests kestrune-peer)
  target_compile_definitions(kestrune_session_e2e_tests PRIVATE
    KESTRUNE_PEER_PATH="$<TARGET_FILE:kestrune-peer>"
    KESTRUNE_E2E_DIRECTORY="${_e2e}/directory.csv"
    KESTRUNE_E2E_DATABASE=$<BOOL:$<TARGET_EXISTS:kestrune_database>>)
endif()
