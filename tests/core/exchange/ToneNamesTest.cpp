/*
 * Tests the tone names: EnglishToneList gives the tones in order, and ToneRangesText sums them up
 * in ranges. FindTone maps typed text to an entry index, or -1. NearestTones suggests three
 * entries for text that matches none.
 */
#include "core/exchange/ToneNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tonenames::EnglishToneList;

TEST(ToneNamesTest, TheListHasTheRadiosTonesWithADot) {
    const std::vector<std::string> list = EnglishToneList();
    ASSERT_EQ(list.size(), 259u);
    EXPECT_EQ(list[0], "OFF");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list[50], "254.1");
    EXPECT_EQ(list[51], "D023N");
    EXPECT_EQ(list[258], "D754I");
    EXPECT_EQ(tonenames::ToneRangesText(list),
              "OFF, 67.0 to 254.1, D023N to D754N, D023I to D754I");
}

TEST(ToneNamesTest, TypedTonesFindTheirEntry) {
    const std::vector<std::string> list = EnglishToneList();
    const struct {
        const char* text;
        int entry;
    } cases[] = {{"", 0},       {"off", 0},    {"OFF", 0},     {"88.5", 9},  {"88.50", 9},
                 {"88,5", 9},   {"d023n", 51}, {"D754I", 258}, {"88.4", -1}, {"88.51", -1},
                 {"D023X", -1}, {"67", 1},     {"x", -1},      {"1e2", -1},  {"-67.0", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(tonenames::FindTone(list, c.text), c.entry) << c.text;
}

TEST(ToneNamesTest, AWrongToneNamesTheNearestThree) {
    const std::vector<std::string> list = EnglishToneList();
    const struct {
        const char* text;
        std::vector<std::string> nearest;
    } cases[] = {
        {"88.4", {"88.5", "85.4", "91.5"}},     {"55", {"67.0", "69.3", "71.9"}},
        {"D024N", {"D023N", "D025N", "D026N"}}, {"D750I", {"D754I", "D743I", "D734I"}},
        {"D023X", {"D023N", "D023I", "D025N"}}, {"loud", {"67.0", "69.3", "71.9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tonenames::NearestTones(list, c.text), c.nearest) << c.text;
}

} // namespace
