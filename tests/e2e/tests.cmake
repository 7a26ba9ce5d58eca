# The link and the transfer engine against radiosim on a pseudo-terminal.
foreach(suite LateAnswerTest PacingTest RadioLinkTest ServiceLinkTest TransferEngineTest)
    tev_e2e_test(${suite} ${suite}.cpp)
endforeach()
