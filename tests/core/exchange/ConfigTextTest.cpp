/*
 * Tests for ConfigText, which turns a radio memory image into commented YAML text (Dump) and reads
 * such text back over a base image (Load), with per-key Get and Set and a field-level DiffFields.
 * The fixture packs a new document's image and uses it as the usual base. Round-trip tests show
 * the text fixes every byte whatever the base. Edit tests check that each key writes only its
 * field's bytes. Refusal tests check that an error reports its line and column and leaves the
 * output image untouched.
 */
#include "core/exchange/ConfigText.h"
#include "ImageGenerator.h"
#include "TestSupport.h"
#include "core/codec/FieldCodec.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using config::ConfigError;
using config::ConfigText;

// Builds the settings from a temporary program directory, then the packed image of a new document,
// shared by every test.
class ConfigTextTest : public ::testing::Test {
protected:
    // m_settings reads m_dir.ExePath(), so m_dir must stay declared before m_settings; members
    // initialise in declaration order, not in list order.
    ConfigTextTest() : m_dir(testsupport::kThreeRangesIni), m_settings(m_dir.ExePath()) {
        // Keeps the test settings from being written back to the program directory at exit.
        m_settings.m_bWriteBackAtExit = false;
        // Loads the language texts so lookups such as GetText work before any dump.
        m_settings.LoadLanguage();
        CRadioImage radio(m_settings);
        radio.NewDocument();
        // The image is taken only after PackImage, so m_new holds the packed bytes of the fresh
        // document.
        radio.PackImage();
        m_new = radio.Image();
    }

