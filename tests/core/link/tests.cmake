foreach(suite ComPortsTest SerialPortTest ServiceCommandsTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
