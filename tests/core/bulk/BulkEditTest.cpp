/*
 * Tests the bulk editor on an in-memory radio image built from a three-range settings directory.
 * The fixture starts a new document and marks every channel empty by writing all ones to its
 * receive frequency. Its helpers program channels directly in the store and read RX, TX and whole
 * records back. Tests check how CanonicalValue normalises typed text for each column kind, how
 * SetField applies one value to a channel list, and how FillSeries steps frequencies and numbers
 * names. They then compare the raw store before and after to show that refused or unchanged edits
 * touch no byte. Each Result lists the changed channels and the refusals with their reason.
 */
#include "core/document/BulkEdit.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixed grid column numbers that the tests use for the RX column and the name column. Other tests
// find their column by kind through ColumnOf.
constexpr int kColRx = 1;
constexpr int kColName = 11;

// The grid column of a column id.
int ColumnOf(fields::ColumnKind kind, int nth = 0) {
    // Walks the column table in order. nth counts down only when the kind matches, because &&
    // short-circuits, so nth=1 picks the second column of that kind. The result is 1-based like
    // the grid, and 0 means fewer than nth+1 columns of that kind exist.
    for (int c = 0; c < fields::kChannelColumnCount; ++c)
        if (fields::kChannelColumns[c].kind == kind && nth-- == 0)
            return c + 1;
    return 0;
}

class BulkEditTest : public ::testing::Test {
protected:
    BulkEditTest() : m_dir(testsupport::kThreeRangesIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_radio = std::make_unique<CRadioImage>(m_settings);
        m_radio->NewDocument();
        // All ones in RX decodes as an empty frequency, so every channel starts empty. SetField
        // then refuses such channels with EmptyChannel for columns other than RX.
        for (int c = 0; c < memmap::kChannelCount; ++c)
            codec::Put32(Store().channels[c] + memmap::kRecRx, 0xFFFFFFFFu);
        // The 136–174 and 400–470 MHz bands, which every CanonicalValue, SetField and FillSeries
        // call here checks frequencies against.
        m_bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    }

