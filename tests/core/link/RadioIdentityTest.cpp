/*
 * Tests how a radio's identity is checked and shown. Matches compares the handshake's six identity
 * characters with model names. ModelOfImage reads a model name from the start of an image, and
 * Printable turns raw bytes into text for display. MismatchQuestion, TuningQuestion and EventText
 * build the texts a transfer shows, and these are checked in both language files, loaded through a
 * program directory made for each language.
 */
#include "core/link/RadioIdentity.h"

#include "TestSupport.h"
#include "core/link/TransferEngine.h"
#include "core/link/TransferTexts.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One row: the identity, the model names to try, and whether they should match.
struct MatchCase {
    // Built with the s literal, so zero bytes stay part of the six characters.
    std::string identity; // the six identity characters of the handshake
    std::vector<std::string> models;
    bool matches;
};

class RadioIdentityMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RadioIdentityMatch, BeginsWithAModelName) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(radioidentity::Matches(c.identity, c.models), c.matches) << c.identity;
}

// A name matches when the identity begins with it, case ignored. Empty names are skipped, and a
// name longer than six characters needs only its first six. Zero bytes make the identity shorter
// than the name, and an empty list never matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioIdentityMatch,
    ::testing::Values(MatchCase{"KV240\0"s, {"KV240"}, true},
                      MatchCase{"kv240X"s, {"KV240"}, true},              // case ignored
                      MatchCase{"KV2400"s, {"AB100", "", "KV240"}, true}, // any name, empty skipped
                      MatchCase{"KV24\0\0"s, {"KV240"}, false},           // shorter than the name
                      MatchCase{"ZX900A"s, {"KV240", "KV2"}, false},
                      MatchCase{"KV240X"s, {"KV240XYZ"}, true}, // a long name on six characters
                      MatchCase{"\xFF\xFF\xFF\xFF\xFF\xFF"s, {"", ""}, false},
                      MatchCase{"KV240\0"s, {}, false}));

// A name stops at a zero or 0xFF byte and is at most six characters long. "LONGERNA" gives
// "LONGER", a size of 3 gives "LON", and a null image gives an empty name.
TEST(RadioIdentityTest, ModelOfImageStopsAtZeroOrErasedBytes) {
    const unsigned char a[] = {'K', 'V', '2', '4', '0', 0, 'X', 'Y'};
    const unsigned char b[] = {'A', 'B', 0xFF, 'C', 'D', 'E', 'F', 'G'};
    const unsigned char c[] = {'L', 'O', 'N', 'G', 'E', 'R', 'N', 'A'};
    EXPECT_EQ(radioidentity::ModelOfImage(a, sizeof a), "KV240");
    EXPECT_EQ(radioidentity::ModelOfImage(b, sizeof b), "AB");
    EXPECT_EQ(radioidentity::ModelOfImage(c, sizeof c), "LONGER");
    EXPECT_EQ(radioidentity::ModelOfImage(c, 3), "LON");
    EXPECT_EQ(radioidentity::ModelOfImage(nullptr, 8), "");
}

// Trailing zeros, spaces and 0xFF bytes are dropped, and a control byte is shown as a \x escape.
// Identity bytes that are all zero show as "?".
TEST(RadioIdentityTest, PrintableShowsWhatTheRadioSent) {
    EXPECT_EQ(radioidentity::Printable("KV240\0"s), "KV240");
    // The literal is split because a hex escape takes every hex digit after it, so "\x01B" would
    // read as one character.
    EXPECT_EQ(radioidentity::Printable("A\x01"
                                       "B  \xFF"s),
              "A\\x01B");
    EXPECT_EQ(radioidentity::Printable("\0\0\0\0\0\0"s), "?");
}

