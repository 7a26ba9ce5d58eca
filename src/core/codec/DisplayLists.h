#pragma once

#include <string>
#include <vector>

class CSettings;

// The two display lists that several editors share; an index into them is
// what the codecs store.
namespace displaylists {

constexpr int kToneCount = 259; // no tone, 50 CTCSS, 104 DCS normal, 104 DCS inverted
constexpr int kFirstCtcss = 1;
constexpr int kFirstDcsNormal = 51;
constexpr int kFirstDcsInverted = 155;
constexpr int kFmCount = 212; // 87.0 to 108.0 MHz in 0.1 MHz steps, then "no frequency"

// Entry 0 is language text 1707; CTCSS as "%.1f" with the locale's decimal
// separator; DCS as "D%03dN" and "D%03dI".
std::vector<std::string> BuildToneList(const CSettings& settings);

// "87.0" ... "107.9", "108.0" (always a dot), then language text 901.
std::vector<std::string> BuildFmList(const CSettings& settings);

} // namespace displaylists
