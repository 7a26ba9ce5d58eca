foreach(suite ChannelReportTest PageLayoutTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
