#pragma once

#include "core/codec/FrequencyRules.h"

#include <QString>
#include <string>

class CSettings;
class QLabel;

// Notes in the main window's message pane on frequencies the form adapted: a
// typed frequency put into the bands or onto the raster, a TX frequency that
// could not follow a new RX. A note stays until the next note, or until the
// next frequency edit that needs none.
namespace statusnote {

// Where the notes go, given once by whoever wires the program: their texts
// from settings, the notes into pane (the main window's message pane). Holds
// until the next call, or until pane is destroyed; settings outlives pane.
// Before it the notes are empty and none is shown.
void SetUp(const CSettings& settings, QLabel* pane);

// The note for a typed text that the frequency rules stored as another
// value; empty when it was stored as typed.
QString TypedFrequency(const std::string& typed, const freqrules::Bands& bands);
// The note for a TX frequency that stayed where it was; empty when it followed.
QString TxKept(const freqrules::TxAfterRx& after, const freqrules::Bands& bands);
// Shows the note; an empty note takes a note of ours off the pane.
void Show(const QString& note);

} // namespace statusnote
