/*
 * Turns frequency-rule results into notes and shows them in one status label. SetUp keeps the
 * settings and the label in file-level pointers, and the label's destroyed signal clears both
 * again. TypedFrequency and TxKept build note texts from settings and return empty before SetUp.
 * Show puts a note on the label and tags it with a property, so that an empty note later restores
 * the ready text only while the label still shows that note.
 */
#include "gui/view/StatusNote.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/ViewModel.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/Utf8.h"

#include <QLabel>

namespace statusnote {

namespace {

// The pane remembers the note it shows, so that only a note of ours is taken off.
constexpr const char* kNoteProperty = "tevFrequencyNote";

// What SetUp gave; null until then and again once the pane is gone.
const CSettings* g_settings = nullptr;
QLabel* g_pane = nullptr;

QString Text(int number) {
    return g_settings ? Utf8(g_settings->GetText(number)) : QString();
}

QString Mhz(std::uint32_t bcd) {
    return Utf8(codec::BcdToFrequencyText(bcd));
}

} // namespace

void SetUp(const CSettings& settings, QLabel* pane) {
    g_settings = &settings;
    g_pane = pane;
    // The set-up ends with its pane (the main window's, when the program ends).
    if (pane)
        QObject::connect(pane, &QObject::destroyed, [pane] {
            // Only the pane given last clears the state: an earlier pane destroyed after a newer
            // SetUp leaves the newer one in place.
            if (g_pane == pane) {
                g_pane = nullptr;
                g_settings = nullptr;
            }
        });
}

QString TypedFrequency(const std::string& typed, const freqrules::Bands& bands) {
    if (!g_settings)
        return QString();
    const freqrules::Frequency stored = freqrules::Normalise(typed, bands);
    // Correction::None gives no note; any value the switch does not name also falls through to the
    // empty result.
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
    if (!after.TxKept() || !g_settings)
        return QString();
    const QString bandsText = Utf8(freqrules::BandsText(bands));
    // A moved TX of kNoFrequency gets the note that TX would leave the bands; otherwise the follow
    // kind picks between the off-raster and the out-of-bands text.
    if (after.movedTx == kNoFrequency)
        return Text(textid::kNoteTxLeavesBands).arg(Mhz(after.tx), bandsText);
    if (after.follow == freqrules::TxFollow::OffRaster)
        return Text(textid::kNoteTxOffRaster).arg(Mhz(after.tx), Mhz(after.movedTx));
    return Text(textid::kNoteTxOutOfBands).arg(Mhz(after.tx), Mhz(after.movedTx), bandsText);
}

void Show(const QString& note) {
    QLabel* pane = g_pane;
    if (!pane)
        return;
    if (!note.isEmpty()) {
        pane->setText(note);
        pane->setToolTip(note);
        pane->setProperty(kNoteProperty, note);
        return;
    }
    // Nothing is taken off when the label is empty or shows text other than the note stored with
    // it, such as a message set since by other code.
    if (pane->text() != pane->property(kNoteProperty).toString() || pane->text().isEmpty())
        return;
    const QString ready = Text(textid::kStatusReady);
    // Uses a built-in "Ready" when settings give no text for it.
    pane->setText(ready.isEmpty() ? QStringLiteral("Ready") : ready);
    pane->setToolTip(QString());
    pane->setProperty(kNoteProperty, QString());
}

} // namespace statusnote
