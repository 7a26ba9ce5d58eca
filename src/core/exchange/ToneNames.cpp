/*
 * Builds the tone list in its fixed English spelling and matches typed tone names against any such
 * list. FindTone and NearestTones read text the same two ways: ParseTenths turns a decimal with a
 * dot or a comma into tenths and a value, and IsDcs picks out five-character entries that begin
 * with D. Entry 0 is the no-tone slot, and both searches start past it. ToneRangesText depends on
 * the displaylists layout: no tone, then CTCSS, then normal DCS, then inverted DCS.
 */
#include "core/exchange/ToneNames.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/ToneTables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tonenames {

namespace {

// Compares byte by byte through toupper on unsigned char, so texts of different length never match
// and non-letters must be equal as they are.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A decimal number with a dot or a comma, in tenths; false when the text is
// no such number or has more than one decimal that is not 0.
bool ParseTenths(const std::string& text, long& tenths, double& value) {
    std::size_t i = 0;
    long whole = 0;
    // Once whole reaches 100000 no further digit is taken, and a digit left over then fails the
    // end check: "1234567" stops at 123456 and is refused.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && whole < 100000)
        whole = whole * 10 + (text[i++] - '0');
    if (i == 0)
        return false;
    long tenth = 0;
    bool exact = true;
    double fraction = 0.0;
    double scale = 0.1;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        for (std::size_t k = 0; i < text.size(); ++k, ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
            const int digit = text[i] - '0';
            // Only the first decimal goes into tenths; later digits only clear exact when they are
            // not 0. So "88.50" gives 885, while "88.55" gives value 88.55 and tenths -1.
            if (k == 0)
                tenth = digit;
            else if (digit != 0)
                exact = false;
            fraction += digit * scale;
            scale /= 10;
        }
    }
    // Anything after the number, such as a unit or a space, refuses it; a bare dot after the
    // digits ("88.") is accepted with tenth 0.
    if (i != text.size())
        return false;
    value = static_cast<double>(whole) + fraction;
    tenths = exact ? whole * 10 + tenth : -1;
    return true;
}

// An entry spelled D, three digits and a letter counts as DCS; every other entry past 0 is read as
// a CTCSS value.
bool IsDcs(const std::string& entry) {
    return entry.size() == 5 && entry[0] == 'D';
}

} // namespace

std::vector<std::string> EnglishToneList() {
    std::vector<std::string> list;
    list.reserve(displaylists::kToneCount);
    list.push_back(kNoTone);
    char buf[32];
    // CTCSS tenths print as whole.tenth (670 gives "67.0"). Then come all normal DCS codes and
    // then all inverted ones, each padded to three digits (23 gives "D023N").
    for (int tenths : tones::kCtcssTenths) {
        std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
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

int FindTone(const std::vector<std::string>& list, const std::string& text) {
    if (list.empty())
        return -1;
    // Entry 0 is chosen for an empty text, for OFF in any case, or for the list's own spelling of
    // entry 0.
    if (text.empty() || SameIgnoringCase(text, kNoTone) || text == list[0])
        return 0;
    long tenths = 0;
    double value = 0.0;
    const bool number = ParseTenths(text, tenths, value);
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::string& entry = list[i];
        // DCS entries match only by case-insensitive spelling and never by number, so "D23N" finds
        // nothing.
        if (IsDcs(entry)) {
            if (SameIgnoringCase(entry, text))
                return static_cast<int>(i);
            continue;
        }
        long entryTenths = 0;
        double entryValue = 0.0;
        // A text with a second decimal that is not 0 has tenths -1 and matches no CTCSS entry.
        // "88,5" and "88.50" both match an entry spelled "88.5".
        if (number && tenths >= 0 && ParseTenths(entry, entryTenths, entryValue) &&
            entryTenths == tenths)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> NearestTones(const std::vector<std::string>& list, const std::string& text,
                                      int count) {
    struct Candidate {
        double distance;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    long tenths = 0;
    double value = 0.0;
    const bool number = ParseTenths(text, tenths, value);
    // A DCS guess depends only on the first letter. Polarity comes from the last character and the
    // code from strtol after the D, so "D025" gives code 25 in either polarity and "d25i" gives
    // code 25, inverted only.
    const bool dcs = !text.empty() && (text[0] == 'D' || text[0] == 'd');
    char polarity = 0;
    if (dcs && text.size() > 1) {
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
        if (last == 'N' || last == 'I')
            polarity = last;
    }
    const long code = dcs ? std::strtol(text.c_str() + 1, nullptr, 10) : 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::string& entry = list[i];
        long entryTenths = 0;
        double entryValue = 0.0;
        // CTCSS candidates are scored by the full value in Hz, so "88.55" still puts 88.5 first.
        // DCS candidates are scored by the absolute difference of the numbers after the D.
        if (number && !IsDcs(entry) && ParseTenths(entry, entryTenths, entryValue))
            candidates.push_back({entryValue > value ? entryValue - value : value - entryValue, i});
        else if (dcs && IsDcs(entry) && (polarity == 0 || entry[4] == polarity))
            candidates.push_back(
                {static_cast<double>(std::labs(std::strtol(entry.c_str() + 1, nullptr, 10) - code)),
                 i});
    }
    // When nothing is comparable, each entry's index serves as its distance, so the first entries
    // after no tone come back.
    if (candidates.empty())
        for (std::size_t i = 1; i < list.size(); ++i)
            candidates.push_back({static_cast<double>(i), i});
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < candidates.size() && static_cast<int>(i) < count; ++i)
        nearest.push_back(list[candidates[i].index]);
    return nearest;
}

std::string ToneRangesText(const std::vector<std::string>& list) {
    // The range ends are fixed indices, so a list of any other length gets an empty text.
    if (list.size() != static_cast<std::size_t>(displaylists::kToneCount))
        return std::string();
    using namespace displaylists;
    // A translated first entry is replaced by OFF, while the range ends keep the list's own
    // spelling.
    const std::string none = SameIgnoringCase(list[0], kNoTone) ? list[0] : kNoTone;
    return none + ", " + list[kFirstCtcss] + " to " + list[kFirstDcsNormal - 1] + ", " +
           list[kFirstDcsNormal] + " to " + list[kFirstDcsInverted - 1] + ", " +
           list[kFirstDcsInverted] + " to " + list[kToneCount - 1];
}

} // namespace tonenames