    // Loads text over base; the answer and the errors, out untouched on failure.
    bool Load(const std::string& text, const MemoryImage& base, MemoryImage& out,
              std::vector<ConfigError>& errors) {
        // A fresh ConfigText per call, built on the fixture's settings, so changes made to
        // m_settings during a test are seen.
        return ConfigText(m_settings).Load(text, base, out, errors);
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    MemoryImage m_new{}; // a new document's image: VHF + UHF, KV240
};

// Joins every error, formatted as if from a file named "t.yaml", one per line, for assertion
// messages; no errors give an empty string.
std::string Describe(const std::vector<ConfigError>& errors) {
    std::string text;
    for (const ConfigError& e : errors)
        text += config::FormatError(e, "t.yaml") + "\n";
    return text;
}

// --- Round trips ------------------------------------------------------------------------

TEST_F(ConfigTextTest, DumpThenLoadGivesEveryImageBackByteForByte) {
    ConfigText config(m_settings);
    // A second base with fixed seed 999, far from the new document, proving Load never falls back
    // on base bytes.
    MemoryImage other = testsupport::GenerateImage(testsupport::ImageKind::Random, 999);
    int index = 0;
    for (const MemoryImage& image : testsupport::GeneratedImages(12)) {
        const std::string text = config.Dump(image);
        // Whatever the base: the text says every bit.
        for (const MemoryImage* base : {&m_new, &other}) {
            MemoryImage out{};
            std::vector<ConfigError> errors;
            ASSERT_TRUE(config.Load(text, *base, out, errors)) << "image " << index << "\n"
                                                               << Describe(errors);
            ASSERT_EQ(testsupport::DifferingAddresses(image, out), "") << "image " << index;
            // Dumping the loaded image must give identical text, so Dump depends only on the
            // bytes.
            EXPECT_EQ(config.Dump(out), text) << "image " << index;
        }
        ++index;
    }
}

TEST_F(ConfigTextTest, ANewDocumentReadsAsTheEditorsShowIt) {
    const std::string text = ConfigText(m_settings).Dump(m_new);
    // Each entry is a substring check; trailing comments must list the allowed values or range of
    // a key.
    for (const char* line :
         {"format: 1\n", "model: KV240\n", "range: vhf+uhf  # vhf, uhf, vhf+uhf\n",
          "  vhf_min: 136  # MHz, 136 to 174\n", "  batt_save: true  # true, false\n",
          "  vox_level: 2  # 1, 2, 3, 4, 5\n",
          "  tota: 30s  # OFF, 15s, 30s ... 600s (41 values)\n",
          "  channel_disp: FREQ  # FREQ, CHANNEL, NAME\n", "  id: \"01\"  # 01 to 80\n",
          "  # bank 1 (shown with VFO A): channels 1 to 49\n", "  1:\n    rx: 136.00000\n",
          "    rxtone: \"OFF\"\n", "    name: \"CH 01\"\n", "  current: 87.0\n", "  16: 88.5\n",
          "  1: {}\n", "  manual_tune: false", "raw:\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Empty slots are left out of the channels; channel 2 is under raw.
    EXPECT_EQ(text.find("\n  2:\n    rx"), std::string::npos);
}

TEST_F(ConfigTextTest, KeysAndValuesAreEnglishWhateverTheLanguage) {
    const std::string english = ConfigText(m_settings).Dump(m_new);
    // Language 1 must leave the dump unchanged; the next check proves the switch took effect, so
    // the test cannot pass trivially.
    m_settings.SetLanguage(1);
    ASSERT_NE(m_settings.GetText(1707), "OFF"); // the Chinese file is active
    EXPECT_EQ(ConfigText(m_settings).Dump(m_new), english);
}

// --- Hand edits -------------------------------------------------------------------------

TEST_F(ConfigTextTest, EachKindOfKeyChangesOnlyTheBytesOfItsField) {
    // Each case pairs a one-key YAML snippet with the inclusive address range it may touch; for
    // example "options: {id: 42}" may change only 0x08B1 and 0x08B2.
    const struct {
        const char* yaml; // after "format: 1"
        int first;        // the bytes the field may change
        int last;
    } cases[] = {
        {"model: ABC", 0x0000, 0x0005},
        {"range: uhf", 0x0006, 0x0006},
        {"limits: {vhf_max: 170}", 0x000E, 0x000F},
        {"options: {batt_save: false}", 0x08A0, 0x08A0},
        {"options: {ani: true}", 0x08A1, 0x08A1},
        {"options: {channel_disp: NAME}", 0x08A2, 0x08A2},
        {"options: {vox_level: 3}", 0x08A9, 0x08A9},
        {"options: {tota: 60s}", 0x08AB, 0x08AB},
        {"options: {group: 4}", 0x08B0, 0x08B0},
        {"options: {id: 42}", 0x08B1, 0x08B2},
        {"vfo: {b: {step: 12.5kHz}}", 0x082D, 0x082D},
        {"vfo: {a: {power: LOW}}", 0x081C, 0x081C},
        {"vfo: {b: {rxtone: D023I}}", 0x0828, 0x0829},
        {"channels: {1: {rxtone: 88.5}}", 0x0018, 0x0019},
        {"channels: {1: {power: low}}", 0x001C, 0x001C},
        {"channels: {1: {tx: 136.5}}", 0x0014, 0x0017},
        {"channels: {1: {name: abc}}", 0x0900, 0x0905},
        {"fm: {3: 95.5}", 0x0883, 0x0883},
        {"fm: {current: \"\"}", 0x0880, 0x0880},
        {"ani: {2: {5: \"1234\"}}", 0x0D00 + 480 + 24, 0x0D00 + 480 + 29},
        {"service: {manual_tune: true}", 0x08A1, 0x08A1},
        {"service: {tuning: \"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 "
         "15\"}",
         0x08E0, 0x08F5},
        {"raw: {\"0x0640\": \"12 34\"}", 0x0640, 0x0641},
    };
    for (const auto& c : cases) {
        MemoryImage out{};
        std::vector<ConfigError> errors;
        // Snippets load over m_new, so every key not named keeps the new document's value.
        ASSERT_TRUE(Load(std::string("format: 1\n") + c.yaml + "\n", m_new, out, errors))
            << c.yaml << "\n"
            << Describe(errors);
        int changed = 0;
        // Every byte that differs from m_new must fall inside [first, last].
        for (std::size_t a = 0; a < out.size(); ++a) {
            if (out[a] == m_new[a])
                continue;
            ++changed;
            EXPECT_TRUE(static_cast<int>(a) >= c.first && static_cast<int>(a) <= c.last)
                << c.yaml << ": byte 0x" << std::hex << a << " changed";
        }
        // At least one byte must change, so a key Load silently ignores fails; every snippet sets
        // a value unlike the new document's.
        EXPECT_GT(changed, 0) << c.yaml;
    }
}

TEST_F(ConfigTextTest, FrequenciesMoveAsInTheGridAndTheVfoGroup) {
    ConfigText config(m_settings);
    MemoryImage image = m_new;
    std::vector<ConfigError> errors;
    // Channel 1 is simplex: TX goes along. A new channel takes its RX as TX.
    ASSERT_TRUE(
        config.Set(image, {{"channels.1.rx", "145.5"}, {"channels.7.rx", "446.00625"}}, errors))
        << Describe(errors);
    std::string value;
    std::string error;
    ASSERT_TRUE(config.Get(image, "channels.1.tx", value, error));
    // Values read back in five-decimal MHz form.
    EXPECT_EQ(value, "145.50000");
    ASSERT_TRUE(config.Get(image, "channels.7.tx", value, error));
    // Channel 7 was empty; giving it an RX also gave it the same TX.
    EXPECT_EQ(value, "446.00625");
    // VFO A: step up by the offset, TX worked out as the VFO group does.
    ASSERT_TRUE(config.Set(
        image, {{"vfo.a.offset", "0.6"}, {"vfo.a.step_dir", "+"}, {"vfo.a.rx", "145"}}, errors))
        << Describe(errors);
    ASSERT_TRUE(config.Get(image, "vfo.a.tx", value, error));
    // With step_dir "+" and offset 0.6, TX = 145 + 0.6 = 145.60000.
    EXPECT_EQ(value, "145.60000");
    // A key given with the value it has changes nothing.
    MemoryImage again = image;
    // "145.00000" equals the stored 145 and "ch 01" matches "CH 01", so no byte may differ.
    ASSERT_TRUE(
        config.Set(again, {{"vfo.a.rx", "145.00000"}, {"channels.1.name", "ch 01"}}, errors));
    EXPECT_EQ(testsupport::DifferingAddresses(image, again), "");
}

TEST_F(ConfigTextTest, GetNamesEveryKeyAndGroup) {
    ConfigText config(m_settings);
    std::string value;
    std::string error;
    ASSERT_TRUE(config.Get(m_new, "options.tota", value, error));
    EXPECT_EQ(value, "30s");
    ASSERT_TRUE(config.Get(m_new, "fm.3", value, error));
    EXPECT_EQ(value, "87.2");
    // A group key returns its members as "key: value" lines, starting with vfo.b.rx.
    ASSERT_TRUE(config.Get(m_new, "vfo.b", value, error));
    EXPECT_EQ(value.substr(0, 22), "vfo.b.rx: 136.00000\nvf");
    // An unknown key fails, and the error names a real key of that group as a hint.
    EXPECT_FALSE(config.Get(m_new, "options.colour", value, error));
    EXPECT_NE(error.find("vox_level"), std::string::npos) << error;
}

// --- Refused input ----------------------------------------------------------------------

TEST_F(ConfigTextTest, BadInputNamesLineAndColumnAndWritesNothing) {
    // line and column locate the first error, counted from 1; for "options: 3" the value starts
    // after the 9 characters of "options: ", at column 10.
    const struct {
        const char* name;
        const char* text;
        int line;
        int column;
        const char* mentions;
    } cases[] = {
        {"unknown key", "format: 1\noptions:\n  vox_levl: 3\n", 3, 3, "vox_level"},
        {"wrong type", "format: 1\noptions: 3\n", 2, 10, "takes a group"},
        {"list for a value", "format: 1\noptions:\n  tota: [1, 2]\n", 3, 9, "is a list"},
        {"outside its list", "format: 1\noptions:\n  tota: 61s\n", 3, 9, "30s"},
        {"outside the bands", "format: 1\nchannels:\n  1:\n    rx: 300\n", 4, 9, "136-174"},
        {"off the raster", "format: 1\nchannels:\n  1:\n    rx: 145.001\n", 4, 9, "145.00000"},
        {"band limit", "format: 1\nlimits:\n  uhf_max: 480\n", 3, 12, "400 to 470"},
        {"tone", "format: 1\nchannels:\n  1:\n    rxtone: 88.4\n", 4, 13, "88.5"},
        {"name", "format: 1\nchannels:\n  1:\n    name: \"A#\"\n", 4, 11, "up to 6"},
        {"empty channel", "format: 1\nchannels:\n  7:\n    power: LOW\n", 4, 12, "rx first"},
        {"duplicate key", "format: 1\noptions:\n  tota: 30s\n  tota: 60s\n", 4, 3, "twice"},
        {"tab indentation", "format: 1\noptions:\n\ttota: 30s\n", 3, 1, "tab"},
        {"not YAML", "format: 1\noptions: {tota: 30s\n", 3, 1, "not YAML"},
        {"not a mapping", "- 1\n- 2\n", 1, 1, "not a TEV configuration"},
        {"no format", "options:\n  tota: 30s\n", 1, 1, "missing"},
        {"another format", "format: 2\n", 1, 9, "allowed: 1"},
        {"raw row", "format: 1\nraw:\n  \"0x0641\": \"00\"\n", 3, 3, "row address"},
    };
    for (const auto& c : cases) {
        // The output starts as random bytes (seed 5), so any partial write shows up as a differing
        // address.
        MemoryImage out = testsupport::GenerateImage(testsupport::ImageKind::Random, 5);
        const MemoryImage before = out;
        std::vector<ConfigError> errors;
        EXPECT_FALSE(Load(c.text, m_new, out, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors[0].line, c.line) << c.name << ": " << Describe(errors);
        EXPECT_EQ(errors[0].column, c.column) << c.name << ": " << Describe(errors);
        EXPECT_NE(Describe(errors).find(c.mentions), std::string::npos)
            << c.name << ": " << Describe(errors);
        // Failure must leave out exactly as it was.
        EXPECT_EQ(testsupport::DifferingAddresses(before, out), "") << c.name;
    }
}

TEST_F(ConfigTextTest, SetIsAllOrNothing) {
    ConfigText config(m_settings);
    MemoryImage image = m_new;
    std::vector<ConfigError> errors;
    // vox_level 3 is valid but fm.3 = 120 lies outside 87.0 to 108.0, so neither is written.
    EXPECT_FALSE(config.Set(image, {{"options.vox_level", "3"}, {"fm.3", "120"}}, errors));
    EXPECT_EQ(testsupport::DifferingAddresses(image, m_new), "");
    // Only the bad pair is reported, tagged with its key.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].key, "fm.3");
    EXPECT_NE(errors[0].text.find("87.0 to 108.0"), std::string::npos) << errors[0].text;
}

// --- Field diff -------------------------------------------------------------------------

TEST_F(ConfigTextTest, DiffNamesTheSettingsThatDiffer) {
    ConfigText config(m_settings);
    MemoryImage b = m_new;
    std::vector<ConfigError> errors;
    ASSERT_TRUE(config.Set(
        b, {{"options.tota", "60s"}, {"channels.1.rxtone", "100.0"}, {"ani.3.7", "555"}}, errors))
        << Describe(errors);
    // Each line reads "key: old -> new"; an empty value shows as "".
    EXPECT_EQ(
        config.DiffFields(m_new, b),
        (std::vector<std::string>{"options.tota: 30s -> 60s", "channels.1.rxtone: OFF -> 100.0",
                                  "ani.3.7: \"\" -> 555"}));
    // Identical images give no lines.
    EXPECT_TRUE(config.DiffFields(b, b).empty());
    // Bytes no setting owns come last, by address.
    b[0x0640] = 0x12;
    const std::vector<std::string> lines = config.DiffFields(m_new, b);
    ASSERT_EQ(lines.size(), 4u);
    // The raw line follows the three field lines, with its address and both bytes in hex.
    EXPECT_EQ(lines[3], "raw.0x0640: 00 -> 12");
}

} // namespace
