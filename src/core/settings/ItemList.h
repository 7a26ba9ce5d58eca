#pragma once

#include <string>
#include <vector>

// Item lists of the language file. A list text is split at ';' into items:
//   keyed item  "3.HIGH"            stored value 3, display text "HIGH"
//   range item  "0:5:100:10:0:1:1"  first:step:last:divisor:codeFirst:codeStep:decimals
//   plain item  "Name,width"        any text; only the part before ',' is used
// Numbers are printed and read with the decimal separator of the C locale,
// which the settings object sets to the user's locale at start-up.

struct RangeSpec {
    int first = 0;
    int step = 1;
    int last = 0;
    int divisor = 1;
    int codeFirst = 0;
    int codeStep = 1;
    int decimals = 0;

    // Reads exactly seven colon-separated integers. A rangeSpec whose step,
    // divisor or codeStep is zero, whose step is negative, or whose decimals
    // is negative is refused: such an item is skipped wherever it appears.
    static bool Parse(const std::string& text, RangeSpec& rangeSpec);
};

// One entry of a combo box or list box filled from a list.
struct ListEntry {
    std::string text;
    int value;
};

namespace itemlist {

// The items of a list text, in order (split at ';').
std::vector<std::string> Split(const std::string& listText);

// Keyed item: a full stop at position 1 or later and a readable integer before
// it. Answers false for any other item.
bool ParseKeyed(const std::string& item, int& value, std::string& text);

// The entries a combo box gets from a list: range items expanded (when
// decimals is 0 the entry shows the integer quotient of the raw value by the
// divisor), keyed items, other items skipped. A list box takes keyed items only.
// One range item yields at most kMaxRangeEntries entries.
std::vector<ListEntry> BoxEntries(const std::string& listText, bool keyedOnly);
constexpr int kMaxRangeEntries = 10000;

// The display text of a stored value; empty when no item covers it. For a range
// item with decimals 0 the raw value itself is printed (not divided).
std::string ValueToText(const std::string& listText, int value);

// The stored value of a display text; -1 when no item matches.
int TextToValue(const std::string& listText, const std::string& text);

// Plain items: each item cut before its first comma.
std::vector<std::string> SplitPlain(const std::string& text);

} // namespace itemlist
