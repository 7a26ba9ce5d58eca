// Opening a data file: any bytes are refused or read; a file that opens,
// saved again, gives the same image and reopens.
#include "FuzzSupport.h"

#include "core/document/DataFile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzzsupport::FreshDir();
    fuzzsupport::WriteFile(dir + "in.dat", data, size);
    CDataFile file;
    MemoryImage image{};
    image.fill(0x5A);
    const MemoryImage before = image;
    const DataFileResult result = file.Read(dir + "in.dat", image);
    if (result != DataFileResult::Ok) {
        FUZZ_CHECK(image == before); // a refused file changes nothing
        return 0;
    }
    FUZZ_CHECK(size >= CDataFile::kFileSize);
    FUZZ_CHECK(std::equal(image.begin(), image.end(), data + CDataFile::kHeaderSize));
    FUZZ_CHECK(file.Write(dir + "out.dat", image, "KV240") == DataFileResult::Ok);
    CDataFile again;
    MemoryImage reread{};
    FUZZ_CHECK(again.Read(dir + "out.dat", reread) == DataFileResult::Ok);
    FUZZ_CHECK(reread == image);
    FUZZ_CHECK(fuzzsupport::ReadFile(dir + "out.dat").size() == CDataFile::kFileSize);
    return 0;
}
