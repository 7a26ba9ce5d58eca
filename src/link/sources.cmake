target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SerialPort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComPorts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RadioLink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransferEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadBackup.cpp
)
if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/TransferDialog.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ComPortDialog.cpp
    )
endif()
