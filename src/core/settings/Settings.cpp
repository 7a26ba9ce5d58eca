#include "core/settings/Settings.h"

#include "core/platform/Files.h"
#include "core/platform/Profile.h"
#include "core/settings/ItemList.h"
#include "core/settings/Messages.h"
#include "core/settings/TextIds.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// The texts of the file messages when no language file can give them.
const struct {
    int number;
    const char* text;
} kFallbackMessages[] = {
    {textid::kMsgFileTooLarge, "This file is too large and was not read:"},
    {textid::kMsgSettingsNotSaved, "The settings could not be saved; the file was left as it was:"},
    {textid::kMsgBandLimitRefused,
     "A band limit in Settings.ini is above 999.99999 MHz and was not used:"},
    {textid::kMsgTraceFailed, "The serial trace file could not be created:"},
    {textid::kMsgPacingUnknown,
     "Pacing in section [Link] is neither answer nor documented; the documented pacing is used:"},
};

const char* const kSetting = "Setting";
const char* const kFreqNums = "FreqNums";

// Cuts a trailing UTF-8 sequence that a byte limit left incomplete, so that a
// long Chinese text never ends in half a character.
void DropPartialUtf8Tail(std::string& s) {
    std::size_t i = s.size();
    std::size_t back = 0;
    while (i > 0 && back < 4) {
        unsigned char c = static_cast<unsigned char>(s[i - 1]);
        if ((c & 0xC0) != 0x80)
            break;
        --i;
        ++back;
    }
    if (i == 0)
        return;
    unsigned char lead = static_cast<unsigned char>(s[i - 1]);
    std::size_t need = (lead & 0xE0) == 0xC0   ? 1
                       : (lead & 0xF0) == 0xE0 ? 2
                       : (lead & 0xF8) == 0xF0 ? 3
                                               : 0;
    if (need > back)
        s.resize(i - 1);
}

} // namespace

char SelectUserLocale() {
    if (!std::setlocale(LC_ALL, ""))
        std::setlocale(LC_ALL, "C");
    const std::lconv* lc = std::localeconv();
    if (lc && lc->decimal_point && lc->decimal_point[0])
        return lc->decimal_point[0];
    return '.';
}

CSettings::CSettings(const std::string& exePath, const std::string& iniPath)
    : CSettings(datapaths::Beside(exePath, iniPath)) {}

CSettings::CSettings(const datapaths::Locations& where) : m_where(where) {
    m_chDecimalPoint = SelectUserLocale();
    m_strExeDir = where.exeDir;
    m_strIniPath = where.iniPath;
    // The user's copy starts as the shipped default. When it cannot be made
    // (no writable home), the default is read as it is and never written.
    if (!datapaths::CreateUserSettings(where) && files::FileExists(where.defaultIni)) {
        m_strIniPath = where.defaultIni;
        m_bWriteBackAtExit = false;
    }
    // Help is a folder of pages among the data files.
    m_strHelpPath = DataFile("help/");
    Load();
}

CSettings::~CSettings() {
    if (m_bWriteBackAtExit)
        WriteBack();
}

void CSettings::Load() {
    if (Profile::IsTooLarge(m_strIniPath))
        Problem(textid::kMsgFileTooLarge, m_strIniPath);
    m_nComPort = Profile::GetInt(m_strIniPath, kSetting, "ComPort", m_nComPort);
    m_strModelName = Profile::GetString(m_strIniPath, kSetting, "ModelName", "", kTextBuffer);
    m_strModelList = Profile::GetString(m_strIniPath, kSetting, "ModelList", "", kTextBuffer);
    m_strCompany = Profile::GetString(m_strIniPath, kSetting, "Company", "", kTextBuffer);
    m_nFreqRange = Profile::GetInt(m_strIniPath, kSetting, "FreqRange", m_nFreqRange);
    // The range index is also the band byte of a new image: 0 VHF, 1 UHF, any
    // other value both bands. Only the first three ranges can be active, so any
    // other value is read as 2; left as it was, it would put a band byte beside
    // channels of another range.
    if (m_nFreqRange < 0 || m_nFreqRange > 2)
        m_nFreqRange = 2;
    ReadRanges();
    m_strTPassword = Profile::GetString(m_strIniPath, kSetting, "TPassword", "", kTextBuffer);
    m_strTracePath = Profile::GetString(m_strIniPath, "Debug", "Trace", "", 4096);
    const std::string pacing = Profile::GetString(m_strIniPath, "Link", "Pacing", "", kTextBuffer);
    if (!pacing.empty() && !ParsePacing(pacing, m_pacing)) {
        // A value the program does not know: the safe, slower pacing.
        m_pacing = LinkPacing::Documented;
        Problem(textid::kMsgPacingUnknown, pacing);
    }
}

void CSettings::ReadRanges() {
    int count = Profile::GetInt(m_strIniPath, kFreqNums, "Number", 0);
    // A negative or absurd count gives no table rather than a huge one.
    if (count < 0)
        count = 0;
    if (count > 1000)
        count = 1000;
    m_nRangeCount = count;
    m_pRanges.assign(static_cast<std::size_t>(count), FreqRangeEntry());
    for (int i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Freq%d", i);
        std::string value = Profile::GetString(m_strIniPath, kFreqNums, key, "", kTextBuffer);
        FreqRangeEntry& e = m_pRanges[static_cast<std::size_t>(i)];
        int* numbers[5] = {&e.lo1, &e.hi1, &e.lo2, &e.hi2, &e.tag};
        std::size_t pos = 0;
        for (int field = 0; field < 6 && pos <= value.size(); ++field) {
            std::size_t comma = value.find(',', pos);
            std::string part = value.substr(pos, comma == std::string::npos ? comma : comma - pos);
            if (field < 5)
                *numbers[field] = Profile::ParseLeadingInt(part);
            else
                e.name = part;
            if (comma == std::string::npos)
                break;
            pos = comma + 1;
        }
        // The image holds frequencies up to 999.99999 MHz; a limit above that
        // cannot be stored and is not used (its range keeps only its name).
        if (std::max({e.lo1, e.hi1, e.lo2, e.hi2}) > kMaxBandLimitMhz) {
            Problem(textid::kMsgBandLimitRefused, std::string("[FreqNums] ") + key);
            e.lo1 = e.hi1 = e.lo2 = e.hi2 = 0;
        }
    }
}

