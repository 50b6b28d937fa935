# hydrales_add_test(NAME SOURCES a.cpp b.cpp [LIBS lib…] [LABELS label…] [QT])
# One GoogleTest executable per test folder; every test case becomes a ctest test.
# Tests that touch ProgramDir set it to a test::TempDir of their own (set_program_dir), so
# that no test reads or writes a real user's settings.
function(hydrales_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} hydrales_testsupport GTest::gtest_main GTest::gmock hydrales_warnings)
  # Paths reach the tests as compile definitions.
  target_compile_definitions(test_${name} PRIVATE
    HYDRALES_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    HYDRALES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HYDRALES_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The same paths also reach them as environment variables, with the offscreen platform for
  # GUI tests.
  set(env "HYDRALES_TEST=1"
          "HYDRALES_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
          "HYDRALES_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "HYDRALES_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
  # List-valued properties (the environment, several labels) do not survive the PROPERTIES
  # argument of gtest_discover_tests: they are set by a file that ctest reads after the list of
  # discovered tests. Each test carries the executable's name and every label of LABELS.
  list(JOIN env "]==] [==[" env_args)
  set(all_labels ${name} ${T_LABELS})
  list(JOIN all_labels "]==] [==[" label_args)
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/test_${name}_properties.cmake")
  file(WRITE "${props_file}"
    "if(DEFINED test_${name}_TESTS)\n"
    "  set(env [==[${env_args}]==])\n"
    "  set(labels [==[${label_args}]==])\n"
    "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"\${env}\" LABELS \"\${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()
