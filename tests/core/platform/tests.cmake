foreach(suite DataPathsTest FilesTest ProfileTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