void CSettings::LoadLanguage() {
    m_nLanguage = Profile::GetInt(m_strIniPath, kSetting, "Language", 0);
    m_strLangPath = DataFile(m_nLanguage == 0 ? "QLB_EN.lng" : "QLB_CN.lng");
    if (Profile::IsTooLarge(m_strLangPath))
        Problem(textid::kMsgFileTooLarge, m_strLangPath);
}

void CSettings::SetLanguage(int language) {
    m_nLanguage = language == 0 ? 0 : 1;
    m_strLangPath = DataFile(m_nLanguage == 0 ? "QLB_EN.lng" : "QLB_CN.lng");
    m_bLanguageChosen = true;
}

const char* PacingName(CSettings::LinkPacing pacing) {
    return pacing == CSettings::LinkPacing::Documented ? "documented" : "answer";
}

bool ParsePacing(const std::string& text, CSettings::LinkPacing& pacing) {
    if (text == "answer")
        pacing = CSettings::LinkPacing::Answer;
    else if (text == "documented")
        pacing = CSettings::LinkPacing::Documented;
    else
        return false;
    return true;
}

std::string CSettings::Lookup(const char* prefix, int number, std::size_t bufSize) const {
    char key[32];
    std::snprintf(key, sizeof key, "%s%05d", prefix, number);
    std::string value = Profile::GetString(m_strLangPath, kSetting, key, "", bufSize);
    if (value.size() == bufSize - 1)
        DropPartialUtf8Tail(value);
    return value;
}

std::string CSettings::GetText(int number) const {
    return Lookup("S02", number, kLangTextBuffer);
}

std::string CSettings::GetMessage(int number) const {
    return Lookup("S01", number, kLangMessageBuffer);
}

void CSettings::SplitText(int number, std::vector<std::string>& list) const {
    for (const std::string& item : itemlist::SplitPlain(GetText(number)))
        list.push_back(item);
}

std::string CSettings::ValueToText(int listNumber, int value) const {
    return itemlist::ValueToText(GetText(listNumber), value);
}

int CSettings::TextToValue(int listNumber, const std::string& text) const {
    return itemlist::TextToValue(GetText(listNumber), text);
}

std::string CSettings::ComposeTitle() const {
    std::string title = m_strCompany;
    if (m_nLanguage != 1)
        title += ' ';
    return title + GetText(textid::kTitleSuffix);
}

int CSettings::GetLevel() const {
    return Profile::GetInt(m_strIniPath, "Level", "Level", 0);
}

std::string CSettings::DataFile(const std::string& name) const {
    return datapaths::FindDataFile(m_where, name);
}

const FreqRangeEntry& CSettings::ActiveRange() const {
    if (m_pRanges.empty())
        return m_emptyRange;
    if (m_nFreqRange < 0 || static_cast<std::size_t>(m_nFreqRange) >= m_pRanges.size())
        return m_pRanges.back();
    return m_pRanges[static_cast<std::size_t>(m_nFreqRange)];
}

FreqRangeEntry& CSettings::ActiveRange() {
    return const_cast<FreqRangeEntry&>(static_cast<const CSettings*>(this)->ActiveRange());
}

std::vector<std::string> CSettings::ModelNames() const {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= m_strModelList.size()) {
        std::size_t comma = m_strModelList.find(',', pos);
        std::string item =
            m_strModelList.substr(pos, comma == std::string::npos ? comma : comma - pos);
        if (!item.empty())
            names.push_back(item);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return names;
}

bool CSettings::WriteBack() const {
    // The keys in one rewrite through a temporary file: a full disk or a
    // crash leaves the old file whole. Language only once the user chose
    // one, so that a file read without it keeps its own.
    std::vector<std::pair<std::string, std::string>> keys{
        {"ComPort", std::to_string(m_nComPort)},
        {"FreqRange", std::to_string(m_nFreqRange)},
        {"ModelName", m_strModelName}};
    if (m_bLanguageChosen)
        keys.emplace_back("Language", std::to_string(m_nLanguage));
    const bool ok = Profile::WriteStrings(m_strIniPath, kSetting, keys);
    if (!ok)
        messages::Show(FileMessage(textid::kMsgSettingsNotSaved, m_strIniPath));
    return ok;
}

std::string CSettings::FileMessage(int number, const std::string& detail) const {
    std::string text = GetMessage(number);
    if (text.empty()) {
        // Without a language file (one too large to read, say) the user still
        // learns which file is at fault.
        for (const auto& fallback : kFallbackMessages)
            if (fallback.number == number)
                text = fallback.text;
    }
    return text + " " + detail;
}

void CSettings::Problem(int number, const std::string& detail) {
    m_problems.emplace_back(number, detail);
}

void CSettings::ReportLoadProblems() {
    for (const auto& problem : m_problems)
        messages::Show(FileMessage(problem.first, problem.second));
    m_problems.clear();
}
