#include "core/document/ChannelRows.h"

#include "core/codec/FieldCodec.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kSettingsIni = testsupport::kThreeRangesIni;

using channelrows::Bank;
using channelrows::Result;

// The three banks the grid can show: one of 99 channels (VHF or UHF range),
// and the two of 49 of the VHF + UHF range.
struct BankCase {
    const char* name;
    Bank bank;
};
const BankCase kBanks[] = {
    {"AllChannels", {0, 99}},
    {"VhfUhfBankA", {0, 49}},
    {"VhfUhfBankB", {50, 49}},
};

class ChannelRowsTest : public ::testing::TestWithParam<BankCase> {
protected:
    ChannelRowsTest() : m_dir(kSettingsIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_radio = std::make_unique<CRadioImage>(m_settings);
        m_radio->NewDocument();
        // Every slot outside the tests' own starts empty with its own bytes.
        for (int c = 0; c < memmap::kChannelCount; ++c)
            codec::Put32(Store().channels[c] + memmap::kRecRx, 0xFFFFFFFFu);
    }

    CRadioData& Data() { return m_radio->RadioData(); }
    RadioStore& Store() { return Data().GetStore(); }
    const Bank& B() const { return GetParam().bank; }
    // Channel k of the bank (0 based).
    int Ch(int k) const { return B().first + k; }

