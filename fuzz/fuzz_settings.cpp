// Settings.ini: loaded, written back and loaded again gives the same values;
// written back again, the same bytes.
#include "FuzzSupport.h"

#include "core/platform/Profile.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A snapshot of the loaded fields. Each range entry is flattened to one comma-joined string, so
// whole snapshots compare with ==.
struct Values {
    int comPort, freqRange, rangeCount;
    std::string model, list, company, password, trace;
    std::vector<std::string> ranges;
    bool operator==(const Values& o) const {
        return comPort == o.comPort && freqRange == o.freqRange && rangeCount == o.rangeCount &&
               model == o.model && list == o.list && company == o.company &&
               password == o.password && trace == o.trace && ranges == o.ranges;
    }
};

Values Load(const std::string& dir, std::unique_ptr<CSettings>& settings) {
    // Replaces any earlier instance with one that reads Settings.ini from dir. The
    // write-back-at-exit flag is cleared so that the explicit WriteBack calls are the writes the
    // test checks.
    settings = std::make_unique<CSettings>(dir + "tev");
    settings->m_bWriteBackAtExit = false;
    Values v{settings->m_nComPort,     settings->m_nFreqRange,   settings->m_nRangeCount,
             settings->m_strModelName, settings->m_strModelList, settings->m_strCompany,
             settings->m_strTPassword, settings->m_strTracePath, {}};
    for (const FreqRangeEntry& e : settings->m_pRanges)
        v.ranges.push_back(std::to_string(e.lo1) + "," + std::to_string(e.hi1) + "," +
                           std::to_string(e.lo2) + "," + std::to_string(e.hi2) + "," +
                           std::to_string(e.tag) + "," + e.name);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Installed once per process: every message is answered with kAnswerOk, so loading bad input
    // never waits on a reply.
    static const bool quiet = [] {
        messages::SetHandler([](const std::string&, unsigned) { return messages::kAnswerOk; });
        return true;
    }();
    (void)quiet;
    if (size > Profile::kMaxFileBytes)
        return 0;
    const std::string dir = fuzzsupport::FreshDir();
    const std::string ini = dir + "Settings.ini";
    fuzzsupport::WriteFile(ini, data, size);
    std::unique_ptr<CSettings> settings;
    const Values first = Load(dir, settings);
    FUZZ_CHECK(settings->WriteBack());
    // The first write may normalise the input. Its bytes are the reference that the second write,
    // made after a reload, must reproduce exactly.
    const std::string written = fuzzsupport::ReadFile(ini);
    const Values second = Load(dir, settings);
    FUZZ_CHECK(second == first);
    FUZZ_CHECK(settings->WriteBack());
    FUZZ_CHECK(fuzzsupport::ReadFile(ini) == written);
    return 0;
}
