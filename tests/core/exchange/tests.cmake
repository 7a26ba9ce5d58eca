# Channel lists in and out as CSV: the reader, export, import and their round
# trip; the configuration's text form: dump, load, get/set and the field diff.
foreach(suite CsvReaderTest ChannelCsvTest ConfigTextTest ToneNamesTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
