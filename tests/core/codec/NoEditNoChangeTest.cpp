// A byte of the image changes only when the user changed the value it holds:
// the record store's whole gather (the save path of the desktop program) and
// the data file round trip over generated images, and one-field edits that
// change the bytes of that field alone.
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/document/RadioImage.h"
#include "core/settings/Settings.h"

#include "ImageGenerator.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

// A settings file with three frequency ranges, taken from the test support.
const char* const kSettingsIni = testsupport::kThreeRangesIni;

// Number of generated images per kind for the whole-image round trip.
constexpr int kImagesPerKind = 150;

// The fixture builds a program directory with the settings file, settings read from it, and a
// radio document on those settings. The members are initialised in the order they are declared, so
// the directory exists before the settings read its path, and the document is built only after the
// language is loaded.
class NoEditNoChangeTest : public ::testing::Test {
protected:
    NoEditNoChangeTest() : m_dir(kSettingsIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
        m_radio = std::make_unique<CRadioImage>(m_settings);
    }

    // The record store that sits behind the document.
    CRadioData& Data() { return m_radio->RadioData(); }

    // The image as read from a radio, spread into the record store and the
    // form's view model the way the form shows it.
    ViewModel Open(const MemoryImage& image) {
        // The image is copied in before unpacking, so the later pack writes back into this image.
        m_radio->Image() = image;
        m_radio->UnpackImage();
        // Band limits are applied before decoding, as opening a file does, so frequencies are
        // shown against the image's own bands.
        Data().ApplyBandLimits();
        const BandLimits limits = Data().ShownBandLimits();
        ViewModel model;
        Data().DecodeAll(model);
        Data().DecodeVfo(0, model);
        Data().DecodeVfo(1, model);
        return model;
    }

    // What a save gathers: the grid and panel, the shown VFO, the grid again;
    // then the pack into the image that was read.
    const MemoryImage& Save(const ViewModel& model) {
        // The same model is encoded twice, around the VFOs. A second EncodeAll on unchanged input
        // must change nothing, so any byte that changes points to an encode that is not
        // idempotent.
        Data().EncodeAll(model);
        Data().EncodeVfo(0, model);
        Data().EncodeVfo(1, model);
        Data().EncodeAll(model);
        // The pack writes the store back into the image read by Open, so bytes outside the known
        // regions keep their read values.
        m_radio->PackImage();
        return m_radio->Image();
    }

    // The text of item value in list list, as the form would show it.
    std::string Item(int list, int value) { return m_settings.ValueToText(list, value); }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
    std::unique_ptr<CRadioImage> m_radio;
};

// Every generated image must survive open and save byte for byte. A failure lists the differing
// addresses.
TEST_F(NoEditNoChangeTest, OpenAndSaveWithoutAnEditKeepsEveryByte) {
    const std::vector<MemoryImage> images = testsupport::GeneratedImages(kImagesPerKind);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ViewModel model = Open(images[i]);
        const MemoryImage& saved = Save(model);
        ASSERT_EQ(saved, images[i])
            << "image " << i << ": " << testsupport::DifferingAddresses(images[i], saved);
        // A second save of the same form changes nothing either.
        ASSERT_EQ(Save(model), images[i]) << "image " << i;
    }
}

// A data file round trip: one document writes the file, a fresh one opens it and saves again. The
// saved file is 8320 bytes, and the image follows a 128-byte lead, so the image is 8192 bytes.
TEST_F(NoEditNoChangeTest, DataFileOpenedAndSavedKeepsEveryByte) {
    const std::vector<MemoryImage> images = testsupport::GeneratedImages(20);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string in = m_dir.File("in.dat");
        const std::string out = m_dir.File("out.dat");
        {
            CRadioImage writer(m_settings);
            writer.Image() = images[i];
            writer.UnpackImage();
            ASSERT_EQ(writer.Save(in), DataFileResult::Ok);
        }
        CRadioImage radio(m_settings);
        ASSERT_EQ(radio.Open(in), DataFileResult::Ok);
        ASSERT_EQ(radio.Save(out), DataFileResult::Ok);
        const std::vector<unsigned char> bytes = testsupport::ReadBytes(out);
        ASSERT_EQ(bytes.size(), 8320u);
        ASSERT_TRUE(std::equal(images[i].begin(), images[i].end(), bytes.begin() + 128))
            << "image " << i;
    }
}

TEST_F(NoEditNoChangeTest, ANewImageStillClearsTheUnassignedBytes) {
    // Filling with 0x77 first means a zero in a gap shows the pack cleared it, rather than a
    // leftover byte that was already zero.
    m_radio->Image().fill(0x77);
    m_radio->NewDocument();
    m_radio->PackImage();
    for (const testsupport::AddressRange& r : testsupport::UnassignedRanges())
        for (int a = r.first; a <= r.last; ++a)
            ASSERT_EQ(m_radio->Image()[a], 0x00) << a;
}

