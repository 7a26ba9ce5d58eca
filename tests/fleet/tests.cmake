# Several radios at once: the fleet transfer and tevcli fleet against
# several radiosim instances.
foreach(suite FleetTest)
    tev_e2e_test(${suite} ${suite}.cpp)
endforeach()
