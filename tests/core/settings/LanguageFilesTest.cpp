// Checks the shipped language files QLB_EN.lng and QLB_CN.lng against the
// numbers the code looks up, the item lists the codecs convert through and the
// dialog templates that are relabelled from them.
#include "core/settings/DialogTemplate.h"
#include "core/settings/ItemList.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ProgramDir;

const char* const kFileNames[] = {"QLB_EN.lng", "QLB_CN.lng"};

// --- Helpers reading a language file as it stands on disk --------------------

struct RawEntry {
    std::string key;
    std::string value; // blanks trimmed, one pair of quotes removed
};

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The entries of section [Setting] in file order.
std::vector<RawEntry> ReadEntries(const std::string& content) {
    std::vector<RawEntry> entries;
    bool inSetting = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        std::string line =
            Trim(content.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
        pos = nl == std::string::npos ? content.size() : nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inSetting = line == "[Setting]";
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inSetting || eq == std::string::npos)
            continue;
        std::string value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && value[0] == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        entries.push_back({Trim(line.substr(0, eq)), value});
    }
    return entries;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Counts the conversions of a printf format: integer ones (d i u o x X, with
// flags, width, precision and length modifiers) and any other. "%%" is a
// literal percent. A '%' that starts no valid conversion counts as other.
struct FormatShape {
    int integers = 0;
    int others = 0;
};

FormatShape ShapeOfFormat(const std::string& fmt) {
    FormatShape shape;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%')
            continue;
        std::size_t j = i + 1;
        if (j < fmt.size() && fmt[j] == '%') {
            i = j;
            continue;
        }
        while (j < fmt.size() && std::string("-+ #0").find(fmt[j]) != std::string::npos)
            ++j;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
            ++j;
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
                ++j;
        }
        while (j < fmt.size() && (fmt[j] == 'h' || fmt[j] == 'l'))
            ++j;
        if (j < fmt.size() && std::string("diuoxX").find(fmt[j]) != std::string::npos)
            ++shape.integers;
        else
            ++shape.others;
        i = j;
    }
    return shape;
}

// Every item of a list is either a keyed item or a well-formed range item.
bool AllItemsReadable(const std::string& listText, bool keyedOnly) {
    for (const std::string& item : itemlist::Split(listText)) {
        int value;
        std::string text;
        RangeSpec rangeSpec;
        bool keyed = item.find(':') == std::string::npos &&
                     itemlist::ParseKeyed(item, value, text) && !text.empty();
        bool range = !keyedOnly && RangeSpec::Parse(item, rangeSpec);
        if (!keyed && !range)
            return false;
    }
    return true;
}

// Restores the locale of every category when it goes away.
class LocaleGuard {
public:
    LocaleGuard() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string m_saved;
};

std::string SettingsFor(int language) {
    return "[Setting]\nLanguage=" + std::to_string(language) + "\n";
}

// A program folder with the shipped language files and a settings object on
// it that has loaded the language of the test's parameter (0 English, 1
// Chinese).
class LanguageFile : public ::testing::TestWithParam<int> {
protected:
    LanguageFile()
        : m_ini(SettingsFor(GetParam())), m_dir(m_ini.c_str()), m_settings(m_dir.ExePath()) {
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
    }

    std::string Raw() const {
        return testsupport::ReadText(std::string(TEV_RES_DIR) + "/" + kFileNames[GetParam()]);
    }

    std::string m_ini;
    ProgramDir m_dir;
    CSettings m_settings;
};

std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 0 ? "English" : "Chinese";
}

TEST_P(LanguageFile, SelectsTheFileOfItsLanguage) {
    const char* expected = kFileNames[GetParam()];
    const std::string& path = m_settings.m_strLangPath;
    ASSERT_GE(path.size(), std::string(expected).size());
    EXPECT_EQ(expected, path.substr(path.size() - std::string(expected).size()));
}

