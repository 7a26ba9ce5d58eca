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

    // Channel index (0-based) gets RX rx and TX tx (packed BCD).
    void Program(int index, std::uint32_t rx, std::uint32_t tx) {
        ViewModel model;
        Data().DecodeAll(model);
        model.Channel(index).rxFreq = rx;
        model.Channel(index).txFreq = tx;
        Data().EncodeAll(model);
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
    f.Data().SetBandLimits(136, 174, 410, 460);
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
        f.Data().SetBandLimits(140, 170, 410, 460);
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

TEST(ChannelReportTest, OptionsShowListTextsAndCheckTexts) {
    ReportFixture f;
    ViewModel model;
    f.Data().DecodeAll(model);
    model.battSave = 1;
    model.keyTone = 0;
    model.ani = 1;
    model.prioScan = 0;
    f.Data().EncodeAll(model);
    f.Data().DecodeAll(model);
    const std::vector<CPrintLine> lines = f.Build();
    const std::string on = f.Text(textid::kCheckOn);
    const std::string off = f.Text(textid::kCheckOff);
    EXPECT_EQ(ValueOf(lines, f.Text(1466)), on);
    EXPECT_EQ(ValueOf(lines, f.Text(1470)), off);
    EXPECT_EQ(ValueOf(lines, f.Text(1478)), on);
    EXPECT_EQ(ValueOf(lines, f.Text(1341)), off);
    EXPECT_EQ(ValueOf(lines, f.Text(1473)), model.sqlA);
    EXPECT_EQ(ValueOf(lines, f.Text(1312)), model.voxDelay);
    EXPECT_EQ(ValueOf(lines, f.Text(1254)), model.aniId);
    EXPECT_FALSE(model.sqlA.empty());
    // The labels in the form's order.
    const int first = FindTitle(lines, f.Text(textid::kReportOptions)) + 2;
    int k = 0;
    for (int label : textid::kReportOptionLabels)
        EXPECT_EQ(lines[first + k++].m_texts[0], f.Text(label));
}

TEST(ChannelReportTest, OneRowPerChannelWithAnRxFrequency) {
    ReportFixture f;
    for (int i = 0; i < 99; ++i) // a new image may program channel 1
        f.Program(i, kNoFrequency, kNoFrequency);
    f.Program(4, 0x44600625, 0x44600625);
    f.Program(10, 0x14652000, kNoFrequency); // no TX: empty cell
    f.Program(98, 0x40000000, 0x41000000);
    // RX empty, TX set: left out.
    f.Program(20, kNoFrequency, 0x14500000);
    f.Data().SetChannelName(4, "BASE1");

    const std::vector<CPrintLine> rows = ChannelRows(f.Build());
    ASSERT_EQ(rows.size(), 3u);
    const std::string ch = f.Text(textid::kColChannel);
    EXPECT_EQ(rows[0].m_texts[0], ch + "5");
    EXPECT_EQ(rows[1].m_texts[0], ch + "11");
    EXPECT_EQ(rows[2].m_texts[0], ch + "99");
    EXPECT_EQ(rows[0].m_texts[1], "446.00625");
    EXPECT_EQ(rows[0].m_texts[2], "446.00625");
    EXPECT_EQ(rows[0].m_texts[11], "BASE1");
    EXPECT_EQ(rows[1].m_texts[1], "146.52000");
    EXPECT_EQ(rows[1].m_texts[2], "");
    EXPECT_EQ(rows[2].m_texts[2], "410.00000");

    ViewModel model;
    f.Data().DecodeAll(model);
    const ViewRecord& rec = model.Channel(4);
    const std::vector<std::string> flags = {rec.decodeTone, rec.encodeTone, rec.power,
                                            rec.wide,       rec.bcl,        rec.txEnd,
                                            rec.scrambler,  rec.beatShift};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(rows[0].m_texts[3 + c], flags[c]) << "column " << 3 + c;
}

TEST(ChannelReportTest, NoProgrammedChannelsGiveTitleAndHeaderOnly) {
    ReportFixture f;
    for (int i = 0; i < 99; ++i)
        f.Program(i, kNoFrequency, kNoFrequency);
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

    for (int language : {0, 1}) {
        ReportFixture f(language);
        f.Program(0, 0x14652000, 0x14652000);
        const std::vector<CPrintLine> lines = f.Build();
        const std::vector<CPrintLine> rows = ChannelRows(lines);
        ASSERT_FALSE(rows.empty());
        const CChannelReport::ColumnWeights w = CChannelReport::ChannelColumnWeights(language);
        EXPECT_EQ(rows[0].m_weights, std::vector<unsigned>(w.begin(), w.end()));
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
        f.Program(0, 0x14652000, 0x14652000);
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
        // Within the option block every cell of a column has the same width.
        const int first = FindTitle(lines, f.Text(textid::kReportOptions)) + 2;
        for (int k = 1; k < 27; ++k)
            EXPECT_EQ(CChannelReport::DisplayWidth(rows[first + k][0]),
                      CChannelReport::DisplayWidth(rows[first][0]));
        // So does the channel table, header included.
        const int table = FindTitle(lines, f.Text(textid::kReportChannels)) + 2;
        for (int c = 0; c < 11; ++c)
            for (int r = 1; r <= 2; ++r)
                EXPECT_EQ(CChannelReport::DisplayWidth(rows[table + r][c]),
                          CChannelReport::DisplayWidth(rows[table][c]));
    }
}

} // namespace
