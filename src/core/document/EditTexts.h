#pragma once

// Language numbers of the Edit menu: its title, the undo step descriptions
// and the refusals of the channel-row commands. All are texts (key S02), as
// the caller fills in %1 to %3; messages (S01) are printf formats.
namespace edittext {

// Texts
constexpr int kMenuTitle = 2070;   // "&Edit"
constexpr int kUndoNamed = 2071;   // "&Undo %1"
constexpr int kRedoNamed = 2072;   // "&Redo %1"
constexpr int kEditCell = 2073;    // "Edit %1 of channel %2"
constexpr int kEditControl = 2074; // "Edit %1"
constexpr int kEditVfo = 2075;     // "Edit %1 of VFO %2"
constexpr int kEditAni = 2076;     // "Edit ANI codes"
constexpr int kEditFm = 2077;      // "Edit FM presets"
constexpr int kImport = 2078;      // "Import channels"
constexpr int kCut = 2079;         // "Cut channels"
constexpr int kPaste = 2080;       // "Paste channels"
constexpr int kDelete = 2081;      // "Delete channels"
constexpr int kInsert = 2082;      // "Insert empty channel"
constexpr int kMoveUp = 2083;      // "Move channels up"
constexpr int kMoveDown = 2084;    // "Move channels down"
constexpr int kSortRx = 2085;      // "Sort channels by RX frequency"
constexpr int kSortName = 2086;    // "Sort channels by name"
constexpr int kEdit = 2087;        // "Edit"
constexpr int kAllTexts[] = {kMenuTitle, kUndoNamed, kRedoNamed, kEditCell, kEditControl, kEditVfo,
                             kEditAni,   kEditFm,    kImport,    kCut,      kPaste,       kDelete,
                             kInsert,    kMoveUp,    kMoveDown,  kSortRx,   kSortName,    kEdit};

// Texts of message boxes
constexpr int kMsgFirstKept = 2088;    // %1 the bank's first channel
constexpr int kMsgLastFallsOff = 2089; // %1 the channel, %2 the bank's last channel
constexpr int kMsgFirstEmpty = 2090;   // %1 the bank's first channel
constexpr int kMsgNoRoom = 2091;       // %1 rows, %2 that fit, %3 the first channel
constexpr int kMsgNothingToPaste = 2092;
constexpr int kMsgPasteReport = 2093; // %1 pasted, %2 adapted, %3 skipped
constexpr int kBoxTexts[] = {kMsgFirstKept, kMsgLastFallsOff,   kMsgFirstEmpty,
                             kMsgNoRoom,    kMsgNothingToPaste, kMsgPasteReport};

// Edit menu commands; each entry's text has its command id as text number.
constexpr int kCmdUndo = 32820;
constexpr int kCmdRedo = 32821;
constexpr int kCmdCut = 32822;
constexpr int kCmdCopy = 32823;
constexpr int kCmdPaste = 32824;
constexpr int kCmdDelete = 32825;
constexpr int kCmdInsert = 32826;
constexpr int kCmdMoveUp = 32827;
constexpr int kCmdMoveDown = 32828;
constexpr int kCmdSortRx = 32829;
constexpr int kCmdSortName = 32830;
constexpr int kMenuEntries[] = {kCmdUndo,     kCmdRedo,   kCmdCut,     kCmdCopy,
                                kCmdPaste,    kCmdDelete, kCmdInsert,  kCmdMoveUp,
                                kCmdMoveDown, kCmdSortRx, kCmdSortName};

} // namespace edittext
