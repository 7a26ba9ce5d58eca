/*
 * Runs tevcli's fleet commands and the FleetTransfer class against simulated radios, each started
 * by Radio from its own image file and read back by After() once stopped. The FleetTest fixture
 * writes a Settings.ini before every tevcli run, builds master data files with CDataFile, and
 * picks each device's line out of the printed report with Line(). The tests check per-radio
 * outcomes, the summary and the exit status, and the bytes each radio ends up holding. They also
 * check JSON output, read-and-compare, the usage errors that stop a run before any radio is
 * touched, ANI range parsing and cancelling a transfer.
 */
#include "SimProcess.h"
#include "TestSupport.h"

#include "core/codec/MemoryMap.h"
#include "core/document/DataFile.h"
#include "core/link/FleetTransfer.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

using testsupport::Quote;
using testsupport::ReadBytes;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

constexpr std::size_t kTuning = memmap::kTuning; // 0x08E0, each radio's own
constexpr std::size_t kTuningSize = memmap::kTuningRadioBytes;

// A radio's memory: the pattern of seed under the model name KV240.
std::vector<unsigned char> RadioImage(unsigned seed) {
    std::vector<unsigned char> image = PatternImage(seed);
    std::copy_n("KV240", 6, image.begin());
    return image;
}

// One simulated radio with its image on disk and its memory written out
// when it stops.
struct Radio {
    // The starting image is given by the caller; extra simulator options such as fault switches go
    // ahead of --image and --out.
    Radio(const TempDir& dir, const std::string& name, const std::vector<unsigned char>& image,
          std::vector<std::string> faults = {})
        : before(image), out(dir.File(name + "-after.bin")) {
        const std::string in = dir.File(name + ".bin");
        WriteBytes(in, image);
        faults.insert(faults.end(), {"--image", in, "--out", out});
        sim = std::make_unique<SimProcess>(faults);
    }
    // Stops the simulator so its memory is written to out, then reads that file.
    std::vector<unsigned char> After() {
        sim->Stop();
        return ReadBytes(out);
    }
    std::vector<unsigned char> before;
    std::string out;
    std::unique_ptr<SimProcess> sim;
};

class FleetTest : public ::testing::Test {
protected:
    // Each call rewrites Settings.ini with one nonexistent port, then runs the tevcli binary from
    // TEV_BIN_DIR with that settings file and the given arguments.
    RunResult Tevcli(const std::string& arguments) {
        testsupport::WriteText(m_dir.File("Settings.ini"), PortsIni(1, {"/nonexistent/1"}));
        return testsupport::Run(Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
                                Quote(m_dir.File("Settings.ini")) + " " + arguments);
    }
    // Copies bytes into a zeroed MemoryImage, writes it as a KV240 data file under name and
    // returns its path; a failed write is reported through EXPECT_EQ, yet the path is still
    // returned.
    std::string DataFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        MemoryImage image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        EXPECT_EQ(CDataFile().Write(m_dir.File(name), image, "KV240"), DataFileResult::Ok);
        return m_dir.File(name);
    }
    // Returns the report line that starts with device followed by ": ", without its newline, or
    // empty when the device does not appear; if no newline follows, the length npos - at runs past
    // the end and substr takes the rest.
    static std::string Line(const std::string& out, const std::string& device) {
        const std::size_t at = out.find(device + ": ");
        if (at == std::string::npos)
            return std::string();
        return out.substr(at, out.find('\n', at) - at);
    }

    TempDir m_dir;
};

// The master with the radio's own tuning bytes and the ANI ID digits it got.
std::vector<unsigned char> Expected(const std::vector<unsigned char>& master,
                                    const std::vector<unsigned char>& radio, int aniId) {
    // Starts from the master, puts back the radio's own tuning bytes, then stores the ANI ID's
    // tens and units digits at 0x08B1 and 0x08B2, e.g. 23 gives 2 and 3.
    std::vector<unsigned char> expected = master;
    std::copy_n(radio.begin() + kTuning, kTuningSize, expected.begin() + kTuning);
    expected[0x08B1] = static_cast<unsigned char>(aniId / 10);
    expected[0x08B2] = static_cast<unsigned char>(aniId % 10);
    return expected;
}

