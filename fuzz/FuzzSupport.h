#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CSettings;

// What the harnesses share: a scratch folder of their own and a check that
// stops the run (libFuzzer reports the input) when a property fails.
namespace fuzzsupport {

// A folder under the system's temporary folder, made once per process and
// removed when it ends.
const std::string& ScratchDir();
// A new empty sub-folder of it for one input, with its trailing slash; the
// one before is removed first, so the parsed-file cache never sees a name
// reused with another content.
std::string FreshDir();
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string ReadFile(const std::string& path);
// Settings of the shipped Settings.ini and English language file, copied
// into the folder dir (made when missing); nothing is written back at exit.
std::unique_ptr<CSettings> ShippedSettings(const std::string& dir);

} // namespace fuzzsupport

// A property every input must keep; a failure aborts with the reason.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzsupport_fail(#condition, __FILE__, __LINE__);                                      \
    } while (0)

[[noreturn]] void fuzzsupport_fail(const char* what, const char* file, int line);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
