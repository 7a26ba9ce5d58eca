#include "core/report/ChannelReport.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/MemoryMap.h"
#include "core/document/RadioImage.h"
#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Ini(int language, int range) {
    return "[Setting]\nModelName=KV240\nLanguage=" + std::to_string(language) +
           "\nFreqRange=" + std::to_string(range) +
           "\n[FreqNums]\nNumber=3\nFreq0=136,174,136,174,0,VHF 136-174 MHz\n"
           "Freq1=400,470,400,470,1,UHF 400-470 MHz\nFreq2=136,174,400,470,2,VHF + UHF\n";
}

// A new image on the shipped language files, in the given language.
class ReportFixture {
public:
    explicit ReportFixture(int language = 0, int range = 2)
        : m_ini(Ini(language, range)), m_dir(m_ini.c_str()), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_radio = std::make_unique<CRadioImage>(m_settings);
        m_radio->NewDocument();
    }

    CRadioData& Data() { return m_radio->RadioData(); }
    CSettings& Settings() { return m_settings; }

    // Channel index (0-based) gets RX rx and TX tx (packed BCD), stored
    // little-endian as the memory map lays them out; the rest of the record
    // stays.
    void Program(int index, std::uint32_t rx, std::uint32_t tx) {
        unsigned char* rec = Data().GetStore().channels[index];
        for (int i = 0; i < 4; ++i) {
            rec[i] = static_cast<unsigned char>(rx >> (8 * i));
            rec[4 + i] = static_cast<unsigned char>(tx >> (8 * i));
        }
    }

    // A channel's 16 record bytes and 6 name bytes, as a radio would hold them.
    void SetChannel(int index, const std::vector<unsigned char>& record,
                    const std::vector<unsigned char>& name) {
        std::memcpy(Data().GetStore().channels[index], record.data(), 16);
        std::memcpy(Data().GetStore().names[index], name.data(), 6);
    }

    // Every channel without an RX frequency.
    void EmptyAllChannels() {
        for (int i = 0; i < memmap::kChannelCount; ++i)
            Program(i, kNoFrequency, kNoFrequency);
    }

    // The four band-limit words of the header (0.1 MHz in BCD), little-endian.
    void SetLimitWords(std::uint16_t uhfLow, std::uint16_t uhfHigh, std::uint16_t vhfLow,
                       std::uint16_t vhfHigh) {
        const std::uint16_t words[4] = {uhfLow, uhfHigh, vhfLow, vhfHigh};
        unsigned char* header = Data().GetStore().header;
        for (int i = 0; i < 4; ++i) {
            header[memmap::kUhfLow + 2 * i] = static_cast<unsigned char>(words[i] & 0xFF);
            header[memmap::kUhfLow + 2 * i + 1] = static_cast<unsigned char>(words[i] >> 8);
        }
    }

    void SetBand(int band) {
        Data().GetStore().header[memmap::kBandByte] = static_cast<unsigned char>(band);
    }

    std::vector<CPrintLine> Build() {
        CChannelReport report;
        report.Build(Data(), m_settings);
        return report.Lines();
    }

    std::string Text(int number) const { return m_settings.GetText(number); }

private:
    std::string m_ini;
    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
};

// Index of the line whose cell 1 holds the text (a section title), or -1.
int FindTitle(const std::vector<CPrintLine>& lines, const std::string& title) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].IsTitle() && lines[i].m_texts.size() == 3 && lines[i].m_texts[1] == title)
            return static_cast<int>(i);
    return -1;
}

// Value of the label-and-value line with this label, or "<none>".
std::string ValueOf(const std::vector<CPrintLine>& lines, const std::string& label) {
    for (const CPrintLine& line : lines)
        if (line.m_weights == std::vector<unsigned>{2, 1, 1} && line.m_texts[0] == label)
            return line.m_texts[1];
    return "<none>";
}

