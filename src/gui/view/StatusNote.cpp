#include "gui/view/StatusNote.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/ViewModel.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/app/TEVApp.h"
#include "gui/controls/Utf8.h"
#include "gui/frame/MainFrame.h"

#include <QLabel>

namespace statusnote {

namespace {

// The pane remembers the note it shows, so that only a note of ours is taken off.
constexpr const char* kNoteProperty = "tevFrequencyNote";

QString Text(int number) {
    return Utf8(CSettings::Instance().GetText(number));
}

QString Mhz(std::uint32_t bcd) {
    return Utf8(codec::BcdToFrequencyText(bcd));
}

} // namespace

QString TypedFrequency(const std::string& typed, const freqrules::Bands& bands) {
    const freqrules::Frequency stored = freqrules::Normalise(typed, bands);
    switch (stored.correction) {
    case freqrules::Correction::IntoBands:
        return Text(textid::kNoteIntoBands)
            .arg(Utf8(typed), Utf8(freqrules::BandsText(bands)), Utf8(stored.text));
    case freqrules::Correction::OntoRaster:
        return Text(textid::kNoteOntoRaster).arg(Utf8(typed), Utf8(stored.text));
    case freqrules::Correction::None:
        break;
    }
    return QString();
}

QString TxKept(const freqrules::TxAfterRx& after, const freqrules::Bands& bands) {
    if (!after.TxKept())
        return QString();
    const QString bandsText = Utf8(freqrules::BandsText(bands));
    if (after.movedTx == kNoFrequency)
        return Text(textid::kNoteTxLeavesBands).arg(Mhz(after.tx), bandsText);
    if (after.follow == freqrules::TxFollow::OffRaster)
        return Text(textid::kNoteTxOffRaster).arg(Mhz(after.tx), Mhz(after.movedTx));
    return Text(textid::kNoteTxOutOfBands).arg(Mhz(after.tx), Mhz(after.movedTx), bandsText);
}

void Show(const QString& note) {
    const CTEVApp* app = CTEVApp::Get();
    QLabel* pane = app && app->MainFrame() ? app->MainFrame()->MessagePane() : nullptr;
    if (!pane)
        return;
    if (!note.isEmpty()) {
        pane->setText(note);
        pane->setToolTip(note);
        pane->setProperty(kNoteProperty, note);
        return;
    }
    if (pane->text() != pane->property(kNoteProperty).toString() || pane->text().isEmpty())
        return;
    const QString ready = Text(textid::kStatusReady);
    pane->setText(ready.isEmpty() ? QStringLiteral("Ready") : ready);
    pane->setToolTip(QString());
    pane->setProperty(kNoteProperty, QString());
}

} // namespace statusnote
