/*
 * Exercises RadioDocument, which holds a memory image, a CRadioData store, an edit history and a
 * list of observers. The tests require that Edit runs a change against the store and counts as one
 * named undo step only when some byte of the image moved. Only then does it mark the document
 * modified and notify observers with the given DocumentChange. Service values set through
 * EditServiceValues stay out of that history, and ReplaceImage keeps the document's own service
 * values. Open, Save and LoadFromRadio set the path name, the modified state and the history. Band
 * limits reach CSettings only through ApplyBandLimitsToSettings.
 */
#include "core/document/RadioDocument.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// Records what the document told it.
class Recorder : public DocumentObserver {
public:
    // Keeps every notification in order, so a test can check the first one or count one kind.
    void DocumentChanged(const DocumentChange& change) override { changes.push_back(change); }
    // Counts how many recorded notifications are of one kind.
    int Count(DocumentChange::Kind kind) const {
        int n = 0;
        for (const DocumentChange& c : changes)
            n += c.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<DocumentChange> changes;
};

class RadioDocumentTest : public ::testing::Test {
protected:
    // Builds a program folder from the three-ranges ini and loads the settings from its executable
    // path. m_bWriteBackAtExit is cleared and the language is loaded before any document is made.
    RadioDocumentTest() : m_dir(testsupport::kThreeRangesIni), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
    }

    // A data file holding image, with the program's header.
    std::string FileWith(const MemoryImage& image, const std::string& name) {
        // The header is kHeaderSize zero bytes with only the header text at its start, so it has
        // no version or model name. Open accepts this, because the header may differ after its
        // text.
        std::vector<unsigned char> bytes(CDataFile::kHeaderSize, 0);
        std::copy(CDataFile::kHeaderText, CDataFile::kHeaderText + CDataFile::kHeaderTextSize,
                  bytes.begin());
        // The image follows the header directly, making a normal-sized data file.
        bytes.insert(bytes.end(), image.begin(), image.end());
        testsupport::WriteBytes(m_dir.File(name), bytes);
        return m_dir.File(name);
    }

    testsupport::ProgramDir m_dir;
    CSettings m_settings;
};

// name is both the Edit label and the expected undo description, what is the notification expected
// first, and change is the action run on the store.
struct EditCase {
    const char* name;
    DocumentChange what;
    RadioDocument::Change change;
};

// One edit of every kind the form and its dialogs make.
std::vector<EditCase> EditsOfEveryKind() {
    return {
        {"channel",
         {DocumentChange::Channel, 4},
         [](CRadioData& d) {
             // Decodes channel 4 into a view model, changes both frequencies and encodes it back,
             // as the form does. A name is set too, so a single step covers two kinds of write.
             ViewModel model;
             d.DecodeChannel(4, model);
             model.Channel(4).rxFreq = 0x14652000;
             model.Channel(4).txFreq = 0x14652000;
             d.EncodeChannel(4, model);
             d.SetChannelName(4, "CALL");
         }},
        {"options",
         {DocumentChange::Options, -1},
         [](CRadioData& d) { d.GetStore().options[0] ^= 0x04; }},
        {"vfo",
         {DocumentChange::Vfo, 1},
         [](CRadioData& d) { codec::Put32(d.GetStore().vfos[1], 0x43500000); }},
        {"band limits",
         {DocumentChange::BandLimits, -1},
         [](CRadioData& d) { d.SetBandLimits(140, 170, 420, 450); }},
        {"ani",
         {DocumentChange::AniGroup, 2},
         [](CRadioData& d) {
             // Fetches every code of group 2 first, so setting one code keeps the rest.
             std::vector<std::string> codes;
             d.GetAniCodes(2, codes);
             codes[5] = "1234";
             d.SetAniCodes(2, codes);
         }},
        {"fm",
         {DocumentChange::FmPresets, -1},
         [](CRadioData& d) {
             // Reads the presets first, so only preset 3 differs.
             std::array<int, memmap::kFmBytes> presets{};
             d.GetFmPresets(presets);
             presets[3] = 955;
             d.SetFmPresets(presets);
         }},
        {"row command", DocumentChange::All(),
         [](CRadioData& d) {
             // Channel 1 over channel 6, as a move does.
             RadioStore& s = d.GetStore();
             // Both the record and its name are copied, so two blocks change at once. This case
             // expects DocumentChange::All().
             std::copy(s.channels[0], s.channels[0] + memmap::kRecordSize, s.channels[5]);
             std::copy(s.names[0], s.names[0] + memmap::kNameSize, s.names[5]);
         }},
    };
}