TEST_P(LanguageFile, EveryLookedUpTextAndMessageIsPresent) {
    for (int number : textid::kAllTexts)
        EXPECT_FALSE(m_settings.GetText(number).empty()) << "text " << number;
    for (int number : textid::kAllMessages)
        EXPECT_FALSE(m_settings.GetMessage(number).empty()) << "message " << number;
    for (int p = 0; p < textid::kMenuTitleCount; ++p)
        EXPECT_FALSE(m_settings.GetText(textid::kMenuTitleBase + p).empty()) << "menu " << p;
    for (int number : textid::kMenuEntries)
        EXPECT_FALSE(m_settings.GetText(number).empty()) << "menu entry " << number;
    for (int number : textid::kGridColumns)
        EXPECT_FALSE(m_settings.GetText(number).empty()) << "column " << number;
    for (int number : textid::kReportOptionLabels)
        EXPECT_FALSE(m_settings.GetText(number).empty()) << "option label " << number;
    for (int k = 0; k < textid::kTuneFieldCount; ++k) {
        EXPECT_FALSE(m_settings.GetText(textid::kTuneLabelBase + k).empty()) << "tune " << k;
        EXPECT_FALSE(m_settings.GetText(textid::kTuneRangeBase + k).empty()) << "range " << k;
    }
}

// Every item parses, every entry a box gets converts to its value and back,
// and no two entries of a list share a value or a text (TextToValue takes the
// first match, so a repeated text would turn one value into another).
TEST_P(LanguageFile, EveryListParsesAndEachEntryRoundTrips) {
    for (int list : textid::kAllListNumbers) {
        SCOPED_TRACE("list " + std::to_string(list));
        const bool keyedOnly = list == textid::kListAdjustPoints;
        const std::string text = m_settings.GetText(list);
        EXPECT_TRUE(AllItemsReadable(text, keyedOnly)) << text;
        const std::vector<ListEntry> entries = itemlist::BoxEntries(text, keyedOnly);
        ASSERT_FALSE(entries.empty());
        if (keyedOnly) {
            EXPECT_EQ(itemlist::Split(text).size(), entries.size());
        }

        std::set<int> values;
        std::set<std::string> texts;
        for (const ListEntry& entry : entries) {
            EXPECT_TRUE(values.insert(entry.value).second) << "value " << entry.value;
            EXPECT_TRUE(texts.insert(entry.text).second) << "text " << entry.text;
            EXPECT_EQ(std::string::npos, entry.text.find(';'));
            EXPECT_EQ(entry.text, m_settings.ValueToText(list, entry.value));
            EXPECT_EQ(entry.value, m_settings.TextToValue(list, entry.text));
        }
    }
}

TEST_P(LanguageFile, NewImageValuesDecodeAndEncodeBack) {
    for (const textid::ListValue& pair : textid::kNewImageValues) {
        SCOPED_TRACE("list " + std::to_string(pair.list) + " value " + std::to_string(pair.value));
        const std::string text = m_settings.ValueToText(pair.list, pair.value);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(pair.value, m_settings.TextToValue(pair.list, text));
    }
}

// A one-bit field can hold only 0 or 1, and a radio may hold either: both must
// show, or the list would keep a stale selection and store it back.
TEST_P(LanguageFile, BothValuesOfEveryOneBitFieldDecode) {
    const int lists[] = {
        textid::kListSysWorkMode, textid::kListSelFreq,      textid::kListRadioWorkMode,
        textid::kListEmergency,   textid::kListChPower,      textid::kListChWide,
        textid::kListChBcl,       textid::kListChBeatShift,  textid::kListChScrambler,
        textid::kListChTxEnd,     textid::kListVfoPower,     textid::kListVfoWide,
        textid::kListVfoBcl,      textid::kListVfoBeatShift, textid::kListVfoScrambler,
        textid::kListVfoTxEnd,    textid::kListKill};
    for (int list : lists) {
        const std::string zero = m_settings.ValueToText(list, 0);
        const std::string one = m_settings.ValueToText(list, 1);
        EXPECT_FALSE(zero.empty()) << list;
        EXPECT_FALSE(one.empty()) << list;
        EXPECT_NE(zero, one) << list;
    }
}

// A new channel has every flag bit set: for these four flags that must read
// as off, and 0 as on, with the same words the report uses for check options.
TEST_P(LanguageFile, OffOnFlagsOfANewChannelReadOff) {
    const int lists[] = {textid::kListChBcl,    textid::kListChBeatShift,
                         textid::kListChTxEnd,  textid::kListChScrambler,
                         textid::kListVfoBcl,   textid::kListVfoBeatShift,
                         textid::kListVfoTxEnd, textid::kListVfoScrambler};
    const std::string on = m_settings.GetText(textid::kCheckOn);
    const std::string off = m_settings.GetText(textid::kCheckOff);
    ASSERT_NE(on, off);
    for (int list : lists) {
        EXPECT_EQ(off, m_settings.ValueToText(list, 1)) << list;
        EXPECT_EQ(on, m_settings.ValueToText(list, 0)) << list;
    }
}

