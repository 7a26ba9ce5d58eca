foreach(suite ComPortsTest SerialPortTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