// Each case gets a fresh document from New, so every edit starts from the same defaults and yields
// exactly one step.
TEST_F(RadioDocumentTest, EachKindOfEditIsOneNamedStepRestoringTheExactBytes) {
    for (const EditCase& c : EditsOfEveryKind()) {
        RadioDocument doc(m_settings);
        doc.New();
        Recorder recorder;
        doc.AddObserver(&recorder);
        // Held by value, so it keeps the bytes from before the edit.
        const MemoryImage before = doc.Image();

        ASSERT_TRUE(doc.Edit(c.name, c.change, c.what)) << c.name;
        const MemoryImage after = doc.Image();
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ(doc.History().UndoCount(), 1u) << c.name;
        EXPECT_EQ(doc.History().UndoDescription(), c.name);
        EXPECT_TRUE(doc.IsModified()) << c.name;
        ASSERT_FALSE(recorder.changes.empty()) << c.name;
        // The test checks only the first notification.
        EXPECT_EQ(recorder.changes.front().kind, c.what.kind) << c.name;
        EXPECT_EQ(recorder.changes.front().index, c.what.index) << c.name;

        ASSERT_TRUE(doc.Undo()) << c.name;
        EXPECT_EQ(doc.Image(), before) << c.name;
        // Undoing back to the bytes from New clears the modified state again.
        EXPECT_FALSE(doc.IsModified()) << c.name;
        ASSERT_TRUE(doc.Redo()) << c.name;
        EXPECT_EQ(doc.Image(), after) << c.name;
        // The record store follows the image: an edit after redo starts there.
        ViewModel model;
        // Decoding after Redo shows whether the record store was refreshed from the image. A fresh
        // document loaded from after supplies the expected channel 4 frequency.
        doc.Data().DecodeAll(model);
        RadioDocument check(m_settings);
        check.LoadFromRadio(after);
        ViewModel expected;
        check.Data().DecodeAll(expected);
        EXPECT_EQ(model.Channel(4).rxFreq, expected.Channel(4).rxFreq) << c.name;
        // recorder is destroyed before doc at the end of each iteration, so it is removed first.
        doc.RemoveObserver(&recorder);
    }
}

TEST_F(RadioDocumentTest, AnEditThatChangesNoByteIsNoStepAndTellsNobody) {
    RadioDocument doc(m_settings);
    doc.New();
    Recorder recorder;
    doc.AddObserver(&recorder);
    // The form stored as it shows the document: no byte moves.
    EXPECT_FALSE(doc.Edit("nothing", [](CRadioData& d) {
        // Decoding and then encoding the whole document must be a byte-for-byte round trip.
        ViewModel model;
        d.DecodeAll(model);
        d.EncodeAll(model);
    }));
    // With no byte moved, Edit returns false, records no step, tells no observer and leaves the
    // document unmodified.
    EXPECT_EQ(doc.History().UndoCount(), 0u);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_FALSE(doc.IsModified());
}