// The grid and the VFO group show the same fields: their lists must agree, or
// the same flag would read differently in the two places.
TEST_P(LanguageFile, ChannelAndVfoFlagListsAgree) {
    const std::pair<int, int> pairs[] = {{textid::kListChPower, textid::kListVfoPower},
                                         {textid::kListChWide, textid::kListVfoWide},
                                         {textid::kListChBcl, textid::kListVfoBcl},
                                         {textid::kListChBeatShift, textid::kListVfoBeatShift},
                                         {textid::kListChTxEnd, textid::kListVfoTxEnd},
                                         {textid::kListChScrambler, textid::kListVfoScrambler}};
    for (const auto& p : pairs)
        EXPECT_EQ(m_settings.GetText(p.first), m_settings.GetText(p.second)) << p.first;
}

// Texts whose use puts a constraint on their content.
TEST_P(LanguageFile, TextsFitTheirUse) {
    // The tone parser reads a tone-list entry starting with D or a digit as a
    // tone; the FM dialog takes an entry starting with a digit as a frequency.
    const std::string noTone = m_settings.GetText(textid::kToneNone);
    ASSERT_FALSE(noTone.empty());
    EXPECT_NE('D', noTone[0]);
    EXPECT_FALSE(noTone[0] >= '0' && noTone[0] <= '9');
    const std::string noFm = m_settings.GetText(textid::kFmNoFrequency);
    ASSERT_FALSE(noFm.empty());
    EXPECT_FALSE(noFm[0] >= '0' && noFm[0] <= '9');

    // Grid headers: two plain items each.
    for (int number : {textid::kFmGridHeaders, textid::kAniGridHeaders}) {
        std::vector<std::string> headers;
        m_settings.SplitText(number, headers);
        ASSERT_EQ(2u, headers.size()) << number;
        EXPECT_FALSE(headers[0].empty());
        EXPECT_FALSE(headers[1].empty());
    }

    // Tuning fields hold one byte; the spin and the focus-loss rule agree only
    // with divisor 1.
    for (int k = 0; k < textid::kTuneFieldCount; ++k) {
        RangeSpec rangeSpec;
        ASSERT_TRUE(RangeSpec::Parse(m_settings.GetText(textid::kTuneRangeBase + k), rangeSpec))
            << k;
        EXPECT_GE(rangeSpec.first, 0);
        EXPECT_LE(rangeSpec.last, 255);
        EXPECT_LT(rangeSpec.first, rangeSpec.last);
        EXPECT_EQ(1, rangeSpec.divisor);
    }

    // The ANI dialog's group list stands for table groups 0 to 9 by position.
    EXPECT_EQ(10u,
              itemlist::BoxEntries(m_settings.GetText(textid::kListAniDialogGroup), false).size());
    // At most 22 adjustment points.
    EXPECT_LE(itemlist::BoxEntries(m_settings.GetText(textid::kListAdjustPoints), true).size(),
              22u);
}

// Each menu entry with an accelerator names it after a tab, and no two entries
// of one menu (nor two menu titles) share a mnemonic.
TEST_P(LanguageFile, MenuShortcutsAndMnemonics) {
    const std::pair<int, const char*> shortcuts[] = {
        {57600, "Ctrl+N"}, {57601, "Ctrl+O"}, {57603, "Ctrl+S"}, {57607, "Ctrl+P"},
        {32772, "Ctrl+R"}, {32773, "Ctrl+W"}, {32783, "F5"}};
    for (const auto& s : shortcuts) {
        const std::string text = m_settings.GetText(s.first);
        std::size_t tab = text.find('\t');
        ASSERT_NE(std::string::npos, tab) << s.first;
        EXPECT_EQ(s.second, text.substr(tab + 1)) << s.first;
    }

    const std::vector<std::vector<int>> menus = {
        {32790, 32791, 32792, 32793, 32794},
        {57600, 57601, 57603, 57604, 57607, 57609, 57606, 57665},
        {32772, 32773, 32783},
        {59392, 59393, 32786, 32788, 32787},
        {32771},
        {57667, 57664}};
    for (const std::vector<int>& menu : menus) {
        std::set<char> seen;
        for (int number : menu) {
            const std::string text = m_settings.GetText(number);
            std::size_t amp = text.find('&');
            ASSERT_NE(std::string::npos, amp) << number;
            ASSERT_LT(amp + 1, text.size()) << number;
            char c = text[amp + 1];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            EXPECT_TRUE(seen.insert(c).second) << number << " repeats &" << c;
        }
    }
}

