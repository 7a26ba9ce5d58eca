/*
 * Maps context numbers to the manual's topics through one fixed static table that is searched in
 * order. Find returns the first entry whose number matches, so wherever a number appears twice the
 * earlier entry wins. Resolve tries a control's id before its template's number and skips any
 * number that is zero or negative. Table hands out the whole array with its length. Every pointer
 * returned points into the static table and stays valid for the whole run; none is to be freed.
 */
#include "gui/frame/HelpContexts.h"

#include "gui/frame/CommandIds.h"

#include <iterator>

namespace {

// Context number, page, anchor. Form 101 lists every control, label and group
// box; a dialog lists its template and the controls worth a topic of their
// own (the others fall back to their dialog). Ids 1, 2 and 9 (OK, Cancel,
// Help) are shared by every dialog and deliberately have no entry.
const HelpTopic kTopics[] = {
    // Commands (menu entries and toolbar buttons)
    {commandid::kFileNew, "files.html", "new"},
    {commandid::kFileOpen, "files.html", "open"},
    {commandid::kFileSave, "files.html", "save"},
    {commandid::kFileSaveAs, "files.html", "save"},
    {commandid::kFileImport, "files.html", "csv-import"},
    {commandid::kFileExport, "files.html", "csv-export"},
    {commandid::kFileExportConfig, "config.html", "keys"},
    {commandid::kFileImportConfig, "config.html", "load"},
    {commandid::kDeviceWriteFleet, "fleet.html", "dialog"},
    // Edit menu: undo, and the commands on whole channels
    {commandid::kEditUndo, "window.html", "undo"},
    {commandid::kEditRedo, "window.html", "undo"},
    {commandid::kEditCut, "channels.html", "rows"},
    {commandid::kEditCopy, "channels.html", "rows"},
    {commandid::kEditPaste, "channels.html", "rows"},
    {commandid::kEditDelete, "channels.html", "rows"},
    {commandid::kEditInsert, "channels.html", "rows"},
    {commandid::kEditMoveUp, "channels.html", "rows"},
    {commandid::kEditMoveDown, "channels.html", "rows"},
    {commandid::kEditSortRx, "channels.html", "rows"},
    {commandid::kEditSortName, "channels.html", "rows"},
    // Edit menu: one field on many channels; View > Language
    {commandid::kEditSetField, "channels.html", "bulk"},
    {commandid::kEditFillSeries, "channels.html", "bulk"},
    {commandid::kViewLanguageEnglish, "window.html", "language"},
    {commandid::kViewLanguageChinese, "window.html", "language"},
    {commandid::kFilePrint, "printing.html", "print"},
    {commandid::kFilePrintPreview, "printing.html", "preview"},
    {commandid::kFilePrintSetup, "printing.html", "setup"},
    {commandid::kFileRecentFirst, "files.html", "recent"},
    {commandid::kFileExit, "window.html", "menus"},
    {commandid::kDeviceRead, "transfer.html", "read"},
    {commandid::kDeviceWrite, "transfer.html", "write"},
    {commandid::kDeviceE2Map, "e2map.html", ""},
    {commandid::kViewToolBar, "window.html", "toolbar"},
    {commandid::kViewStatusBar, "window.html", "statusbar"},
    {commandid::kViewRadio, "fm.html", ""},
    {commandid::kViewAni, "ani.html", ""},
    {commandid::kViewAdjust, "service.html", "login"},
    {commandid::kComPort, "connect.html", "port-dialog"},
    {commandid::kHelpIndex, "index.html", ""},
    {commandid::kHelpAbout, "window.html", "about"},
    {commandid::kHelpContext, "window.html", "context-help"},
    {commandid::kHelpContextMode, "window.html", "context-help"},

    // About box (100)
    {100, "window.html", "about"},
    {103, "window.html", "about"},
    {1100, "window.html", "about"},
    {1101, "window.html", "about"},
    {1102, "window.html", "about"},
    {1103, "window.html", "about"},
    {1104, "window.html", "about"},

    // Main form (101): the form as a whole
    {101, "window.html", "form"},
    // Type group: model, frequency range, band limits
    {1550, "range.html", ""},
    {1551, "range.html", "model"},
    {1555, "range.html", "model"},
    {1553, "range.html", "range"},
    {1554, "range.html", "range"},
    {1560, "range.html", "band-limits"},
    {1561, "range.html", "band-limits"},
    {1562, "range.html", "band-limits"},
    {1563, "range.html", "band-limits"},
    {1564, "range.html", "band-limits"},
    {1565, "range.html", "band-limits"},
    {1566, "range.html", "band-limits"},
    {1567, "range.html", "band-limits"},
    // VFO group
    {1819, "vfo.html", ""},
    {1820, "vfo.html", "vfo-choice"},
    {1821, "vfo.html", "vfo-choice"},
    {1830, "vfo.html", "rx-freq"},
    {1831, "vfo.html", "rx-freq"},
    {1833, "vfo.html", "rx-freq"},
    {1822, "vfo.html", "tones"},
    {1823, "vfo.html", "tones"},
    {1824, "vfo.html", "tones"},
    {1825, "vfo.html", "tones"},
    {1826, "vfo.html", "power"},
    {1827, "vfo.html", "power"},
    {1828, "vfo.html", "wide"},
    {1829, "vfo.html", "wide"},
    {1840, "vfo.html", "bcl"},
    {1841, "vfo.html", "bcl"},
    {1838, "vfo.html", "txend"},
    {1839, "vfo.html", "txend"},
    {1842, "vfo.html", "scrambler"},
    {1843, "vfo.html", "scrambler"},
    {1834, "vfo.html", "step"},
    {1835, "vfo.html", "step"},
    {1844, "vfo.html", "step-dir"},
    {1845, "vfo.html", "step-dir"},
    {1836, "vfo.html", "step-dir"},
    {1837, "vfo.html", "step-dir"},
    {1846, "vfo.html", "beatshift"},
    {1847, "vfo.html", "beatshift"},
    // Option Function group
    {1459, "options.html", ""},
    {1473, "options.html", "sql"},
    {1474, "options.html", "sql"},
    {1475, "options.html", "sql"},
    {1476, "options.html", "sql"},
    {1322, "options.html", "tot"},
    {1323, "options.html", "tot"},
    {1324, "options.html", "tot"},
    {1325, "options.html", "tot"},
    {1464, "options.html", "sys-work-mode"},
    {1465, "options.html", "sys-work-mode"},
    {1492, "options.html", "sel-freq"},
    {1493, "options.html", "sel-freq"},
    {1494, "options.html", "radio-work-mode"},
    {1495, "options.html", "radio-work-mode"},
    {1510, "options.html", "emergency"},
    {1511, "options.html", "emergency"},
    {1490, "options.html", "channel-disp"},
    {1491, "options.html", "channel-disp"},
    {1466, "options.html", "batt-save"},
    {1470, "options.html", "key-tone"},
    {1471, "options.html", "blt"},
    {1481, "options.html", "pairs-mode"},
    {1480, "options.html", "apo"},
    {1479, "options.html", "rep-code"},
    {1472, "options.html", "radio"},
    // SCAN group
    {1330, "options.html", "scan"},
    {1339, "options.html", "scan-mode"},
    {1340, "options.html", "scan-mode"},
    {1337, "options.html", "scan-tx-mode"},
    {1338, "options.html", "scan-tx-mode"},
    {1341, "options.html", "prio"},
    {1335, "options.html", "prio"},
    {1336, "options.html", "prio"},
    {1331, "options.html", "scan-delays"},
    {1332, "options.html", "scan-delays"},
    {1333, "options.html", "scan-delays"},
    {1334, "options.html", "scan-delays"},
    // ANI group
    {1251, "options.html", "ani"},
    {1478, "options.html", "ani"},
    {1252, "options.html", "ani"},
    {1253, "options.html", "ani"},
    {1254, "options.html", "ani"},
    {1255, "options.html", "ani"},
    // VOX group
    {1310, "options.html", "vox"},
    {1314, "options.html", "vox"},
    {1315, "options.html", "vox"},
    {1312, "options.html", "vox"},
    {1313, "options.html", "vox"},
    // Channel grid, its column ids and its in-place editors
    {1703, "channels.html", ""},
    {1702, "channels.html", ""},
    {1710, "channels.html", "banks"},
    {1712, "channels.html", "rx-freq"},
    {1706, "channels.html", "rx-freq"},
    {1716, "channels.html", "tx-freq"},
    {1714, "channels.html", "tones"},
    {1718, "channels.html", "tones"},
    {1701, "channels.html", "tones"},
    {1720, "channels.html", "flags"},
    {1722, "channels.html", "flags"},
    {1726, "channels.html", "flags"},
    {1744, "channels.html", "flags"},
    {1732, "channels.html", "flags"},
    {1728, "channels.html", "flags"},
    {1746, "channels.html", "name"},
    {1050, "channels.html", "name"},

    // Communication Port (150)
    {150, "connect.html", "port-dialog"},
    // Radio, the FM receiver (155)
    {155, "fm.html", ""},
    {1127, "fm.html", "vfofreq"},
    {1128, "fm.html", "vfofreq"},
    {1120, "fm.html", "presets"},
    // Adjust, live power adjustment (157)
    {157, "service.html", "adjust"},
    // ANI CODE (159)
    {159, "ani.html", ""},
    {1141, "ani.html", "group"},
    {1142, "ani.html", "group"},
    {1140, "ani.html", "codes"},
    {1143, "ani.html", "codes"},
    // Transfer (1601)
    {1601, "transfer.html", "progress"},
    // Adjust Login (164)
    {164, "service.html", "login"},
    {3130, "service.html", "login"},
    {3131, "service.html", "login"},
    {3134, "service.html", "manual-tune"},
    {3132, "service.html", "tune1"},
    {3133, "service.html", "adjust"},
    // TUNE PARAM (166)
    {166, "service.html", "tune-param"},
    // EEPROM Map (176)
    {176, "e2map.html", ""},
    {1082, "e2map.html", "table"},
    {2066, "e2map.html", "table"},
    {2067, "e2map.html", "table"},
    {2068, "e2map.html", "changes"},
};

} // namespace

namespace helpcontexts {

// Entries are compared in table order until one matches. A number absent from the table gives
// nullptr, and the caller then shows the default page.
const HelpTopic* Find(int context) {
    for (const HelpTopic& topic : kTopics)
        if (topic.context == context)
            return &topic;
    // No entry has this number.
    return nullptr;
}

// For example, a request from control 1830 inside the main form finds its own entry (vfo.html,
// rx-freq). A control whose id has no entry inside dialog 155 falls back to that template and
// opens fm.html at its top.
const HelpTopic* Resolve(int controlId, int templateId) {
    // A control id of zero or less is never looked up, so a widget without an id goes straight to
    // its template.
    if (controlId > 0)
        if (const HelpTopic* topic = Find(controlId))
            return topic;
    // A template number of zero or less gives nullptr without a lookup.
    return templateId > 0 ? Find(templateId) : nullptr;
}

// count is written before the return; the pointer is to the first of count entries.
const HelpTopic* Table(std::size_t& count) {
    // std::size yields the array's element count at compile time, so entries added to the table
    // are counted automatically.
    count = std::size(kTopics);
    return kTopics;
}

} // namespace helpcontexts
