# tevcli run as a program: its verbs on data files and its transfers with radiosim.
foreach(suite CliReportTest CliScriptingTest CliTransferTest CliTuneTest CliVerbsTest
              CliWriteChecksTest)
    tev_e2e_test(${suite} ${suite}.cpp)
endforeach()