    CRadioData& Data() { return m_radio->RadioData(); }
    RadioStore& Store() { return Data().GetStore(); }
    // Writes BCD straight into the record, without going through the bulk editor, so the editor is
    // then tested on state it did not create.
    void Program(int channel, const char* rx, const char* tx) {
        codec::Put32(Store().channels[channel] + memmap::kRecRx, codec::FrequencyTextToBcd(rx));
        codec::Put32(Store().channels[channel] + memmap::kRecTx, codec::FrequencyTextToBcd(tx));
    }
    std::string Rx(int channel) {
        return codec::BcdToFrequencyText(codec::Get32(Store().channels[channel] + memmap::kRecRx));
    }
    std::string Tx(int channel) {
        return codec::BcdToFrequencyText(codec::Get32(Store().channels[channel] + memmap::kRecTx));
    }
    // The channel record followed by its name bytes, so one comparison catches a change to either.
    std::vector<unsigned char> Record(int channel) {
        const unsigned char* r = Store().channels[channel];
        std::vector<unsigned char> bytes(r, r + memmap::kRecordSize);
        const unsigned char* n = Store().names[channel];
        bytes.insert(bytes.end(), n, n + memmap::kNameSize);
        return bytes;
    }
    std::vector<int> Refused(const bulkedit::Result& r) {
        std::vector<int> channels;
        for (const auto& x : r.refused)
            channels.push_back(x.channel);
        return channels;
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
    freqrules::Bands m_bands;
};

// Every column takes a value of its own kind and refuses what its cell
// would never hold.
struct ValueCase {
    const char* name;
    fields::ColumnKind kind;
    int nth;
    const char* typed;
    // Whether CanonicalValue accepts the typed text; stored is only checked when it does.
    bool takes;
    const char* stored; // the canonical value
};
// Worked examples: 446.0071 lands on 446.00625, the nearer of the two shown grid points. 300 is
// 126 MHz above 174 and 100 MHz below 400, so it moves to 400. 200 is 26 MHz above 174 and 200 MHz
// below 400, so it moves to 174. '-' has no character code.
const ValueCase kValues[] = {
    {"rx on raster", fields::ColumnKind::RxFreq, 0, "446.00625", true, "446.00625"},
    {"rx rounded onto raster", fields::ColumnKind::RxFreq, 0, "446.0071", true, "446.00625"},
    {"rx into the nearer band", fields::ColumnKind::RxFreq, 0, "300", true, "400.00000"},
    {"rx into bands", fields::ColumnKind::RxFreq, 0, "200", true, "174.00000"},
    {"rx empty", fields::ColumnKind::RxFreq, 0, "", false, ""},
    {"rx letters", fields::ColumnKind::RxFreq, 0, "abc", false, ""},
    {"tx empty is receive only", fields::ColumnKind::TxFreq, 0, "", true, ""},
    {"tone any case", fields::ColumnKind::DecodeTone, 0, "d023n", true, "D023N"},
    {"tone unknown", fields::ColumnKind::EncodeTone, 0, "67.1", false, ""},
    {"flag item", fields::ColumnKind::Flag, 0, "low", true, "LOW"},
    {"flag unknown", fields::ColumnKind::Flag, 0, "MEDIUM", false, ""},
    {"name raised", fields::ColumnKind::Name, 0, "pmr 1", true, "PMR 1"},
    {"name too long", fields::ColumnKind::Name, 0, "PMR 100", false, ""},
    {"name bad character", fields::ColumnKind::Name, 0, "PMR-1", false, ""},
};

// out is not checked when the text is refused.
TEST_F(BulkEditTest, CanonicalValueFollowsTheCellRules) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.name);
        std::string out;
        const int column = ColumnOf(c.kind, c.nth);
        ASSERT_GT(column, 0);
        EXPECT_EQ(bulkedit::CanonicalValue(Data(), m_settings, column, c.typed, m_bands, out),
                  c.takes);
        if (c.takes) {
            EXPECT_EQ(out, c.stored);
        }
    }
}

// Channel 7 was never programmed, so it is empty and refused. Channel 4 is not in the list and
// must stay byte-identical. The power column is the first Flag column.
TEST_F(BulkEditTest, SetFieldChangesThatFieldOfTheChannelsOnly) {
    Program(2, "146.00000", "146.00000");
    Program(3, "147.00000", "147.60000");
    Program(4, "148.00000", "148.00000");
    const int power = ColumnOf(fields::ColumnKind::Flag);
    const std::vector<unsigned char> untouched = Record(4);
    RadioStore before = Store();
    const bulkedit::Result r =
        bulkedit::SetField(Data(), m_settings, {2, 3, 7}, power, "LOW", m_bands);
    EXPECT_EQ(r.changed, (std::vector<int>{2, 3}));
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].channel, 7);
    EXPECT_EQ(r.refused[0].why, bulkedit::Refusal::EmptyChannel);
    EXPECT_EQ(Record(4), untouched);
    // Only the flags byte of the two channels moved.
    for (int c : {2, 3}) {
        for (int i = 0; i < memmap::kRecordSize; ++i) {
            if (i != memmap::kRecFlags) {
                EXPECT_EQ(Store().channels[c][i], before.channels[c][i]) << c << ":" << i;
            }
        }
        EXPECT_NE(Store().channels[c][memmap::kRecFlags], before.channels[c][memmap::kRecFlags]);
    }
    // After copying the two edited records into before, a whole-store comparison shows that no
    // other channel, name or setting changed.
    std::memcpy(before.channels[2], Store().channels[2], memmap::kRecordSize);
    std::memcpy(before.channels[3], Store().channels[3], memmap::kRecordSize);
    EXPECT_EQ(std::memcmp(&before, &Store(), sizeof before), 0);
}

