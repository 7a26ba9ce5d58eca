#include "core/link/ServiceCommands.h"

#include <gtest/gtest.h>

namespace {

using Frame = service::AdjustFrame;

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

} // namespace
