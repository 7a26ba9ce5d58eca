#pragma once

// Numbers of the language texts (keys "S02%05d") and messages (keys
// "S01%05d") that the code looks up directly. Every number used in the code
// has its name here, and the language-file tests check that both files give a
// non-empty text for each entry of the two tables at the end.
namespace textid {

// Texts
constexpr int kTitleSuffix = 128;
constexpr int kFmNoFrequency = 901;
constexpr int kToneNone = 1707;

// Messages

constexpr int kAllTexts[] = {kTitleSuffix, kFmNoFrequency, kToneNone};
constexpr int kAllMessages[] = {0};

} // namespace textid
