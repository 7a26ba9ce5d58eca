/*
 * Checks that CRadioImage makes, saves and reopens radio images in step with the CSettings it is
 * built on. Each test gets a fresh program folder with the three-range settings file, and opening
 * a file writes the range and model name back into those settings. A saved file is 8320 bytes: 128
 * header bytes, then the image. The model name sits at header offset 80 and at image offset 0, the
 * band byte at image offset 6, and channel 1's receive frequency in four bytes at image offset
 * 0x10.
 */
#include "core/document/RadioImage.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kSettingsIni = testsupport::kThreeRangesIni;

class RadioImageTest : public ::testing::Test {
protected:
    // m_dir must be built before m_settings, whose constructor reads the settings file beside
    // m_dir's executable path, and the member order below gives that. Write-back is turned off so
    // no test changes that file, and the language is loaded before any CRadioImage uses the
    // settings.
    RadioImageTest() : m_dir(kSettingsIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
};

TEST_F(RadioImageTest, NewDocumentSavesTheDefaults) {
    CRadioImage radio(m_settings);
    radio.NewDocument();
    ASSERT_EQ(radio.Save(m_dir.File("new.dat")), DataFileResult::Ok);
    std::vector<unsigned char> bytes = testsupport::ReadBytes(m_dir.File("new.dat"));
    // 128 header bytes plus the image, which starts at byte 128.
    ASSERT_EQ(bytes.size(), 8320u);
    const unsigned char* image = bytes.data() + 128;
    EXPECT_EQ(std::string(image, image + 6), std::string("KV240\0", 6));
    EXPECT_EQ(image[6], 2);
    // Channel 1 of a new range-2 document starts at the lower VHF limit that the settings file
    // gives.
    EXPECT_EQ(codec::Get32(image + 0x10), 0x13600000u);
    EXPECT_EQ(image[0x0640], 0x00); // outside the known regions
    EXPECT_EQ(image[0x1FFF], 0x00);
    EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 86), std::string("KV240\0", 6));
}

TEST_F(RadioImageTest, NewImageFromAnUnusableRangeIndexReadsBackAsItWasMade) {
    // The band byte and channel 1 agree, so the file opens on the range it was made for.
    const struct {
        const char* freqRange;
        int band;
        std::uint32_t channel1;
    } cases[] = {{"-1", 2, 0x13600000u}, {"7", 2, 0x13600000u}, {"1", 1, 0x40000000u}};
    // FreqRange -1 and 7 name none of the three [FreqNums] entries, so the new image falls back to
    // band 2, as the first two cases expect; range 1 gives band 1 and a UHF channel 1.
    for (const auto& c : cases) {
        testsupport::ProgramDir dir(
            (std::string("[Setting]\nFreqRange=") + c.freqRange +
             "\n[FreqNums]\nNumber=3\nFreq0=136,174,136,174,0,VHF\n"
             "Freq1=400,470,400,470,1,UHF\nFreq2=136,174,400,470,2,VHF + UHF\n")
                .c_str());
        CSettings settings(dir.ExePath());
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        CRadioImage radio(settings);
        radio.NewDocument();
        ASSERT_EQ(radio.Save(dir.File("n.dat")), DataFileResult::Ok);
        std::vector<unsigned char> bytes = testsupport::ReadBytes(dir.File("n.dat"));
        ASSERT_EQ(bytes.size(), 8320u);
        EXPECT_EQ(bytes[128 + 6], c.band) << c.freqRange;
        EXPECT_EQ(codec::Get32(&bytes[128 + 0x10]), c.channel1) << c.freqRange;
        ASSERT_EQ(radio.Open(dir.File("n.dat")), DataFileResult::Ok);
        // Open takes the range from the image, so it must equal the band byte written.
        EXPECT_EQ(settings.m_nFreqRange, c.band) << c.freqRange;
    }
}

TEST_F(RadioImageTest, SaveCloseAndReopenGiveTheSameRecordStore) {
    CRadioImage radio(m_settings);
    radio.NewDocument();
    RadioStore& store = radio.RadioData().GetStore();
    codec::Put32(store.channels[7], 0x43312500);
    store.aniCodes[100] = 5;
    store.tuning[0] = 0x42;
    ASSERT_EQ(radio.Save(m_dir.File("a.dat")), DataFileResult::Ok);
    // Copied after Save, so the comparison uses the store as it was written.
    RadioStore saved = store;

    CRadioImage other(m_settings);
    ASSERT_EQ(other.Open(m_dir.File("a.dat")), DataFileResult::Ok);
    RadioStore reopened = other.RadioData().GetStore();
    saved.header[16] = reopened.header[16]; // shadow of image byte 0x0010
    // Every other store byte must come back unchanged, including channel 8, ANI code 100 and
    // tuning byte 0 set above.
    EXPECT_EQ(std::memcmp(&saved, &reopened, sizeof(RadioStore)), 0);
}

TEST_F(RadioImageTest, ModelComesFromTheImageNotTheHeader) {
    // The fixture's header names OTHER1, its image KV240.
    m_settings.m_strModelName = "SOMETHING";
    CRadioImage radio(m_settings);
    // Open must take the model name from the image, replacing the value set above.
    ASSERT_EQ(radio.Open(std::string(TEV_TEST_DATA) + "/datafile-extra-bytes.dat"),
              DataFileResult::Ok);
    EXPECT_EQ(m_settings.m_strModelName, "KV240");
}

TEST_F(RadioImageTest, RefusedOpenKeepsImageStoreAndSettings) {
    CRadioImage radio(m_settings);
    radio.NewDocument();
    codec::Put32(radio.RadioData().GetStore().channels[3], 0x14500000);
    // PackImage carries the store change into the image, so that both snapshots below hold it.
    radio.PackImage();
    MemoryImage image = radio.Image();
    RadioStore store = radio.RadioData().GetStore();
    m_settings.m_nFreqRange = 1;
    m_settings.m_strModelName = "KEEP";
    // An empty file, a short file, a file with a wrong header and a file that does not exist must
    // each fail without touching the image, the store, the range or the model name.
    for (const char* name :
         {"datafile-empty.dat", "datafile-short.dat", "datafile-wrong-header.dat", "missing.dat"}) {
        EXPECT_NE(radio.Open(std::string(TEV_TEST_DATA) + "/" + name), DataFileResult::Ok);
        EXPECT_EQ(radio.Image(), image) << name;
        EXPECT_EQ(std::memcmp(&store, &radio.RadioData().GetStore(), sizeof store), 0) << name;
        EXPECT_EQ(m_settings.m_nFreqRange, 1) << name;
        EXPECT_EQ(m_settings.m_strModelName, "KEEP") << name;
    }
}

} // namespace