// Five radios, three of them with simulator faults, get IDs from 21-25 in the order the devices
// are named: good1 21, good2 22, refusing 23, other 24, dropped 25. Exit status 4 is expected
// because some radios fail, and each must report its own cause.
TEST_F(FleetTest, WritesEveryGoodRadioAndReportsEachOtherWithItsOwnCause) {
    const std::vector<unsigned char> master = RadioImage(40);
    const std::string file = DataFile("master.dat", master);
    Radio good1(m_dir, "good1", RadioImage(1));
    Radio good2(m_dir, "good2", RadioImage(2));
    Radio refusing(m_dir, "refusing", RadioImage(3), {"--refuse-write", "0x0100"});
    Radio other(m_dir, "other", RadioImage(4), {"--identity", "XX9999"});
    Radio dropped(m_dir, "dropped", RadioImage(5), {"--close-at", "0x0200"});
    std::string devices;
    for (Radio* r : {&good1, &good2, &refusing, &other, &dropped}) {
        ASSERT_FALSE(r->sim->Device().empty());
        devices += " --device " + Quote(r->sim->Device());
    }

    RunResult r = Tevcli("fleet write " + Quote(file) + devices + " --ani-ids 21-25");
    EXPECT_EQ(r.status, 4) << r.out << r.err;

    EXPECT_EQ(Line(r.out, good1.sim->Device()),
              good1.sim->Device() + ": verified (KV240, ANI ID 21); Pacing: answer-paced");
    EXPECT_EQ(Line(r.out, good2.sim->Device()),
              good2.sim->Device() + ": verified (KV240, ANI ID 22); Pacing: answer-paced");
    // The refusing radio fails at the address where it refuses, and is called partly written
    // because the earlier blocks were taken.
    const std::string refusedLine = Line(r.out, refusing.sim->Device());
    EXPECT_EQ(refusedLine.find(refusing.sim->Device() +
                               ": failed at 0x0100 (KV240, ANI ID 23, partly written): "),
              0u)
        << refusedLine;
    const std::string otherLine = Line(r.out, other.sim->Device());
    EXPECT_EQ(otherLine.find(other.sim->Device() + ": refused (XX9999): the radio calls itself "
                                                   "\"XX9999\""),
              0u)
        << otherLine;
    const std::string droppedLine = Line(r.out, dropped.sim->Device());
    EXPECT_EQ(droppedLine.find(dropped.sim->Device() + ": failed at 0x0200"), 0u) << droppedLine;
    // The summary lists the partly written devices, space-separated, in the order they were named;
    // the other-model radio, left untouched, is not among them.
    EXPECT_NE(r.out.find("2 of 5 radios verified; partly written: " + refusing.sim->Device() + " " +
                         dropped.sim->Device()),
              std::string::npos)
        << r.out;

    // Each good radio holds the master, its own tuning bytes and its ANI ID.
    EXPECT_EQ(good1.After(), Expected(master, good1.before, 21));
    EXPECT_EQ(good2.After(), Expected(master, good2.before, 22));
    // The radio naming another model was not touched.
    EXPECT_EQ(other.After(), other.before);
    // The refusing radio took the blocks before 0x0100 and nothing after.
    const std::vector<unsigned char> partly = refusing.After();
    const std::vector<unsigned char> sent = Expected(master, refusing.before, 23);
    EXPECT_TRUE(std::equal(partly.begin(), partly.begin() + 0x0100, sent.begin()));
    EXPECT_TRUE(
        std::equal(partly.begin() + 0x0100, partly.end(), refusing.before.begin() + 0x0100));
}

// One good radio and one missing device, written with --no-verify, so the good one reports written
// rather than verified; each radio gives one JSON object.
TEST_F(FleetTest, JsonGivesOneObjectPerRadio) {
    const std::string file = DataFile("master.dat", RadioImage(40));
    Radio good(m_dir, "good", RadioImage(1));
    RunResult r = Tevcli("fleet write " + Quote(file) + " --device " + Quote(good.sim->Device()) +
                         " --device /nonexistent/radio --json --no-verify");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.out.find("{\"device\":\"" + good.sim->Device() +
                         "\",\"result\":\"written\",\"identity\":\"KV240\","
                         "\"pacing\":\"Pacing: answer-paced\"}\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"device\":\"/nonexistent/radio\",\"result\":\"failed\",\"identity\":"
                         "\"\",\"partly_written\":false,\"detail\":\"This serial device does "
                         "not exist: /nonexistent/radio\"}"),
              std::string::npos)
        << r.out;
    // Exactly two newlines: one per object and no summary line.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
}

