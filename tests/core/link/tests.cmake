foreach(suite ComPortsTest RadioIdentityTest SerialPortTest ServiceCommandsTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
