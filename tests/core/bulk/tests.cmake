foreach(suite BulkEditTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
