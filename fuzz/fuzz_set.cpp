// The value parser of `tevcli set`: arbitrary FIELD=VALUE assignments on one
// channel of a data file. A refused command leaves the file byte for byte; an
// accepted one, run again, changes nothing more.
#include "FuzzSupport.h"

#include "Verb.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <memory>
#include <vector>

namespace {

// Built once per process: a scratch directory with the shipped settings and a base.dat saved from
// a new, packed document. Every run starts from a copy of that file, so a failed save ends the
// process at once.
struct Setup {
    std::string dir;
    std::string base;
    std::unique_ptr<CSettings> settings;
    Setup() : dir(fuzzsupport::ScratchDir() + "set/"), settings(fuzzsupport::ShippedSettings(dir)) {
        CRadioImage radio(*settings);
        radio.NewDocument();
        radio.PackImage();
        base = dir + "base.dat";
        if (radio.Save(base) != DataFileResult::Ok)
            std::abort();
    }
};

// Runs the set verb the way the command line would: the data file path, the channel number, then
// each assignment as its own argument. The verb's return value, 0 on success, is passed back.
int RunSet(Setup& setup, const std::string& path, int channel,
           const std::vector<std::string>& assignments) {
    std::vector<std::string> args = {path, std::to_string(channel)};
    args.insert(args.end(), assignments.begin(), assignments.end());
    CliContext context{args, *setup.settings};
    return VerbTable::Find("set")->run(context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    const int channel = data[0] % 100; // 0 is refused like any bad number
    std::vector<std::string> assignments;
    std::string current;
    // The bytes after the first are split at newlines into at most four assignments, so "a\nb\nc"
    // gives a, b and c. After the fourth newline the rest is dropped, and the text after the last
    // newline counts only while there is room for it.
    for (std::size_t i = 1; i < size && assignments.size() < 4; ++i) {
        if (data[i] == '\n') {
            assignments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (assignments.size() < 4)
        assignments.push_back(current);

    const std::string path = setup.dir + "work.dat";
    // Each run edits a fresh copy of base.dat, so no earlier input's changes carry over into this
    // one.
    const std::string original = fuzzsupport::ReadFile(setup.base);
    fuzzsupport::WriteFile(path, reinterpret_cast<const std::uint8_t*>(original.data()),
                           original.size());
    if (RunSet(setup, path, channel, assignments) != 0) {
        FUZZ_CHECK(fuzzsupport::ReadFile(path) == original);
        return 0;
    }
    const std::string once = fuzzsupport::ReadFile(path);
    FUZZ_CHECK(once.size() == original.size());
    FUZZ_CHECK(RunSet(setup, path, channel, assignments) == 0);
    FUZZ_CHECK(fuzzsupport::ReadFile(path) == once);
    return 0;
}
