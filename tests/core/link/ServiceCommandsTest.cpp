/*
 * Checks the service commands used with the radio. It covers adjust and cancel frames built from
 * their inputs, the Manual Tune bit inside one tuning byte, and the message number each connect
 * result maps to. It also checks that every command is refused on a link that was never opened,
 * and compares written and read-back tuning bytes along with the report built from them. The
 * frame, bit and message checks are pure functions of their inputs. The report test builds a
 * settings object per language in a throwaway program folder.
 */
#include "core/link/ServiceCommands.h"

#include "TestSupport.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

namespace {

using Frame = service::AdjustFrame;

// One adjust-frame case: the three arguments given to MakeAdjustFrame and the exact eight-byte
// frame it must return.
struct FrameCase {
    bool active;
    int point;
    unsigned char value;
    Frame frame;
};

class AdjustFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AdjustFrameTest, FrameCarriesFlagGroupPointAndValue) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(service::MakeAdjustFrame(c.active, c.point, c.value), c.frame);
}

// The cases spread over several points, values from 0x00 to 0xFF, a point well above the others
// (21) and one inactive frame.
INSTANTIATE_TEST_SUITE_P(
    Points, AdjustFrameTest,
    ::testing::Values(FrameCase{true, 7, 0x64, {0x01, 0x00, 0x01, 0x07, 0x64, 0xFF, 0xFF, 0xFF}},
                      FrameCase{true, 4, 0x20, {0x01, 0x01, 0x01, 0x04, 0x20, 0xFF, 0xFF, 0xFF}},
                      FrameCase{true, 0, 0x00, {0x01, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
                      FrameCase{true, 5, 0xFF, {0x01, 0x01, 0x02, 0x05, 0xFF, 0xFF, 0xFF, 0xFF}},
                      FrameCase{true, 6, 0x80, {0x01, 0x00, 0x00, 0x06, 0x80, 0xFF, 0xFF, 0xFF}},
                      FrameCase{true, 21, 0x11, {0x01, 0x00, 0x00, 0x15, 0x11, 0xFF, 0xFF, 0xFF}},
                      FrameCase{false, 8, 0x42, {0x00, 0x00, 0x02, 0x08, 0x42, 0xFF, 0xFF, 0xFF}}));

TEST(ServiceCommandsTest, CancelFrameIsZeroAndSevenFF) {
    EXPECT_EQ(service::CancelFrame(), (Frame{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Manual Tune is bit 0, inverted; every other bit of 0x08A1 survives both
// settings, for every byte the radio may hold.
TEST(ServiceCommandsTest, ManualTuneTouchesOnlyBitZeroInverted) {
    // All 256 byte values are tried, so any stray dependence on another bit, or a change to one,
    // shows up for some value.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(service::IsManualTuneOn(byte), (b & 1) == 0) << b;
        const unsigned char on = service::WithManualTune(byte, true);
        const unsigned char off = service::WithManualTune(byte, false);
        EXPECT_EQ(on & 0xFE, b & 0xFE) << b;
        EXPECT_EQ(off & 0xFE, b & 0xFE) << b;
        EXPECT_TRUE(service::IsManualTuneOn(on)) << b;
        EXPECT_FALSE(service::IsManualTuneOn(off)) << b;
        // Writing back the state read changes nothing.
        EXPECT_EQ(service::WithManualTune(byte, service::IsManualTuneOn(byte)), byte) << b;
    }
}

TEST(ServiceCommandsTest, FailedConnectsNameTheirMessages) {
    EXPECT_EQ(service::MessageOf(service::kConnected), 0);
    EXPECT_EQ(service::MessageOf(service::kNoPort), 0); // the port search has told it
    EXPECT_EQ(service::MessageOf(service::kNoHandshake), 1146);
    EXPECT_EQ(service::MessageOf(service::kNoTuning), 1147);
}

TEST(ServiceCommandsTest, CommandsOnAClosedPortFailWithoutTouchingTheBytes) {
    // A default-constructed RadioLink has no open port. The array is filled with 0x5A so that any
    // byte a failing read wrote would break the loop below.
    RadioLink link;
    service::TuningBytes tuning;
    tuning.fill(0x5A);
    EXPECT_FALSE(service::Handshake(link));
    EXPECT_FALSE(service::ReadTuning(link, tuning));
    EXPECT_FALSE(service::WriteTuning(link, tuning));
    EXPECT_FALSE(service::SendAdjust(link, service::CancelFrame()));
    for (unsigned char b : tuning)
        EXPECT_EQ(b, 0x5A);
}

TEST(ServiceCommandsTest, DifferingBytesNameEveryOffsetThatDiffers) {
    service::TuningBytes a{};
    // i * 9 gives each offset its own value. The changes below flip bit 0 of byte 0, zero byte 7
    // (which held 63) and flip the top bit of byte 15, and the result must list 0, 7, 15 in
    // ascending order.
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<unsigned char>(i * 9);
    service::TuningBytes b = a;
    EXPECT_TRUE(service::DifferingBytes(a, b).empty());
    b[0] ^= 1;
    b[7] = 0;
    b[15] ^= 0x80;
    EXPECT_EQ(service::DifferingBytes(a, b), (std::vector<int>{0, 7, 15}));
}

// The message names each differing byte with its TUNE PARAM label, in the
// language chosen; bytes that agree are not listed.
TEST(ServiceCommandsTest, DifferenceMessageListsTheBytesWithTheirLabels) {
    service::TuningBytes written{};
    written.fill(100);
    service::TuningBytes answered = written;
    answered[1] = 99;
    answered[15] = 0;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Each language gets its own ini, so LoadLanguage picks that language's file.
        // m_bWriteBackAtExit is cleared so the settings object leaves the ini alone when it goes.
        const std::string ini = "[Setting]\nLanguage=" + std::to_string(language) + "\n";
        testsupport::ProgramDir dir(ini.c_str());
        CSettings settings(dir.ExePath());
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        const std::string text = service::DifferenceMessage(settings, written, answered);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits on '\n' and keeps the text after the last break as a final line. A trailing
        // newline would therefore add an empty fourth line and fail the count of three.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        ASSERT_EQ(lines.size(), 3u) << text;
        EXPECT_EQ(lines[0], settings.GetMessage(2260));
        // The second and third lines must start with the label text 3500 + offset (3501 and 3515).
        // Each must hold the offset, the written 100 and the answered value after a blank. No '%'
        // may remain, so no placeholder is left unfilled.
        for (auto [line, offset, holds] : {std::tuple{1, 1, "99"}, std::tuple{2, 15, "0"}}) {
            const std::string& shown = lines[static_cast<std::size_t>(line)];
            EXPECT_EQ(shown.rfind(settings.GetText(3500 + offset), 0), 0u) << shown;
            for (const std::string& part :
                 {std::to_string(offset), std::string("100"), std::string(" ") + holds})
                EXPECT_NE(shown.find(part), std::string::npos) << shown;
            EXPECT_EQ(shown.find('%'), std::string::npos) << shown;
        }
    }
}

} // namespace
