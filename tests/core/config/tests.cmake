# The configuration's text form: dump, load, get/set and the field diff.
foreach(suite ConfigTextTest ToneNamesTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
