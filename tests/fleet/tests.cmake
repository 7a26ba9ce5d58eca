# Several radios at once: the fleet transfer, tevcli fleet and the desktop's
# window, against several radiosim instances.
foreach(suite FleetTest)
    tev_e2e_test(${suite} ${suite}.cpp)
endforeach()
tev_gui_test(FleetDialogTest FleetDialogTest.cpp)
