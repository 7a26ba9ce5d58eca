/*
 * Tests CRadioData at three layers: the defaults of a new record store, the pack and unpack
 * between the store and the memory image, and the decode and encode between the store and the
 * form's view model. The fixture reads its own settings file, with model ABC and three ranges,
 * builds the tone list from the language files, and calls SetDefaults, so each test starts from a
 * new image. Packed writes over 0xEE, so any byte the pack leaves alone shows up. The tests
 * compare exact bytes, tone code bits, flag bits and option bits. They also check that a field
 * whose text names no item keeps its stored bytes.
 */
#include "core/codec/RadioData.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Range 0 is VHF only, 1 is UHF only and 2 is both. FreqRange=0 selects the first.
const char* const kSettingsIni = "[Setting]\n"
                                 "ModelName=ABC\n"
                                 "FreqRange=0\n"
                                 "Language=0\n"
                                 "[FreqNums]\n"
                                 "Number=3\n"
                                 "Freq0=136,174,136,174,0,VHF\n"
                                 "Freq1=400,470,400,470,1,UHF\n"
                                 "Freq2=136,174,400,470,2,VHF + UHF\n";

using Bytes = std::vector<unsigned char>;

// Copies n bytes into a vector, so EXPECT_EQ can compare and print them.
Bytes Slice(const unsigned char* p, std::size_t n) {
    return Bytes(p, p + n);
}

// A record store on the shipped language files and a settings file of its own.
class RadioDataTest : public ::testing::Test {
protected:
    // The language must be loaded before the tone list is built, and the tone list before the
    // record store that is given it. Member order keeps m_tones ahead of m_data.
    RadioDataTest() : m_dir(kSettingsIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_tones = displaylists::BuildToneList(m_settings);
        m_data = std::make_unique<CRadioData>(m_settings, m_tones);
        m_data->SetDefaults();
    }

    RadioStore& Store() { return m_data->GetStore(); }
    std::string Item(int list, int value) { return m_settings.ValueToText(list, value); }
    // Filling with 0xEE shows which image bytes the pack writes and which it leaves as they were.
    MemoryImage Packed() {
        MemoryImage image;
        image.fill(0xEE);
        m_data->PackImage(image);
        return image;
    }
    // A view model holding what the record store holds.
    ViewModel Decoded() {
        ViewModel model;
        m_data->DecodeAll(model);
        m_data->DecodeVfo(0, model);
        m_data->DecodeVfo(1, model);
        return model;
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::vector<std::string> m_tones;
    std::unique_ptr<CRadioData> m_data;
};

// --- New image ------------------------------------------------------------------

TEST_F(RadioDataTest, NewImageHeaderBytes) {
    // The first six header bytes take the model name, padded with zeros. A longer name is cut to
    // six bytes, and an empty one leaves six zeros. Byte 6 takes the range index. The rest of the
    // header is the same in every case.
    const struct {
        const char* model;
        int range;
        Bytes header;
    } cases[] = {
        {"ABC",
         0,
         {0x41, 0x42, 0x43, 0, 0, 0, 0, 0xFF, 0x00, 0x40, 0x00, 0x47, 0x60, 0x13, 0x40, 0x17}},
        {"ABC",
         2,
         {0x41, 0x42, 0x43, 0, 0, 0, 2, 0xFF, 0x00, 0x40, 0x00, 0x47, 0x60, 0x13, 0x40, 0x17}},
        // Only the first six bytes of a long model name reach the image.
        {"KV240LONG",
         1,
         {0x4B, 0x56, 0x32, 0x34, 0x30, 0x4C, 1, 0xFF, 0x00, 0x40, 0x00, 0x47, 0x60, 0x13, 0x40,
          0x17}},
        {"", 0, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0x40, 0x00, 0x47, 0x60, 0x13, 0x40, 0x17}},
    };
    for (const auto& c : cases) {
        m_settings.m_strModelName = c.model;
        m_settings.m_nFreqRange = c.range;
        // SetDefaults reads the model name and range again, so each case needs its own call.
        m_data->SetDefaults();
        MemoryImage image = Packed();
        EXPECT_EQ(Slice(image.data(), 16), c.header) << c.model << " range " << c.range;
    }
}

