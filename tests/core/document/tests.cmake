foreach(suite DataFileTest RadioImageTest ReadBackupTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