// Property: over generated images (random, erased, radio-like), an edit that
// stores what the document shows keeps every byte, and a real edit undone
// gives the opened bytes back.
TEST_F(RadioDocumentTest, ShowingAndStoringNeverChangesAnOpenedImage) {
    // The fixed seed gives every run the same 60 images.
    std::mt19937 random(20261213);
    for (int round = 0; round < 60; ++round) {
        MemoryImage image{};
        // Every third round is all 0xFF. The others are random bytes, and rounds where round % 3
        // is 2 also get the model string with its terminator at the start, plus a band byte.
        if (round % 3 == 0)
            image.fill(0xFF);
        else
            for (unsigned char& b : image)
                b = static_cast<unsigned char>(random());
        if (round % 3 == 2) {
            // Radio-like: the model name and a usable band.
            const char model[] = "KV240";
            std::copy(model, model + 6, image.begin());
            image[memmap::kBandByte] = static_cast<unsigned char>(round % 3);
        }
        RadioDocument doc(m_settings);
        // The image is opened through a real file, so it passes through Read as a user's file
        // would.
        ASSERT_EQ(doc.Open(FileWith(image, "gen.dat")), DataFileResult::Ok);
        ASSERT_EQ(doc.Image(), image) << round;
        // Even random bytes must survive a full decode and encode unchanged.
        EXPECT_FALSE(doc.Edit("show", [](CRadioData& d) {
            ViewModel model;
            d.DecodeAll(model);
            d.EncodeAll(model);
        })) << round;
        EXPECT_EQ(doc.Image(), image) << round;
        EXPECT_FALSE(doc.IsModified()) << round;

        // A real edit followed by Undo must give back the opened bytes, not a re-encoded form of
        // them.
        ASSERT_TRUE(doc.Edit("name", [](CRadioData& d) { d.SetChannelName(10, "ZZ9"); }));
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Image(), image) << round;
    }
}

TEST_F(RadioDocumentTest, ServiceValuesStayOutsideTheHistory) {
    RadioDocument doc(m_settings);
    doc.New();
    ASSERT_TRUE(doc.Edit("first", [](CRadioData& d) { d.SetChannelName(0, "A"); }));
    // EditServiceValues changes the tuning byte and marks the document modified but adds no step,
    // so UndoCount stays at 1.
    doc.EditServiceValues([](CRadioData& d) { d.GetStore().tuning[3] = 0x5A; });
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    EXPECT_EQ(doc.Image()[memmap::kTuning + 3], 0x5A);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Edit("second", [](CRadioData& d) { d.SetChannelName(1, "B"); }));

    // Undo takes back both edits; the tuning value stays as the service set it.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_EQ(doc.Image()[memmap::kTuning + 3], 0x5A);
    // Both names go back to their defaults from New, while tuning byte 3 keeps 0x5A.
    EXPECT_EQ(doc.Data().GetChannelName(0), "CH 01");
    EXPECT_EQ(doc.Data().GetChannelName(1), "CH 02");
}

// An imported configuration replaces every byte, those no field owns too,
// as one step; the service values stay the document's.
TEST_F(RadioDocumentTest, ReplaceImageIsOneStepThatKeepsTheServiceValues) {
    RadioDocument doc(m_settings);
    doc.New();
    const MemoryImage original = doc.Image();
    MemoryImage imported = original;
    // Records are kRecordSize apart from kChannels, so index 4 hits the receive tone byte of the
    // fifth channel record.
    imported[memmap::kChannels + 4 * memmap::kRecordSize + memmap::kRecRxTone] = 0x12;
    imported[0x1F80] = static_cast<unsigned char>(imported[0x1F80] ^ 0x5A); // no field owns it
    imported[memmap::kTuning + 2] = static_cast<unsigned char>(original[memmap::kTuning + 2] ^ 1);
    Recorder recorder;
    doc.AddObserver(&recorder);

    ASSERT_TRUE(doc.ReplaceImage("Import Configuration", imported));
    // The expected result is the import with the document's own tuning byte put back.
    MemoryImage expected = imported;
    expected[memmap::kTuning + 2] = original[memmap::kTuning + 2];
    EXPECT_EQ(doc.Image(), expected);
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    // The whole replace sends exactly one Everything notification.
    EXPECT_EQ(recorder.Count(DocumentChange::Everything), 1);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    // Undo gives back the original, tuning byte included.
    EXPECT_EQ(doc.Image(), original);
    doc.RemoveObserver(&recorder);

    // The same image again changes nothing and is no step.
    ASSERT_TRUE(doc.Redo());
    // After Redo the image equals expected, so replacing it again moves no byte. The call returns
    // false and the step count stays 1.
    EXPECT_FALSE(doc.ReplaceImage("Import Configuration", expected));
    EXPECT_EQ(doc.History().UndoCount(), 1u);
}

