# Writes CTEST_FILE: one CTest test per GoogleTest suite of TEST_EXECUTABLE, named
# PREFIX:Suite and run as --gtest_filter=Suite.*, so `ctest -j` spreads the suites over the
# cores and a failure names its suite. A value-parameterised suite (Instance/Suite) is
# registered per test: its cases are shards of one check. Run after each build of the tests.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(suite "")
macro(sw_add name filter)
  string(APPEND content
         "add_test([=[${PREFIX}:${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
         "set_tests_properties([=[${PREFIX}:${name}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "/")
      sw_add("${suite}" "${suite}.*")
    endif()
  elseif(suite MATCHES "/" AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    sw_add("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