// Every dialog that is relabelled finds a caption and a text for each of its
// captioned controls, and each combo box or list box either gets a language
// list or is filled by the code.
TEST_P(LanguageFile, RelabelledTemplatesFindTheirTexts) {
    // Combo boxes the code fills (or empties) itself after relabelling.
    const std::set<int> filledByCode = {1554, 1555, 1823, 1825, 1255, 1128};
    const std::set<int> lists(std::begin(textid::kAllListNumbers),
                              std::end(textid::kAllListNumbers));
    for (int id : {100, 101, 150, 155, 157, 159, 164, 166, 1601}) {
        SCOPED_TRACE("template " + std::to_string(id));
        CDialogTemplate tpl;
        ASSERT_TRUE(tpl.Parse(testsupport::ReadText(std::string(TEV_RES_DIR) + "/templates/" +
                                                    std::to_string(id) + ".dlg")));
        EXPECT_FALSE(m_settings.GetText(id).empty());
        for (const DialogControl& control : tpl.m_controls) {
            if (control.id == -1 || control.id == 1 || control.id == 2)
                continue; // OK, Cancel and unnamed statics keep the template's text
            switch (control.kind) {
            case ControlKind::Group:
            case ControlKind::Label:
            case ControlKind::Button:
            case ControlKind::Check:
            case ControlKind::Radio:
                if (!control.caption.empty()) {
                    EXPECT_FALSE(m_settings.GetText(control.id).empty()) << control.id;
                }
                break;
            case ControlKind::Combo:
            case ControlKind::List:
                EXPECT_TRUE(lists.count(control.id) || filledByCode.count(control.id))
                    << control.id;
                break;
            default:
                break;
            }
        }
    }
}

TEST_P(LanguageFile, PrintfTextsHoldExactlyOneIntegerConversion) {
    std::vector<std::pair<std::string, std::string>> formats;
    for (const RawEntry& e : ReadEntries(Raw()))
        if (e.key.compare(0, 3, "S01") == 0 && e.value.find('%') != std::string::npos)
            formats.emplace_back(e.key, e.value);
    formats.emplace_back("read progress", m_settings.GetText(textid::kTransferReadProgress));
    formats.emplace_back("write progress", m_settings.GetText(textid::kTransferWriteProgress));

    for (const auto& f : formats) {
        FormatShape shape = ShapeOfFormat(f.second);
        EXPECT_EQ(1, shape.integers) << f.first << ": " << f.second;
        EXPECT_EQ(0, shape.others) << f.first << ": " << f.second;
    }

    // The failure messages show the block address in hexadecimal.
    char buf[512];
    for (int number : {textid::kMsgReadFailed, textid::kMsgWriteFailed}) {
        std::snprintf(buf, sizeof buf, m_settings.GetMessage(number).c_str(), 0x0130);
        EXPECT_NE(std::string::npos, std::string(buf).find("0x0130")) << buf;
    }
    for (int number : {textid::kTransferReadProgress, textid::kTransferWriteProgress}) {
        std::snprintf(buf, sizeof buf, m_settings.GetText(number).c_str(), 50);
        EXPECT_NE(std::string::npos, std::string(buf).find("50%")) << buf;
        EXPECT_EQ(std::string::npos, std::string(buf).find("%%")) << buf;
    }
}

TEST(FormatShape, CountsConversionsTheWayPrintfReadsThem) {
    struct Case {
        const char* format;
        int integers;
        int others;
    } cases[] = {
        {"Reading... %d%%", 1, 0},
        {"address 0x%04X.", 1, 0},
        {"%lu", 1, 0},
        {"no conversion", 0, 0},
        {"%s failed", 0, 1},
        {"%d of %d", 2, 0},
        {"50%.", 0, 1},
        {"%.1f MHz", 0, 1},
        {"ends with %", 0, 1},
    };
    for (const Case& c : cases) {
        FormatShape shape = ShapeOfFormat(c.format);
        EXPECT_EQ(c.integers, shape.integers) << c.format;
        EXPECT_EQ(c.others, shape.others) << c.format;
    }
}

