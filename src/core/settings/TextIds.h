#pragma once

// Numbers of the language texts (keys "S02%05d") and messages (keys
// "S01%05d") that the code looks up directly. Every number used in the code
// has its name here, and the language-file tests check that both files give a
// non-empty text for each entry of the tables at the end.
//
// Dialog captions, control labels and the item lists of combo and list boxes
// are found by template number and control id while a dialog is relabelled;
// they need no name, but the tables below list them so that the tests can
// check both files for them.
namespace textid {

// --- Texts ------------------------------------------------------------------
constexpr int kCheckOn = 20;  // a set check option in the report
constexpr int kCheckOff = 21; // a cleared check option in the report
constexpr int kTitleSuffix = 128;
constexpr int kFmNoFrequency = 901;
constexpr int kAboutCompanySuffix = 1102; // after the company in the About box
constexpr int kFmGridHeaders = 1120;      // plain items "Header,width"
constexpr int kAniGridHeaders = 1140;     // plain items "Header,width"
constexpr int kAdjustValuePrefix = 1154;  // followed by the value ("%d")
constexpr int kReportOptions = 1459;
constexpr int kReportRadio = 1550;
constexpr int kLabelModel = 1551;
constexpr int kLabelFreqRange = 1553;
constexpr int kLabelUhfFreq = 1562;
constexpr int kLabelVhfFreq = 1565;
// The report's note beside band limits that make no usable band.
constexpr int kReportUnusableBand = 2220;
constexpr int kTransferReadCaption = 1601;
constexpr int kTransferWriteCaption = 1602;
// Progress lines: printf formats with one integer (the percentage); the
// text carries its own "%%", so nothing is appended to it.
constexpr int kTransferReadProgress = 1604;
constexpr int kTransferWriteProgress = 1605;
constexpr int kReportChannels = 1702;
constexpr int kToneNone = 1707;
constexpr int kStatusReady = 2001;     // the status bar's idle text
constexpr int kRecentFileEmpty = 2002; // the File menu's entry while no file is recent
// Status notes on frequencies the form adapted; the caller fills in %1 to %3.
constexpr int kNoteIntoBands = 2200;     // %1 typed, %2 the bands, %3 stored
constexpr int kNoteOntoRaster = 2201;    // %1 typed, %2 stored
constexpr int kNoteTxOutOfBands = 2202;  // %1 TX kept, %2 the moved TX, %3 the bands
constexpr int kNoteTxOffRaster = 2203;   // %1 TX kept, %2 the moved TX
constexpr int kNoteTxLeavesBands = 2204; // %1 TX kept, %2 the bands (moved below 0 MHz)
// A document without a file, and the question about the radio's tuning block
constexpr int kUntitled = 2240;          // the title's name of a document without a file
constexpr int kTuningRadioValues = 2241; // label of the radio's own tuning bytes
constexpr int kTuningDataValues = 2242;  // label of the data's tuning bytes
constexpr int kTuningAnswers = 2243;     // what Yes, No and Cancel do in the question
// Device > Write to Several Radios
constexpr int kFleetTitle = 2480;
constexpr int kFleetPort = 2481;
constexpr int kFleetRadio = 2482;
constexpr int kFleetProgress = 2483;
constexpr int kFleetResult = 2484;
constexpr int kFleetAniIds = 2485;
constexpr int kFleetForce = 2486;
constexpr int kFleetAddDevice = 2487;
constexpr int kFleetAdd = 2488;
constexpr int kFleetStart = 2489;
constexpr int kFleetCancel = 2490;
constexpr int kFleetClose = 2491;
constexpr int kFleetVerified = 2492;
constexpr int kFleetWritten = 2493;
constexpr int kFleetRefused = 2494;
constexpr int kFleetFailedAt = 2495;
constexpr int kFleetFailed = 2496;
constexpr int kFleetCancelled = 2497;
constexpr int kFleetPartly = 2498;
constexpr int kFleetAniId = 2499;
constexpr int kFleetSummary = 2500;
constexpr int kFleetPartlyList = 2501;
constexpr int kFleetWriting = 2502;
constexpr int kFleetVerifying = 2503;
constexpr int kFleetPacing = 2504;
constexpr int kFleetIntro = 2505;
constexpr int kMenuFleetWrite = 2506;
// File > Export and Import Configuration
constexpr int kCmdExportConfig = 2507;
constexpr int kCmdImportConfig = 2508;
constexpr int kConfigFilter = 2509;
constexpr int kEditImportConfig = 2510;
constexpr int kConfigNotImported = 2511;
constexpr int kConfigNotWritten = 2512;
constexpr int kConfigNotRead = 2513;
// Summaries of an import or a paste of channel lists
constexpr int kImportCounts = 2440;         // %1 imported, %2 of them adapted, %3 skipped
constexpr int kImportCountsPlain = 2441;    // %1 imported, %2 skipped (none adapted)
constexpr int kImportOnLine = 2442;         // %1 what happened, %2 the line
constexpr int kImportOnLines = 2443;        // %1 what happened, %2 the lines ("2-5, 7")
constexpr int kImportLocationsFrom0 = 2444; // Locations counted from 0 moved one on
constexpr int kImportNameClash = 2445;      // %1 the name rows were adapted into
constexpr int kImportNothingYet = 2446;     // %1 the counts; nothing changes before Import
constexpr int kImportSkippedNote = 2447;    // %1 why rows were skipped
// The pacing a transfer ran (kPacingFellBack: printf format, the block address)
constexpr int kPacingAnswer = 2340;
constexpr int kPacingDocumented = 2341;
constexpr int kPacingFellBack = 2342;
// The desktop program's newcomer texts: file names, banks, language, port
// device, bulk edits (the menu entries' numbers are their command ids)
constexpr int kFileFilter = 2380;      // "%1 data files (*.dat)", %1 the model
constexpr int kBankFirst = 2381;       // the bank selector: channels 1-49 with VFO A
constexpr int kBankSecond = 2382;      // channels 51-99 with VFO B
constexpr int kBankAll = 2383;         // a range with one bank of 99 channels
constexpr int kMenuLanguage = 2384;    // View > Language
constexpr int kLanguageEnglish = 2385; // its entries, each in its own language
constexpr int kLanguageChinese = 2386;
constexpr int kPortDevice = 2387;     // port dialog: the device field's label
constexpr int kPortDeviceHint = 2388; // what the device field takes
constexpr int kCmdSetField = 2389;    // Edit > Set Field...
constexpr int kCmdFillSeries = 2390;  // Edit > Fill Series...
constexpr int kSetFieldCaption = 2391;
constexpr int kSetFieldColumn = 2392;
constexpr int kSetFieldValue = 2393;
constexpr int kBulkChannels = 2394; // "%1 channels: %2", the count and the list
constexpr int kFillCaption = 2395;
constexpr int kFillFrequencies = 2396;
constexpr int kFillFirst = 2397;
constexpr int kFillStep = 2398;
constexpr int kFillNames = 2399;
constexpr int kFillPattern = 2400;
constexpr int kFillFirstNumber = 2401;
constexpr int kEditSetField = 2402;   // undo step: %1 the column, %2 the channel count
constexpr int kEditFillSeries = 2403; // undo step: %1 the channel count

// Channel grid column headers (also the report's table header), in column
// order. The report prefixes each channel number with kColChannel's text.
constexpr int kColChannel = 1710;
constexpr int kColRxFreq = 1712;
constexpr int kColDecode = 1714;
constexpr int kColTxFreq = 1716;
constexpr int kColEncode = 1718;
constexpr int kColPower = 1720;
constexpr int kColWide = 1722;
constexpr int kColBcl = 1726;
constexpr int kColBeatShift = 1728;
constexpr int kColScrambler = 1732;
constexpr int kColTxEnd = 1744;
constexpr int kColName = 1746;
constexpr int kGridColumns[] = {kColChannel, kColRxFreq,    kColTxFreq,    kColDecode,
                                kColEncode,  kColPower,     kColWide,      kColBcl,
                                kColTxEnd,   kColScrambler, kColBeatShift, kColName};

// Main menu: the title of the top-level menu at position p is kMenuTitleBase
// + p; entries carry their command id as text number, with the shortcut after
// a tab character.
constexpr int kMenuTitleBase = 32790;
constexpr int kMenuTitleCount = 5;
constexpr int kMenuEntries[] = {57600, 57601, 57603, 57604, 57607, 57609, 57606,
                                57665, 32772, 32773, 32783, 59392, 59393, 32786,
                                32788, 32787, 32771, 57667, 57664, 32818, 32819};

// Option labels of form 101 in the report's order (SQLA ... VOX DELAY).
constexpr int kReportOptionLabels[] = {1473, 1322, 1475, 1324, 1464, 1492, 1494, 1510, 1490,
                                       1466, 1470, 1471, 1481, 1480, 1479, 1472, 1339, 1337,
                                       1341, 1335, 1331, 1333, 1478, 1252, 1254, 1314, 1312};

// Tuning parameters: label kTuneLabelBase + k and RangeSpec kTuneRangeBase + k
// of field k.
constexpr int kTuneLabelBase = 3500;
constexpr int kTuneRangeBase = 3600;
constexpr int kTuneFieldCount = 21;
// Service functions: the status bar's note after an unconfirmed end of a live
// adjustment, and one line of a tuning check's difference (%1 the label, %2
// the offset, %3 the value written, %4 the value read back).
constexpr int kAdjustModeNote = 2260;
constexpr int kTuneDifferenceLine = 2261;

// --- Item lists ---------------------------------------------------------------
// Channel flags (value 1 in a new channel: HIGH, WIDE and OFF for the rest).
constexpr int kListChPower = 1721;
constexpr int kListChWide = 1723;
constexpr int kListChBcl = 1727;
constexpr int kListChBeatShift = 1729;
constexpr int kListChScrambler = 1733;
constexpr int kListChTxEnd = 1745;
// VFO fields.
constexpr int kListVfoPower = 1827;
constexpr int kListVfoWide = 1829;
constexpr int kListVfoStep = 1835;
constexpr int kListVfoTxEnd = 1839;
constexpr int kListVfoBcl = 1841;
constexpr int kListVfoScrambler = 1843;
constexpr int kListVfoStepDir = 1845;
constexpr int kListVfoBeatShift = 1847;
// Options of form 101.
constexpr int kListAniGroup = 1253;
constexpr int kListVoxDelay = 1313;
constexpr int kListVoxLevel = 1315;
constexpr int kListTota = 1323;
constexpr int kListTotb = 1325;
constexpr int kListRcvDelay = 1332;
constexpr int kListScanTxDelay = 1334;
constexpr int kListPrio = 1336;
constexpr int kListScanTxMode = 1338;
constexpr int kListScanMode = 1340;
constexpr int kListSysWorkMode = 1465;
constexpr int kListSqla = 1474;
constexpr int kListSqlb = 1476;
constexpr int kListChannelDisp = 1491;
constexpr int kListSelFreq = 1493;
constexpr int kListRadioWorkMode = 1495;
constexpr int kListEmergency = 1511;
// Dialogs.
constexpr int kListAniDialogGroup = 1142; // position i is ANI table group i
constexpr int kListAdjustPoints = 1157;   // list box: keyed items only
constexpr int kListKill = 3136;

// Every item list that RelabelDialog, ValueToText and TextToValue use.
constexpr int kAllListNumbers[] = {
    kListChPower,     kListChWide,         kListChBcl,        kListChBeatShift,  kListChScrambler,
    kListChTxEnd,     kListVfoPower,       kListVfoWide,      kListVfoStep,      kListVfoTxEnd,
    kListVfoBcl,      kListVfoScrambler,   kListVfoStepDir,   kListVfoBeatShift, kListAniGroup,
    kListVoxDelay,    kListVoxLevel,       kListTota,         kListTotb,         kListRcvDelay,
    kListScanTxDelay, kListPrio,           kListScanTxMode,   kListScanMode,     kListSysWorkMode,
    kListSqla,        kListSqlb,           kListChannelDisp,  kListSelFreq,      kListRadioWorkMode,
    kListEmergency,   kListAniDialogGroup, kListAdjustPoints, kListKill};

// A value a new image holds in a field shown through a list.
struct ListValue {
    int list;
    int value;
};
constexpr ListValue kNewImageValues[] = {
    {kListRcvDelay, 50},     {kListScanTxDelay, 50}, {kListVoxDelay, 30},    {kListVoxLevel, 2},
    {kListPrio, 1},          {kListSqla, 1},         {kListSqlb, 1},         {kListTota, 2},
    {kListTotb, 2},          {kListAniGroup, 1},     {kListSysWorkMode, 0},  {kListSelFreq, 0},
    {kListRadioWorkMode, 0}, {kListEmergency, 1},    {kListScanMode, 0},     {kListChannelDisp, 0},
    {kListScanTxMode, 0},    {kListChPower, 1},      {kListChWide, 1},       {kListChBcl, 1},
    {kListChBeatShift, 1},   {kListChTxEnd, 1},      {kListChScrambler, 1},  {kListVfoPower, 1},
    {kListVfoWide, 1},       {kListVfoBcl, 1},       {kListVfoBeatShift, 1}, {kListVfoTxEnd, 1},
    {kListVfoScrambler, 1},  {kListVfoStep, 0},      {kListVfoStepDir, 0}};

// --- Messages -----------------------------------------------------------------
constexpr int kMsgRangeChange = 800; // Yes/No: reset channels for a new range
constexpr int kMsgNotDataFile = 810; // the file's header is not ours
constexpr int kMsgConfirmExit = 816; // Yes/No/Cancel on closing the main window
constexpr int kMsgReadDone = 1136;
constexpr int kMsgWriteDone = 1137;
constexpr int kMsgReadFailed = 1138;      // printf format: the block address
constexpr int kMsgWriteFailed = 1139;     // printf format: the block address
constexpr int kMsgNoPort = 1143;          // no serial port could be opened
constexpr int kMsgNoAnswer = 1146;        // the radio did not answer the handshake
constexpr int kMsgTuneReadFailed = 1147;  // the tuning block could not be read
constexpr int kMsgFileTooShort = 2001;    // data file empty or shorter than 8320 bytes
constexpr int kMsgFileCannotOpen = 2002;  // data file missing or unreadable
constexpr int kMsgFileCannotWrite = 2003; // data file could not be saved
constexpr int kMsgBackupFailed = 2004;    // a read's backup could not be kept
constexpr int kMsgFileExists = 2005;      // Yes/No: replace the file Save As names
constexpr int kMsgPortRefused = 2006;     // a serial device refused for its permissions
constexpr int kMsgJoinGroup = 2007;       // how to join the group that owns a device
constexpr int kMsgSaveChanges = 2008;     // Yes/No/Cancel: save edits before New or Open
// No edit, no change
constexpr int kMsgDefaultBands = 2060;    // status note: stored band limits make no band
constexpr int kMsgBandLimitChange = 2061; // Yes/No: new band limits reset the channels
// Port failures, the link and the settings file
constexpr int kMsgPortMissing = 2040;       // the device does not exist
constexpr int kMsgPortNotDevice = 2041;     // a folder or a plain file, not a device
constexpr int kMsgPortNotSerial = 2042;     // a device without a serial line
constexpr int kMsgPortInUse = 2043;         // held by another program
constexpr int kMsgPortFailed = 2044;        // any other cause (the system's text follows)
constexpr int kMsgAskAdministrator = 2045;  // for a device owned by root
constexpr int kMsgPortUsed = 2046;          // names the port of a failed handshake
constexpr int kMsgFirstBlockRefused = 2047; // printf format: nothing was written
constexpr int kMsgFileTooLarge = 2048;      // a settings or language file over the bound
constexpr int kMsgSettingsNotSaved = 2049;  // Settings.ini could not be rewritten
constexpr int kMsgBandLimitRefused = 2050;  // a band limit above 999.99999 MHz
constexpr int kMsgTraceFailed = 2051;       // the serial trace file cannot be created
constexpr int kMsgPacingUnknown = 2290;     // [Link] Pacing holds an unknown value
// Service functions: tuning checks and backups, the end of a live adjustment
constexpr int kMsgTuneDiffers = 2260;        // the tuning read back differs (lines follow)
constexpr int kMsgTuneNotReadBack = 2261;    // acknowledged, but the read back failed
constexpr int kMsgAdjustNotEnded = 2262;     // the end of a live adjustment went unconfirmed
constexpr int kMsgAdjustNotRestored = 2263;  // Cancel could not send the earlier values back
constexpr int kMsgReloadTuning = 2264;       // Yes/No: read the radio over unwritten values
constexpr int kMsgTuningBackupFailed = 2265; // a tuning backup could not be kept (folder follows)
// The radio's own tuning block on a write
constexpr int kMsgTuningDiffers = 2240;    // Yes/No/Cancel: write the data's tuning values
constexpr int kMsgTuningReadFailed = 2241; // printf format: the tuning block's address
// Bulk edits and the port dialog's device path
constexpr int kMsgBulkEmpty = 2380;       // channels without a frequency were left (list follows)
constexpr int kMsgBulkBadValue = 2381;    // the column takes no such value (list follows)
constexpr int kMsgBulkOutOfBands = 2382;  // series frequencies outside the bands (list follows)
constexpr int kMsgBulkNameTooLong = 2383; // series names over six characters (list follows)
constexpr int kMsgFillNothing = 2384;     // Fill Series with neither part chosen
constexpr int kMsgPortPathMissing = 2385; // Yes/No: use a device path that is not there now
constexpr int kMsgPortPathBad = 2386;     // a device path must be absolute

// --- Tables -------------------------------------------------------------------
constexpr int kAllTexts[] = {
    kCheckOn, kCheckOff, kTitleSuffix, kFmNoFrequency, kAboutCompanySuffix, kFmGridHeaders,
    kAniGridHeaders, kAdjustValuePrefix, kReportOptions, kReportRadio, kLabelModel, kLabelFreqRange,
    kLabelUhfFreq, kLabelVhfFreq, kTransferReadCaption, kTransferWriteCaption,
    kTransferReadProgress, kTransferWriteProgress, kReportChannels, kToneNone, kStatusReady,
    kRecentFileEmpty,
    // the report
    kReportUnusableBand,
    // service functions
    kAdjustModeNote, kTuneDifferenceLine,
    // status notes on adapted frequencies
    kNoteIntoBands, kNoteOntoRaster, kNoteTxOutOfBands, kNoteTxOffRaster, kNoteTxLeavesBands,
    // grid columns
    kColChannel, kColRxFreq, kColDecode, kColTxFreq, kColEncode, kColPower, kColWide, kColBcl,
    kColBeatShift, kColScrambler, kColTxEnd, kColName,
    // menu titles and entries
    32790, 32791, 32792, 32793, 32794, 57600, 57601, 57603, 57604, 57607, 57609, 57606, 57665,
    32772, 32773, 32783, 59392, 59393, 32786, 32788, 32787, 32771, 57667, 57664,
    // dialog captions: About, form, port, FM radio, adjust, ANI, login, tuning, map
    100, 101, 150, 155, 157, 159, 164, 166, 176,
    // form 101: group boxes, labels, check boxes, radio buttons
    1560, 1561, 1819, 1820, 1821, 1822, 1824, 1826, 1828, 1830, 1834, 1836, 1838, 1840, 1842, 1844,
    1846, 1330, 1251, 1310, 1473, 1322, 1475, 1324, 1464, 1492, 1494, 1510, 1490, 1466, 1470, 1471,
    1481, 1480, 1479, 1472, 1339, 1337, 1341, 1335, 1331, 1333, 1478, 1252, 1254, 1314, 1312,
    // dialogs: About, port, FM radio, adjust, ANI, login, tuning, map, transfer
    1100, 1101, 1103, 1104, 9, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030,
    1031, 1032, 1033, 1034, 1035, 1036, 1127, 1156, 1141, 3130, 3132, 3133, 3134, 3135, 3550, 3551,
    2067, 1603,
    // tuning labels and value ranges
    3500, 3501, 3502, 3503, 3504, 3505, 3506, 3507, 3508, 3509, 3510, 3511, 3512, 3513, 3514, 3515,
    3516, 3517, 3518, 3519, 3520, 3600, 3601, 3602, 3603, 3604, 3605, 3606, 3607, 3608, 3609, 3610,
    3611, 3612, 3613, 3614, 3615, 3616, 3617, 3618, 3619, 3620,
    // a document without a file, the tuning question
    kUntitled, kTuningRadioValues, kTuningDataValues, kTuningAnswers,
    // writing several radios
    kFleetTitle, kFleetPort, kFleetRadio, kFleetProgress, kFleetResult, kFleetAniIds, kFleetForce,
    kFleetAddDevice, kFleetAdd, kFleetStart, kFleetCancel, kFleetClose, kFleetVerified,
    kFleetWritten, kFleetRefused, kFleetFailedAt, kFleetFailed, kFleetCancelled, kFleetPartly,
    kFleetAniId, kFleetSummary, kFleetPartlyList, kFleetWriting, kFleetVerifying, kFleetPacing,
    kFleetIntro, kMenuFleetWrite, kCmdExportConfig, kCmdImportConfig, kConfigFilter,
    kEditImportConfig, kConfigNotImported, kConfigNotWritten, kConfigNotRead,
    // import and paste summaries
    kImportCounts, kImportCountsPlain, kImportOnLine, kImportOnLines, kImportLocationsFrom0,
    kImportNameClash, kImportNothingYet, kImportSkippedNote,
    // the pacing of a transfer
    kPacingAnswer, kPacingDocumented, kPacingFellBack,
    // file names, banks, language, port device, bulk edits
    kFileFilter, kBankFirst, kBankSecond, kBankAll, kMenuLanguage, kLanguageEnglish,
    kLanguageChinese, kPortDevice, kPortDeviceHint, kCmdSetField, kCmdFillSeries, kSetFieldCaption,
    kSetFieldColumn, kSetFieldValue, kBulkChannels, kFillCaption, kFillFrequencies, kFillFirst,
    kFillStep, kFillNames, kFillPattern, kFillFirstNumber, kEditSetField, kEditFillSeries};

constexpr int kAllMessages[] = {
    kMsgRangeChange, kMsgNotDataFile, kMsgConfirmExit, kMsgReadDone, kMsgWriteDone, kMsgReadFailed,
    kMsgWriteFailed, kMsgNoPort, kMsgNoAnswer, kMsgTuneReadFailed, kMsgFileTooShort,
    kMsgFileCannotOpen, kMsgFileCannotWrite, kMsgBackupFailed, kMsgFileExists, kMsgPortRefused,
    kMsgJoinGroup, kMsgSaveChanges, kMsgDefaultBands, kMsgBandLimitChange,
    // port failures, the link and the settings file
    kMsgPortMissing, kMsgPortNotDevice, kMsgPortNotSerial, kMsgPortInUse, kMsgPortFailed,
    kMsgAskAdministrator, kMsgPortUsed, kMsgFirstBlockRefused, kMsgFileTooLarge,
    kMsgSettingsNotSaved, kMsgBandLimitRefused, kMsgTraceFailed, kMsgPacingUnknown,
    // service functions
    kMsgTuneDiffers, kMsgTuneNotReadBack, kMsgAdjustNotEnded, kMsgAdjustNotRestored,
    kMsgReloadTuning, kMsgTuningBackupFailed,
    // the radio's own tuning block on a write
    kMsgTuningDiffers, kMsgTuningReadFailed,
    // bulk edits and the port dialog's device path
    kMsgBulkEmpty, kMsgBulkBadValue, kMsgBulkOutOfBands, kMsgBulkNameTooLong, kMsgFillNothing,
    kMsgPortPathMissing, kMsgPortPathBad};

} // namespace textid
