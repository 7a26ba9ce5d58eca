#include "core/document/EditHistory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

MemoryImage Filled(unsigned char value) {
    MemoryImage image;
    image.fill(value);
    return image;
}

// An image that differs from base in a few random bytes.
MemoryImage Edited(const MemoryImage& base, std::mt19937& random) {
    MemoryImage image = base;
    std::uniform_int_distribution<std::size_t> address(0, image.size() - 1);
    std::uniform_int_distribution<int> count(1, 24);
    for (int k = count(random); k > 0; --k)
        image[address(random)] ^= static_cast<unsigned char>(1 + random() % 255);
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
            MemoryImage image{};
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
    MemoryImage image{};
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
    MemoryImage image{};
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
    MemoryImage image{};
    while (history.Undo(image)) {
    }
    EXPECT_EQ(image, Filled(2)); // steps 1 and 2 are gone: undo ends at image 2
}
