# Runs the replay on a seed folder and a corpus folder that does not exist:
# it must fail and name the missing folder. Control: the seeds alone pass.
# cmake -DREPLAY=<replay program> -DSEEDS=<folder> -DCORPUS=<missing folder> -P this
if(EXISTS "${CORPUS}")
    message(FATAL_ERROR "${CORPUS} exists; the check needs a missing folder")
endif()
execute_process(COMMAND "${REPLAY}" "${SEEDS}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "[1-9][0-9]* inputs replayed")
    message(FATAL_ERROR "the seeds alone did not replay (${status}):\n${out}${err}")
endif()
execute_process(COMMAND "${REPLAY}" "${SEEDS}" "${CORPUS}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "a missing corpus folder passed:\n${out}${err}")
endif()
string(FIND "${err}" "${CORPUS}" named)
if(named EQUAL -1)
    message(FATAL_ERROR "the failure does not name ${CORPUS}:\n${err}")
endif()
message(STATUS "missing corpus fails (${status}): ${err}")
