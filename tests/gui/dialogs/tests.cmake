foreach(suite AniCodeDlgTest ComPortDialogTest EepromMapDialogTest ImportDialogTest RadioDlgTest
              TransferDialogTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
# Bulk edits of the channel grid
foreach(suite SetFieldDialogTest FillSeriesDialogTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()

# How long the EEPROM map takes to open with its 8192 cells: a benchmark that
# prints its figures, not a test.
if(TEV_BUILD_GUI)
    add_executable(EepromMapBenchmark ${CMAKE_CURRENT_LIST_DIR}/EepromMapBenchmark.cpp)
    target_include_directories(EepromMapBenchmark PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/support)
    set_target_properties(EepromMapBenchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(EepromMapBenchmark PRIVATE tevtestsupport tevgui)
endif()
