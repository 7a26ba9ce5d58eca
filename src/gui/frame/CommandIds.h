#pragma once

#include "core/document/EditTexts.h"
#include "core/settings/TextIds.h"

// The ids of the program's commands: menu entries, toolbar buttons and
// accelerators. Each id is also the language number of its menu entry's text
// and the help context of the command, so the numbers never change.
namespace commandid {

// File menu
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFileImport = 32818;
constexpr int kFileExport = 32819;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFilePrintSetup = 57606;
constexpr int kFileRecentFirst = 57616; // the recent files, kFileRecentFirst + 0..3
constexpr int kFileRecentCount = 4;
constexpr int kFileExit = 57665;

// Edit menu (the numbers of its texts are core's, so they live there)
constexpr int kEditUndo = edittext::kCmdUndo;
constexpr int kEditRedo = edittext::kCmdRedo;
constexpr int kEditCut = edittext::kCmdCut;
constexpr int kEditCopy = edittext::kCmdCopy;
constexpr int kEditPaste = edittext::kCmdPaste;
constexpr int kEditDelete = edittext::kCmdDelete;
constexpr int kEditInsert = edittext::kCmdInsert;
constexpr int kEditMoveUp = edittext::kCmdMoveUp;
constexpr int kEditMoveDown = edittext::kCmdMoveDown;
constexpr int kEditSortRx = edittext::kCmdSortRx;
constexpr int kEditSortName = edittext::kCmdSortName;

// Edit menu: one field on many channels (the numbers are their texts')
constexpr int kEditSetField = textid::kCmdSetField;
constexpr int kEditFillSeries = textid::kCmdFillSeries;

// Device menu
constexpr int kDeviceRead = 32772;
constexpr int kDeviceWrite = 32773;
constexpr int kDeviceE2Map = 32783; // only at menu level 9
// Device > Write to Several Radios, File > Export and Import Configuration
// (the numbers are their texts')
constexpr int kDeviceWriteFleet = textid::kMenuFleetWrite;
constexpr int kFileExportConfig = textid::kCmdExportConfig;
constexpr int kFileImportConfig = textid::kCmdImportConfig;

// View menu
constexpr int kViewToolBar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kViewRadio = 32786;
constexpr int kViewAni = 32788;
constexpr int kViewAdjust = 32787;
// View > Language: the program's language, at once (the numbers are their texts')
constexpr int kViewLanguageEnglish = textid::kLanguageEnglish;
constexpr int kViewLanguageChinese = textid::kLanguageChinese;

// Com Port menu
constexpr int kComPort = 32771;

// Help menu and the help keys
constexpr int kHelpIndex = 57667;
constexpr int kHelpAbout = 57664;
constexpr int kHelpContext = 57670;     // F1: help on the focused control
constexpr int kHelpContextMode = 57669; // Shift+F1: help on the next click

} // namespace commandid
