# Channel lists in and out as CSV: the reader, export, import and their round trip.
foreach(suite CsvReaderTest ChannelCsvTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
