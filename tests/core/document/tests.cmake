foreach(suite ChannelRowsTest DataFileTest EditHistoryTest RadioDocumentTest RadioImageTest
              ReadBackupTest TuningBackupTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
