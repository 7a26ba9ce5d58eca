/*
 * Checks the tone list and the FM broadcast list built for display. The settings come from a
 * temporary directory whose language file supplies only the texts used for no tone and no
 * frequency.
 */
#include "core/codec/DisplayLists.h"

#include "TestSupport.h"
#include "core/settings/Settings.h"

#include <clocale>
#include <gtest/gtest.h>

using testsupport::TempDir;
using testsupport::WriteText;

namespace {

class DisplayLists : public ::testing::Test {
protected:
    void SetUp() override {
        // The two texts written here appear as tone entry 0 (OFF) and the last FM entry ((none)).
        WriteText(m_dir.File("QLB_EN.lng"), "[Setting]\nS0201707=OFF\nS0200901=(none)\n");
        m_settings = std::make_unique<CSettings>(m_dir.File("tev"));
        m_settings->m_bWriteBackAtExit = false;
        m_settings->LoadLanguage();
    }
    TempDir m_dir;
    std::unique_ptr<CSettings> m_settings;
};

TEST_F(DisplayLists, ToneListHoldsNoToneCtcssAndBothDcsPolarities) {
    // 259 entries: OFF at index 0, 50 CTCSS tones at 1–50, 104 normal DCS codes at 51–154, and the
    // same 104 inverted at 155–258.
    auto tones = displaylists::BuildToneList(*m_settings);
    ASSERT_EQ(tones.size(), 259u);
    const std::pair<int, const char*> expected[] = {
        {0, "OFF"},    {1, "67.0"},    {13, "100.0"},  {50, "254.1"},
        {51, "D023N"}, {154, "D754N"}, {155, "D023I"}, {258, "D754I"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(tones[static_cast<std::size_t>(e.first)], e.second) << "entry " << e.first;
}

TEST_F(DisplayLists, FmListRunsFrom87To108InMegahertzThenNoFrequency) {
    // 87.0 to 108.0 in 0.1 MHz steps gives 211 entries at 0–210, with (none) added at index 211.
    auto fm = displaylists::BuildFmList(*m_settings);
    ASSERT_EQ(fm.size(), 212u);
    const std::pair<int, const char*> expected[] = {
        {0, "87.0"},    {9, "87.9"},    {10, "88.0"},    {85, "95.5"},
        {209, "107.9"}, {210, "108.0"}, {211, "(none)"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(fm[static_cast<std::size_t>(e.first)], e.second) << "entry " << e.first;
}

// CTCSS tones take the locale's separator; FM frequencies keep the dot the
// radio shows.
TEST_F(DisplayLists, CtcssTextsFollowTheLocaleSeparatorFmKeepsTheDot) {
    std::string locale = testsupport::CommaLocale();
    if (locale.empty())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, locale.c_str());
    auto tones = displaylists::BuildToneList(*m_settings);
    auto fm = displaylists::BuildFmList(*m_settings);
    // The locale is restored before the checks, so a failing expectation cannot leave the comma
    // locale set for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(tones[1], "67,0");
    EXPECT_EQ(tones[51], "D023N");
    EXPECT_EQ(fm[85], "95.5");
}

} // namespace