TEST_F(RadioDataTest, NewImageChannelsVfosAndFixedRegions) {
    MemoryImage image = Packed(); // range 0: lo1 = 136 MHz
    const Bytes f136 = {0x00, 0x00, 0x60, 0x13};
    const Bytes empty = {0xFF, 0xFF, 0xFF, 0xFF};
    // Channel 1 gets RX and TX 136 MHz, stored as little-endian BCD (0x13600000 becomes 00 00 60
    // 13). Both tones are 0xFFFF, the flags byte is 0x3F, and the name flag is 0xFE.
    EXPECT_EQ(Slice(&image[0x0010], 16), (Bytes{0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x60, 0x13,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFE, 0xFF}));
    // Channels 2 to 99 are empty: all-F frequencies, flags 0x3F, and a name flag of 0xFF, marking
    // them unnamed.
    for (int ch = 2; ch <= 99; ++ch) {
        const unsigned char* rec = &image[0x0010 + 16 * (ch - 1)];
        EXPECT_EQ(Slice(rec, 4), empty) << ch;
        EXPECT_EQ(Slice(rec + 4, 4), empty) << ch;
        EXPECT_EQ(rec[12], 0x3F) << ch;
        EXPECT_EQ(rec[14], 0xFF) << ch; // name flag bit 0: no name counted
    }
    // Both VFO records, at 0x0810 and 0x0820, start at 136 MHz with no tones.
    for (int vfo = 0; vfo < 2; ++vfo) {
        const unsigned char* rec = &image[0x0810 + 16 * vfo];
        EXPECT_EQ(Slice(rec, 4), f136);
        EXPECT_EQ(Slice(rec + 4, 4), f136);
        EXPECT_EQ(Slice(rec + 8, 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x00}));
    }
    EXPECT_EQ(Slice(&image[0x0830], 8), Bytes(8, 0x00));
    EXPECT_EQ(Slice(&image[0x0880], 17),
              (Bytes{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Slice(&image[0x08A0], 19),
              (Bytes{0x15, 0xB7, 0x00, 0x01, 0x00, 0x32, 0x32, 0x1E, 0x01, 0x02, 0x01, 0x02, 0x01,
                     0x01, 0x02, 0x01, 0x01, 0x00, 0x01}));
    EXPECT_EQ(Slice(&image[0x08E0], 22), [] {
        Bytes b(16, 0xFF);
        b.insert(b.end(), 6, 0x0B);
        return b;
    }());
    EXPECT_EQ(Slice(&image[0x0D00], 4800), Bytes(4800, 0xFF));
    // Every unassigned byte is cleared by the pack.
    for (auto gap :
         {std::make_pair(0x0640, 464), std::make_pair(0x0838, 72), std::make_pair(0x0891, 15),
          std::make_pair(0x08B3, 45), std::make_pair(0x08F6, 10), std::make_pair(0x0B52, 430),
          std::make_pair(0x1FC0, 64)})
        EXPECT_EQ(Slice(&image[gap.first], gap.second), Bytes(gap.second, 0x00)) << gap.first;
}

// Default names count from 01 to 49 and restart at 00 with channel 50. Channel 98 gets 98 - 50 =
// 48.
TEST_F(RadioDataTest, NewImageNamesRestartInTheSecondBank) {
    const struct {
        int channel;
        const char* name;
    } names[] = {{1, "CH 01"},  {2, "CH 02"},  {10, "CH 10"}, {49, "CH 49"}, {50, "CH 00"},
                 {51, "CH 01"}, {52, "CH 02"}, {60, "CH 10"}, {98, "CH 48"}, {99, "CH 49"}};
    for (const auto& n : names)
        EXPECT_EQ(m_data->GetChannelName(n.channel - 1), n.name) << n.channel;
    // Stored as character codes: C 14, H 19, space 11, digits 0 to 9.
    const MemoryImage image = Packed();
    // Channel n's name sits at 0x0900 + 6 × (n - 1). Channel 50 is at 0x0900 + 294 = 0x0A26 and
    // channel 99 at 0x0B4C, each padded with 0xFF.
    EXPECT_EQ(Slice(&image[0x0900], 6), (Bytes{14, 19, 11, 0, 1, 0xFF}));
    EXPECT_EQ(Slice(&image[0x0A26], 6), (Bytes{14, 19, 11, 0, 0, 0xFF}));
    EXPECT_EQ(Slice(&image[0x0B4C], 6), (Bytes{14, 19, 11, 4, 9, 0xFF}));
}

TEST_F(RadioDataTest, NewImageDecodesToTheDefaultOptions) {
    ViewModel model = Decoded();
    EXPECT_EQ(model.battSave, 1);
    EXPECT_EQ(model.blt, 1);
    EXPECT_EQ(model.keyTone, 1);
    EXPECT_EQ(model.prioScan, 1);
    EXPECT_EQ(model.pairsMode, 0);
    EXPECT_EQ(model.repCode, 0);
    EXPECT_EQ(model.ani, 0);
    EXPECT_EQ(model.apo, 0);
    EXPECT_EQ(model.radio, 0);
    EXPECT_EQ(model.aniId, "01");
    EXPECT_EQ(model.rcvDelayTime, Item(1332, 50));
    EXPECT_FALSE(model.rcvDelayTime.empty());
    EXPECT_EQ(model.aniGroup, Item(1253, 1));
    EXPECT_EQ(model.Channel(0).power, Item(1721, 1));
    EXPECT_EQ(model.Channel(0).decodeTone, m_tones[0]);
    EXPECT_EQ(model.Vfo(1).stepDir, Item(1845, 0));
    EXPECT_EQ(model.Vfo(1).step, Item(1835, 0));
    EXPECT_EQ(model.Vfo(1).freqStep, 0u);
}

// Defaulting VFO 1 clears both the A and the B offset, not only B.
TEST_F(RadioDataTest, DefaultVfoClearsBothOffsets) {
    codec::Put32(Store().vfoAOffset, 0x00012500);
    codec::Put32(Store().vfoBOffset, 0x00012500);
    m_data->DefaultVfo(1);
    EXPECT_EQ(codec::Get32(Store().vfoAOffset), 0u);
    EXPECT_EQ(codec::Get32(Store().vfoBOffset), 0u);
}

// --- Band limits and band byte ------------------------------------------------------

TEST_F(RadioDataTest, BandLimitsReplaceTheActiveRange) {
    // Byte 8 of the header is overwritten with 0x4105. Reading it as 410 shows that the last digit
    // is dropped.
    m_data->SetBandLimits(140, 170, 410, 460);
    codec::Put16(Store().header + 8, 0x4105); // tenths digit dropped: 410
    const struct {
        int band;
        FreqRangeEntry expected;
    } cases[] = {
        {0, {140, 170, 140, 170, 0, ""}},
        {1, {410, 460, 410, 460, 0, ""}},
        {2, {140, 170, 410, 460, 0, ""}},
        {0xFF, {140, 170, 140, 170, 0, ""}}, // above 2 reads as range 0
    };
    for (const auto& c : cases) {
        Store().header[6] = static_cast<unsigned char>(c.band);
        m_data->ApplyBandLimits();
        const BandLimits out = m_data->ShownBandLimits();
        // A band byte above 2 selects range 0, while ShownBandLimits still reports the raw byte.
        int range = c.band > 2 ? 0 : c.band;
        EXPECT_EQ(out.band, c.band);
        EXPECT_EQ(out.modelName, "ABC");
        EXPECT_EQ(out.uhfLow, 410);
        EXPECT_EQ(out.vhfHigh, 170);
        EXPECT_EQ(m_settings.m_nFreqRange, range);
        const FreqRangeEntry& r = m_settings.m_pRanges[range];
        EXPECT_EQ(
            (std::vector<int>{r.lo1, r.hi1, r.lo2, r.hi2}),
            (std::vector<int>{c.expected.lo1, c.expected.hi1, c.expected.lo2, c.expected.hi2}))
            << c.band;
    }
}

// An unprogrammed band byte of 0xFF selects range 0 in the settings, but the store and the packed
// image keep 0xFF.
TEST_F(RadioDataTest, UnprogrammedBandByteUnpacksAsRangeZeroAndPacksAsItWas) {
    MemoryImage image = Packed();
    image[6] = 0xFF;
    m_settings.m_nFreqRange = 2;
    m_data->UnpackImage(image);
    EXPECT_EQ(m_settings.m_nFreqRange, 0);
    EXPECT_EQ(Store().header[6], 0xFF); // the store keeps what was read
    EXPECT_EQ(Packed()[6], 0xFF);       // and so does the image
}

// The model name is read up to the first zero byte, at most six bytes. A leading zero gives an
// empty name.
TEST_F(RadioDataTest, UnpackTakesTheModelNameFromTheImage) {
    MemoryImage image = Packed();
    const struct {
        Bytes bytes;
        const char* model;
    } cases[] = {{{'K', 'V', '2', '4', '0', 'X'}, "KV240X"},
                 {{'X', 'Y', 0, 'Z', 0, 0}, "XY"},
                 {{0, 'A', 'B', 0, 0, 0}, ""}};
    for (const auto& c : cases) {
        std::memcpy(image.data(), c.bytes.data(), 6);
        m_data->UnpackImage(image);
        EXPECT_EQ(m_settings.m_strModelName, c.model);
    }
}

// Each store byte gets i × 7 + 3, so each neighbouring pair of bytes differs. Byte 6 is reset to a
// valid band. After packing and unpacking into a new store, everything must match except header
// byte 16, which reads back channel 1's first byte. The settings range follows the band byte,
// which is 1.
TEST_F(RadioDataTest, PackThenUnpackGivesTheSameRecordStore) {
    // A store with a different value in every byte (band byte kept valid).
    unsigned char* raw = reinterpret_cast<unsigned char*>(&Store());
    for (std::size_t i = 0; i < sizeof(RadioStore); ++i)
        raw[i] = static_cast<unsigned char>(i * 7 + 3);
    Store().header[6] = 1;
    RadioStore before = Store();
    MemoryImage image = Packed();

    CRadioData other(m_settings, m_tones);
    other.UnpackImage(image);
    const RadioStore& after = other.GetStore();
    // The 17th header byte only shadows image byte 0x0010, channel 1's first.
    EXPECT_EQ(after.header[16], before.channels[0][0]);
    before.header[16] = after.header[16];
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(RadioStore)), 0);
    EXPECT_EQ(m_settings.m_nFreqRange, 1);
}

