/*
 * Tests the channel CSV exchange between text and a CRadioData store. PlanImport reads the text,
 * finds the separator and header columns, and builds an ImportPlan without touching the data. The
 * plan holds one RowReport per row (line, outcome, target channel, notes), the channels to write,
 * the channels a Replace empties and the separator found. ApplyImport writes a plan into the
 * store, ExportChannels writes programmed channels back as text, and SummaryText and NoteText turn
 * a plan's notes into messages. The tests cover every duplex and tone mode, adapted and skipped
 * rows, layouts, row placement and an export-import round trip.
 */
#include "core/exchange/ChannelCsv.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/exchange/CsvReader.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;

const char* const kSettingsIni = testsupport::kThreeRangesIni;

// The column layout used by the all-modes fixture and by exports; Rows puts it above single test
// rows so each row fills every column.
const char* const kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

std::string Fixture(const char* name) {
    return testsupport::ReadText(std::string(TEV_TEST_DATA) + "/exchange/" + name);
}

// A new document of the given range on the shipped language files.
class ChannelCsvTest : public ::testing::Test {
protected:
    // Members are built in declaration order: m_settings reads from m_dir, and m_tones must exist
    // before CRadioData is given it. Every test starts from a new document in range 2, VHF + UHF.
    ChannelCsvTest() : m_dir(kSettingsIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_tones = displaylists::BuildToneList(m_settings);
        m_data = std::make_unique<CRadioData>(m_settings, m_tones);
        NewDocument(2);
    }

    // Sets the range, then refills the store with the defaults of a new document for that range.
    void NewDocument(int range) {
        m_settings.m_nFreqRange = range;
        m_data->SetDefaults();
    }
    // Starts from the options the settings give and overrides only the mode and the first channel.
    // A failing PlanImport is reported, but the partial plan is still returned, so the test goes
    // on to its own checks.
    exchange::ImportPlan Plan(const std::string& text,
                              exchange::ImportMode mode = exchange::ImportMode::FirstEmpty,
                              int start = 1) {
        exchange::ImportOptions options = exchange::ImportOptions::FromSettings(m_settings);
        options.mode = mode;
        options.startChannel = start;
        exchange::ImportPlan plan;
        std::string error;
        EXPECT_TRUE(exchange::PlanImport(text, *m_data, options, plan, error)) << error;
        return plan;
    }
    // Plans and applies in one step, for tests that only look at the resulting store.
    void Import(const std::string& text,
                exchange::ImportMode mode = exchange::ImportMode::FirstEmpty, int start = 1) {
        exchange::ApplyImport(*m_data, Plan(text, mode, start));
    }
    // A programmed channel as "RX TX": MHz with five decimals, TX "-" when empty.
    std::string Frequencies(int channel) const {
        // Channel numbers here are one-based; the store's arrays are zero-based.
        const unsigned char* rec = m_data->GetStore().channels[channel - 1];
        std::uint32_t tx = codec::Get32(rec + memmap::kRecTx);
        return codec::BcdToFrequencyText(codec::Get32(rec + memmap::kRecRx)) + " " +
               (tx == kNoFrequency ? std::string("-") : codec::BcdToFrequencyText(tx));
    }
    // Reads the 16-bit tone code at the given record offset and shows it as tone text, m_tones[0]
    // for no tone.
    std::string Tone(int channel, int offset) const {
        return m_data->ToneText(codec::Get16(m_data->GetStore().channels[channel - 1] + offset));
    }
    // The tests read bit 3 as wide and bit 4 as high power.
    int Flag(int channel, int bit) const {
        return (m_data->GetStore().channels[channel - 1][memmap::kRecFlags] >> bit) & 1;
    }
    // Sets receive and transmit to the same frequency and leaves name, tones and flags alone. That
    // is enough for the import to treat the channel as taken.
    void ProgramChannel(int channel, const char* mhz) {
        unsigned char* rec = m_data->GetStore().channels[channel - 1];
        codec::Put32(rec + memmap::kRecRx, codec::FrequencyTextToBcd(mhz));
        codec::Put32(rec + memmap::kRecTx, codec::FrequencyTextToBcd(mhz));
    }
    static std::string Rows(const std::vector<std::string>& rows) {
        std::string text = std::string(kHeader) + "\n";
        for (const std::string& row : rows)
            text += row + "\n";
        return text;
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::vector<std::string> m_tones;
    std::unique_ptr<CRadioData> m_data;
};

using exchange::ImportMode;
using exchange::ImportPlan;
using exchange::Outcome;
using exchange::Reason;

// --- Every duplex and tone combination --------------------------------------------

TEST_F(ChannelCsvTest, EveryDuplexAndToneModeLandsInTheRecords) {
    // FirstEmpty with the default start puts the rows into the empty channels from channel 2
    // upward.
    Import(Fixture("all-modes.csv"));
    const std::string off = m_tones[0];
    struct Expected {
        const char* frequencies;
        const char* rxTone;
        const char* txTone;
        int wide;
        int high;
        const char* name;
    };
    // Channel 1 of the new document stays; the rows fill channels 2 to 13.
    const Expected expected[] = {
        {"146.52000 146.52000", "", "", 1, 1, "SIMPLX"},
        {"147.09000 147.69000", "", "100.0", 1, 1, "RPTPLS"},
        {"146.94000 146.34000", "123.0", "123.0", 0, 0, "RPTMIN"},
        {"145.50000 435.50000", "D047I", "D047N", 1, 1, "SPLIT"},
        {"162.55000 -", "", "", 1, 1, "RXONLY"},
        {"146.00000 146.00000", "71.9", "67.0", 1, 1, "TT"},
        {"146.01000 146.01000", "D025I", "77.0", 1, 1, "TD"},
        {"146.02000 146.02000", "82.5", "D026I", 1, 1, "DT"},
        {"146.03000 146.03000", "85.4", "", 1, 1, "NT"},
        {"146.04000 146.04000", "D031N", "", 1, 1, "ND"},
        {"146.05000 146.05000", "", "D032I", 1, 1, "DN"},
        {"146.06000 146.06000", "D043I", "D036N", 1, 1, "DD"},
    };
    // Twelve rows, with expected entry k in channel k + 2.
    for (int k = 0; k < 12; ++k) {
        const Expected& e = expected[k];
        int channel = k + 2;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Frequencies(channel), e.frequencies);
        // An empty expected tone means no tone, shown as m_tones[0].
        EXPECT_EQ(Tone(channel, memmap::kRecRxTone), *e.rxTone ? e.rxTone : off);
        EXPECT_EQ(Tone(channel, memmap::kRecTxTone), *e.txTone ? e.txTone : off);
        EXPECT_EQ(Flag(channel, 3), e.wide);
        EXPECT_EQ(Flag(channel, 4), e.high);
        EXPECT_EQ(m_data->GetChannelName(channel - 1), e.name);
    }
    // The rows end at channel 13, so channel 14 is still empty, with neither receive nor transmit
    // frequency.
    EXPECT_EQ(Frequencies(14), codec::BcdToFrequencyText(kNoFrequency) + " -");
}

