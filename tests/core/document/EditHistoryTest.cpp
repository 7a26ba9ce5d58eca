#include "core/document/EditHistory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kManualTune = EditHistory::kManualTuneAddress;

// The service values a service read left in the document: tuning bytes 0x10
// to 0x25, Manual Tune on (bit 0 clear).
MemoryImage ServiceRead() {
    MemoryImage image{};
    for (int k = 0; k < memmap::kTuningBytes; ++k)
        image[memmap::kTuning + k] = static_cast<unsigned char>(0x10 + k);
    return image;
}

// Every byte value, the service values aside: those are as read.
MemoryImage Filled(unsigned char value) {
    MemoryImage image;
    image.fill(value);
    EditHistory::CopyServiceValues(ServiceRead(), image);
    return image;
}

// An image that differs from base in a few random bytes outside the service
// values.
MemoryImage Edited(const MemoryImage& base, std::mt19937& random) {
    MemoryImage image = base;
    std::uniform_int_distribution<std::size_t> address(0, image.size() - 1);
    std::uniform_int_distribution<int> count(1, 24);
    for (int k = count(random); k > 0; --k)
        image[address(random)] ^= static_cast<unsigned char>(1 + random() % 255);
    EditHistory::CopyServiceValues(base, image);
    return image;
}

// Service values a service session leaves: some tuning bytes and perhaps the
// Manual Tune bit changed, nothing else.
MemoryImage ServiceSession(const MemoryImage& base, std::mt19937& random) {
    MemoryImage image = base;
    std::uniform_int_distribution<int> tuning(0, memmap::kTuningBytes - 1);
    for (int k = 1 + static_cast<int>(random() % 6); k > 0; --k)
        image[memmap::kTuning + tuning(random)] = static_cast<unsigned char>(random());
    if (random() % 2)
        image[kManualTune] ^= EditHistory::kManualTuneBit;
    if (image == base)
        image[memmap::kTuning] ^= 0x01;
    return image;
}

} // namespace

// Undo walks back through every image exactly, redo walks forward again, for
// many generated edit sequences.
TEST(EditHistoryTest, UndoAndRedoGiveBackEveryImageExactly) {
    std::mt19937 random(19);
    for (int run = 0; run < 50; ++run) {
        std::vector<MemoryImage> states{Filled(static_cast<unsigned char>(run))};
        EditHistory history;
        history.Reset(states[0]);
        const int steps = 1 + run % 20;
        for (int k = 0; k < steps; ++k) {
            states.push_back(Edited(states.back(), random));
            ASSERT_TRUE(history.Note(states.back(), "step " + std::to_string(k)));
        }
        for (int k = steps; k > 0; --k) {
            EXPECT_EQ(history.UndoDescription(), "step " + std::to_string(k - 1));
            MemoryImage image = Filled(0x5A);
            ASSERT_TRUE(history.Undo(image));
            ASSERT_EQ(image, states[static_cast<std::size_t>(k - 1)]) << "run " << run;
            EXPECT_EQ(history.Current(), image);
        }
        EXPECT_FALSE(history.CanUndo());
        for (int k = 1; k <= steps; ++k) {
            EXPECT_EQ(history.RedoDescription(), "step " + std::to_string(k - 1));
            MemoryImage image = Filled(0xA5);
            ASSERT_TRUE(history.Redo(image));
            ASSERT_EQ(image, states[static_cast<std::size_t>(k)]) << "run " << run;
        }
        EXPECT_FALSE(history.CanRedo());
    }
}

TEST(EditHistoryTest, AnActionThatChangedNothingIsNoStep) {
    EditHistory history;
    history.Reset(Filled(1));
    EXPECT_FALSE(history.Note(Filled(1), "nothing"));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.UndoDescription(), "");
    MemoryImage image = Filled(7);
    EXPECT_FALSE(history.Undo(image));
    EXPECT_FALSE(history.Redo(image));
    EXPECT_EQ(image, Filled(7)); // untouched without a step
}

TEST(EditHistoryTest, ANewStepDropsWhatCouldBeRedone) {
    EditHistory history;
    history.Reset(Filled(1));
    history.Note(Filled(2), "two");
    history.Note(Filled(3), "three");
    MemoryImage image = Filled(0);
    history.Undo(image);
    ASSERT_TRUE(history.CanRedo());
    EXPECT_TRUE(history.Note(Filled(4), "four"));
    EXPECT_FALSE(history.CanRedo());
    history.Undo(image);
    EXPECT_EQ(image, Filled(2)); // the new step went back to where the undo left off
}