    // A programmed channel with its own frequency, name and tone bytes.
    void Program(int channel, int mhz, const std::string& name) {
        unsigned char* rec = Store().channels[channel];
        codec::Put32(rec + memmap::kRecRx,
                     codec::UnitsToBcd(static_cast<std::uint32_t>(mhz) * 100000u));
        codec::Put32(rec + memmap::kRecTx,
                     codec::UnitsToBcd(static_cast<std::uint32_t>(mhz) * 100000u + 500u));
        rec[memmap::kRecRxTone] = static_cast<unsigned char>(channel);
        Data().SetChannelName(channel, name);
    }
    std::uint32_t RxMhz(int channel) {
        const std::uint32_t bcd = codec::Get32(Store().channels[channel] + memmap::kRecRx);
        return bcd == 0xFFFFFFFFu ? 0 : codec::BcdToUnits(bcd) / 100000u;
    }
    std::vector<int> BankRx() {
        std::vector<int> rx;
        for (int k = 0; k < B().count; ++k)
            rx.push_back(static_cast<int>(RxMhz(Ch(k))));
        return rx;
    }
    // The RX frequencies (MHz, 0 when empty) of the bank's first n channels.
    std::vector<int> FirstRx(int n) {
        std::vector<int> rx = BankRx();
        rx.resize(static_cast<std::size_t>(n));
        return rx;
    }
    // Every byte outside the bank's channels, to see that nothing else moved.
    std::vector<unsigned char> OutsideBank() {
        std::vector<unsigned char> bytes;
        const RadioStore& s = Store();
        const auto* raw = reinterpret_cast<const unsigned char*>(&s);
        for (std::size_t i = 0; i < sizeof s; ++i) {
            const std::size_t channelsAt = offsetof(RadioStore, channels);
            const std::size_t namesAt = offsetof(RadioStore, names);
            const bool inRecords = i >= channelsAt + B().first * memmap::kRecordSize &&
                                   i < channelsAt + (B().Last() + 1) * memmap::kRecordSize;
            const bool inNames = i >= namesAt + B().first * memmap::kNameSize &&
                                 i < namesAt + (B().Last() + 1) * memmap::kNameSize;
            if (!inRecords && !inNames)
                bytes.push_back(raw[i]);
        }
        return bytes;
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
};

TEST_P(ChannelRowsTest, DeleteEmptiesTheChannelsButNeverTheBanksFirst) {
    for (int k = 0; k < 4; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    // The third channel as a user left it: a tone, flags unlike a new
    // channel's, and values in the two bytes no field owns.
    unsigned char* third = Store().channels[Ch(2)];
    codec::Put16(third + memmap::kRecTxTone, 0x0008); // 88.5 Hz
    third[memmap::kRecFlags] = 0xC0;
    third[memmap::kRecNameFlag] = 0x00;
    third[memmap::kRecStep] = 0x5A;
    third[memmap::kRecordSize - 1] = 0xA5;
    const auto outside = OutsideBank();

    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(2), Ch(3)}), Result::Done);
    // Each slot as a new image holds it, so a channel typed into it later
    // starts clean; the bytes no field owns stay.
    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        const unsigned char* rec = Store().channels[Ch(k)];
        EXPECT_EQ(codec::Get32(rec + memmap::kRecRx), 0xFFFFFFFFu);
        EXPECT_EQ(codec::Get32(rec + memmap::kRecTx), 0xFFFFFFFFu);
        EXPECT_EQ(codec::Get16(rec + memmap::kRecRxTone), 0xFFFFu);
        EXPECT_EQ(codec::Get16(rec + memmap::kRecTxTone), 0xFFFFu);
        EXPECT_EQ(rec[memmap::kRecFlags], 0x3F);
        EXPECT_EQ(rec[memmap::kRecNameFlag] & 0x01, 0x01);
    }
    EXPECT_EQ(Data().GetChannelName(Ch(2)), "CH 03");
    EXPECT_EQ(Data().GetChannelName(Ch(3)), "CH 04");
    EXPECT_EQ(third[memmap::kRecStep], 0x5A);
    EXPECT_EQ(third[memmap::kRecordSize - 1], 0xA5);

    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(0), Ch(1)}), Result::FirstKept);
    EXPECT_EQ(BankRx()[0], 140);
    EXPECT_EQ(BankRx()[1], 0);
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(0)}), Result::FirstKept);
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(5)}), Result::Unchanged); // already clean

    // An empty slot with old values keeps them until it is deleted itself.
    Program(Ch(6), 150, "OLD");
    codec::Put32(Store().channels[Ch(6)] + memmap::kRecRx, 0xFFFFFFFFu);
    const channelrows::Row stale = channelrows::GetRow(Data(), Ch(6));
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(5), Ch(7)}), Result::Unchanged);
    EXPECT_EQ(channelrows::GetRow(Data(), Ch(6)), stale);
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(6)}), Result::Done);
    EXPECT_EQ(Data().GetChannelName(Ch(6)), "CH 07");
    EXPECT_EQ(codec::Get16(Store().channels[Ch(6)] + memmap::kRecRxTone), 0xFFFFu);
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, InsertShiftsTheFollowingChannelsDown) {
    for (int k = 0; k < 4; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    const auto outside = OutsideBank();
    const channelrows::Row third = channelrows::GetRow(Data(), Ch(2));

    EXPECT_EQ(channelrows::InsertEmpty(Data(), B(), Ch(1)), Result::Done);
    EXPECT_EQ(FirstRx(6), (std::vector<int>{140, 0, 141, 142, 143, 0}));
    EXPECT_EQ(channelrows::GetRow(Data(), Ch(3)), third); // moved whole, name included
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, InsertRefusesToLoseTheLastChannelOrEmptyTheFirst) {
    Program(Ch(0), 140, "A");
    Program(B().Last(), 150, "LAST");
    const RadioStore before = Store();
    EXPECT_EQ(channelrows::InsertEmpty(Data(), B(), Ch(3)), Result::LastFallsOff);
    EXPECT_EQ(channelrows::InsertEmpty(Data(), B(), Ch(0)), Result::FirstEmpty);
    EXPECT_EQ(0, std::memcmp(&before, &Store(), sizeof before));
}

TEST_P(ChannelRowsTest, MoveTradesPlacesWithTheNeighbour) {
    for (int k = 0; k < 5; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    const auto outside = OutsideBank();

    std::vector<int> selected{Ch(2), Ch(3)};
    EXPECT_EQ(channelrows::Move(Data(), B(), selected, -1), Result::Done);
    EXPECT_EQ(selected, (std::vector<int>{Ch(1), Ch(2)}));
    EXPECT_EQ(FirstRx(5), (std::vector<int>{140, 142, 143, 141, 144}));

    EXPECT_EQ(channelrows::Move(Data(), B(), selected, 1), Result::Done);
    EXPECT_EQ(FirstRx(5), (std::vector<int>{140, 141, 142, 143, 144}));

    // Non-adjacent rows each pass their own neighbour.
    selected = {Ch(1), Ch(3)};
    EXPECT_EQ(channelrows::Move(Data(), B(), selected, 1), Result::Done);
    EXPECT_EQ(FirstRx(5), (std::vector<int>{140, 142, 141, 144, 143}));
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, MoveStopsAtTheBankEdgesAndKeepsTheFirstFilled) {
    Program(Ch(0), 140, "A");
    Program(B().Last(), 150, "Z");
    const RadioStore before = Store();
    std::vector<int> top{Ch(0)};
    EXPECT_EQ(channelrows::Move(Data(), B(), top, -1), Result::Unchanged);
    std::vector<int> bottom{B().Last()};
    EXPECT_EQ(channelrows::Move(Data(), B(), bottom, 1), Result::Unchanged);
    // Channel 2 is empty: moving it up, or the first one down, empties the first.
    std::vector<int> second{Ch(1)};
    EXPECT_EQ(channelrows::Move(Data(), B(), second, -1), Result::FirstEmpty);
    EXPECT_EQ(channelrows::Move(Data(), B(), top, 1), Result::FirstEmpty);
    EXPECT_EQ(top, std::vector<int>{Ch(0)});
    EXPECT_EQ(0, std::memcmp(&before, &Store(), sizeof before));
}

TEST_P(ChannelRowsTest, SortPutsTheBankInOrderWithEmptyChannelsLast) {
    const int rx[] = {160, 145, 0, 170, 145, 0, 150};
    const char* names[] = {"DELTA", "CHARLY", "", "ALPHA", "BRAVO", "", "ECHO"};
    for (int k = 0; k < 7; ++k)
        if (rx[k])
            Program(Ch(k), rx[k], names[k]);
    const auto outside = OutsideBank();
    const channelrows::Row charly = channelrows::GetRow(Data(), Ch(1));

    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::RxFrequency), Result::Done);
    EXPECT_EQ(FirstRx(7), (std::vector<int>{145, 145, 150, 160, 170, 0, 0}));
    EXPECT_EQ(channelrows::GetRow(Data(), Ch(0)), charly); // equal keys keep their order
    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::RxFrequency), Result::Unchanged);

    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::Name), Result::Done);
    std::vector<std::string> sorted;
    for (int k = 0; k < 5; ++k)
        sorted.push_back(Data().GetChannelName(Ch(k)));
    EXPECT_EQ(sorted, (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLY", "DELTA", "ECHO"}));
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, PasteWritesTheRowsWholeFromTheFirstSelected) {
    for (int k = 0; k < 3; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    const std::vector<channelrows::Row> rows = channelrows::CopyRows(Data(), {Ch(1), Ch(2)});
    const auto outside = OutsideBank();

    EXPECT_EQ(channelrows::Paste(Data(), B(), Ch(10), rows), Result::Done);
    EXPECT_EQ(channelrows::GetRow(Data(), Ch(10)), rows[0]);
    EXPECT_EQ(channelrows::GetRow(Data(), Ch(11)), rows[1]);
    EXPECT_EQ(channelrows::Paste(Data(), B(), Ch(10), rows), Result::Unchanged);
    EXPECT_EQ(OutsideBank(), outside);

    // Refusals change nothing: past the bank's end, an empty row over its first.
    const RadioStore before = Store();
    EXPECT_EQ(channelrows::Paste(Data(), B(), B().Last(), rows), Result::NoRoom);
    const std::vector<channelrows::Row> empty = channelrows::CopyRows(Data(), {Ch(20)});
    EXPECT_EQ(channelrows::Paste(Data(), B(), Ch(0), empty), Result::FirstEmpty);
    EXPECT_EQ(0, std::memcmp(&before, &Store(), sizeof before));
}

// Copy as CSV text and paste it elsewhere: the import rules read back the
// frequencies and names the rows had.
TEST_P(ChannelRowsTest, CsvTextPastesBackTheSameChannels) {
    Program(Ch(0), 145, "ONE");
    Program(Ch(1), 146, "TWO");
    if (B().first >= 50) { // the second bank lies in UHF
        Program(Ch(0), 435, "ONE");
        Program(Ch(1), 436, "TWO");
    }
    const std::string csv = channelrows::RowsAsCsv(Data(), m_settings, {Ch(0), Ch(1)});
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3); // header and two rows

    exchange::ImportOptions options;
    options.freqRange = B().count == 99 ? 0 : 2;
    options.bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    exchange::ImportPlan plan;
    std::string error;
    ASSERT_TRUE(channelrows::PlanCsvPaste(csv, Data(), options, Ch(20), plan, error)) << error;
    ASSERT_EQ(plan.channels.size(), 2u);
    EXPECT_EQ(channelrows::PasteCsv(Data(), B(), plan), Result::Done);
    EXPECT_EQ(RxMhz(Ch(20)), RxMhz(Ch(0)));
    EXPECT_EQ(RxMhz(Ch(21)), RxMhz(Ch(1)));
    EXPECT_EQ(Data().GetChannelName(Ch(20)), "ONE");
    EXPECT_EQ(Data().GetChannelName(Ch(21)), "TWO");
    EXPECT_EQ(0, std::memcmp(Store().channels[Ch(20)], Store().channels[Ch(0)], 8))
        << "frequencies exact";

    ASSERT_TRUE(channelrows::PlanCsvPaste(csv, Data(), options, B().Last(), plan, error));
    EXPECT_EQ(channelrows::PasteCsv(Data(), B(), plan), Result::NoRoom);
}

INSTANTIATE_TEST_SUITE_P(Banks, ChannelRowsTest, ::testing::ValuesIn(kBanks),
                         [](const ::testing::TestParamInfo<BankCase>& info) {
                             return std::string(info.param.name);
                         });

// The clipboard's own form comes back whole, and anything else is refused.
TEST(ChannelRowsClipboard, OwnFormRoundTripsAndRejectsDamage) {
    std::mt19937 random(7);
    for (int count = 1; count <= 99; count += 7) {
        std::vector<channelrows::Row> rows(static_cast<std::size_t>(count));
        for (channelrows::Row& row : rows) {
            for (unsigned char& b : row.record)
                b = static_cast<unsigned char>(random());
            for (unsigned char& b : row.name)
                b = static_cast<unsigned char>(random());
        }
        std::vector<channelrows::Row> back;
        ASSERT_TRUE(channelrows::DecodeRows(channelrows::EncodeRows(rows), back));
        EXPECT_EQ(back, rows);
    }
    const std::string good = channelrows::EncodeRows(std::vector<channelrows::Row>(2));
    const std::string damaged[] = {
        "",
        "TEVCH1",
        good.substr(0, good.size() - 1),
        good + "x",
        "XEVCH1" + good.substr(6),
        good.substr(0, 6) + std::string(1, '\0') + good.substr(7),
        good.substr(0, 6) + std::string(1, '\x64') + good.substr(7), // 100 rows
    };
    for (const std::string& bytes : damaged) {
        std::vector<channelrows::Row> rows(1);
        EXPECT_FALSE(channelrows::DecodeRows(bytes, rows)) << bytes.size();
        EXPECT_TRUE(rows.empty());
    }
}

} // namespace
