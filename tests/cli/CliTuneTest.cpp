// tevcli tune read and write against radiosim on COM2.
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Quote;
using testsupport::RunResult;
using testsupport::TempDir;

namespace {

constexpr std::size_t kTuning = 0x08E0;

class CliTuneTest : public ::testing::Test {
protected:
    void StartSim(std::vector<std::string> args = {}) {
        m_image = PatternImage(9);
        testsupport::WriteBytes(m_dir.File("radio.bin"), m_image);
        args.insert(args.end(), {"--image", m_dir.File("radio.bin"), "--out",
                                 m_dir.File("radio-after.bin"), "--log", m_dir.File("log")});
        m_sim = std::make_unique<SimProcess>(args);
        ASSERT_FALSE(m_sim->Device().empty());
        std::string ini = PortsIni(1, {"/nonexistent/1", m_sim->Device()});
        ini.insert(ini.find("[Ports]"), "TPassword=314159\n");
        testsupport::WriteText(m_dir.File("Settings.ini"), ini);
    }
    RunResult Tevcli(const std::string& arguments) {
        return testsupport::Run(Quote(std::string(TEV_BIN_DIR) + "/tevcli") + " --settings " +
                                Quote(m_dir.File("Settings.ini")) + " " + arguments);
    }
    std::string RadioTuningLine() const {
        std::string line;
        for (std::size_t i = 0; i < 16; ++i)
            line += (i ? " " : "") + std::to_string(m_image[kTuning + i]);
        return line + "\n";
    }

    TempDir m_dir;
    std::vector<unsigned char> m_image;
    std::unique_ptr<SimProcess> m_sim;
};

TEST_F(CliTuneTest, ReadPrintsTheSixteenTuningBytesInDecimal) {
    StartSim();
    for (const std::string& where :
         {std::string(), std::string(" --port 2"), " --device " + Quote(m_sim->Device())}) {
        SCOPED_TRACE(where);
        RunResult r = Tevcli("tune read --password 314159" + where);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, RadioTuningLine());
    }
}

TEST_F(CliTuneTest, WriteSendsTheValuesAndReadShowsThem) {
    StartSim();
    const std::string values = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 254 255";
    RunResult w = Tevcli("tune write " + values + " --password 314159 --port 2");
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(LogLines(m_dir.File("log")).back(), "t 08E0 10 000102030405060708090A0B0C0DFEFF");
    RunResult r = Tevcli("tune read --password 314159 --port 2");
    EXPECT_EQ(r.out, values + "\n");
    m_sim->Stop();
    std::vector<unsigned char> expected = m_image;
    for (int i = 0; i < 14; ++i)
        expected[kTuning + static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    expected[kTuning + 14] = 254;
    expected[kTuning + 15] = 255;
    EXPECT_EQ(testsupport::ReadBytes(m_dir.File("radio-after.bin")), expected);
}

// Nothing reaches the radio without the right password or with bad values.
TEST_F(CliTuneTest, RefusalsSayWhyAndLeaveTheRadioAlone) {
    StartSim();
    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"tune read", "--password"},
        {"tune read --password 000000", "wrong service password"},
        {"tune write " + sixteen, "--password"},
        {"tune write 1 2 3 --password 314159", "16 values"},
        {"tune write 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 256 --password 314159", "B15"},
        {"tune write 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 x --password 314159", "B15"},
        {"tune erase --password 314159", "usage"},
        {"tune read 5 --password 314159", "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Tevcli(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(LogLines(m_dir.File("log")).empty());
}

TEST_F(CliTuneTest, RadioFaultsFailWithTheirMessage) {
    const struct {
        std::vector<std::string> fault;
        std::string args;
        std::string says;
    } cases[] = {
        {{"--silent-handshake"}, "tune read", "did not answer"},
        {{"--silent-tuning-read", "1:0"}, "tune read", "tuning values"},
        {{"--refuse-tune", "1"},
         "tune write 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
         "did not acknowledge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.front());
        StartSim(c.fault);
        RunResult r = Tevcli(c.args + " --password 314159 --port 2");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        m_sim.reset();
    }
}

} // namespace
