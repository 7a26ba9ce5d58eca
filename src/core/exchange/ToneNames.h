#pragma once

#include <string>
#include <vector>

// The tone list in the words of the text form and the command line: "OFF"
// for no tone, CTCSS in Hz with a dot ("67.0"), DCS as D023N and D023I,
// whatever the language and the locale.
namespace tonenames {

constexpr const char* kNoTone = "OFF";

// The 259 entries in the order of the application's tone list.
std::vector<std::string> EnglishToneList();

// The entry of list a typed tone names, or -1. DCS codes and the no-tone word
// match without regard to case, a CTCSS tone by its value ("88.50" is 88.5);
// an empty text is no tone. Entry 0 of list stands for no tone.
int FindTone(const std::vector<std::string>& list, const std::string& text);

// The count entries nearest to a text that names none: CTCSS tones by their
// distance in Hz, DCS codes of the same polarity by their number, otherwise
// the first entries.
std::vector<std::string> NearestTones(const std::vector<std::string>& list, const std::string& text,
                                      int count = 3);

// "OFF, 67.0 to 254.1, D023N to D754N, D023I to D754I" for list.
std::string ToneRangesText(const std::vector<std::string>& list);

} // namespace tonenames
