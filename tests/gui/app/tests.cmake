foreach(suite NoEditNoChangeGuiTest TEVAppTest TEVDocTest TevProgramTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
