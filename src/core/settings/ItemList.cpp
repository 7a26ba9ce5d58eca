/*
 * Reads the item lists of the language file and maps between stored values and display texts.
 * Split breaks a list at ';', and each item is then tried as a keyed item through ParseKeyed or as
 * a range item through RangeSpec::Parse. BoxEntries expands the items into combo entries.
 * ValueToText and TextToValue walk the items in order and stop at the first one that yields an
 * answer. Range arithmetic is done in long long and checked against int before a code is returned.
 */
#include "core/settings/ItemList.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace itemlist {

namespace {

// Reads a whole integer with surrounding blanks; false when anything else is
// there or it does not fit an int.
bool ReadInt(const std::string& s, int& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    // strtol skips leading blanks itself and the loop below skips trailing ones, so " 7 " reads as
    // 7, while "7a" and "" fail.
    long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}

std::string FormatFixed(double v, int decimals) {
    // Decimals are capped at 20 before they become the printf precision.
    if (decimals > 20)
        decimals = 20;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string FormatInt(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

bool HasColonItem(const std::string& item) {
    std::size_t colon = item.find(':');
    return colon != std::string::npos && colon >= 1;
}

bool FitsInt(long long v) {
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

std::vector<std::string> Split(const std::string& listText) {
    std::vector<std::string> items;
    if (listText.empty())
        return items;
    std::size_t pos = 0;
    for (;;) {
        std::size_t semi = listText.find(';', pos);
        // Every ';' starts a new item, so "a;;b" gives three items and a trailing ';' gives an
        // empty last item.
        items.push_back(listText.substr(pos, semi == std::string::npos ? semi : semi - pos));
        if (semi == std::string::npos)
            break;
        pos = semi + 1;
    }
    return items;
}

bool ParseKeyed(const std::string& item, int& value, std::string& text) {
    std::size_t dot = item.find('.');
    // The first full stop splits key from text: "3.HIGH" gives 3 and "HIGH", and the text may
    // itself hold full stops.
    if (dot == std::string::npos || dot < 1)
        return false;
    if (!ReadInt(item.substr(0, dot), value))
        return false;
    text = item.substr(dot + 1);
    return true;
}

std::vector<ListEntry> BoxEntries(const std::string& listText, bool keyedOnly) {
    std::vector<ListEntry> entries;
    for (const std::string& item : Split(listText)) {
        // Any item with a colon is handled as a range item here; one that fails to parse is
        // skipped, not tried as keyed. Example: "0:5:20:10:100:1:1" gives codes 100 to 104 with
        // texts 0.0, 0.5, 1.0, 1.5 and 2.0.
        if (item.find(':') != std::string::npos) {
            RangeSpec rs;
            if (keyedOnly || !RangeSpec::Parse(item, rs))
                continue;
            long long code = rs.codeFirst;
            int count = 0;
            for (long long r = rs.first; r <= rs.last && count < kMaxRangeEntries;
                 r += rs.step, code += rs.codeStep, ++count) {
                // Expansion stops at the first code outside int, and the entries made before it
                // are kept.
                if (!FitsInt(code))
                    break;
                std::string text =
                    rs.decimals == 0
                        ? FormatInt(r / rs.divisor)
                        : FormatFixed(static_cast<double>(r) / rs.divisor, rs.decimals);
                entries.push_back({text, static_cast<int>(code)});
            }
            continue;
        }
        int value;
        std::string text;
        if (ParseKeyed(item, value, text))
            entries.push_back({text, value});
    }
    return entries;
}

std::string ValueToText(const std::string& listText, int value) {
    for (const std::string& item : Split(listText)) {
        int key;
        std::string text;
        if (ParseKeyed(item, key, text)) {
            if (key == value)
                return text;
            continue;
        }
        RangeSpec rs;
        if (!HasColonItem(item) || !RangeSpec::Parse(item, rs))
            continue;
        // 64-bit arithmetic: the numbers come from a file and may be large.
        long long top = static_cast<long long>(rs.last - static_cast<long long>(rs.first)) *
                            rs.codeStep / rs.step +
                        rs.codeFirst;
        // top is the code of the last step. With the example range, top = (20-0)*1/5+100 = 104, so
        // 102 passes. Then r = (102-100)*5/1+0 = 10, which is printed as 1.0.
        if (value < rs.codeFirst || value > top)
            continue;
        long long r =
            (static_cast<long long>(value) - rs.codeFirst) * rs.step / rs.codeStep + rs.first;
        if (rs.decimals == 0)
            return FormatInt(r);
        return FormatFixed(static_cast<double>(r) / rs.divisor, rs.decimals);
    }
    return std::string();
}

int TextToValue(const std::string& listText, const std::string& text) {
    for (const std::string& item : Split(listText)) {
        int key;
        std::string keyedText;
        if (ParseKeyed(item, key, keyedText)) {
            if (keyedText == text)
                return key;
            continue;
        }
        RangeSpec rs;
        if (!HasColonItem(item) || !RangeSpec::Parse(item, rs))
            continue;
        long long x;
        if (rs.decimals == 0) {
            // With decimals 0 the text is read as the raw value, without multiplying by the
            // divisor.
            int n;
            if (std::sscanf(text.c_str(), "%d", &n) != 1)
                continue;
            x = n;
        } else {
            float f;
            if (std::sscanf(text.c_str(), "%f", &f) != 1)
                continue;
            // The 0.001 lifts a value such as 0.3, which single precision holds
            // just below 0.3, back to 3 tenths before truncation.
            double scaled = rs.divisor * f + 0.001;
            if (!(scaled > INT_MIN - 1.0 && scaled < INT_MAX + 1.0))
                continue;
            // With the example range, "1.5" gives scaled = 15.001, so x = 15 and the result is
            // (15-0)*1/5+100 = 103.
            x = static_cast<long long>(scaled);
        }
        long long result = (x - rs.first) * rs.codeStep / rs.step + rs.codeFirst;
        // A result outside int moves on to the next item instead of ending the lookup.
        if (!FitsInt(result))
            continue;
        return static_cast<int>(result);
    }
    return -1;
}

std::vector<std::string> SplitPlain(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& item : Split(text)) {
        // Only the first comma cuts. An item without a comma is kept whole, and empty items keep
        // their place.
        std::size_t comma = item.find(',');
        out.push_back(comma == std::string::npos ? item : item.substr(0, comma));
    }
    return out;
}

} // namespace itemlist

bool RangeSpec::Parse(const std::string& text, RangeSpec& rangeSpec) {
    int v[7];
    std::size_t pos = 0;
    for (int i = 0; i < 7; ++i) {
        std::size_t colon = text.find(':', pos);
        bool lastField = i == 6;
        // Fields 0 to 5 must end at a colon and field 6 must not, so both six and eight fields
        // fail.
        if (lastField != (colon == std::string::npos))
            return false; // too few or too many fields
        std::string field = text.substr(pos, lastField ? std::string::npos : colon - pos);
        const char* begin = field.c_str();
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(begin, &end, 10);
        while (*end == ' ' || *end == '\t')
            ++end;
        // Blanks are allowed after the number in each field, but a field must not be empty.
        if (end == begin || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX)
            return false;
        v[i] = static_cast<int>(n);
        pos = colon + 1;
    }
    RangeSpec rs{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    // A negative codeStep or divisor still passes; for those two only zero is refused.
    if (rs.step <= 0 || rs.divisor == 0 || rs.codeStep == 0 || rs.decimals < 0)
        return false;
    rangeSpec = rs;
    return true;
}