TEST_F(RadioDocumentTest, OpenSaveAndReadSetNameAndModifiedState) {
    RadioDocument doc(m_settings);
    doc.New();
    Recorder recorder;
    doc.AddObserver(&recorder);
    // New leaves no path name and an unmodified document.
    EXPECT_TRUE(doc.PathName().empty());
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(doc.Edit("name", [](CRadioData& d) { d.SetChannelName(0, "SAVED"); }));
    // Save takes the path name and clears the modified flag.
    ASSERT_EQ(doc.Save(m_dir.File("a.dat")), DataFileResult::Ok);
    EXPECT_EQ(doc.PathName(), m_dir.File("a.dat"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.History().UndoCount(), 1u); // saving keeps the history
    const MemoryImage saved = doc.Image();

    // A refused file changes nothing: not the image, the name or the history.
    ASSERT_TRUE(doc.Edit("more", [](CRadioData& d) { d.SetChannelName(1, "MORE"); }));
    const MemoryImage edited = doc.Image();
    // Cleared so that only notifications from the refused Open are seen.
    recorder.changes.clear();
    // The short fixture fails in Read, so the image, the path, the two steps and the observers are
    // left untouched.
    EXPECT_NE(doc.Open(std::string(TEV_TEST_DATA) + "/datafile-short.dat"), DataFileResult::Ok);
    EXPECT_EQ(doc.Image(), edited);
    EXPECT_EQ(doc.PathName(), m_dir.File("a.dat"));
    EXPECT_EQ(doc.History().UndoCount(), 2u);
    EXPECT_TRUE(recorder.changes.empty());

    // A read: no name, modified whatever it holds, a new history.
    doc.LoadFromRadio(saved);
    EXPECT_TRUE(doc.PathName().empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.History().CanUndo());
    // A single Everything notification announces the whole new image.
    EXPECT_EQ(recorder.Count(DocumentChange::Everything), 1);

    // Opening the saved file gives back the same bytes, unmodified and with a fresh history.
    ASSERT_EQ(doc.Open(m_dir.File("a.dat")), DataFileResult::Ok);
    EXPECT_EQ(doc.Image(), saved);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.History().CanUndo());
    doc.RemoveObserver(&recorder);
}

TEST_F(RadioDocumentTest, ShownBandLimitsChangeNothingApplyMovesThemIntoTheSettings) {
    RadioDocument doc(m_settings);
    doc.New();
    // The limits are first stored in the document as an undoable edit.
    ASSERT_TRUE(doc.Edit("limits", [](CRadioData& d) { d.SetBandLimits(140, 170, 420, 450); }));
    const FreqRangeEntry rangeBefore = m_settings.ActiveRange();
    // ShownBandLimits reads the document's values, vhfLow 140 and uhfHigh 450, while the settings'
    // active range keeps its lo1 and hi2.
    const BandLimits shown = doc.ShownBandLimits();
    EXPECT_EQ(shown.vhfLow, 140);
    EXPECT_EQ(shown.uhfHigh, 450);
    EXPECT_EQ(m_settings.ActiveRange().lo1, rangeBefore.lo1);
    EXPECT_EQ(m_settings.ActiveRange().hi2, rangeBefore.hi2);

    // Only this call copies the limits into the settings, vhfLow to lo1 and uhfHigh to hi2.
    doc.ApplyBandLimitsToSettings();
    EXPECT_EQ(m_settings.ActiveRange().lo1, 140);
    EXPECT_EQ(m_settings.ActiveRange().hi2, 450);
}

} // namespace
