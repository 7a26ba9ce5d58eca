foreach(suite ChannelRowsTest DataFileTest EditHistoryTest RadioImageTest ReadBackupTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
