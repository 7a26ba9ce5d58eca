#include "core/document/ChannelRows.h"

#include "core/codec/FieldCodec.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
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

// The 22 bytes of a channel written out by hand from the memory map: RX
// mhz.00000 and TX mhz.00500 MHz as packed BCD, least significant byte first;
// RX tone 0x00nn with nn the channel index, TX tone none, flags 0x3F, step
// 0xFF, name flag 0xFE (named), 0xFF; the name in character codes (0-9 as
// themselves, A-Z from 12), 0xFF after its end.
channelrows::Row Literal(int channel, int mhz, const std::string& name) {
    const auto hi = static_cast<unsigned char>((mhz / 100) << 4 | (mhz / 10) % 10);
    const auto lo = static_cast<unsigned char>((mhz % 10) << 4);
    channelrows::Row row;
    row.record = {0x00, 0x00, lo,   hi,   0x00, 0x05, lo,  hi, static_cast<unsigned char>(channel),
                  0x00, 0xFF, 0xFF, 0x3F, 0xFF, 0xFE, 0xFF};
    row.name.fill(0xFF);
    for (std::size_t i = 0; i < name.size() && i < row.name.size(); ++i) {
        const char c = name[i];
        row.name[i] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? 12 + (c - 'A') : c - '0');
    }
    return row;
}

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

    // A programmed channel with its own frequency, name and tone bytes, as
    // Literal gives them.
    void Program(int channel, int mhz, const std::string& name) {
        const channelrows::Row row = Literal(channel, mhz, name);
        std::memcpy(Store().channels[channel], row.record.data(), memmap::kRecordSize);
        std::memcpy(Store().names[channel], row.name.data(), memmap::kNameSize);
    }
    // The channel's bytes as the record store holds them.
    channelrows::Row Stored(int channel) {
        channelrows::Row row;
        std::memcpy(row.record.data(), Store().channels[channel], memmap::kRecordSize);
        std::memcpy(row.name.data(), Store().names[channel], memmap::kNameSize);
        return row;
    }
    // Whole megahertz from the RX bytes (little-endian packed BCD: the
    // hundreds and tens in the fourth byte, the units in the third's high
    // nibble); 0 when empty.
    int RxMhz(int channel) {
        const unsigned char* rec = Store().channels[channel];
        if (rec[0] == 0xFF && rec[1] == 0xFF && rec[2] == 0xFF && rec[3] == 0xFF)
            return 0;
        return (rec[3] >> 4) * 100 + (rec[3] & 0x0F) * 10 + (rec[2] >> 4);
    }
    std::vector<int> BankRx() {
        std::vector<int> rx;
        for (int k = 0; k < B().count; ++k)
            rx.push_back(RxMhz(Ch(k)));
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
    using Name = std::array<unsigned char, memmap::kNameSize>;
    EXPECT_EQ(Stored(Ch(2)).name, (Name{14, 19, 11, 0, 3, 0xFF}));
    EXPECT_EQ(Stored(Ch(3)).name, (Name{14, 19, 11, 0, 4, 0xFF}));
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
    channelrows::Row stale = Literal(Ch(6), 150, "OLD");
    stale.record[0] = stale.record[1] = stale.record[2] = stale.record[3] = 0xFF;
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(5), Ch(7)}), Result::Unchanged);
    EXPECT_EQ(Stored(Ch(6)), stale);
    EXPECT_EQ(channelrows::Delete(Data(), B(), {Ch(6)}), Result::Done);
    EXPECT_EQ(Data().GetChannelName(Ch(6)), "CH 07");
    EXPECT_EQ(codec::Get16(Store().channels[Ch(6)] + memmap::kRecRxTone), 0xFFFFu);
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, InsertShiftsTheFollowingChannelsDown) {
    for (int k = 0; k < 4; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    const auto outside = OutsideBank();

    EXPECT_EQ(channelrows::InsertEmpty(Data(), B(), Ch(1)), Result::Done);
    EXPECT_EQ(FirstRx(6), (std::vector<int>{140, 0, 141, 142, 143, 0}));
    // Moved whole, name included.
    EXPECT_EQ(Stored(Ch(3)), Literal(Ch(2), 142, "N2"));
    EXPECT_EQ(Stored(Ch(2)), Literal(Ch(1), 141, "N1"));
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

    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::RxFrequency), Result::Done);
    EXPECT_EQ(FirstRx(7), (std::vector<int>{145, 145, 150, 160, 170, 0, 0}));
    // Equal keys keep their order.
    EXPECT_EQ(Stored(Ch(0)), Literal(Ch(1), 145, "CHARLY"));
    EXPECT_EQ(Stored(Ch(1)), Literal(Ch(4), 145, "BRAVO"));
    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::RxFrequency), Result::Unchanged);

    EXPECT_EQ(channelrows::Sort(Data(), B(), channelrows::SortKey::Name), Result::Done);
    EXPECT_EQ(Stored(Ch(0)), Literal(Ch(3), 170, "ALPHA"));
    EXPECT_EQ(Stored(Ch(1)), Literal(Ch(4), 145, "BRAVO"));
    EXPECT_EQ(Stored(Ch(2)), Literal(Ch(1), 145, "CHARLY"));
    EXPECT_EQ(Stored(Ch(3)), Literal(Ch(0), 160, "DELTA"));
    EXPECT_EQ(Stored(Ch(4)), Literal(Ch(6), 150, "ECHO"));
    EXPECT_EQ(FirstRx(7), (std::vector<int>{170, 145, 145, 160, 150, 0, 0}));
    EXPECT_EQ(OutsideBank(), outside);
}

TEST_P(ChannelRowsTest, PasteWritesTheRowsWholeFromTheFirstSelected) {
    for (int k = 0; k < 3; ++k)
        Program(Ch(k), 140 + k, "N" + std::to_string(k));
    const std::vector<channelrows::Row> rows = channelrows::CopyRows(Data(), {Ch(1), Ch(2)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Literal(Ch(1), 141, "N1"));
    EXPECT_EQ(rows[1], Literal(Ch(2), 142, "N2"));
    const auto outside = OutsideBank();

    EXPECT_EQ(channelrows::Paste(Data(), B(), Ch(10), rows), Result::Done);
    EXPECT_EQ(Stored(Ch(10)), Literal(Ch(1), 141, "N1"));
    EXPECT_EQ(Stored(Ch(11)), Literal(Ch(2), 142, "N2"));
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
    const int mhz = B().first >= 50 ? 435 : 145;
    EXPECT_EQ(RxMhz(Ch(20)), mhz);
    EXPECT_EQ(RxMhz(Ch(21)), mhz + 1);
    using Name = std::array<unsigned char, memmap::kNameSize>;
    EXPECT_EQ(Stored(Ch(20)).name, (Name{26, 25, 16, 0xFF, 0xFF, 0xFF})); // ONE
    EXPECT_EQ(Stored(Ch(21)).name, (Name{31, 34, 26, 0xFF, 0xFF, 0xFF})); // TWO
    // The frequencies exact: RX mhz.00000 and TX mhz.00500.
    for (int k : {0, 1}) {
        const channelrows::Row expected = Literal(Ch(k), mhz + k, "");
        EXPECT_EQ(0, std::memcmp(Store().channels[Ch(20 + k)], expected.record.data(), 8)) << k;
    }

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
