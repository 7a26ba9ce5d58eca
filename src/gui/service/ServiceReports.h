#pragma once

#include "core/document/TuningBackup.h"

class CSettings;
class MessageService;
class QLabel;

// What the service dialogs tell beyond a single message: the status bar's
// note that the radio may still be in adjustment mode, and the tuning
// backups they keep.
namespace servicereport {

// Where the reports go, given once by whoever wires the program: texts and
// the backups' failure message from settings, boxes through messages, the
// note into pane (the main window's message pane). Holds until the next call,
// or until pane is destroyed; settings and messages outlive pane. Before it,
// or without a pane, no note is shown.
void SetUp(const CSettings& settings, MessageService& messages, QLabel* pane);

// The note in the message pane (text 2260), kept until ClearAdjustModeNote:
// a radio left in adjustment mode may be transmitting, which the user has to
// know even after the dialogs are closed.
void ShowAdjustModeNote();
// Takes the note away (the pane says Ready again); any other text in the
// pane stays. Runs after every exchange the radio confirmed.
void ClearAdjustModeNote();
// Whether the pane shows the note.
bool AdjustModeNoteShown();

// Keeps the record in the backups folder; when that fails, message 2265
// with the folder (texts from settings) is shown through messages. True when
// the backup was made.
bool KeepTuning(const TuningBackup::Record& record, const CSettings& settings,
                MessageService& messages);
// The same, telling a failure through the set-up's settings and messages
// (untold before SetUp).
bool KeepTuning(const TuningBackup::Record& record);

} // namespace servicereport