// Unpacking a 0x5A image and packing over 0xEE shows where bytes come from. Gap bytes keep the
// target image's 0xEE. Known bytes such as 0x0D00 come from the store, and the band byte above 2
// stays 0x5A. After SetDefaults the pack clears the gaps.
TEST_F(RadioDataTest, PackKeepsBytesOutsideTheKnownRegionsOfAnUnpackedImage) {
    MemoryImage image;
    image.fill(0x5A);
    m_data->UnpackImage(image);
    MemoryImage packed = Packed(); // over 0xEE bytes
    EXPECT_EQ(packed[0x0640], 0xEE);
    EXPECT_EQ(packed[0x1FFF], 0xEE);
    EXPECT_EQ(packed[0x0D00], 0x5A);
    EXPECT_EQ(packed[0x0006], 0x5A); // a band byte above 2 stays as read
    // A new image clears them, as it always did.
    m_data->SetDefaults();
    packed = Packed();
    EXPECT_EQ(packed[0x0640], 0x00);
    EXPECT_EQ(packed[0x1FFF], 0x00);
}

// --- Tones ---------------------------------------------------------------------------

TEST_F(RadioDataTest, ToneCodesKeepTheirHighBits) {
    // The cases show the layout: bits 0-7 are the index, bit 8 marks DCS and bit 9 marks inverted.
    // Bits 11-15 are kept from the previous code, and bit 10 ends up clear. For example, D023I
    // over 0xFFFF gives 0xFB00, and over 0x0005 it gives 0x0300.
    const struct {
        const char* text;
        std::uint16_t previous;
        std::uint16_t code;
    } cases[] = {
        {"67.0", 0xFFFF, 0xF800},
        {"79.7", 0xFFFF, 0xF805},
        {"D023N", 0xFFFF, 0xF900},
        {"D023I", 0xFFFF, 0xFB00},
        {"D023I", 0x0005, 0x0300},
        {"D754I", 0x0000, 0x0367},
        // A CTCSS tone after an inverted DCS tone has bit 9 clear.
        {"67.0", 0x0300, 0x0000},
        {"254.1", 0xFB00, 0xF831},
        {"D754N", 0x0400, 0x0167},
        // No tone and texts outside the list store 0xFFFF.
        {"", 0x1234, 0xFFFF},
        {"67", 0x0000, 0xFFFF},
        {"d023n", 0x0000, 0xFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_data->ToneCode(c.text, c.previous), c.code) << c.text;
    // The no-tone entry stores 0xFFFF, like empty text.
    EXPECT_EQ(m_data->ToneCode(m_tones[0], 0x0000), 0xFFFF);
}

// Index 49 (0x31) is the last CTCSS tone and 103 (0x67) the last DCS tone, as the ParseTone cases
// show. Bit 9 without bit 8 still reads as CTCSS (0x0200 reads 67.0), and bits 10-15 are ignored
// (0xF800 reads 67.0).
TEST_F(RadioDataTest, ToneTextOfEveryCode) {
    const struct {
        std::uint16_t code;
        const char* text; // nullptr: the no-tone entry
    } cases[] = {
        {0xF800, "67.0"},
        {0x0000, "67.0"},
        {0x0031, "254.1"},
        {0xFB67, "D754I"},
        {0x0100, "D023N"},
        {0x0167, "D754N"},
        {0x0200, "67.0"},
        {0xFFFF, nullptr},
        // Indexes beyond their table show as no tone instead of reading past it.
        {0x0032, nullptr},
        {0x00FF, nullptr},
        {0x0168, nullptr},
        {0x03FF, nullptr},
        {0x0368, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_data->ToneText(c.code), c.text ? c.text : m_tones[0]) << std::hex << c.code;
}

TEST_F(RadioDataTest, ParseToneNamesKindAndIndex) {
    const struct {
        std::string text;
        int kind;
        bool dcs;
        bool inverted;
        int index;
    } cases[] = {
        {"D754I", kToneDcs, true, true, 103},    {"D023N", kToneDcs, true, false, 0},
        {"254.1", kToneCtcss, false, false, 49}, {"67.0", kToneCtcss, false, false, 0},
        {"OFFX", kToneNone, false, false, 0},
    };
    for (const auto& c : cases) {
        // The out-parameters start with values the results must overwrite. On kToneNone they are
        // not checked.
        bool dcs = true;
        bool inverted = true;
        int index = -1;
        EXPECT_EQ(m_data->ParseTone(c.text, dcs, inverted, index), c.kind) << c.text;
        if (c.kind == kToneNone)
            continue;
        EXPECT_EQ(dcs, c.dcs) << c.text;
        EXPECT_EQ(inverted, c.inverted) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    bool dcs = false;
    bool inverted = false;
    int index = 0;
    EXPECT_EQ(m_data->ParseTone(m_tones[0], dcs, inverted, index), kToneNone);
}

// --- Channels --------------------------------------------------------------------------

// A channel encoded from the view model: RX and TX 446.00625 MHz, no decode
// tone, encode tone 67.0 over a no-tone field, all six flag values 1 and the
// name CH 1. Channel c's record lies at 0x0010 + 16 x (c - 1) and its name at
// 0x0900 + 6 x (c - 1): a slot in the first bank, the slots at the bank edge
// and the last one; no other byte of the image changes.
struct EncodedSlotCase {
    // Channel number, the image address of its record, and the image address of its name.
    int channel;
    std::size_t record;
    std::size_t name;
};

class RadioDataEncodedSlotTest : public RadioDataTest,
                                 public ::testing::WithParamInterface<EncodedSlotCase> {};

TEST_P(RadioDataEncodedSlotTest, ChannelRecordAndNameBytesOfAnEncodedChannel) {
    const EncodedSlotCase slot = GetParam();
    const std::size_t index = static_cast<std::size_t>(slot.channel - 1);
    const MemoryImage before = Packed();
    ViewModel model = Decoded();
    ViewRecord& rec = model.Channel(slot.channel - 1);
    // 446.00625 MHz is stored little-endian as 25 06 60 44.
    rec.rxFreq = rec.txFreq = 0x44600625;
    rec.decodeTone = m_tones[0];
    rec.encodeTone = "67.0";
    // Item 1 of every flag sets the six low bits of the flags byte, giving 0x3F.
    for (const fields::FlagField& f : fields::kFlags)
        rec.*f.text = Item(f.channelList, 1);
    model.names[index] = "CH 1";
    m_data->EncodeAll(model);
    const MemoryImage after = Packed();
    // Bytes 13 and 15 as a new image left them; byte 14 marks the name.
    const Bytes record = {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44,
                          0xFF, 0xFF, 0x00, 0xF8, 0x3F, 0xFF, 0xFE, 0xFF};
    // "CH 1" as character codes, with the two unused positions 0xFF.
    const Bytes name = {14, 19, 11, 1, 0xFF, 0xFF};
    EXPECT_EQ(Slice(Store().channels[index], 16), record);
    EXPECT_EQ(Slice(Store().names[index], 6), name);
    EXPECT_EQ(Slice(&after[slot.record], 16), record);
    EXPECT_EQ(Slice(&after[slot.name], 6), name);
    // Apart from the channel's own record and name, the packed image must match the one taken
    // before the edit.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool own =
            (i >= slot.record && i < slot.record + 16) || (i >= slot.name && i < slot.name + 6);
        if (!own) {
            ASSERT_EQ(after[i], before[i]) << "changed byte " << i;
        }
    }

    ViewModel again;
    m_data->DecodeChannel(slot.channel - 1, again);
    EXPECT_EQ(again.Channel(slot.channel - 1).rxFreq, 0x44600625u);
    EXPECT_EQ(again.Channel(slot.channel - 1).encodeTone, "67.0");
    EXPECT_EQ(again.names[index], "CH 1");
}

// Channel 2 lies inside the first bank, 50 and 51 sit on either side of the bank edge, and 99 is
// the last slot. For example, 0x0010 + 16 × 49 = 0x0320.
INSTANTIATE_TEST_SUITE_P(Slots, RadioDataEncodedSlotTest,
                         ::testing::Values(EncodedSlotCase{2, 0x0020, 0x0906},
                                           EncodedSlotCase{50, 0x0320, 0x0A26},
                                           EncodedSlotCase{51, 0x0330, 0x0A2C},
                                           EncodedSlotCase{99, 0x0630, 0x0B4C}),
                         [](const ::testing::TestParamInfo<EncodedSlotCase>& info) {
                             return "Channel" + std::to_string(info.param.channel);
                         });

// Each flag switched off (1 to 0) clears its own bit of the record's flags
// byte and no other: bcl 0, beat shift 1, TX end 2, wide 3, power 4,
// scrambler 5.
TEST_F(RadioDataTest, EachFlagSwitchedOffClearsItsBit) {
    const struct {
        const char* name;
        std::string ViewRecord::*text;
        int list;
        unsigned char flags; // byte 12 afterwards
    } flags[] = {
        {"bcl", &ViewRecord::bcl, 1727, 0xFE},
        {"beat shift", &ViewRecord::beatShift, 1729, 0xFD},
        {"tx end", &ViewRecord::txEnd, 1745, 0xFB},
        {"wide", &ViewRecord::wide, 1723, 0xF7},
        {"power", &ViewRecord::power, 1721, 0xEF},
        {"scrambler", &ViewRecord::scrambler, 1733, 0xDF},
    };
    for (const auto& f : flags) {
        // Channel 5 is given a frequency, because an empty channel keeps its flags on encode. The
        // flags byte is set to all ones, so a single cleared bit shows up.
        codec::Put32(Store().channels[4], 0x44600625);
        codec::Put32(Store().channels[4] + 4, 0x44600625);
        Store().channels[4][12] = 0xFF;
        ViewModel model = Decoded();
        ASSERT_EQ(model.Channel(4).*f.text, Item(f.list, 1)) << f.name;
        model.Channel(4).*f.text = Item(f.list, 0);
        m_data->EncodeAll(model);
        EXPECT_EQ(Store().channels[4][12], f.flags) << f.name;
        // And on again.
        model.Channel(4).*f.text = Item(f.list, 1);
        m_data->EncodeAll(model);
        EXPECT_EQ(Store().channels[4][12], 0xFF) << f.name;
    }
}

// A name whose characters have no code, such as lowercase letters, is stored as unnamed: name flag
// 0xFF, read back as empty. Longer names are cut to six characters.
TEST_F(RadioDataTest, NamesWithoutCodesCountAsUnnamed) {
    const struct {
        const char* name;
        unsigned char nameFlag;
        const char* reads;
    } cases[] = {{"ch 1", 0xFF, ""},
                 {"CH 1", 0xFE, "CH 1"},
                 {"", 0xFF, ""},
                 {"ABCDEFGH", 0xFE, "ABCDEF"},
                 {"#9", 0xFE, "#9"}};
    for (const auto& c : cases) {
        ViewModel model = Decoded();
        model.names[0] = c.name;
        m_data->EncodeAll(model);
        EXPECT_EQ(Store().channels[0][14], c.nameFlag) << c.name;
        EXPECT_EQ(m_data->GetChannelName(0), c.reads) << c.name;
    }
}

TEST_F(RadioDataTest, EmptyChannelKeepsItsFieldsButTakesItsTxFrequency) {
    // Channel 6 has no RX, so the encode writes only its TX bytes. Tones, flags, the other record
    // bytes and the name keep their prior values despite the edits.
    Store().channels[5][12] = 0x15;
    codec::Put16(Store().channels[5] + 8, 0x0102);
    ViewModel model = Decoded();
    Bytes before = Slice(Store().channels[5], 16);
    Bytes nameBefore = Slice(Store().names[5], 6);
    ViewRecord& rec = model.Channel(5);
    rec.txFreq = 0x14500000;
    rec.decodeTone = "D754I";
    rec.power = "no such item";
    model.names[5] = "OTHER";
    m_data->EncodeAll(model);
    Bytes after = Slice(Store().channels[5], 16);
    EXPECT_EQ(codec::Get32(&after[4]), 0x14500000u);
    EXPECT_EQ(Bytes(after.begin() + 8, after.end()), Bytes(before.begin() + 8, before.end()));
    EXPECT_EQ(Slice(Store().names[5], 6), nameBefore);
}

// Text that names no item leaves the stored flag bits alone. A VFO step value that no item carries
// decodes as empty text, so encoding it back keeps 0x2A.
TEST_F(RadioDataTest, FlagTextWithoutItemKeepsTheStoredBits) {
    Store().channels[0][12] = 0x00;
    ViewModel model = Decoded();
    model.Channel(0).power = "no such item";
    m_data->EncodeChannel(0, model);
    EXPECT_EQ(Store().channels[0][12], 0x00);

    Store().vfos[1][12] = 0x3F;
    Store().vfos[1][13] = 0x2A; // a step no item carries
    model = Decoded();
    EXPECT_EQ(model.Vfo(1).step, "");
    model.Vfo(1).stepDir = "?";
    m_data->EncodeVfo(1, model);
    EXPECT_EQ(Store().vfos[1][12], 0x3F);
    EXPECT_EQ(Store().vfos[1][13], 0x2A);
    // Picking an item stores it.
    model.Vfo(1).step = Item(1835, 2);
    m_data->EncodeVfo(1, model);
    EXPECT_EQ(Store().vfos[1][13], 0x02);
}

TEST_F(RadioDataTest, VfoFieldsRoundTrip) {
    ViewModel model = Decoded();
    ViewRecord& vfo = model.Vfo(1);
    vfo.rxFreq = 0x43312500;
    vfo.txFreq = 0xFFFFFFFF;
    vfo.stepDir = Item(1845, 2);
    vfo.step = Item(1835, 3);
    vfo.freqStep = 0x00500000;
    vfo.encodeTone = "D023N";
    m_data->EncodeVfo(1, model);
    const unsigned char* rec = Store().vfos[1];
    EXPECT_EQ(codec::Get32(rec), 0x43312500u);
    // The step direction is held in the top two bits of byte 12, and the step in byte 13.
    EXPECT_EQ(rec[12] >> 6, 2);
    EXPECT_EQ(rec[13], 3);
    // VFO 1's step offset goes to the B offset; the A offset stays 0.
    EXPECT_EQ(codec::Get32(Store().vfoBOffset), 0x00500000u);
    EXPECT_EQ(codec::Get32(Store().vfoAOffset), 0u);

    ViewModel again;
    m_data->DecodeVfo(1, again);
    EXPECT_EQ(again.Vfo(1).stepDir, Item(1845, 2));
    EXPECT_EQ(again.Vfo(1).step, Item(1835, 3));
    EXPECT_EQ(again.Vfo(1).freqStep, 0x00500000u);
    EXPECT_EQ(again.Vfo(1).encodeTone, "D023N");
}

// --- Options ------------------------------------------------------------------------------

TEST_F(RadioDataTest, EncodeAllLeavesUnusedBitsAndManualTuneAlone) {
    // Every option byte holds a pattern; after a decode and encode the bits
    // that no option owns are what they were.
    const struct {
        std::uint16_t address;
        // Bits of each options byte that EncodeAll does not own.
        unsigned char mask; // bits no option of EncodeAll owns
    } untouched[] = {{0x08A0, 0x0A}, {0x08A1, 0x01}, {0x08A2, 0xCC},
                     {0x08A8, 0xFF}, {0x08AC, 0xFF}, {0x08AF, 0xFF}};
    // The four patterns make each of those bits appear both set and clear.
    for (unsigned char pattern : {0x00, 0xFF, 0xA5, 0x5A}) {
        std::memset(Store().options, pattern, sizeof Store().options);
        ViewModel model = Decoded();
        m_data->EncodeAll(model);
        for (const auto& u : untouched)
            EXPECT_EQ(Store().options[u.address - 0x08A0] & u.mask, pattern & u.mask)
                << std::hex << u.address << " pattern " << int(pattern);
    }
}

TEST_F(RadioDataTest, CheckOptionsAndTheirInvertedBits) {
    ViewModel model = Decoded();
    model.ani = 1;
    m_data->EncodeAll(model);
    // The ANI option is stored inverted: on clears bit 0x04. Battery save is stored directly: off
    // clears bit 0x01.
    EXPECT_EQ(Store().options[1] & 0x04, 0);
    model.ani = 0;
    model.battSave = 0;
    m_data->EncodeAll(model);
    EXPECT_EQ(Store().options[1] & 0x04, 0x04);
    EXPECT_EQ(Store().options[0] & 0x01, 0);
}

TEST_F(RadioDataTest, ListOptionsStoreAPickedItemAndKeepTheBytesOtherwise) {
    const RadioStore before = Store();
    ViewModel model = Decoded();
    // Texts that name no item, and empty selections, leave every store byte as it was.
    model.scanMode = "no such item"; // names no item: 0x08A2 stays
    model.prio = "";                 // no selection: 0x08A3 stays
    model.emergencyChannel = "?";
    m_data->EncodeAll(model);
    EXPECT_EQ(std::memcmp(&before, &Store(), sizeof(RadioStore)), 0);
    model.sysWorkMode = Item(1465, 1);
    model.scanMode = Item(1340, 2);
    m_data->EncodeAll(model);
    // Item 1 of the work mode sets bit 0x20, and scan mode item 2 goes to the low two bits of the
    // next byte.
    EXPECT_EQ(Store().options[0] & 0x20, 0x20);
    EXPECT_EQ(Store().options[2] & 0x03, 0x02);
    EXPECT_EQ(Store().options[3], before.options[3]);
    // A value no item carries decodes as an empty text.
    Store().options[5] = 0xEE;
    EXPECT_EQ(Decoded().rcvDelayTime, "");
}

TEST_F(RadioDataTest, AniIdDigits) {
    ViewModel model = Decoded();
    // The two ID digits go into ANI identity bytes 1 and 2, one digit per byte.
    model.aniId = "80";
    m_data->EncodeAll(model);
    EXPECT_EQ(Slice(Store().aniIdentity + 1, 2), (Bytes{8, 0}));
    EXPECT_EQ(Decoded().aniId, "80");
    // An ID list without a selection leaves the stored digits.
    model.aniId = "";
    m_data->EncodeAll(model);
    EXPECT_EQ(Slice(Store().aniIdentity + 1, 2), (Bytes{8, 0}));
    model.aniId = "7";
    m_data->EncodeAll(model);
    EXPECT_EQ(Slice(Store().aniIdentity + 1, 2), (Bytes{8, 0}));
}

// --- FM presets and ANI codes ------------------------------------------------------------

TEST_F(RadioDataTest, FmPresetsAndAniCodes) {
    std::array<int, 17> fm{};
    for (int i = 0; i < 17; ++i)
        fm[i] = 200 + i; // 211 and up: unused presets
    // Presets are stored one byte each, so only 0xD2 of 0x1D2 comes back.
    fm[16] = 0x1D2;      // low byte only
    m_data->SetFmPresets(fm);
    std::array<int, 17> back{};
    m_data->GetFmPresets(back);
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(back[16], 0xD2);

    std::vector<std::string> codes(80);
    codes[0] = "123";
    codes[79] = "ABCDEFGH";
    codes[5] = "a1";
    // A group has 80 codes of six bytes, 480 bytes in all. Only the low byte of the group number
    // counts, so 259 writes group 3, and longer codes are cut to six characters.
    m_data->SetAniCodes(256 + 3, codes); // only the low byte names the group
    std::vector<std::string> read;
    m_data->GetAniCodes(3, read);
    ASSERT_EQ(read.size(), 80u);
    EXPECT_EQ(read[0], "123");
    EXPECT_EQ(read[79], "ABCDEF");
    EXPECT_EQ(read[5], "");
    // 'a' has no character code, so code 5 reads back empty. The '1' after it is still stored as
    // character code 1, at group 3 × 480 + code 5 × 6 + position 1.
    EXPECT_EQ(Store().aniCodes[3 * 480 + 5 * 6 + 1], 1);
    m_data->GetAniCodes(2, read);
    EXPECT_EQ(read[0], "");

    // Groups beyond the table are ignored.
    RadioStore before = Store();
    // Group 10 lies beyond the table, so the call changes nothing in the store.
    m_data->SetAniCodes(10, codes);
    EXPECT_EQ(std::memcmp(&before, &Store(), sizeof(RadioStore)), 0);
}

} // namespace