// One field of one channel, changed in the view model: its bytes, as
// addresses, and the edit.
struct FieldEdit {
    const char* field;
    // Every image address the edit may change; any other changed byte fails the test.
    std::set<int> addresses;
};

// Adds one-field edits of a channel on top of the open and save helpers.
class OneFieldEditTest : public NoEditNoChangeTest {
protected:
    // Changes one field of channel c to another value the form offers and
    // answers the addresses that may change.
    FieldEdit EditChannelField(ViewModel& model, int c, int which, std::mt19937& rng) {
        // Channel c's record starts at the channels region plus c record sizes. RX uses its first
        // four bytes, TX the next four, the decode tone bytes 8 and 9, and the encode tone bytes
        // 10 and 11.
        ViewRecord& rec = model.Channel(c);
        const int base = memmap::kChannels + c * memmap::kRecordSize;
        auto span = [](int from, int n) {
            std::set<int> s;
            for (int i = 0; i < n; ++i)
                s.insert(from + i);
            return s;
        };
        const std::vector<std::string>& tones = m_radio->ToneList();
        switch (which) {
        case 0:
            // Toggling between two fixed values means the new value always differs from the old.
            rec.rxFreq = rec.rxFreq == 0x14501125u ? 0x14600000u : 0x14501125u;
            return {"rx", span(base, 4)};
        case 1:
            rec.txFreq = rec.txFreq == 0x44600625u ? 0x44700000u : 0x44600625u;
            return {"tx", span(base + 4, 4)};
        case 2:
        case 3: {
            std::string& tone = which == 2 ? rec.decodeTone : rec.encodeTone;
            std::string picked;
            // Draws again until the tone differs from the current one, which needs at least two
            // entries in the tone list.
            do
                picked =
                    tones[std::uniform_int_distribution<std::size_t>(0, tones.size() - 1)(rng)];
            while (picked == tone);
            tone = picked;
            return {which == 2 ? "rxtone" : "txtone", span(base + (which == 2 ? 8 : 10), 2)};
        }
        case 4: {
            // A random flag is flipped between items 0 and 1 of its list, so only the record's
            // flags byte may change.
            const fields::FlagField& f = fields::kFlags[rng() % fields::kFlagCount];
            const std::string now = rec.*f.text;
            rec.*f.text = Item(f.channelList, now == Item(f.channelList, 0) ? 1 : 0);
            return {f.key, span(base + memmap::kRecFlags, 1)};
        }
        default: {
            // A name edit changes the six name bytes and also the name flag byte in the channel's
            // record.
            model.names[c] = model.names[c] == "NEW 1" ? "OTHER" : "NEW 1";
            std::set<int> s = span(memmap::kNames + c * memmap::kNameSize, memmap::kNameSize);
            s.insert(base + memmap::kRecNameFlag);
            return {"name", s};
        }
        }
    }
};

TEST_F(OneFieldEditTest, AChannelEditChangesOnlyThatFieldsBytes) {
    std::mt19937 rng(12345);
    // 30 seeds times six kinds of field. The `which` value picks the case in EditChannelField.
    for (unsigned seed = 0; seed < 30; ++seed) {
        const MemoryImage original =
            testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
        for (int which = 0; which < 6; ++which) {
            ViewModel model = Open(original);
            // Starts at a random channel and walks forward to one with an RX, so the edit hits a
            // channel in use. The generated image must hold at least one such channel.
            int c = static_cast<int>(rng() % memmap::kChannelCount);
            while (model.Channel(c).rxFreq == kNoFrequency)
                c = (c + 1) % memmap::kChannelCount;
            const FieldEdit edit = EditChannelField(model, c, which, rng);
            const MemoryImage& saved = Save(model);
            bool changed = false;
            for (std::size_t a = 0; a < saved.size(); ++a) {
                if (saved[a] == original[a])
                    continue;
                changed = true;
                // Any changed byte must belong to the edited field.
                ASSERT_TRUE(edit.addresses.count(static_cast<int>(a)))
                    << "seed " << seed << " channel " << c + 1 << " field " << edit.field
                    << " changed 0x" << std::hex << a;
            }
            // The edit must change at least one byte, so an edit that is silently dropped also
            // fails.
            EXPECT_TRUE(changed) << "seed " << seed << " field " << edit.field;
        }
    }
}

