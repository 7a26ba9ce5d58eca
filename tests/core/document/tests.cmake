foreach(suite ChannelRowsTest DataFileTest EditHistoryTest RadioImageTest ReadBackupTest
              TuningBackupTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