std::vector<CPrintLine> ChannelRows(const std::vector<CPrintLine>& lines) {
    std::vector<CPrintLine> rows;
    for (const CPrintLine& line : lines)
        if (line.CellCount() == CChannelReport::kColumnCount)
            rows.push_back(line);
    if (!rows.empty())
        rows.erase(rows.begin()); // the header row
    return rows;
}

TEST(ChannelReportTest, ThreeSectionsWithTheirLineShapes) {
    ReportFixture f;
    const std::vector<CPrintLine> lines = f.Build();
    const int radio = FindTitle(lines, f.Text(textid::kReportRadio));
    const int options = FindTitle(lines, f.Text(textid::kReportOptions));
    const int channels = FindTitle(lines, f.Text(textid::kReportChannels));
    ASSERT_EQ(radio, 0);
    ASSERT_GT(options, radio);
    ASSERT_GT(channels, options);
    // Each title is followed by an empty title line; each section but the
    // last ends with a blank line of four cells.
    for (int at : {radio, options, channels}) {
        EXPECT_TRUE(lines[at + 1].IsTitle());
        EXPECT_EQ(lines[at + 1].m_texts, (std::vector<std::string>{"", "", ""}));
        EXPECT_EQ(lines[at].m_weights, (std::vector<unsigned>{1, 1, 1}));
    }
    for (int at : {options, channels}) {
        EXPECT_EQ(lines[at - 1].m_nKind, CPrintLine::kKindNormal);
        EXPECT_EQ(lines[at - 1].m_texts, (std::vector<std::string>(4, "")));
        EXPECT_EQ(lines[at - 1].m_weights, (std::vector<unsigned>{3, 3, 3, 3}));
    }
    // 27 options between the option title pair and the blank line.
    EXPECT_EQ(channels - options, 2 + 27 + 1);
    // The table header: the grid's column texts in grid order.
    const CPrintLine& header = lines[channels + 2];
    ASSERT_EQ(header.CellCount(), 12);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(header.m_texts[c], f.Text(textid::kGridColumns[c]));
}

struct RangeCase {
    int band;
    std::vector<int> labels; // label texts of the limit lines, in order
    std::string rangeName;
};

class ChannelReportRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChannelReportRangeTest, RadioSectionListsTheLimitsOfTheRange) {
    const RangeCase c = GetParam();
    ReportFixture f;
    // Limits inside the configured ranges (400-470 MHz UHF), but not the
    // range's own, so the report shows what the image holds.
    f.SetLimitWords(0x4100, 0x4600, 0x1360, 0x1740);
    f.SetBand(c.band);
    const std::vector<CPrintLine> lines = f.Build();
    EXPECT_EQ(lines[2].m_texts[0], f.Text(textid::kLabelModel));
    EXPECT_EQ(lines[2].m_texts[1], "KV240");
    EXPECT_EQ(lines[3].m_texts[0], f.Text(textid::kLabelFreqRange));
    EXPECT_EQ(lines[3].m_texts[1], c.rangeName);
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
        const CPrintLine& line = lines[4 + i];
        EXPECT_EQ(line.m_texts[0], f.Text(c.labels[i]));
        EXPECT_EQ(line.m_texts[1],
                  c.labels[i] == textid::kLabelUhfFreq ? "410 - 460 MHz" : "136 - 174 MHz");
    }
    // Then the blank line.
    EXPECT_EQ(lines[4 + c.labels.size()].m_weights, (std::vector<unsigned>{3, 3, 3, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ChannelReportRangeTest,
    ::testing::Values(RangeCase{0, {textid::kLabelVhfFreq}, "VHF 136-174 MHz"},
                      RangeCase{1, {textid::kLabelUhfFreq}, "UHF 400-470 MHz"},
                      RangeCase{2, {textid::kLabelUhfFreq, textid::kLabelVhfFreq}, "VHF + UHF"}));

TEST(ChannelReportTest, LimitsAreWholeMegahertz) {
    EXPECT_EQ(CChannelReport::LimitsText(136, 174), "136 - 174 MHz");
    // A limit word 0x4005 (400.5 MHz) prints its whole megahertz.
    ReportFixture f(0, 1);
    codec::Put16(f.Data().GetStore().header + memmap::kUhfLow, 0x4005);
    codec::Put16(f.Data().GetStore().header + memmap::kUhfHigh, 0x4709);
    f.SetBand(1);
    EXPECT_EQ(ValueOf(f.Build(), f.Text(textid::kLabelUhfFreq)), "400 - 470 MHz");
}

// Limits the radio holds that make no usable band print as stored, with a
// note; the other band of the same image prints without one.
struct StoredLimitsCase {
    const char* what;
    std::uint16_t low;
    std::uint16_t high;
    const char* shown;
    bool usable;
};

class ChannelReportStoredLimitsTest : public ::testing::TestWithParam<StoredLimitsCase> {};

TEST_P(ChannelReportStoredLimitsTest, LimitsPrintAsStoredWithANoteWhenUnusable) {
    const StoredLimitsCase c = GetParam();
    for (const bool vhf : {true, false}) {
        SCOPED_TRACE(vhf ? "VHF" : "UHF");
        ReportFixture f(0, 2);
        f.SetLimitWords(0x4100, 0x4600, 0x1400, 0x1700);
        unsigned char* header = f.Data().GetStore().header;
        codec::Put16(header + (vhf ? memmap::kVhfLow : memmap::kUhfLow), c.low);
        codec::Put16(header + (vhf ? memmap::kVhfHigh : memmap::kUhfHigh), c.high);
        f.SetBand(2);
        const std::vector<CPrintLine> lines = f.Build();
        const int changed = vhf ? textid::kLabelVhfFreq : textid::kLabelUhfFreq;
        const int other = vhf ? textid::kLabelUhfFreq : textid::kLabelVhfFreq;
        const std::string note = c.usable ? "" : f.Text(textid::kReportUnusableBand);
        for (const CPrintLine& line : lines) {
            if (line.m_texts.size() != 3 || line.IsTitle())
                continue;
            if (line.m_texts[0] == f.Text(changed)) {
                EXPECT_EQ(line.m_texts, (std::vector<std::string>{f.Text(changed), c.shown, note}));
            } else if (line.m_texts[0] == f.Text(other)) {
                EXPECT_EQ(line.m_texts[2], "");
            }
        }
        EXPECT_EQ(ValueOf(lines, f.Text(changed)), c.shown);
        EXPECT_EQ(ValueOf(lines, f.Text(other)), vhf ? "410 - 460 MHz" : "140 - 170 MHz");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ChannelReportStoredLimitsTest,
    ::testing::Values(StoredLimitsCase{"inside a band", 0x1440, 0x1500, "144 - 150 MHz", true},
                      StoredLimitsCase{"wider than every band", 0x1300, 0x1800, "130 - 180 MHz",
                                       false},
                      StoredLimitsCase{"across both bands", 0x1360, 0x4700, "136 - 470 MHz", false},
                      StoredLimitsCase{"erased", 0xFFFF, 0xFFFF, "0xFFFF - 0xFFFF", false},
                      StoredLimitsCase{"one word erased", 0x1360, 0xFFFF, "136 - 0xFFFF", false},
                      StoredLimitsCase{"zero", 0x0000, 0x0000, "0 - 0 MHz", false},
                      StoredLimitsCase{"MIN above MAX", 0x1740, 0x1360, "174 - 136 MHz", false}),
    [](const ::testing::TestParamInfo<StoredLimitsCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

// Option bytes at 0x08A0 and the ANI identity at 0x08B0 set by hand; each
// line of the option section shows what the language lists and the check
// texts make of them.
TEST(ChannelReportTest, OptionsShowListTextsAndCheckTexts) {
    ReportFixture f;
    const unsigned char options[16] = {
        0xE1, // BATT SAVE 1, BLT 0, KEY TONE 0, SYS WORK MODE 1, PAIRSMODE 1, SEL FREQ 1
        0x5A, // rep code 1, ANI 0, PRIO SCAN 1, APO 1, RADIO 0 (inverted), RADIO WORK MODE 1
        0x21, // SCAN MODE 1, ChannelDisp 2
        0x07, // PRIO
        0x02, // SCAN TX MODE
        0x0F, // RCV DELAY TIME
        0x14, // SCAN TX DELAY
        0x05, // VOX DELAY
        0x01, // not used
        0x03, // VOX Level
        0x04, // SQLA
        0x04, // TOTA
        0x01, // not used
        0x00, // SQLB
        0x0A, // TOTB
        0x01, // not used
    };
    std::memcpy(f.Data().GetStore().options, options, sizeof options);
    const unsigned char ani[3] = {0x03, 0x04, 0x07}; // GROUP 3, ID 47
    std::memcpy(f.Data().GetStore().aniIdentity, ani, sizeof ani);

    const std::vector<std::vector<std::string>> expected = {
        {"SQLA", "4"},
        {"TOTA", "60s"},
        {"SQLB", "OFF"},
        {"TOTB", "150s"},
        {"SYS WORK MODE", "CHANNEL"},
        {"SEL FREQ", "B"},
        {"RADIO WORK MODE", "DUAL"},
        {"EMERGENCY CHANNEL", "OFF"},
        {"ChannelDisp", "NAME"},
        {"BATT SAVE", "ON"},
        {"KEY TONE", "OFF"},
        {"BLT", "OFF"},
        {"PAIRSMODE", "ON"},
        {"APO", "OFF"},
        {"rep code", "OFF"},
        {"RADIO", "ON"},
        {"SCAN MODE", "CARRIER"},
        {"SCAN TX MODE", "PRIORITY"},
        {"PRIO SCAN", "OFF"},
        {"PRIO", "7"},
        {"RCV DELAY TIME", "1.5s"},
        {"SCAN TX DELAY", "2.0s"},
        {"ANI", "ON"},
        {"GROUP", "3"},
        {"ID", "47"},
        {"VOX Level", "3"},
        {"VOX DELAY", "0.5s"},
    };
    const std::vector<CPrintLine> lines = f.Build();
    const int first = FindTitle(lines, f.Text(textid::kReportOptions)) + 2;
    ASSERT_GE(first, 2);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const CPrintLine& line = lines[static_cast<std::size_t>(first) + k];
        EXPECT_EQ(line.m_texts, (std::vector<std::string>{expected[k][0], expected[k][1], ""}))
            << k;
        EXPECT_EQ(line.m_weights, (std::vector<unsigned>{2, 1, 1})) << k;
    }
    // The labels are the language file's, in the form's order.
    int k = 0;
    for (int label : textid::kReportOptionLabels)
        EXPECT_EQ(lines[first + k++].m_texts[0], f.Text(label));
}

// Channels set byte by byte: the rows show what the memory map says the bytes
// hold, in channel order; a channel without an RX frequency is left out.
TEST(ChannelReportTest, OneRowPerChannelWithAnRxFrequency) {
    ReportFixture f;
    f.EmptyAllChannels(); // a new image may program channel 1
    // 446.00625 MHz both ways, no decode tone, CTCSS 67.0 over a no-tone
    // field, every flag bit set, the name CH 1.
    f.SetChannel(4,
                 {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x00, 0xF8, 0x3F,
                  0xFF, 0xFE, 0xFF},
                 {14, 19, 11, 1, 0xFF, 0xFF});
    // 146.52 MHz, no TX; DCS 036 inverted and DCS 071 normal; every flag bit
    // clear; no name.
    f.SetChannel(10,
                 {0x00, 0x20, 0x65, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x03, 0x0C, 0x01, 0x00,
                  0xFF, 0xFF, 0xFF},
                 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // 400 MHz, TX 410 MHz; CTCSS 100.0 (index 12) and 254.1 (index 49, high
    // bits set); power and beat shift bits set; the name Z+*#9_.
    f.SetChannel(98,
                 {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x41, 0x0C, 0x00, 0x31, 0xF8, 0x12,
                  0xFF, 0xFE, 0xFF},
                 {37, 39, 40, 41, 9, 10});
    // RX empty, TX set: left out.
    f.SetChannel(20,
                 {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,
                  0xFF, 0xFE, 0xFF},
                 {14, 19, 11, 2, 1, 0xFF});

    const std::vector<CPrintLine> rows = ChannelRows(f.Build());
    ASSERT_EQ(rows.size(), 3u);
    // Channel, RX, TX, decode, encode, power, wide, BCL, TX end, scrambler,
    // beat shift, name.
    EXPECT_EQ(rows[0].m_texts,
              (std::vector<std::string>{"CH5", "446.00625", "446.00625", "OFF", "67.0", "HIGH",
                                        "WIDE", "OFF", "OFF", "OFF", "OFF", "CH 1"}));
    EXPECT_EQ(rows[1].m_texts,
              (std::vector<std::string>{"CH11", "146.52000", "", "D036I", "D071N", "LOW", "NARROW",
                                        "ON", "ON", "ON", "ON", ""}));
    EXPECT_EQ(rows[2].m_texts,
              (std::vector<std::string>{"CH99", "400.00000", "410.00000", "100.0", "254.1", "HIGH",
                                        "NARROW", "ON", "ON", "ON", "OFF", "Z+*#9_"}));
}

TEST(ChannelReportTest, NoProgrammedChannelsGiveTitleAndHeaderOnly) {
    ReportFixture f;
    f.EmptyAllChannels();
    const std::vector<CPrintLine> lines = f.Build();
    const int channels = FindTitle(lines, f.Text(textid::kReportChannels));
    ASSERT_GE(channels, 0);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(channels) + 3);
    EXPECT_TRUE(ChannelRows(lines).empty());
}

TEST(ChannelReportTest, BuildingLeavesTheRecordStoreAsItWas) {
    ReportFixture f;
    f.Program(0, 0x14652000, 0x14652000);
    f.SetBand(7); // an out-of-range band byte stays in the store
    std::vector<unsigned char> before(sizeof(RadioStore));
    std::memcpy(before.data(), &f.Data().GetStore(), before.size());
    f.Build();
    EXPECT_EQ(std::memcmp(before.data(), &f.Data().GetStore(), before.size()), 0);
}

TEST(ChannelReportTest, ColumnWeightsFollowTheLanguage) {
    const CChannelReport::ColumnWeights en = CChannelReport::ChannelColumnWeights(0);
    const CChannelReport::ColumnWeights cn = CChannelReport::ChannelColumnWeights(1);
    EXPECT_EQ(en, (CChannelReport::ColumnWeights{100, 210, 210, 200, 200, 110, 90, 170, 110, 160,
                                                 90, 120}));
    EXPECT_EQ(cn, (CChannelReport::ColumnWeights{140, 210, 210, 170, 170, 110, 90, 170, 160, 160,
                                                 90, 120}));
    EXPECT_EQ(CChannelReport::ChannelColumnWeights(5), cn);

    const std::vector<unsigned> rowWeights[] = {
        {100, 210, 210, 200, 200, 110, 90, 170, 110, 160, 90, 120},
        {140, 210, 210, 170, 170, 110, 90, 170, 160, 160, 90, 120}};
    for (int language : {0, 1}) {
        ReportFixture f(language);
        f.Program(0, 0x14652000, 0x14652000);
        const std::vector<CPrintLine> lines = f.Build();
        const std::vector<CPrintLine> rows = ChannelRows(lines);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].m_weights, rowWeights[language]);
    }
}

TEST(ChannelReportTest, ChineseReportUsesTheChineseTexts) {
    ReportFixture f(1);
    const std::vector<CPrintLine> lines = f.Build();
    EXPECT_EQ(lines[0].m_texts[1], "机型");
    EXPECT_GE(FindTitle(lines, "功能设置"), 0);
    EXPECT_GE(FindTitle(lines, "信道"), 0);
}

TEST(ChannelReportTest, PrintingTextsExistInBothLanguageFiles) {
    for (int language : {0, 1}) {
        ReportFixture f(language);
        for (int number : reporttext::kAllTexts)
            EXPECT_FALSE(f.Text(number).empty()) << language << ": text " << number;
        for (int number : reporttext::kAllMessages)
            EXPECT_FALSE(f.Settings().GetMessage(number).empty())
                << language << ": message " << number;
        // The footer's page text takes the page and the page count.
        const std::string pageOf = f.Text(reporttext::kPageOf);
        const std::size_t first = pageOf.find("%d");
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(pageOf.find("%d", first + 2), std::string::npos);
        EXPECT_EQ(pageOf.find("%d", pageOf.find("%d", first + 2) + 2), std::string::npos);
    }
}

TEST(ChannelReportTest, DisplayWidthCountsWideCharactersTwice) {
    EXPECT_EQ(CChannelReport::DisplayWidth(""), 0u);
    EXPECT_EQ(CChannelReport::DisplayWidth("CH12"), 4u);
    EXPECT_EQ(CChannelReport::DisplayWidth("信道"), 4u);
    EXPECT_EQ(CChannelReport::DisplayWidth("A 段静噪"), 8u);
    EXPECT_EQ(CChannelReport::DisplayWidth("é"), 1u);
    // A cut sequence counts its bytes, and never reads past the end.
    EXPECT_EQ(CChannelReport::DisplayWidth(std::string("\xE4\xBF", 2)), 2u);
}

// Splits the plain text into lines of tab-separated cells.
std::vector<std::vector<std::string>> Cut(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

TEST(ChannelReportTest, PlainTextHasOneLinePerReportLineWithAlignedCells) {
    for (int language : {0, 1}) {
        ReportFixture f(language);
        f.EmptyAllChannels();
        f.SetChannel(0,
                     {0x00, 0x20, 0x65, 0x14, 0x00, 0x20, 0x65, 0x14, 0xFF, 0xFF, 0x08, 0x00, 0x3F,
                      0xFF, 0xFE, 0xFF},
                     {12, 13, 14, 0xFF, 0xFF, 0xFF});
        f.Program(1, 0x44600625, kNoFrequency);
        CChannelReport report;
        report.Build(f.Data(), f.Settings());
        const std::vector<std::vector<std::string>> rows = Cut(report.PlainText());
        const std::vector<CPrintLine>& lines = report.Lines();
        ASSERT_EQ(rows.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(rows[i].size(), lines[i].m_texts.size()) << i;
            for (std::size_t c = 0; c < rows[i].size(); ++c)
                EXPECT_EQ(TrimRight(rows[i][c]), lines[i].m_texts[c]) << i << "," << c;
        }
        // Channel 1's line: 146.52 MHz both ways, CTCSS 88.5 to send, name ABC.
        const int table = FindTitle(lines, f.Text(textid::kReportChannels)) + 2;
        std::vector<std::string> channel1;
        for (const std::string& cell : rows[table + 1])
            channel1.push_back(TrimRight(cell));
        if (language == 0) {
            EXPECT_EQ(channel1, (std::vector<std::string>{"CH1", "146.52000", "146.52000", "OFF",
                                                          "88.5", "HIGH", "WIDE", "OFF", "OFF",
                                                          "OFF", "OFF", "ABC"}));
        } else {
            EXPECT_EQ(channel1[1], "146.52000");
            EXPECT_EQ(channel1[4], "88.5");
            EXPECT_EQ(channel1[11], "ABC");
        }
        // Within the option block every cell of a column has the same width.
        const int first = FindTitle(lines, f.Text(textid::kReportOptions)) + 2;
        for (int k = 1; k < 27; ++k)
            EXPECT_EQ(CChannelReport::DisplayWidth(rows[first + k][0]),
                      CChannelReport::DisplayWidth(rows[first][0]));
        // So does the channel table, header included.
        for (int c = 0; c < 11; ++c)
            for (int r = 1; r <= 2; ++r)
                EXPECT_EQ(CChannelReport::DisplayWidth(rows[table + r][c]),
                          CChannelReport::DisplayWidth(rows[table][c]));
    }
}

} // namespace
