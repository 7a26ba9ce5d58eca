# tevcli dump, load, get, set KEY=VALUE and diff --fields as programs.
tev_e2e_test(CliConfigTest CliConfigTest.cpp)