TEST_F(OneFieldEditTest, AnOptionEditChangesOnlyItsBits) {
    for (unsigned seed = 0; seed < 10; ++seed) {
        const MemoryImage original =
            testsupport::GenerateImage(testsupport::ImageKind::RadioLike, seed);
        for (int i = 0; i < fields::kOptionCount; ++i) {
            const fields::OptionField& f = fields::kOptions[i];
            ViewModel model = Open(original);
            // The option's bits within its byte. For example, width 2 and shift 4 give a mask of
            // 0x30.
            const unsigned mask = ((1u << f.width) - 1u) << f.shift;
            if (f.kind == fields::OptionKind::List) {
                // Another item of the list than the one shown.
                std::string& text = model.*f.text;
                std::string other;
                // Takes the first non-empty item of the option's list, within values 0 to 255,
                // that differs from the one shown.
                for (int v = 0; v < 256 && other.empty(); ++v) {
                    const std::string t = Item(f.control, v);
                    if (!t.empty() && t != text)
                        other = t;
                }
                ASSERT_FALSE(other.empty()) << f.name;
                text = other;
            } else {
                // A check option toggles between 0 and 1.
                model.*f.check = 1 - model.*f.check;
            }
            const MemoryImage& saved = Save(model);
            for (std::size_t a = 0; a < saved.size(); ++a) {
                // Only the option's own byte may change, and only inside its mask.
                const unsigned allowed = static_cast<int>(a) == f.address ? mask : 0u;
                ASSERT_EQ(saved[a] & ~allowed & 0xFFu, original[a] & ~allowed & 0xFFu)
                    << "seed " << seed << " " << f.name << " changed 0x" << std::hex << a;
            }
            // The option's own bits must actually change.
            EXPECT_NE(saved[f.address] & mask, original[f.address] & mask) << f.name;
        }
    }
}

TEST_F(OneFieldEditTest, TheAniIdEditChangesOnlyItsTwoDigits) {
    const MemoryImage original = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 7);
    ViewModel model = Open(original);
    // Toggling between two IDs always gives a change. Only the two digit bytes, 0x08B1 and 0x08B2,
    // may differ.
    model.aniId = model.aniId == "42" ? "17" : "42";
    const MemoryImage& saved = Save(model);
    for (std::size_t a = 0; a < saved.size(); ++a) {
        if (a != 0x08B1 && a != 0x08B2) {
            ASSERT_EQ(saved[a], original[a]) << std::hex << a;
        }
    }
    // The store's ID text must follow the edit.
    EXPECT_EQ(Data().AniIdText(), model.aniId);
}

TEST_F(OneFieldEditTest, AVfoEditChangesOnlyThatFieldsBytes) {
    const MemoryImage original = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 3);
    const struct {
        const char* field;
        std::uint16_t first;
        int size;
    } cases[] = {{"step", 0x0810 + 16 + 13, 1}, {"freqStep", 0x0834, 4}, {"rx", 0x0810 + 16, 4}};
    for (const auto& c : cases) {
        ViewModel model = Open(original);
        ViewRecord& vfo = model.Vfo(1);
        if (std::string(c.field) == "step")
            vfo.step = Item(fields::kListStep, vfo.step == Item(fields::kListStep, 4) ? 5 : 4);
        else if (std::string(c.field) == "freqStep")
            vfo.freqStep = 0x00600000;
        else
            vfo.rxFreq = 0x43312500;
        const MemoryImage& saved = Save(model);
        for (std::size_t a = 0; a < saved.size(); ++a) {
            if (static_cast<int>(a) < c.first || static_cast<int>(a) >= c.first + c.size) {
                ASSERT_EQ(saved[a], original[a]) << c.field << " 0x" << std::hex << a;
            }
        }
    }
}

TEST_F(OneFieldEditTest, AniCodesShownAsTheyAreKeepTheirBytes) {
    // A random image holds ANI code bytes that may not map cleanly to text. Reading every group
    // and writing it back unchanged must still keep them.
    const MemoryImage original = testsupport::GenerateImage(testsupport::ImageKind::Random, 5);
    Open(original);
    for (int group = 0; group < memmap::kAniGroups; ++group) {
        std::vector<std::string> codes;
        Data().GetAniCodes(group, codes);
        // Only code 17 of group 4 is changed. The address check below allows just its kNameSize
        // bytes.
        if (group == 4)
            codes[17] = "1234";
        Data().SetAniCodes(group, codes);
    }
    // Packs straight from the store; no view model is involved.
    m_radio->PackImage();
    const int edited = memmap::kAniCodes + (4 * memmap::kAniCodesPerGroup + 17) * memmap::kNameSize;
    for (std::size_t a = 0; a < original.size(); ++a) {
        if (static_cast<int>(a) < edited || static_cast<int>(a) >= edited + memmap::kNameSize) {
            ASSERT_EQ(m_radio->Image()[a], original[a]) << std::hex << a;
        }
    }
    std::vector<std::string> codes;
    Data().GetAniCodes(4, codes);
    EXPECT_EQ(codes[17], "1234");
}