// RX on an empty channel makes it usable with TX equal to RX, and a simplex channel's TX follows
// the new RX. A split keeps its offset: 145.1 − 145.5 = −0.4, so TX becomes 146.0 − 0.4 =
// 145.60000.
TEST_F(BulkEditTest, RxMakesEmptyChannelsAndTxFollowsAsWhenTyped) {
    Program(0, "145.00000", "145.00000"); // simplex
    Program(1, "145.50000", "145.10000"); // a split
    const bulkedit::Result r =
        bulkedit::SetField(Data(), m_settings, {0, 1, 2}, kColRx, "146.0", m_bands);
    EXPECT_EQ(r.changed, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(Tx(0), "146.00000");
    EXPECT_EQ(Tx(1), "145.60000");
    EXPECT_EQ(Rx(2), "146.00000");
    EXPECT_EQ(Tx(2), "146.00000");
}

// The value itself is too long for a name, so every listed channel is refused in the given order,
// whether programmed (0) or empty (5).
TEST_F(BulkEditTest, ABadValueRefusesEveryChannelAndChangesNothing) {
    Program(0, "145.00000", "145.00000");
    const RadioStore before = Store();
    const bulkedit::Result r =
        bulkedit::SetField(Data(), m_settings, {0, 5}, kColName, "TOOLONG", m_bands);
    EXPECT_TRUE(r.changed.empty());
    EXPECT_EQ(Refused(r), (std::vector<int>{0, 5}));
    EXPECT_EQ(std::memcmp(&before, &Store(), sizeof before), 0);
}

TEST_F(BulkEditTest, SettingTheValueAChannelHoldsChangesNoByte) {
    // A fixed seed makes the stray bytes the same on every run.
    std::mt19937 random(26);
    for (int c = 0; c < 20; ++c)
        Program(c, "150.00000", "150.00000");
    // Odd bytes no field shows must survive setting a field to its own value.
    for (int c = 0; c < 20; ++c) {
        Store().channels[c][memmap::kRecordSize - 1] = static_cast<unsigned char>(random());
        Data().SetChannelName(c, "SAME");
    }
    const RadioStore before = Store();
    std::vector<int> all;
    for (int c = 0; c < 20; ++c)
        all.push_back(c);
    // For each column, this reads the text channel 0 shows and sets it on all 20 channels. All 20
    // are programmed alike, so that text is each channel's own value, and nothing may change.
    for (int column = 1; column <= fields::kChannelColumnCount; ++column) {
        SCOPED_TRACE(column);
        ViewModel model;
        Data().DecodeChannel(0, model);
        std::string shown;
        const fields::ChannelColumn& info = fields::kChannelColumns[column - 1];
        switch (info.kind) {
        case fields::ColumnKind::RxFreq:
            shown = codec::BcdToFrequencyText(model.Channel(0).rxFreq);
            break;
        case fields::ColumnKind::TxFreq:
            shown = codec::BcdToFrequencyText(model.Channel(0).txFreq);
            break;
        case fields::ColumnKind::DecodeTone:
            shown = model.Channel(0).decodeTone;
            break;
        case fields::ColumnKind::EncodeTone:
            shown = model.Channel(0).encodeTone;
            break;
        case fields::ColumnKind::Flag:
            // Flag columns read their text through a pointer-to-member chosen by the column's flag
            // index.
            shown = model.Channel(0).*fields::kFlags[info.flag].text;
            break;
        case fields::ColumnKind::Name:
            shown = model.names[0];
            break;
        }
        const bulkedit::Result r =
            bulkedit::SetField(Data(), m_settings, all, column, shown, m_bands);
        EXPECT_TRUE(r.changed.empty());
        // before was taken once before the loop, so a byte changed by an earlier column would also
        // fail here.
        EXPECT_EQ(std::memcmp(&before, &Store(), sizeof before), 0);
    }
}

// The frequencies step by 0.0125 from 446.00625: 446.01875, 446.03125, 446.04375. Channel 3 had a
// +0.6 split (150.6 − 150.0), so its TX becomes 446.04375 + 0.6 = 446.64375. The names use lower
// case, are stored raised to capitals, and count from 1 in list order.
TEST_F(BulkEditTest, FillSeriesNumbersFrequenciesAndNames) {
    Program(3, "150.00000", "150.60000");
    bulkedit::Series series;
    series.frequencies = true;
    series.firstMhz = "446.00625";
    series.stepMhz = "0.0125";
    series.names = true;
    series.pattern = "pmr %d";
    series.firstNumber = 1;
    const bulkedit::Result r =
        bulkedit::FillSeries(Data(), m_settings, {0, 1, 2, 3}, series, m_bands);
    EXPECT_EQ(r.changed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(Rx(0), "446.00625");
    EXPECT_EQ(Rx(1), "446.01875");
    EXPECT_EQ(Rx(3), "446.04375");
    EXPECT_EQ(Tx(1), "446.01875"); // a new channel: TX = RX
    EXPECT_EQ(Tx(3), "446.64375"); // a split keeps its offset
    EXPECT_EQ(Data().GetChannelName(0), "PMR 1");
    EXPECT_EQ(Data().GetChannelName(3), "PMR 4");
}

TEST_F(BulkEditTest, FillSeriesRefusesWhatLeavesTheBandsOrTheName) {
    for (int c = 0; c < 4; ++c)
        Program(c, "150.00000", "150.00000");
    const std::vector<unsigned char> third = Record(2);
    bulkedit::Series series;
    series.frequencies = true;
    series.firstMhz = "173.990";
    series.stepMhz = "0.01";
    const bulkedit::Result r = bulkedit::FillSeries(Data(), m_settings, {0, 1, 2}, series, m_bands);
    EXPECT_EQ(r.changed, (std::vector<int>{0, 1}));
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].channel, 2);
    EXPECT_EQ(r.refused[0].why, bulkedit::Refusal::OutOfBands);
    EXPECT_EQ(Record(2), third);

    // Names only, zero-padded to three digits and counting from 9. Channel 9 was never programmed,
    // so it is refused as empty.
    bulkedit::Series names;
    names.names = true;
    names.pattern = "CH%03d";
    names.firstNumber = 9;
    const bulkedit::Result n = bulkedit::FillSeries(Data(), m_settings, {0, 1, 9}, names, m_bands);
    EXPECT_EQ(Data().GetChannelName(0), "CH009");
    EXPECT_EQ(Data().GetChannelName(1), "CH010");
    ASSERT_EQ(n.refused.size(), 1u);
    EXPECT_EQ(n.refused[0].why, bulkedit::Refusal::EmptyChannel);
}

