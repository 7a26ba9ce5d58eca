#include "core/codec/DisplayLists.h"

#include "core/codec/ToneTables.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cstdio>

namespace displaylists {

std::vector<std::string> BuildToneList(const CSettings& settings) {
    std::vector<std::string> list;
    list.reserve(kToneCount);
    list.push_back(settings.GetText(textid::kToneNone));
    char buf[32];
    for (int tenths : tones::kCtcssTenths) {
        std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
        list.push_back(buf);
    }
    for (const char* polarity : {"N", "I"}) {
        for (int code : tones::kDcsCodes) {
            std::snprintf(buf, sizeof buf, "D%03d%s", code, polarity);
            list.push_back(buf);
        }
    }
    return list;
}

std::vector<std::string> BuildFmList(const CSettings& settings) {
    std::vector<std::string> list;
    list.reserve(kFmCount);
    char buf[32];
    for (int mhz = 87; mhz <= 107; ++mhz) {
        for (int tenth = 0; tenth <= 9; ++tenth) {
            std::snprintf(buf, sizeof buf, "%dM%d", mhz, tenth);
            list.push_back(buf);
        }
    }
    list.push_back("108M0");
    list.push_back(settings.GetText(textid::kFmNoFrequency));
    return list;
}

} // namespace displaylists