// --- Band limits that make no band ------------------------------------------------

TEST_F(NoEditNoChangeTest, UnusableBandLimitsFallBackToTheDefaultBands) {
    // The band byte is set to 2 so both bands are read from the header. Limits that are 0xFFFF,
    // zero, inverted, outside every range, or hold a non-decimal nibble (0x13A0) fall back to the
    // defaults.
    const struct {
        const char* what;
        std::uint16_t vhfLow, vhfHigh, uhfLow, uhfHigh;
        bool defaulted;
    } cases[] = {
        {"usual", 0x1360, 0x1740, 0x4000, 0x4700, false},
        {"narrower", 0x1440, 0x1460, 0x4300, 0x4400, false},
        {"erased", 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, true},
        {"zero", 0x0000, 0x0000, 0x0000, 0x0000, true},
        {"min above max", 0x1740, 0x1360, 0x4700, 0x4000, true},
        {"outside every range", 0x0500, 0x0900, 0x8000, 0x9000, true},
        {"not decimal", 0x13A0, 0x1740, 0x4000, 0x47B0, true},
    };
    for (const auto& c : cases) {
        MemoryImage image = testsupport::GenerateImage(testsupport::ImageKind::RadioLike, 1);
        image[memmap::kBandByte] = 2;
        codec::Put16(&image[memmap::kVhfLow], c.vhfLow);
        codec::Put16(&image[memmap::kVhfHigh], c.vhfHigh);
        codec::Put16(&image[memmap::kUhfLow], c.uhfLow);
        codec::Put16(&image[memmap::kUhfHigh], c.uhfHigh);
        Open(image);
        EXPECT_EQ(Data().LimitsDefaulted(), c.defaulted) << c.what;
        // Whatever was stored, the active range must be usable: lo1 above 0 and each band ordered.
        const FreqRangeEntry& r = m_settings.ActiveRange();
        EXPECT_GT(r.lo1, 0) << c.what;
        EXPECT_LE(r.lo1, r.hi1) << c.what;
        EXPECT_LE(r.lo2, r.hi2) << c.what;
        if (c.defaulted) {
            EXPECT_EQ((std::vector<int>{r.lo1, r.hi1, r.lo2, r.hi2}),
                      (std::vector<int>{136, 174, 400, 470}))
                << c.what;
        }
        // The stored limits stay as they were.
        EXPECT_EQ(codec::Get16(Data().GetStore().header + memmap::kVhfLow), c.vhfLow) << c.what;
    }
}

TEST_F(NoEditNoChangeTest, ANeverFilledStoreLeavesTheRangeTableAlone) {
    // A store that was never unpacked or defaulted must not change the selected range or the range
    // table, and still shows a UHF low of 400.
    CRadioData fresh(m_settings, m_radio->ToneList());
    m_settings.m_nFreqRange = 1;
    const std::vector<FreqRangeEntry> before = m_settings.m_pRanges;
    fresh.ApplyBandLimits();
    const BandLimits limits = fresh.ShownBandLimits();
    EXPECT_EQ(m_settings.m_nFreqRange, 1);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ((std::vector<int>{m_settings.m_pRanges[i].lo1, m_settings.m_pRanges[i].hi2}),
                  (std::vector<int>{before[i].lo1, before[i].hi2}));
    EXPECT_EQ(limits.uhfLow, 400);
}

// Settings with no range section get three default ranges, with range 0 starting at 136 MHz. A new
// image then starts channel 1 and VFO B at 136 MHz.
TEST(NoRangeTableTest, SettingsWithoutRangesGetTheDefaultOnesAndANewImageHasFrequencies) {
    testsupport::ProgramDir dir("[Setting]\nLanguage=0\n");
    CSettings settings(dir.ExePath());
    settings.m_bWriteBackAtExit = false;
    settings.LoadLanguage();
    CRadioImage radio(settings);
    ASSERT_EQ(settings.m_pRanges.size(), 3u);
    EXPECT_EQ(settings.ActiveRange().lo1, 136);
    radio.NewDocument();
    EXPECT_EQ(codec::Get32(radio.RadioData().GetStore().channels[0]), 0x13600000u);
    EXPECT_EQ(codec::Get32(radio.RadioData().GetStore().vfos[1]), 0x13600000u);
}

} // namespace