// Four radios hold the master, r2 with two settings changed and each with its own value in a
// tuning byte; fleet read saves each radio to a file and compares it with the master, so only r2's
// two settings may be listed.
TEST_F(FleetTest, ReadCompareNamesExactlyTheSettingsThatDiffer) {
    // The master: a new document with channel 12 programmed.
    ASSERT_EQ(Tevcli("new -o " + Quote(m_dir.File("master.dat"))).status, 0);
    ASSERT_EQ(Tevcli("set " + Quote(m_dir.File("master.dat")) + " channels.12.rx=145.5").status, 0);
    const std::string file = m_dir.File("master.dat");
    MemoryImage masterImage{};
    ASSERT_EQ(CDataFile().Read(file, masterImage), DataFileResult::Ok);
    const std::vector<unsigned char> master(masterImage.begin(), masterImage.end());
    std::vector<std::unique_ptr<Radio>> radios;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "r" + std::to_string(i);
        std::string path = DataFile(name + ".dat", master);
        if (i == 2) {
            EXPECT_EQ(
                Tevcli("set " + Quote(path) + " channels.12.rxtone=100.0 options.tota=60s").status,
                0);
        }
        MemoryImage image{};
        EXPECT_EQ(CDataFile().Read(path, image), DataFileResult::Ok);
        std::vector<unsigned char> bytes(image.begin(), image.end());
        // 0x30 + i gives every radio a different tuning byte, so the comparison must skip tuning
        // bytes or all four would differ.
        bytes[kTuning + 3] = static_cast<unsigned char>(0x30 + i); // its own tuning: not listed
        radios.push_back(std::make_unique<Radio>(m_dir, name, bytes));
    }
    std::string devices;
    for (const auto& radio : radios)
        devices += " --device " + Quote(radio->sim->Device());
    RunResult r = Tevcli("fleet read" + devices + " -o " + Quote(m_dir.File("read")) +
                         " --compare " + Quote(file));
    // Exit status 1 is expected because one radio differs from the compared file.
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // r2's line starts with its device and the path it was read into, and its differences follow
    // from there.
    const std::size_t differs = r.out.find(radios[2]->sim->Device() + ": " + m_dir.File("read"));
    ASSERT_NE(differs, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", differs from " + file +
                             ":\n"
                             "  options.tota: 30s -> 60s\n"
                             "  channels.12.rxtone: OFF -> 100.0\n",
                         differs),
              std::string::npos)
        << r.out;
    // Each difference line holds one "->", so two '>' in the whole output means no other setting
    // was listed.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '>'), 2) << r.out; // no other line
    int same = 0;
    // Counts the ", same as " occurrences, each search starting one past the previous match.
    for (std::size_t at = r.out.find(", same as "); at != std::string::npos;
         at = r.out.find(", same as ", at + 1))
        ++same;
    EXPECT_EQ(same, 3) << r.out; // their own tuning bytes are not differences
    EXPECT_NE(r.out.find("4 of 4 radios read"), std::string::npos) << r.out;
    // Every radio's file holds what that radio holds.
    for (const auto& radio : radios) {
        const std::string device = radio->sim->Device();
        const std::size_t at = r.out.find(device + ": " + m_dir.File("read"));
        ASSERT_NE(at, std::string::npos) << r.out;
        // The saved path starts after the device and ": " and runs up to the next comma.
        const std::size_t from = at + device.size() + 2;
        const std::string path = r.out.substr(from, r.out.find(',', from) - from);
        MemoryImage image{};
        ASSERT_EQ(CDataFile().Read(path, image), DataFileResult::Ok) << path;
        // Each read file must hold exactly the memory its radio started with.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), radio->before.begin())) << path;
    }
}

// One command line that tevcli must refuse, with a fragment of the error it must print.
struct UsageCase {
    const char* arguments;
    const char* message;
};

class FleetUsageTest : public FleetTest, public ::testing::WithParamInterface<UsageCase> {};