TEST_P(LanguageFile, FileIsUtf8WithinTheBufferLimitsAndKeysAreUnique) {
    const std::string raw = Raw();
    ASSERT_FALSE(raw.empty());
    EXPECT_NE(0, raw.compare(0, 3, "\xEF\xBB\xBF")) << "no byte order mark";
    EXPECT_TRUE(IsValidUtf8(raw));

    std::set<std::string> keys;
    for (const RawEntry& e : ReadEntries(raw)) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(keys.insert(e.key).second) << "repeated key: only the first counts";
        ASSERT_EQ(8u, e.key.size());
        const bool message = e.key.compare(0, 3, "S01") == 0;
        EXPECT_TRUE(message || e.key.compare(0, 3, "S02") == 0);
        EXPECT_EQ(std::string::npos, e.key.find_first_not_of("0123456789", 3));
        const int number = std::stoi(e.key.substr(3));
        if (message) {
            EXPECT_LE(e.value.size(), CSettings::kLangMessageBuffer - 1);
            EXPECT_EQ(e.value, m_settings.GetMessage(number));
        } else {
            EXPECT_LE(e.value.size(), CSettings::kLangTextBuffer - 1);
            EXPECT_EQ(e.value, m_settings.GetText(number));
        }
    }
}

// The item lists hold no number with a decimal separator of their own, so they
// convert alike in a locale whose separator is a comma.
TEST_P(LanguageFile, ListsRoundTripInACommaLocale) {
    const std::string comma = testsupport::CommaLocale();
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    LocaleGuard guard;
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, comma.c_str()));
    for (int list : textid::kAllListNumbers) {
        const bool keyedOnly = list == textid::kListAdjustPoints;
        for (const ListEntry& entry : itemlist::BoxEntries(m_settings.GetText(list), keyedOnly)) {
            EXPECT_EQ(entry.text, m_settings.ValueToText(list, entry.value)) << list;
            EXPECT_EQ(entry.value, m_settings.TextToValue(list, entry.text)) << list;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageFile, ::testing::Values(0, 1), LanguageName);

// --- The two files side by side ------------------------------------------------

class LanguageFilePair : public ::testing::Test {
protected:
    LanguageFilePair()
        : m_enIni(SettingsFor(0)), m_cnIni(SettingsFor(1)), m_enDir(m_enIni.c_str()),
          m_cnDir(m_cnIni.c_str()), m_en(m_enDir.ExePath()), m_cn(m_cnDir.ExePath()) {
        m_en.m_bWriteBackAtExit = false;
        m_cn.m_bWriteBackAtExit = false;
        m_en.LoadLanguage();
        m_cn.LoadLanguage();
    }

    static std::map<std::string, std::string> Entries(const char* name) {
        std::map<std::string, std::string> out;
        for (const RawEntry& e :
             ReadEntries(testsupport::ReadText(std::string(TEV_RES_DIR) + "/" + name)))
            out.emplace(e.key, e.value);
        return out;
    }

    std::string m_enIni, m_cnIni;
    ProgramDir m_enDir, m_cnDir;
    CSettings m_en, m_cn;
};

TEST_F(LanguageFilePair, HaveTheSameKeys) {
    std::map<std::string, std::string> en = Entries(kFileNames[0]);
    std::map<std::string, std::string> cn = Entries(kFileNames[1]);
    ASSERT_FALSE(en.empty());
    for (const auto& e : en)
        EXPECT_EQ(1u, cn.count(e.first)) << e.first << " missing in the Chinese file";
    for (const auto& c : cn)
        EXPECT_EQ(1u, en.count(c.first)) << c.first << " missing in the English file";
}

// Same values in the same order: only the display words differ, so a data
// file edited in one language reads the same in the other.
TEST_F(LanguageFilePair, ListsCarryTheSameValuesInTheSameOrder) {
    for (int list : textid::kAllListNumbers) {
        const bool keyedOnly = list == textid::kListAdjustPoints;
        std::vector<ListEntry> en = itemlist::BoxEntries(m_en.GetText(list), keyedOnly);
        std::vector<ListEntry> cn = itemlist::BoxEntries(m_cn.GetText(list), keyedOnly);
        ASSERT_EQ(en.size(), cn.size()) << list;
        for (std::size_t i = 0; i < en.size(); ++i)
            EXPECT_EQ(en[i].value, cn[i].value) << list << " item " << i;
    }
}

// The Chinese file is a translation: every message differs from the English
// one and holds non-ASCII text.
TEST_F(LanguageFilePair, ChineseMessagesAreTranslated) {
    for (int number : textid::kAllMessages) {
        const std::string cn = m_cn.GetMessage(number);
        EXPECT_NE(m_en.GetMessage(number), cn) << number;
        bool nonAscii = false;
        for (char c : cn)
            nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
        EXPECT_TRUE(nonAscii) << number;
    }
}

// --- Conversions with a decimal comma, and a broken file ------------------------

// A program folder whose English language file is replaced by the given text.
class CustomLanguageFile : public ::testing::Test {
protected:
    void Load(const std::string& content) {
        testsupport::WriteText(m_dir.File("QLB_EN.lng"), content);
        m_settings.m_bWriteBackAtExit = false;
        m_settings.LoadLanguage();
    }

    ProgramDir m_dir{"[Setting]\nLanguage=0\n"};
    CSettings m_settings{m_dir.ExePath()};
};

TEST_F(CustomLanguageFile, RangeWithDecimalsUsesTheLocaleComma) {
    const std::string comma = testsupport::CommaLocale();
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Load("[Setting]\nS0200500=0:5:100:10:0:1:1\n");
    LocaleGuard guard;
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, comma.c_str()));

    EXPECT_EQ("0,5", m_settings.ValueToText(500, 1));
    EXPECT_EQ(1, m_settings.TextToValue(500, "0,5"));
    EXPECT_EQ("10,0", m_settings.ValueToText(500, 20));
    EXPECT_EQ(20, m_settings.TextToValue(500, "10,0"));
    std::vector<ListEntry> box = itemlist::BoxEntries(m_settings.GetText(500), false);
    ASSERT_EQ(21u, box.size());
    EXPECT_EQ("0,5", box[1].text);
    EXPECT_EQ(1, box[1].value);
}

