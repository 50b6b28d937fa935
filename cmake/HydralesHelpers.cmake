# hydrales_add_test(NAME SOURCES a.cpp b.cpp [LIBS lib…] [LABELS label…] [QT])
# One GoogleTest executable per test folder; every test case becomes a ctest test.
# Tests that touch ProgramDir set it to a test::TempDir of their own (set_program_dir), so
# that no test reads or writes a real user's settings.
function(hydrales_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} hydrales_testsupport GTest::gtest_main GTest::gmock hydrales_warnings)
  # Paths reach the tests as compile definitions (ctest's ENVIRONMENT of discovered tests
  # keeps only one entry); the offscreen platform is the one variable GUI tests need.
  target_compile_definitions(test_${name} PRIVATE
    HYDRALES_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    HYDRALES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HYDRALES_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(env "HYDRALES_TEST=1")
  if(T_QT)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  # A discovered test keeps one label: the first of LABELS, else the executable's name.
  set(label ${name})
  if(T_LABELS)
    list(GET T_LABELS 0 label)
  endif()
  gtest_discover_tests(test_${name}
    PROPERTIES ENVIRONMENT "${env}" LABELS "${label}"
    DISCOVERY_TIMEOUT 60)
endfunction()