// FILE in the arguments is replaced by the quoted master path; tevcli must exit with status 2,
// print the message on stderr and write nothing to stdout.
TEST_P(FleetUsageTest, RefusesBeforeAnyRadioIsTouched) {
    const std::string file = DataFile("master.dat", RadioImage(40));
    std::string arguments = GetParam().arguments;
    const std::size_t at = arguments.find("FILE");
    if (at != std::string::npos)
        arguments.replace(at, 4, Quote(file));
    RunResult r = Tevcli(arguments);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// The cases are: no subcommand, an unknown one, write with no device, a device named twice, ANI
// ranges reaching 0 or 81 or not a number, one ID for two radios, and read given only a device.
INSTANTIATE_TEST_SUITE_P(
    Cases, FleetUsageTest,
    ::testing::Values(UsageCase{"fleet", "usage: tevcli fleet"},
                      UsageCase{"fleet copy FILE --device /a", "usage: tevcli fleet"},
                      UsageCase{"fleet write FILE", "usage: tevcli fleet write"},
                      UsageCase{"fleet write FILE --device /a --device /a", "named twice"},
                      UsageCase{"fleet write FILE --device /a --ani-ids 0-3", "01 to 80"},
                      UsageCase{"fleet write FILE --device /a --ani-ids 79-81", "01 to 80"},
                      UsageCase{"fleet write FILE --device /a --ani-ids 9-x", "01 to 80"},
                      UsageCase{"fleet write FILE --device /a --device /b --ani-ids 5",
                                "holds 1 IDs for 2 radios"},
                      UsageCase{"fleet read --device /a", "usage: tevcli fleet read"}));

// One ANI range text and what ParseAniRange should return; first and last matter only when ok is
// true.
struct AniCase {
    const char* text;
    bool ok;
    int first;
    int last;
};

TEST(FleetAniRange, ParsesRangesWithinOneToEighty) {
    // Accepted are ranges and single IDs from 1 to 80, with a leading zero allowed on two digits.
    // Refused are ends outside 1 to 80, a reversed range, empty text, a missing start or end, a
    // space, and three digits.
    const AniCase cases[] = {
        {"11-40", true, 11, 40}, {"01-80", true, 1, 80}, {"7", true, 7, 7},
        {"80", true, 80, 80},    {"0-5", false, 0, 0},   {"5-81", false, 0, 0},
        {"40-11", false, 0, 0},  {"", false, 0, 0},      {"1-", false, 0, 0},
        {"-3", false, 0, 0},     {"1 -3", false, 0, 0},  {"001-2", false, 0, 0},
    };
    for (const AniCase& c : cases) {
        int first = -1;
        int last = -1;
        EXPECT_EQ(fleet::ParseAniRange(c.text, first, last), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        } else {
            EXPECT_EQ(first, -1) << c.text; // left as it was
        }
    }
}

// Cancel stops every radio; a radio is called partly written exactly when
// its memory holds some of the new image.
TEST(FleetTransferTest, CancelStopsEveryRadioAndSaysWhichArePartlyWritten) {
    // Three radios, all started with --line-time and each from its own pattern, driven through
    // FleetTransfer directly rather than through tevcli.
    TempDir dir;
    std::vector<std::unique_ptr<Radio>> radios;
    std::vector<std::string> devices;
    for (int i = 0; i < 3; ++i) {
        radios.push_back(std::make_unique<Radio>(dir, "r" + std::to_string(i),
                                                 RadioImage(static_cast<unsigned>(i + 1)),
                                                 std::vector<std::string>{"--line-time"}));
        devices.push_back(radios.back()->sim->Device());
    }
    // The settings carry only a nonexistent port; the devices to write are handed to the transfer
    // itself.
    TestSettings settings(PortsIni(1, {"/nonexistent/1"}).c_str());
    const std::vector<unsigned char> master = RadioImage(40);
    fleet::FleetTransfer transfer(TransferEngine::kWrite, settings.Get(), devices, master.data());
    // The handler cancels when radio 0 first reports 10 percent or more; exchange makes every
    // later update skip the call, so Cancel runs once.
    std::atomic<bool> asked{false};
    transfer.SetUpdateHandler([&](std::size_t index, const fleet::RadioStatus& s) {
        if (index == 0 && s.percent >= 10 && !asked.exchange(true))
            transfer.Cancel();
    });
    ASSERT_TRUE(transfer.Start());
    // Wait returns false for a cancelled transfer, and asked shows that the handler fired before
    // the end.
    EXPECT_FALSE(transfer.Wait());
    ASSERT_TRUE(asked);
    const std::vector<fleet::RadioStatus> statuses = transfer.Statuses();
    // Every radio ends cancelled, and partlyWritten must match whether its memory changed.
    for (std::size_t i = 0; i < radios.size(); ++i) {
        EXPECT_EQ(statuses[i].outcome, fleet::RadioStatus::kCancelled) << i;
        const std::vector<unsigned char> after = radios[i]->After();
        EXPECT_EQ(statuses[i].partlyWritten, after != radios[i]->before) << i;
    }
    // Radio 0 had reached 10 percent before the cancel, so it must hold some of the new image.
    EXPECT_TRUE(statuses[0].partlyWritten);
}

} // namespace