TEST(EditHistoryTest, ResetForgetsEveryStep) {
    EditHistory history;
    history.Reset(Filled(1));
    history.Note(Filled(2), "two");
    history.Note(Filled(3), "three");
    MemoryImage image = Filled(0);
    history.Undo(image);
    history.Reset(Filled(9));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Current(), Filled(9));
    EXPECT_FALSE(history.Note(Filled(9), "same as the reset"));
}

TEST(EditHistoryTest, TheOldestStepsGoAtTheDepth) {
    EditHistory history(3);
    history.Reset(Filled(0));
    for (unsigned char k = 1; k <= 5; ++k)
        history.Note(Filled(k), std::to_string(k));
    EXPECT_EQ(history.UndoCount(), 3u);
    MemoryImage image = Filled(0);
    while (history.Undo(image)) {
    }
    EXPECT_EQ(image, Filled(2)); // steps 1 and 2 are gone: undo ends at image 2
}

// Service sessions between edits, over many generated sequences: a session
// alone is no step and is never folded into the next edit's step; undo and
// redo give back every edit exactly and leave the tuning block and the Manual
// Tune flag as the last session left them.
TEST(EditHistoryTest, ServiceValuesStayOutsideTheHistory) {
    std::mt19937 random(25);
    for (int run = 0; run < 100; ++run) {
        MemoryImage document = Filled(static_cast<unsigned char>(run));
        std::vector<MemoryImage> edits{document}; // the image after each step
        EditHistory history;
        history.Reset(document);
        for (int k = 0; k < 2 + run % 10; ++k) {
            // A session noted on its own, or one the next edit's note sees too.
            const unsigned session = random() % 3;
            if (session != 0)
                document = ServiceSession(document, random);
            if (session == 1) {
                ASSERT_FALSE(history.Note(document, "service")) << "run " << run;
            }
            document = Edited(document, random);
            ASSERT_TRUE(history.Note(document, "edit"));
            edits.push_back(document);
            EXPECT_TRUE(EditHistory::SameOutsideServiceValues(history.Current(), document));
        }
        const MemoryImage service = random() % 2 ? ServiceSession(document, random) : document;
        document = service;
        history.Note(document, "service");
        for (std::size_t k = edits.size() - 1; k > 0; --k) {
            ASSERT_TRUE(history.Undo(document));
            MemoryImage expected = edits[k - 1];
            EditHistory::CopyServiceValues(service, expected);
            ASSERT_EQ(document, expected) << "run " << run << " undo to " << k - 1;
        }
        EXPECT_FALSE(history.CanUndo());
        for (std::size_t k = 1; k < edits.size(); ++k) {
            ASSERT_TRUE(history.Redo(document));
            MemoryImage expected = edits[k];
            EditHistory::CopyServiceValues(service, expected);
            ASSERT_EQ(document, expected) << "run " << run << " redo to " << k;
        }
    }
}

// The service values are the 22 bytes of the tuning block and bit 0 of
// 0x08A1, nothing more: the other bits of that option byte are edits.
TEST(EditHistoryTest, ServiceValuesAreTheTuningBlockAndTheManualTuneBit) {
    MemoryImage from;
    from.fill(0x00);
    MemoryImage into;
    into.fill(0xFF);
    EditHistory::CopyServiceValues(from, into);
    for (std::size_t a = 0; a < into.size(); ++a) {
        const bool tuning = a >= memmap::kTuning && a < memmap::kTuning + memmap::kTuningBytes;
        const unsigned char expected = tuning ? 0x00 : a == kManualTune ? 0xFE : 0xFF;
        ASSERT_EQ(into[a], expected) << std::hex << a;
    }

    EditHistory history;
    history.Reset(Filled(1));
    MemoryImage otherBits = Filled(1);
    otherBits[kManualTune] ^= 0x02; // the next option of 0x08A1
    EXPECT_TRUE(history.Note(otherBits, "option"));
    MemoryImage image = otherBits;
    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(image, Filled(1));
}