// tests/data/lang_broken.lng: malformed range items, keyed items with numbers
// that cannot be read, an over-long message and a range of two billion
// entries. Broken items are skipped, lookups give their defaults, nothing
// crashes.
TEST_F(CustomLanguageFile, BrokenListsSkipWhatIsBrokenAndKeepTheRest) {
    Load(testsupport::ReadText(std::string(TEV_TEST_DATA) + "/lang_broken.lng"));

    // Six broken range items, then one good keyed and one good range item.
    std::vector<ListEntry> ranges = itemlist::BoxEntries(m_settings.GetText(1000), false);
    ASSERT_EQ(5u, ranges.size());
    EXPECT_EQ("GOOD", ranges[0].text);
    EXPECT_EQ(2, ranges[0].value);
    EXPECT_EQ("0", ranges[1].text);
    EXPECT_EQ(10, ranges[1].value);
    EXPECT_EQ(13, ranges[4].value);
    EXPECT_EQ("", m_settings.ValueToText(1000, 0));
    EXPECT_EQ("3", m_settings.ValueToText(1000, 13));
    EXPECT_EQ(11, m_settings.TextToValue(1000, "1"));
    EXPECT_EQ(2, m_settings.TextToValue(1000, "GOOD"));

    // Keyed items: only those with a readable number count.
    std::vector<ListEntry> keyed = itemlist::BoxEntries(m_settings.GetText(1001), false);
    ASSERT_EQ(2u, keyed.size());
    EXPECT_EQ(-3, keyed[0].value);
    EXPECT_EQ("MINUS", keyed[0].text);
    EXPECT_EQ(4, keyed[1].value);
    EXPECT_EQ(-1, m_settings.TextToValue(1001, "FOO"));
    EXPECT_EQ(-1, m_settings.TextToValue(1001, "BAR"));
    EXPECT_EQ(-1, m_settings.TextToValue(1001, "BIG"));
    EXPECT_EQ("OK", m_settings.ValueToText(1001, 4));

    // A huge range stops at the entry cap but still converts single values.
    EXPECT_EQ(static_cast<std::size_t>(itemlist::kMaxRangeEntries),
              itemlist::BoxEntries(m_settings.GetText(1002), false).size());
    EXPECT_EQ("1999999999", m_settings.ValueToText(1002, 1999999999));

    // The over-long message is cut to the buffer without splitting a character.
    const std::string longMessage = m_settings.GetMessage(900);
    EXPECT_LE(longMessage.size(), CSettings::kLangMessageBuffer - 1);
    EXPECT_GE(longMessage.size(), 250u);
    EXPECT_TRUE(IsValidUtf8(longMessage));

    // Quotes are removed and keep the blanks inside; missing keys are empty.
    EXPECT_EQ("  quoted  ", m_settings.GetText(1003));
    EXPECT_EQ("", m_settings.GetText(12345));
    EXPECT_EQ("", m_settings.ValueToText(12345, 0));
    EXPECT_EQ(-1, m_settings.TextToValue(12345, ""));
    EXPECT_TRUE(itemlist::BoxEntries(m_settings.GetText(12345), false).empty());
}

} // namespace
