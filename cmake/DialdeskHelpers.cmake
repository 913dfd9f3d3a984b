# Helpers shared by every folder's CMakeLists.txt.
#
#   dialdesk_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
#     A GoogleTest executable registered with CTest (gtest_discover_tests).
#     Does nothing in a fuzz build.
#
#   dialdesk_add_fuzzer(NAME name SOURCES fuzz.cpp LIBS lib1)
#     A libFuzzer target; built only when DIALDESK_FUZZ is ON (clang).
#     scripts/test runs every target listed in the build's fuzzers.txt for a few seconds,
#     starting from the seed corpus in fuzz/corpus/<name>/ (or corpus/<name>/) beside
#     the CMakeLists.txt when that folder exists (the run works on a copy; the checked-in seeds never change).
#
#   dialdesk_add_benchmark(NAME name SOURCES b.cpp LIBS lib1)
#     A Google Benchmark executable; built only when DIALDESK_BENCH is ON.

include_guard(GLOBAL)

function(dialdesk_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(DIALDESK_FUZZ OR NOT DIALDESK_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(dialdesk_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT DIALDESK_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${F_NAME}")
  if(NOT EXISTS "${corpus}")
    set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME}")
  endif()
  set_property(GLOBAL APPEND PROPERTY DIALDESK_FUZZERS "${F_NAME}\t${corpus}")
  get_property(all GLOBAL PROPERTY DIALDESK_FUZZERS)
  list(JOIN all "\n" lines)
  file(WRITE ${dialdesk_BINARY_DIR}/fuzzers.txt "${lines}\n")
endfunction()

function(dialdesk_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT DIALDESK_BENCH OR DIALDESK_FUZZ)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
