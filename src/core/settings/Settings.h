#pragma once

#include "core/platform/DataPaths.h"

#include <string>
#include <utility>
#include <vector>

// One frequency range of Settings.ini: two bands in whole megahertz (a
// single-band range repeats its pair), the tag kept as item data of the FREQ
// RANGE list, and the name shown there.
struct FreqRangeEntry {
    int lo1 = 0;
    int hi1 = 0;
    int lo2 = 0;
    int hi2 = 0;
    int tag = 0;
    std::string name;
};

// The settings object: reads Settings.ini (where datapaths::Resolve finds it), holds the
// paths and the values every part reads (COM port, model, frequency range,
// title, language file), hosts the language-file lookups, and writes ComPort,
// FreqRange and ModelName back when it is destroyed at the end of the process.
class CSettings {
public:
    // Reads <folder>/Settings.ini, where folder is the part of the
    // executable's full path exePath up to its last '/'. A tool may name
    // another settings file in iniPath; the language files stay beside the
    // executable.
    explicit CSettings(const std::string& exePath, const std::string& iniPath = std::string());
    // Reads the Settings.ini of where, created first from the shipped default
    // when where asks for it (should that fail, the default is read and never
    // written back). Language files and help come from where's folders.
    explicit CSettings(const datapaths::Locations& where);
    virtual ~CSettings();

    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // --- Language lookups -------------------------------------------------
    // Reads Language from Settings.ini (default 0) and selects QLB_EN.lng for
    // 0, QLB_CN.lng for any other value.
    void LoadLanguage();
    // Switches to language 0 (English) or 1 (Chinese) now and keeps the
    // choice: WriteBack then writes Language as well.
    void SetLanguage(int language);
    std::string GetText(int number) const;    // key "S02%05d", at most 25599 bytes
    std::string GetMessage(int number) const; // key "S01%05d", at most 255 bytes
    void SplitText(int number, std::vector<std::string>& list) const;
    std::string ValueToText(int listNumber, int value) const;
    int TextToValue(int listNumber, const std::string& text) const;

    // m_strCompany, a blank unless m_nLanguage is 1, language text 128.
    std::string ComposeTitle() const;
    // Level of section Level (default 0): the menu level of the main frame.
    int GetLevel() const;
    // A shipped file by its name in the data folder ("QLB_CN.lng",
    // "templates/101.dlg"); the settings folder's own copy wins.
    std::string DataFile(const std::string& name) const;
    const datapaths::Locations& Where() const { return m_where; }

    // The active range entry. m_nFreqRange outside the table falls back to the
    // last entry (the widest one in the shipped table), and with no table at
    // all to an empty entry, so the range index can never read outside it.
    const FreqRangeEntry& ActiveRange() const;
    FreqRangeEntry& ActiveRange();
    // Model names of ModelList, empty items skipped.
    std::vector<std::string> ModelNames() const;

    // Writes ComPort, FreqRange and ModelName into Settings.ini now, in one
    // rewrite; on failure the file stays as it was and message 2049 names
    // it. The destructor does this when m_bWriteBackAtExit is set.
    bool WriteBack() const;

    // What loading found wrong (a file too large to read, a band limit the
    // image cannot hold), shown once the language file is known and the
    // program's message routine is in place.
    void ReportLoadProblems();
    bool HasLoadProblems() const { return !m_problems.empty(); }
    // Language message number followed by a blank and detail (a file name,
    // a key); a built-in English text when the language file has none.
    std::string FileMessage(int number, const std::string& detail) const;

    // Fields in the order of the settings table.
    char m_chDecimalPoint = '.';
    int m_nComPort = 1;
    int m_nRangeCount = 0;
    std::vector<FreqRangeEntry> m_pRanges;
    std::string m_strModelList;
    std::string m_strModelName;
    std::string m_strCompany;
    std::string m_strTitle;
    int m_nFreqRange = 0;
    std::string m_strExeDir;
    std::string m_strIniPath;
    std::string m_strHelpPath;
    std::string m_strLangPath;
    int m_nLanguage = 1;
    std::string m_strTPassword;
    // Key Trace of section Debug: where the serial trace goes (empty: none).
    std::string m_strTracePath;
    // Key Pacing of section Link: how a transfer waits for the radio's
    // answers. Answer: take each answer as soon as it is in; Documented: the
    // fixed pauses the radio's protocol documents, for a radio that needs them.
    enum class LinkPacing { Answer, Documented };
    LinkPacing m_pacing = LinkPacing::Answer;

    // Tools that only look at files (tevcli) switch this off so that they do
    // not rewrite the user's Settings.ini.
    bool m_bWriteBackAtExit = true;

    static constexpr std::size_t kTextBuffer = 100;        // Settings.ini texts
    static constexpr std::size_t kLangTextBuffer = 25600;  // language texts
    static constexpr std::size_t kLangMessageBuffer = 256; // language messages
    static constexpr int kMaxBandLimitMhz = 999;           // 999.99999 fits the image

private:
    void Load();
    void ReadRanges();
    std::string Lookup(const char* prefix, int number, std::size_t bufSize) const;
    void Problem(int number, const std::string& detail);

    datapaths::Locations m_where;
    FreqRangeEntry m_emptyRange;
    std::vector<std::pair<int, std::string>> m_problems;
    bool m_bLanguageChosen = false;
};

// "answer" / "documented", and back; ParsePacing answers false for any other
// text and leaves pacing as it was.
const char* PacingName(CSettings::LinkPacing pacing);
bool ParsePacing(const std::string& text, CSettings::LinkPacing& pacing);

// Selects the user's locale for every category (as the program does at
// start-up) and answers the first character of its decimal point.
char SelectUserLocale();