TEST_F(ChannelCsvTest, ExportWritesEveryCombinationAsTheLayoutExpressesIt) {
    // Replace puts each row at its Location; the export gives the file back,
    // with our four flag columns after the layout's own.
    Import(Fixture("all-modes.csv"), ImportMode::Replace);
    std::vector<std::string> fixture = Lines(Fixture("all-modes.csv"));
    std::vector<std::string> exported = Lines(exchange::ExportChannels(*m_data));
    ASSERT_EQ(exported.size(), fixture.size());
    // The header gains the four flag columns, and every fixture row has them off.
    EXPECT_EQ(exported[0], fixture[0] + ",BCL,BeatShift,TxEnd,Scrambler");
    for (std::size_t i = 1; i < fixture.size(); ++i)
        EXPECT_EQ(exported[i], fixture[i] + ",OFF,OFF,OFF,OFF");
}

TEST_F(ChannelCsvTest, ExportedFrequenciesHaveSixDecimalsAndTheirStep) {
    ProgramChannel(2, "446.00625");
    std::vector<std::string> lines = Lines(exchange::ExportChannels(*m_data));
    ASSERT_EQ(lines.size(), 3u);
    // Channel 1 of the new range-2 document, its frequencies written with six decimals.
    EXPECT_EQ(lines[1].substr(0, 32), "1,CH 01,136.000000,,0.000000,,88");
    // 446.00625 MHz lies on the 6.25 kHz raster, so the exported step is 6.25; the channel's power
    // is High by default.
    EXPECT_NE(lines[2].find(",446.006250,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(",FM,6.25,,High,"), std::string::npos) << lines[2];
}

// --- A spreadsheet's file ---------------------------------------------------------

TEST_F(ChannelCsvTest, SpreadsheetFileIsReportedLineByLine) {
    // Range 0 shows only VHF, so the rows are checked against its band limits.
    NewDocument(0);
    ImportPlan plan = Plan(Fixture("spreadsheet.csv"));
    struct Expected {
        int line;
        Outcome outcome;
        int channel;
        std::vector<Reason> reasons;
    };
    const std::vector<Expected> expected = {
        {2, Outcome::Adapted, 2, {Reason::Name}},
        {3, Outcome::Skipped, 0, {Reason::Mode}},
        {4, Outcome::Imported, 3, {}},
        {6, Outcome::Skipped, 0, {Reason::OutOfBand}},
        {7, Outcome::Skipped, 0, {Reason::Malformed}},
        {8, Outcome::Adapted, 4, {Reason::Raster, Reason::ToneNearest}},
        {9, Outcome::Skipped, 0, {Reason::FieldCount}},
        {11, Outcome::Adapted, 5, {Reason::Name}},
    };
    ASSERT_EQ(plan.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const exchange::RowReport& row = plan.rows[i];
        SCOPED_TRACE(expected[i].line);
        EXPECT_EQ(row.line, expected[i].line);
        EXPECT_EQ(row.outcome, expected[i].outcome);
        EXPECT_EQ(row.channel, expected[i].channel);
        ASSERT_EQ(row.notes.size(), expected[i].reasons.size());
        for (std::size_t n = 0; n < row.notes.size(); ++n)
            EXPECT_EQ(row.notes[n].reason, expected[i].reasons[n]);
    }
    // One row taken as written, three adapted and four skipped make the eight reports.
    EXPECT_EQ(plan.Count(Outcome::Imported), 1);
    EXPECT_EQ(plan.Count(Outcome::Adapted), 3);
    EXPECT_EQ(plan.Count(Outcome::Skipped), 4);
    EXPECT_EQ(exchange::NoteText(plan.rows[5].notes[0], nullptr),
              "frequency 146.523000 MHz is off the 5/6.25 kHz raster: 146.525000 MHz");
    EXPECT_EQ(exchange::NoteText(plan.rows[0].notes[0], nullptr),
              "name 'Quoted, Name' became 'QUOTED'");

    exchange::ApplyImport(*m_data, plan);
    EXPECT_EQ(m_data->GetChannelName(1), "QUOTED");
    EXPECT_EQ(Tone(2, memmap::kRecTxTone), "88.5");
    EXPECT_EQ(m_data->GetChannelName(2), "MARINE");
    EXPECT_EQ(Frequencies(3), "156.80000 156.80000");
    EXPECT_EQ(Frequencies(4), "146.52500 146.52500");
    EXPECT_EQ(m_data->GetChannelName(4), "LAST");
    EXPECT_EQ(m_data->ProgrammedChannelCount(), 5);
}

// --- One row at a time --------------------------------------------------------------

struct RowCase {
    const char* what;
    const char* row; // after the header
    Outcome outcome;
    // For an Imported case the reason is not checked, since such a row must have no notes.
    Reason reason; // of the first note, when there is one
};

TEST_F(ChannelCsvTest, RowsTheRadioCannotHoldOrHoldsOnlyApproximately) {
    // Skipped rows are those the radio cannot hold at all: AM or DV mode, a frequency or transmit
    // offset outside or between the bands, a decimal comma in a comma file, an unknown duplex,
    // tone mode, cross mode or DCS code, or a tone that is no number. Adapted rows get the nearest
    // value the radio holds: a tone beside the list, a bad polarity, power in watts, or a name too
    // long or with odd characters. Lower-case mode words are read as written.
    const RowCase cases[] = {
        {"AM", "1,A,146.52,,0,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,,,,,",
         Outcome::Skipped, Reason::Mode},
        {"digital", "1,A,146.52,,0,,88.5,88.5,023,NN,023,Tone->Tone,DV,5.00,,High,,,,,",
         Outcome::Skipped, Reason::Mode},
        {"below the band", "1,A,121.5,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::OutOfBand},
        {"between the bands", "1,A,300.0,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::OutOfBand},
        {"offset out of band", "1,A,173.5,+,5.0,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::OutOfBand},
        {"comma decimal", "1,A,\"146,52\",,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::BadFrequency},
        {"unknown duplex", "1,A,146.52,x,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::Duplex},
        {"unknown tone mode", "1,A,146.52,,0,DCS,88.5,88.5,023,NN,023,Tone->Tone,FM,,,,,,,,",
         Outcome::Skipped, Reason::ToneMode},
        {"unknown cross mode", "1,A,146.52,,0,Cross,88.5,88.5,023,NN,023,Tone->DV,FM,,,,,,,,",
         Outcome::Skipped, Reason::ToneMode},
        {"DCS code not in the table", "1,A,146.52,,0,DTCS,88.5,88.5,017,NN,023,,FM,,,,,,,,",
         Outcome::Skipped, Reason::DcsCode},
        {"CTCSS not a number", "1,A,146.52,,0,Tone,abc,88.5,023,NN,023,,FM,,,,,,,,",
         Outcome::Skipped, Reason::BadTone},
        {"tone beside the list", "1,A,146.52,,0,TSQL,88.5,100.1,023,NN,023,,FM,,,,,,,,",
         Outcome::Adapted, Reason::ToneNearest},
        {"bad polarity", "1,A,146.52,,0,DTCS,88.5,88.5,023,X,023,,FM,,,,,,,,", Outcome::Adapted,
         Reason::Polarity},
        {"watts", "1,A,146.52,,0,,88.5,88.5,023,NN,023,,FM,,,0.5W,,,,,", Outcome::Adapted,
         Reason::Power},
        {"long name", "1,ABCDEFGH,146.52,,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,", Outcome::Adapted,
         Reason::Name},
        {"odd characters", "1,\"A-B\xC3\xA9\",146.52,,0,,88.5,88.5,023,NN,023,,FM,,,,,,,,",
         Outcome::Adapted, Reason::Name},
        {"lower case mode words",
         "1,A,146.52,split,146.6,tsql,88.5,67.0,023,NN,023,,nfm,,,low,,,,,", Outcome::Imported,
         Reason::Malformed},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ImportPlan plan = Plan(Rows({c.row}));
        ASSERT_EQ(plan.rows.size(), 1u);
        EXPECT_EQ(plan.rows[0].outcome, c.outcome);
        if (c.outcome == Outcome::Imported) {
            EXPECT_TRUE(plan.rows[0].notes.empty());
        } else {
            ASSERT_FALSE(plan.rows[0].notes.empty());
            EXPECT_EQ(plan.rows[0].notes[0].reason, c.reason);
        }
        // A skipped row adds no channel to the plan, and any other row adds exactly one.
        EXPECT_EQ(plan.channels.size(), c.outcome == Outcome::Skipped ? 0u : 1u);
    }
}

TEST_F(ChannelCsvTest, AdaptedValuesAreTheNearestTheRadioHolds) {
    // One row whose name, frequency, tone and power are all adapted at once.
    Import(Rows({"1,\"a-b c\xC3\xA9xyz\",146.5231,,0,TSQL,88.5,100.1,023,NN,023,,FM,,,0.5W,,,,,"}));
    // Seven characters: the space goes, not the tail.
    EXPECT_EQ(m_data->GetChannelName(1), "ABCXYZ");
    // 146.5231 MHz goes to the nearest step, 146.525 MHz, and the TSQL tone 100.1 Hz, not in the
    // list, becomes 100.0 Hz for receive.
    EXPECT_EQ(Frequencies(2), "146.52500 146.52500");
    EXPECT_EQ(Tone(2, memmap::kRecRxTone), "100.0");
    EXPECT_EQ(Flag(2, 4), 0); // 0.5 W is the low setting
}

TEST_F(ChannelCsvTest, OnlyTheFrequencyColumnIsNeeded) {
    // A file with only a Frequency column: each row takes the defaults for everything else and
    // lands in channels 2 and 3.
    Import("Frequency\n446.00625\n145.5\n");
    EXPECT_EQ(Frequencies(2), "446.00625 446.00625");
    EXPECT_EQ(Frequencies(3), "145.50000 145.50000");
    // The defaults are no tone, the wide and high flags set, and an empty name.
    EXPECT_EQ(Tone(2, memmap::kRecRxTone), m_tones[0]);
    EXPECT_EQ(Flag(2, 3), 1);
    EXPECT_EQ(Flag(2, 4), 1);
    EXPECT_EQ(m_data->GetChannelName(1), "");
}

TEST_F(ChannelCsvTest, FilesThatCannotBeUsedAreRefusedWithTheLine) {
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"", "the file holds no header line"},
        {"Name,Freq\nA,146.52\n",
         "line 1: the header names no Frequency column, read as comma, semicolon or tab "
         "separated; a header names Frequency and any of Location, Name, Duplex, Offset, Tone, "
         "rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, Mode, Power, BCL, "
         "BeatShift, TxEnd, Scrambler"},
        {"Name,Frequency\nA,146.52\n\"B,147.0\n", "line 3: a quoted field is not closed"},
        {"\"Name,Frequency\nA,146.52\n", "line 1: a quoted field is not closed"},
    };
    for (const Bad& c : cases) {
        exchange::ImportPlan plan;
        std::string error;
        EXPECT_FALSE(exchange::PlanImport(
            c.text, *m_data, exchange::ImportOptions::FromSettings(m_settings), plan, error));
        EXPECT_EQ(error, c.error);
        // A refused file puts no channel into the plan.
        EXPECT_TRUE(plan.channels.empty());
    }
}

// --- Layouts: separators, byte-order mark, decimal commas ----------------------------

// A comma-separated text written again with another separator (fields holding
// it or a quote quoted), optionally with a byte-order mark, CRLF line ends
// and decimal commas in the numeric columns.
struct Layout {
    const char* what;
    char separator;
    bool bom;
    bool crlf;
    bool decimalComma;
};

// The first record is the header. It marks the Frequency, Offset, rToneFreq and cToneFreq columns,
// whose points become commas only in the rows below it. A field holding the separator, a quote or
// a line break is quoted with inner quotes doubled, so it reads back as one field.
std::string Relayout(const std::string& commaText, const Layout& layout) {
    std::vector<csv::Record> records;
    std::string error;
    EXPECT_TRUE(csv::Parse(commaText, records, error)) << error;
    std::string text = layout.bom ? "\xEF\xBB\xBF" : "";
    std::vector<bool> numeric;
    for (const csv::Record& record : records) {
        if (numeric.empty())
            for (const std::string& name : record.fields)
                numeric.push_back(name == "Frequency" || name == "Offset" || name == "rToneFreq" ||
                                  name == "cToneFreq");
        for (std::size_t f = 0; f < record.fields.size(); ++f) {
            std::string field = record.fields[f];
            // Comparing against records[0] leaves the header names alone, and f < numeric.size()
            // guards rows with more fields than the header.
            if (layout.decimalComma && &record != &records[0] && f < numeric.size() && numeric[f])
                for (char& c : field)
                    c = c == '.' ? ',' : c;
            if (field.find_first_of(std::string(1, layout.separator) + "\"\n") !=
                std::string::npos) {
                std::string quoted = "\"";
                for (char c : field)
                    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                field = quoted + "\"";
            }
            text += (f ? std::string(1, layout.separator) : std::string()) + field;
        }
        // Every record, the header included, ends with the chosen line end.
        text += layout.crlf ? "\r\n" : "\n";
    }
    return text;
}

// Decimal commas appear only with semicolon and tab. In a comma layout such a field would be
// quoted, and a quoted decimal comma is no number there, as
// DecimalCommaOnlyWhereCommasDoNotSeparate shows.
const Layout kLayouts[] = {
    {"comma", ',', false, false, false},
    {"comma, BOM, CRLF", ',', true, true, false},
    {"semicolon", ';', false, false, false},
    {"semicolon, BOM, decimal comma", ';', true, false, true},
    {"tab (cells copied from a spreadsheet)", '\t', false, true, false},
    {"tab, BOM, decimal comma", '\t', true, true, true},
};

// Files and clipboard texts in every layout give the same channels and the
// same report as the comma-separated file.
TEST_F(ChannelCsvTest, ClipboardAndFileLayoutsGiveTheSameChannels) {
    // Every duplex and tone mode; rows adapted and skipped, quoted fields with
    // commas, semicolons and a line break.
    const std::string mixed = "Name,Frequency,Mode,Comment,Tone,rToneFreq,Power\n"
                              "\"Quoted, Name\",146.5200,FM,\"a; b\",Tone,88.5,0.5W\n"
                              "AMAIR,121.500000,AM,,,,\n"
                              "MARINE,156.800000,FM,\"two\nlines\",,,\n"
                              "OFFRST,146.523000,NFM,,Tone,88.0,\n"
                              "too,many,fields,a,b,c,d,e\n"
                              "last,147.000000\n";
    // The all-modes fixture and the mixed text above are checked in turn.
    for (const std::string& source : {Fixture("all-modes.csv"), mixed}) {
        NewDocument(0);
        // The first header name serves only as a label in the trace.
        const std::string fixture = source.substr(0, source.find(','));
        // The comma-separated source under Replace in a VHF-only document gives the report and
        // store that every layout must match.
        ImportPlan expected = Plan(source, ImportMode::Replace);
        ASSERT_FALSE(expected.channels.empty());
        exchange::ApplyImport(*m_data, expected);
        const RadioStore wanted = m_data->GetStore();
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(std::string(fixture) + ", " + layout.what);
            NewDocument(0);
            const std::string text = Relayout(source, layout);
            ImportPlan plan = Plan(text, ImportMode::Replace);
            // PlanImport must find the layout's separator from the text alone.
            EXPECT_EQ(plan.separator, layout.separator);
            ASSERT_EQ(plan.rows.size(), expected.rows.size());
            for (std::size_t r = 0; r < plan.rows.size(); ++r) {
                EXPECT_EQ(plan.rows[r].outcome, expected.rows[r].outcome) << "row " << r;
                EXPECT_EQ(plan.rows[r].channel, expected.rows[r].channel) << "row " << r;
            }
            exchange::ApplyImport(*m_data, plan);
            // The store must match byte for byte, so the BOM, CR LF ends, quoting and decimal
            // commas changed no value.
            EXPECT_EQ(std::memcmp(&m_data->GetStore(), &wanted, sizeof wanted), 0) << text;
        }
    }
}

// A decimal comma is a separator in a comma-separated file: there it is no number.
TEST_F(ChannelCsvTest, DecimalCommaOnlyWhereCommasDoNotSeparate) {
    // With semicolons or tabs a decimal comma reads as a point, and '0,5W' becomes an adapted
    // power. A quoted '146,52' in a comma file is skipped, and so is '146,52,1' in a semicolon
    // file.
    const struct {
        const char* text;
        Outcome outcome;
        const char* frequencies;
    } cases[] = {
        {"Name;Frequency;Power\nA;146,52;0,5W\n", Outcome::Adapted, "146.52000 146.52000"},
        {"Name\tFrequency\nA\t146,525\n", Outcome::Imported, "146.52500 146.52500"},
        {"Name,Frequency\nA,\"146,52\"\n", Outcome::Skipped, nullptr},
        {"Name;Frequency\nA;146,52,1\n", Outcome::Skipped, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a new range-2 document, so the first empty channel is channel 2.
        NewDocument(2);
        ImportPlan plan = Plan(c.text);
        ASSERT_EQ(plan.rows.size(), 1u);
        EXPECT_EQ(plan.rows[0].outcome, c.outcome);
        exchange::ApplyImport(*m_data, plan);
        if (c.frequencies) {
            EXPECT_EQ(Frequencies(2), c.frequencies);
        }
    }
    EXPECT_EQ(Flag(2, 4), 1); // the last case left channel 2 as the second made it
}

// With no separator that makes the header name Frequency, the message names
// the separators tried and the columns a header may name.
TEST_F(ChannelCsvTest, NoLayoutFitsNamesTheSeparatorsAndTheColumns) {
    // A pipe separator, text with no separator at all, and a semicolon header without Frequency
    // after blank lines all fail with the same explanation.
    for (const char* text : {"Name|Freq\nA|146.52\n", "just some words", "\n\nName;Freq\n"}) {
        SCOPED_TRACE(text);
        exchange::ImportPlan plan;
        std::string error;
        EXPECT_FALSE(exchange::PlanImport(
            text, *m_data, exchange::ImportOptions::FromSettings(m_settings), plan, error));
        EXPECT_NE(error.find("the header names no Frequency column"), std::string::npos) << error;
        EXPECT_NE(error.find("comma, semicolon or tab"), std::string::npos) << error;
        EXPECT_NE(error.find("Frequency and any of Location, Name, Duplex, Offset, Tone"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("Power"), std::string::npos) << error;
        EXPECT_EQ(error.find("URCALL"), std::string::npos) << error; // not read on import
    }
}

// --- Summaries ---------------------------------------------------------------------------

TEST_F(ChannelCsvTest, SummaryGroupsChangesByKindWithTheirLines) {
    const struct {
        const char* what;
        std::string text;
        ImportMode mode;
        std::vector<std::string> summary;
    } cases[] = {
        {"nothing to say",
         "Frequency\n146.52\n146.53\n",
         ImportMode::FirstEmpty,
         {"2 imported, 0 skipped"}},
        {"watts grouped, a line between",
         "Frequency,Power\n146.52,2W\n146.53,2W\n146.54,High\n146.55,2W\n146.56,5W\n146.57,AM\n"
         "146.58,2W\n",
         ImportMode::FirstEmpty,
         {"7 imported (6 adapted), 0 skipped", "power '2W' read as LOW: lines 2-3, 5, 8",
          "power '5W' read as HIGH: line 6", "power 'AM' read as HIGH: line 7"}},
        {"skipped rows grouped apart",
         "Frequency,Mode\n146.52,AM\n146.53,FM\n118.0,FM\n146.52,AM\n",
         ImportMode::FirstEmpty,
         {"1 imported, 3 skipped", "skipped: mode AM: the radio does FM and NFM only: lines 2, 5",
          "skipped: 118.000000 MHz lies outside the band limits: line 4"}},
        {"a row with two changes is in both groups",
         "Frequency,Tone,rToneFreq\n146.5231,Tone,88.0\n146.5231,Tone,88.5\n",
         ImportMode::FirstEmpty,
         {"2 imported (2 adapted), 0 skipped",
          "frequency 146.523100 MHz is off the 5/6.25 kHz raster: 146.525000 MHz: lines 2-3",
          "CTCSS 88.0 Hz is not in the tone list: 88.5 Hz: line 2"}},
        {"Locations counted from 0",
         "Location,Frequency\n0,146.52\n1,146.53\n5,146.54\n",
         ImportMode::Replace,
         {"3 imported, 0 skipped",
          "Locations counted from 0: each row went to the channel one above its Location "
          "(Location 0 is channel 1)"}},
        {"Location 0 further down is no count from 0",
         "Location,Frequency\n1,146.52\n0,146.53\n",
         ImportMode::Replace,
         {"2 imported, 0 skipped"}},
        {"long names lose their spaces first",
         "Name,Frequency\nGMRS 10,462.5625\nGMRS 11,462.5875\nPMR 1,446.00625\n",
         ImportMode::FirstEmpty,
         {"3 imported (2 adapted), 0 skipped", "name 'GMRS 10' became 'GMRS10': line 2",
          "name 'GMRS 11' became 'GMRS11': line 3"}},
        {"names that became equal are reported",
         "Name,Frequency\nRepeater A,146.52\nRepeater B,146.53\nHOME,146.54\nHOME,146.55\n",
         ImportMode::FirstEmpty,
         {"4 imported (2 adapted), 0 skipped", "name 'Repeater A' became 'REPEAT': line 2",
          "rows share the name 'REPEAT': lines 2-3", "name 'Repeater B' became 'REPEAT': line 3"}},
    };
    // The first line counts imported rows (adapted ones in brackets, when there are any) and
    // skipped rows. Each further line groups one kind of change with its lines, joining
    // consecutive lines as '2-3', and the groups of skipped rows begin with 'skipped:'. A row with
    // two changes is in two groups. Location 0 in the first row reports counting from 0, while a 0
    // further down does not. Names shortened to the same text are reported, but two rows written
    // as HOME are not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so earlier imports leave no channels taken.
        NewDocument(2);
        ImportPlan plan = Plan(c.text, c.mode);
        // With no settings given, the texts are the built-in English ones.
        EXPECT_EQ(Lines(exchange::SummaryText(plan, nullptr)), c.summary);
    }
}

TEST_F(ChannelCsvTest, LocationZeroIsChannelOne) {
    NewDocument(0);
    // The first Location is 0, so all Locations count from 0 and Location 9 lands in channel 10.
    ImportPlan plan =
        Plan("Location,Frequency\n0,146.52\n1,146.53\n9,146.54\n", ImportMode::Replace);
    ASSERT_EQ(plan.rows.size(), 3u);
    EXPECT_TRUE(plan.locationsFromZero);
    EXPECT_EQ(plan.rows[0].channel, 1);
    EXPECT_EQ(plan.rows[1].channel, 2);
    EXPECT_EQ(plan.rows[2].channel, 10);
    // Elsewhere than Replace a Location places nothing, and no shift is told.
    plan = Plan("Location,Frequency\n0,146.52\n", ImportMode::FirstEmpty);
    EXPECT_FALSE(plan.locationsFromZero);
}

TEST_F(ChannelCsvTest, SummaryTextsComeFromTheLanguageFile) {
    m_settings.SetLanguage(1);
    ImportPlan plan = Plan("Frequency,Power\n146.52,2W\n146.53,2W\n");
    const std::vector<std::string> lines = Lines(exchange::SummaryText(plan, &m_settings));
    ASSERT_EQ(lines.size(), 2u);
    // The expected first line is the language file's count text, with %1 and %2 set to 2 and %3 to
    // 0: two rows imported, both adapted for their 2W power, and none skipped.
    std::string counts = m_settings.GetText(textid::kImportCounts);
    for (const char* mark : {"%1", "%2"})
        counts.replace(counts.find(mark), 2, "2");
    counts.replace(counts.find("%3"), 2, "0");
    EXPECT_EQ(lines[0], counts);
    // No English word is left in the Chinese summary.
    for (const char* english : {"imported", "adapted", "skipped", "lines"})
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(english), std::string::npos) << line;
    // The line range stays in digits in any language.
    EXPECT_NE(lines[1].find("2-3"), std::string::npos) << lines[1];
}

// --- Where rows go ----------------------------------------------------------------------

std::string ManyRows(int count) {
    // Row i is 146.(100 + 5i) MHz, 5 kHz apart, so 100 rows run from 146.100 to 146.595 MHz, all
    // on the raster and inside VHF.
    std::string text = "Frequency\n";
    for (int i = 0; i < count; ++i)
        text += "146." + std::to_string(100 + i * 5) + "\n";
    return text;
}

TEST_F(ChannelCsvTest, RowsFillTheShownEmptyChannelsInOrder) {
    // VHF + UHF: channel 50 belongs to neither bank the grid shows.
    ProgramChannel(51, "440.0");
    // From channel 49 in range 2: channel 49 is empty, 50 is not shown and 51 was programmed
    // above, so the rows go to 49, 52, 53 and 54.
    ImportPlan plan = Plan(ManyRows(4), ImportMode::FromChannel, 49);
    ASSERT_EQ(plan.rows.size(), 4u);
    EXPECT_EQ(plan.rows[0].channel, 49);
    EXPECT_EQ(plan.rows[1].channel, 52);
    EXPECT_EQ(plan.rows[2].channel, 53);
    EXPECT_EQ(plan.rows[3].channel, 54);

    // VHF only shows all 99 channels.
    NewDocument(0);
    // With no hidden channel, the second row takes channel 50.
    plan = Plan(ManyRows(2), ImportMode::FromChannel, 49);
    EXPECT_EQ(plan.rows[1].channel, 50);
}

TEST_F(ChannelCsvTest, MoreRowsThanFreeChannelsAreSkipped) {
    NewDocument(0);
    // Channel 1 is already programmed, which leaves 98 of the 99 channels free.
    ImportPlan plan = Plan(ManyRows(100));
    EXPECT_EQ(plan.Count(Outcome::Imported), 98);
    EXPECT_EQ(plan.Count(Outcome::Skipped), 2);
    EXPECT_EQ(plan.rows[98].notes[0].reason, Reason::NoRoom);
    EXPECT_EQ(plan.rows[98].line, 100);

    // From channel 98 only channels 98 and 99 remain; the third row is skipped rather than
    // wrapping to lower free channels.
    plan = Plan(ManyRows(3), ImportMode::FromChannel, 98);
    EXPECT_EQ(plan.rows[1].channel, 99);
    EXPECT_EQ(plan.rows[2].outcome, Outcome::Skipped);
}

TEST_F(ChannelCsvTest, ReplacePlacesRowsByLocationAndEmptiesTheRest) {
    NewDocument(0);
    // Channels 2 to 5 hold earlier data and channel 1 the defaults, yet Replace treats all of them
    // as free.
    for (int ch = 2; ch <= 5; ++ch)
        ProgramChannel(ch, "150.0");
    const std::string text = "Location,Frequency,Name\n3,146.1,A\n7,146.2,B\n,146.3,C\n3,146.4,D\n";
    ImportPlan plan = Plan(text, ImportMode::Replace);
    ASSERT_EQ(plan.rows.size(), 4u);
    EXPECT_EQ(plan.rows[0].channel, 3);
    EXPECT_EQ(plan.rows[1].channel, 7);
    // A row without a Location takes the lowest free channel, here 1, since the old contents do
    // not count.
    EXPECT_EQ(plan.rows[2].channel, 1);
    EXPECT_EQ(plan.rows[3].channel, 2); // location taken: the lowest free channel
    // emptied holds zero-based indices: channels 4 and 5, programmed before and filled by no row,
    // appear as 3 and 4, while channels 2 and 3 are refilled.
    EXPECT_EQ(plan.emptied, (std::vector<int>{3, 4}));
    exchange::ApplyImport(*m_data, plan);
    // Four rows make four programmed channels, and channel 1 now holds row C.
    EXPECT_EQ(m_data->ProgrammedChannelCount(), 4);
    EXPECT_EQ(m_data->GetChannelName(0), "C");
}

TEST_F(ChannelCsvTest, ImportWritesOnlyTheChannelsItFills) {
    NewDocument(0);
    RadioStore before = m_data->GetStore();
    // Two rows from channel 10 fill channels 10 and 11, indices 9 and 10.
    Import(ManyRows(2), ImportMode::FromChannel, 10);
    const RadioStore& after = m_data->GetStore();
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&before);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&after);
    // Byte offsets of channel 10's record and name in the store; only the two records and two
    // names from there may change.
    const std::size_t ch10 = offsetof(RadioStore, channels) + 9 * memmap::kRecordSize;
    const std::size_t name10 = offsetof(RadioStore, names) + 9 * memmap::kNameSize;
    for (std::size_t i = 0; i < sizeof(RadioStore); ++i) {
        bool inRecords = i >= ch10 && i < ch10 + 2 * memmap::kRecordSize;
        bool inNames = i >= name10 && i < name10 + 2 * memmap::kNameSize;
        if (!inRecords && !inNames) {
            ASSERT_EQ(a[i], b[i]) << "store byte " << i;
        }
    }
    // Channel 10 did change, so the loop above cannot have passed merely because nothing was
    // written.
    EXPECT_NE(std::memcmp(&before.channels[9], &after.channels[9], memmap::kRecordSize), 0);
}

// --- Round trip -----------------------------------------------------------------------------

// Fills the channels the way the grid does (view model texts, EncodeAll) with
// random values the radio holds.
void FillRandomly(CRadioData& data, CSettings& settings, const std::vector<std::string>& tones,
                  std::mt19937& random) {
    const int range = settings.m_nFreqRange;
    // pick(n) draws 0 to n - 1 from the shared generator, so the seed fixes the whole fill.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Frequencies are in units of 10 Hz, 13600000 being 136 MHz. A value up to 38 MHz above 136 or
    // 400 MHz is rounded down to a multiple of 500 (5 kHz) or 625 (6.25 kHz); for example 14652340
    // becomes 14652000 or 14651875.
    auto frequency = [&](bool uhf) {
        std::uint32_t lo = uhf ? 40000000 : 13600000;
        std::uint32_t units = lo + static_cast<std::uint32_t>(pick(3800000));
        units -= units % (pick(2) ? 500 : 625);
        return codec::UnitsToBcd(units);
    };
    // Decoding first fills the model with the store's current values, so the channels skipped
    // below keep them when EncodeAll writes back.
    ViewModel model;
    data.DecodeAll(model);
    const std::string characters = "0123456789_ ABCDEFGHIJKLMNOPQRSTUVWXYZ+*#";
    for (int i = 0; i < memmap::kChannelCount; ++i) {
        // Channel 1 is always filled. In range 2, index 49 (channel 50, not shown) is left alone,
        // and about a third of the other channels stay as they are.
        if ((range == 2 && i == 49) || (i > 0 && pick(3) == 0))
            continue;
        ViewRecord& rec = model.Channel(i);
        // Range 1 is UHF only, range 2 picks a band per channel, and range 0 stays VHF.
        bool uhf = range == 1 || (range == 2 && pick(2));
        rec.rxFreq = frequency(uhf);
        // Transmit is the same frequency, none, another frequency in the band, or in range 2 one
        // from the other band.
        switch (pick(4)) {
        case 0:
            rec.txFreq = rec.rxFreq;
            break;
        case 1:
            rec.txFreq = kNoFrequency;
            break;
        case 2:
            rec.txFreq = frequency(uhf);
            break;
        default:
            rec.txFreq = frequency(range == 2 ? !uhf : uhf);
        }
        rec.decodeTone = tones[static_cast<std::size_t>(pick(displaylists::kToneCount))];
        // In one case of three the transmit tone equals the receive tone.
        rec.encodeTone = pick(3) ? tones[static_cast<std::size_t>(pick(displaylists::kToneCount))]
                                 : rec.decodeTone;
        // Each flag field gets the list text for 0 or 1, as the grid would show it.
        for (const fields::FlagField& f : fields::kFlags)
            rec.*f.text = settings.ValueToText(f.channelList, pick(2));
        std::string name;
        // Names of zero to six characters from the set the radio holds.
        for (int n = pick(7); n > 0; --n)
            name += characters[static_cast<std::size_t>(pick(static_cast<int>(characters.size())))];
        model.names[i] = name;
    }
    data.EncodeAll(model);
}

TEST_F(ChannelCsvTest, ExportThenImportIntoANewDocumentGivesTheSameRecords) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Each seed also picks one of the three ranges.
        NewDocument(static_cast<int>(seed % 3));
        FillRandomly(*m_data, m_settings, m_tones, random);
        RadioStore source = m_data->GetStore();
        std::string text = exchange::ExportChannels(*m_data);

        // SetDefaults clears the exported channels before the import fills them again.
        m_data->SetDefaults();
        ImportPlan plan = Plan(text, ImportMode::Replace);
        // Every exported row must import as written, with none adapted or skipped.
        ASSERT_EQ(plan.Count(Outcome::Imported), static_cast<int>(plan.rows.size()));
        exchange::ApplyImport(*m_data, plan);
        const RadioStore& back = m_data->GetStore();
        // Channels and names must come back byte for byte, and a second export must give the same
        // text.
        ASSERT_EQ(std::memcmp(source.channels, back.channels, sizeof source.channels), 0) << text;
        ASSERT_EQ(std::memcmp(source.names, back.names, sizeof source.names), 0) << text;
        EXPECT_EQ(exchange::ExportChannels(*m_data), text);
    }
}

} // namespace