// NameFromPattern fills only the first %d, honouring a width such as %02d, and keeps %% as %.
// ParseStep counts 10 Hz units: 0.0125 MHz is 1250 units, and "-1,5" takes a comma and a sign to
// give −150000. ChannelList sorts zero-based channels, prints them one-based and joins runs:
// {0,1,2} gives 1-3, 4 gives 5, {8,9} gives 9-10.
TEST(BulkEditText, PatternsStepsAndChannelLists) {
    EXPECT_EQ(bulkedit::NameFromPattern("PMR %d", 7), "PMR 7");
    EXPECT_EQ(bulkedit::NameFromPattern("%02d", 3), "03");
    EXPECT_EQ(bulkedit::NameFromPattern("A%d%d", 1), "A1%d");
    EXPECT_EQ(bulkedit::NameFromPattern("100%%", 1), "100%");
    EXPECT_EQ(bulkedit::NameFromPattern("FIX", 5), "FIX");
    long long units = 0;
    EXPECT_TRUE(bulkedit::ParseStep("0.0125", units));
    EXPECT_EQ(units, 1250);
    EXPECT_TRUE(bulkedit::ParseStep("-1,5", units));
    EXPECT_EQ(units, -150000);
    EXPECT_FALSE(bulkedit::ParseStep("", units));
    EXPECT_FALSE(bulkedit::ParseStep("1.2.3", units));
    EXPECT_EQ(bulkedit::ChannelList({4, 0, 1, 2, 8, 9}), "1-3, 5, 9-10");
    EXPECT_EQ(bulkedit::ChannelList({}), "");
}

} // namespace
