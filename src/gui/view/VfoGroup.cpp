#include "gui/view/VfoGroup.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/settings/DialogTemplate.h"
#include "core/settings/Settings.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/view/StatusNote.h"
#include "gui/view/TEVView.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

// The group's lists and the view-record text each shows.
struct VfoList {
    int id;
    std::string ViewRecord::*field;
};

const VfoList kVfoLists[] = {
    {1823, &ViewRecord::decodeTone}, {1825, &ViewRecord::encodeTone}, {1827, &ViewRecord::power},
    {1829, &ViewRecord::wide},       {1839, &ViewRecord::txEnd},      {1841, &ViewRecord::bcl},
    {1843, &ViewRecord::scrambler},  {1835, &ViewRecord::step},       {1845, &ViewRecord::stepDir},
    {1847, &ViewRecord::beatShift},
};

// The frequency step: 0 to 69.995 MHz, typed in at most 8 characters.
constexpr double kMaxFreqStepMhz = 69.995;
constexpr int kFreqStepLength = 8;

// Step direction: bits 6 and 7 of a VFO's flags byte.
constexpr int kStepUp = 1;
constexpr int kStepDown = 2;

} // namespace

CVfoGroup::CVfoGroup(CTEVView& view) : m_view(view) {}

QWidget* CVfoGroup::CreateControl(const DialogControl& control, QWidget* parent) {
    if (control.kind != ControlKind::Edit)
        return nullptr;
    switch (control.id) {
    case kIdRxFreq:
    case kIdTxFreq:
    case kIdFreqStep:
        return new FrequencyEdit(parent);
    default:
        return nullptr;
    }
}

void CVfoGroup::SetUp() {
    for (int id : {kIdRxTone, kIdTxTone}) {
        if (auto* tones = m_view.Item<QComboBox>(id)) {
            tones->clear();
            for (const std::string& tone : m_view.m_pRadioData->ToneList())
                tones->addItem(QString::fromUtf8(tone.c_str()));
        }
    }
    if (auto* step = m_view.Item<QLineEdit>(kIdFreqStep)) {
        step->setMaxLength(kFreqStepLength);
        step->installEventFilter(this);
    }
    // A new RX frequency takes the TX frequency with it.
    if (auto* rx = m_view.Item<QLineEdit>(kIdRxFreq))
        rx->installEventFilter(this);
}

void CVfoGroup::Refresh() {
    ShowVfo(0);
    m_view.SetCheck(kIdVfoA, 1);
    m_view.SetCheck(kIdVfoB, 0);
    m_bVfoAShown = true;
}

// The stored value exactly: the raster and the bands apply to what is typed.
void CVfoGroup::SetFrequency(int id, std::uint32_t bcd) {
    if (auto* edit = m_view.Item<FrequencyEdit>(id))
        edit->SetStoredBcd(bcd);
    else
        m_view.SetEditText(id, codec::BcdToFrequencyText(bcd));
}

void CVfoGroup::TakeFrequency(int id, std::uint32_t& target) const {
    if (auto* edit = m_view.Item<FrequencyEdit>(id)) {
        if (edit->ShowsStoredValue())
            return;
    } else if (m_view.EditText(id) == codec::BcdToFrequencyText(target)) {
        return;
    }
    target = codec::FrequencyTextToBcd(m_view.EditText(id));
}

void CVfoGroup::ShowVfo(int vfo) {
    if (!m_view.m_pRadioData)
        return;
    if (auto* step = m_view.Item<FrequencyEdit>(kIdFreqStep))
        step->SetRange(0.0, kMaxFreqStepMhz);
    m_view.m_pRadioData->DecodeVfo(vfo, m_view.m_model);
    const ViewRecord& rec = m_view.m_model.Vfo(vfo);
    const FreqRangeEntry& range = m_view.m_settings.ActiveRange();
    for (int id : {kIdRxFreq, kIdTxFreq})
        if (auto* edit = m_view.Item<FrequencyEdit>(id))
            edit->SetBands(range.lo1, range.hi1, range.lo2, range.hi2);
    SetFrequency(kIdRxFreq, rec.rxFreq);
    SetFrequency(kIdTxFreq, rec.txFreq);
    for (const VfoList& l : kVfoLists)
        m_view.SelectText(l.id, rec.*l.field);
    SetFrequency(kIdFreqStep, rec.freqStep);
    m_view.FillGrid(vfo);
}

void CVfoGroup::StoreVfo(int vfo) {
    if (!m_view.m_pRadioData)
        return;
    // What the user left as shown keeps the stored value.
    ViewRecord& rec = m_view.m_model.Vfo(vfo);
    TakeFrequency(kIdRxFreq, rec.rxFreq);
    TakeFrequency(kIdTxFreq, rec.txFreq);
    for (const VfoList& l : kVfoLists)
        m_view.TakeText(l.id, rec.*l.field);
    TakeFrequency(kIdFreqStep, rec.freqStep);
    m_view.StoreGrid(vfo);
}

int CVfoGroup::CheckedVfo() const {
    return m_view.GetCheck(kIdVfoB) ? 1 : 0;
}

void CVfoGroup::RecomputeVfoTx() {
    if (!m_view.m_pRadioData)
        return;
    const int vfo = CheckedVfo();
    const std::string rxText = m_view.EditText(kIdRxFreq);
    if (rxText.empty())
        return; // no RX frequency to step from: the TX frequency stays
    const int direction = m_view.m_pRadioData->VfoStepDirection(vfo, m_view.m_model);
    const long long rx = codec::FrequencyTextToUnits(rxText);
    const long long step = codec::FrequencyTextToUnits(m_view.EditText(kIdFreqStep));
    long long tx = rx;
    if (direction == kStepUp)
        tx = rx + step;
    else if (direction == kStepDown)
        tx = rx - step;
    tx = std::max(0LL, std::min<long long>(tx, codec::kMaxFrequencyUnits));
    // A step that leads out of the bands ends at the nearest band edge: the
    // radio is never given a TX frequency outside the active range.
    if (auto* rxEdit = m_view.Item<FrequencyEdit>(kIdRxFreq))
        tx = freqrules::LimitToBands(static_cast<std::uint32_t>(tx), rxEdit->Bands());
    m_view.SetEditText(kIdTxFreq, codec::UnitsToFrequencyText(static_cast<std::uint32_t>(tx)));
    StoreVfo(vfo);
}

void CVfoGroup::OnVfoClicked(int vfo) {
    const int shown = m_bVfoAShown ? 0 : 1;
    if (vfo == shown)
        return;
    StoreVfo(shown);
    ShowVfo(vfo);
    m_bVfoAShown = vfo == 0;
}

void CVfoGroup::OnStepDirChanged() {
    if (m_view.SelectedText(kIdStepDir).empty())
        return;
    StoreVfo(CheckedVfo());
    RecomputeVfoTx();
}

// RX FREQ or FREQSTEP leaving after an edit: the field first puts its text in
// range and on the raster, so the TX frequency is worked out from what the
// field then shows, and the status bar says when that is not what was typed.
// A field left as shown changes nothing.
bool CVfoGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        auto* edit = qobject_cast<FrequencyEdit*>(watched);
        if (edit && !edit->ShowsStoredValue()) {
            const std::string typed = edit->text().toStdString();
            edit->GetCanonicalText();
            statusnote::Show(typed.empty() ? QString()
                                           : statusnote::TypedFrequency(typed, edit->Bands()));
            RecomputeVfoTx();
        }
    }
    return QObject::eventFilter(watched, event);
}