// The texts of cancel, verify and the identity question in both languages,
// with the conversions their callers fill.
TEST(RadioIdentityTest, TransferTextsExistInBothLanguageFiles) {
    for (int language : {0, 1}) {
        const std::string ini = "[Setting]\nLanguage=" + std::to_string(language) + "\n";
        testsupport::ProgramDir dir(ini.c_str());
        CSettings settings(dir.ExePath());
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        for (int number : transfertext::kAllTexts)
            EXPECT_FALSE(settings.GetText(number).empty()) << language << ": text " << number;
        for (int number : transfertext::kAllMessages)
            EXPECT_FALSE(settings.GetMessage(number).empty()) << language << ": message " << number;
        // These three messages show the given address as 0x1A30. The block-verified message shows
        // its number as a percent.
        for (int number : {TransferEngine::kMsgWriteCancelled, TransferEngine::kMsgVerifyFailed,
                           TransferEngine::kMsgVerifyReadFailed})
            EXPECT_NE(TransferEngine::EventText(settings, number, 0x1A30).find("0x1A30"),
                      std::string::npos)
                << language << ": message " << number;
        EXPECT_NE(
            TransferEngine::EventText(settings, TransferEngine::kMsgBlockVerified, 42).find("42%"),
            std::string::npos);
        // The trailing zero of the radio's identity is not shown. The question begins with the
        // mismatch message and puts the radio's name before the model, each after its own label.
        const std::string question = radioidentity::MismatchQuestion(settings, "ZX900\0"s, "KV240");
        const std::size_t radio = question.find("ZX900");
        const std::size_t model = question.find("KV240");
        ASSERT_NE(radio, std::string::npos) << question;
        ASSERT_NE(model, std::string::npos) << question;
        EXPECT_LT(radio, model);
        EXPECT_EQ(question.find(settings.GetMessage(transfertext::kMsgIdentityMismatch)), 0u);
        EXPECT_NE(question.find(settings.GetText(transfertext::kIdentityRadio) + " ZX900"),
                  std::string::npos);
        EXPECT_NE(question.find(settings.GetText(transfertext::kIdentityModel) + " KV240"),
                  std::string::npos);
    }
}

// The tuning question of a write in both languages: the question, what its
// answers do, and each set of bytes after its label; the failed tuning read
// names the block's address.
TEST(RadioIdentityTest, TuningQuestionShowsBothSetsInBothLanguages) {
    // The two sets differ in every byte, so the hex of one cannot be found in the other.
    unsigned char radio[TransferEngine::kTuningSize], data[TransferEngine::kTuningSize];
    for (std::size_t k = 0; k < TransferEngine::kTuningSize; ++k) {
        radio[k] = static_cast<unsigned char>(0x10 + k);
        data[k] = static_cast<unsigned char>(0xA0 + k);
    }
    // The 16 bytes are written as two upper-case hex digits each, with single spaces between them.
    EXPECT_EQ(TransferEngine::TuningHex(radio), "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
    for (int language : {0, 1}) {
        const std::string ini = "[Setting]\nLanguage=" + std::to_string(language) + "\n";
        testsupport::ProgramDir dir(ini.c_str());
        CSettings settings(dir.ExePath());
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        const std::string question = TransferEngine::TuningQuestion(settings, radio, data);
        const std::string message = settings.GetMessage(textid::kMsgTuningDiffers);
        const std::string answers = settings.GetText(textid::kTuningAnswers);
        ASSERT_FALSE(message.empty());
        ASSERT_FALSE(answers.empty());
        // The question begins with the message and the answers' meaning, then a blank line.
        EXPECT_EQ(question.find(message + "\n" + answers + "\n\n"), 0u) << question;
        EXPECT_NE(question.find(settings.GetText(textid::kTuningRadioValues) + "\n" +
                                TransferEngine::TuningHex(radio) + "\n" +
                                settings.GetText(textid::kTuningDataValues) + "\n" +
                                TransferEngine::TuningHex(data)),
                  std::string::npos)
            << question;
        const std::string failed = TransferEngine::EventText(
            settings, TransferEngine::kMsgTuningReadFailed, TransferEngine::kTuningAddress);
        // The failed read shows kTuningAddress as 0x08E0, with four hex digits.
        EXPECT_NE(failed.find("0x08E0"), std::string::npos) << failed;
    }
}

} // namespace
