#pragma once

#include "core/document/TuningBackup.h"

// What the service dialogs tell beyond a single message: the status bar's
// note that the radio may still be in adjustment mode, and the tuning
// backups they keep.
namespace servicereport {

// The note in the main frame's message pane (text 2260), kept until
// ClearAdjustModeNote: a radio left in adjustment mode may be transmitting,
// which the user has to know even after the dialogs are closed.
void ShowAdjustModeNote();
// Takes the note away (the pane says Ready again); any other text in the
// pane stays. Runs after every exchange the radio confirmed.
void ClearAdjustModeNote();
// Whether the pane shows the note.
bool AdjustModeNoteShown();

// Keeps the record in the backups folder; when that fails, message 2265
// with the folder says so. True when the backup was made.
bool KeepTuning(const TuningBackup::Record& record);

// Shows language message number (in a message box).
void ShowMessage(int number);

} // namespace servicereport
