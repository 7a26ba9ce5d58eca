/*
 * Builds the shared lists in index order. The tone list holds the no-tone text, the CTCSS tenths,
 * every normal DCS code, then every inverted one. The FM list holds tenths of MHz followed by the
 * no-frequency text.
 */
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
            // Codes are padded to three digits: 23 gives D023N.
            std::snprintf(buf, sizeof buf, "D%03d%s", code, polarity);
            list.push_back(buf);
        }
    }
    return list;
}

std::vector<std::string> BuildFmList(const CSettings& settings) {
    std::vector<std::string> list;
    list.reserve(kFmCount);
    // Megahertz with a dot whatever the locale, as the radio's display and
    // the station lists show them; typing "95.5" picks 95.5 MHz.
    char buf[32];
    // 870..1080 gives 211 entries, and the closing text makes kFmCount 212; 955 prints as 95.5.
    for (int tenths = 870; tenths <= 1080; ++tenths) {
        std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
        list.push_back(buf);
    }
    list.push_back(settings.GetText(textid::kFmNoFrequency));
    return list;
}

} // namespace displaylists
