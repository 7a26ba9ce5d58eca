foreach(suite ComPortsTest RadioIdentityTest SerialPortTest ServiceCommandsTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()

# What a wait on a silent line costs in processor time: a benchmark that
# prints its figures, not a test (scripts/link-benchmark.sh runs it).
add_executable(SerialWaitBenchmark ${CMAKE_CURRENT_LIST_DIR}/SerialWaitBenchmark.cpp)
set_target_properties(SerialWaitBenchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(SerialWaitBenchmark PRIVATE tevcore)
