#include "gui/view/TypeGroup.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/settings/DialogTemplate.h"
#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/BandLimitEdit.h"
#include "gui/view/TEVView.h"
#include "gui/view/VfoGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kRangeVhf = 0;
constexpr int kRangeUhf = 1;
constexpr int kRangeBoth = 2;
constexpr int kBandLimitLength = 3;

// Band limits in whole MHz, in the order SetBandLimits takes them.
struct Limits {
    int vhfLow;
    int vhfHigh;
    int uhfLow;
    int uhfHigh;
    bool operator==(const Limits& o) const {
        return vhfLow == o.vhfLow && vhfHigh == o.vhfHigh && uhfLow == o.uhfLow &&
               uhfHigh == o.uhfHigh;
    }
};

// The limits the edits show: the stored ones, or the default bands that
// stand in for limits that make no band.
Limits ShownLimits(const CRadioData& data) {
    const BandLimits shown = data.ShownBandLimits();
    return {shown.vhfLow, shown.vhfHigh, shown.uhfLow, shown.uhfHigh};
}

// A new range or new limits start the channels and the VFOs afresh.
void DefaultChannelsAndVfos(CRadioData& data) {
    data.DefaultAllChannels();
    data.DefaultVfo(0);
    data.DefaultVfo(1);
}

// The four edits: the limit each shows and the range in which it is disabled.
struct LimitEdit {
    int id;
    int Limits::*value;
    int disabledIn;
};

const LimitEdit kLimitEdits[] = {
    {CTypeGroup::kIdUhfMin, &Limits::uhfLow, kRangeVhf},
    {CTypeGroup::kIdUhfMax, &Limits::uhfHigh, kRangeVhf},
    {CTypeGroup::kIdVhfMin, &Limits::vhfLow, kRangeUhf},
    {CTypeGroup::kIdVhfMax, &Limits::vhfHigh, kRangeUhf},
};

// An edit that already shows its limit is left alone, so the cursor and
// selection of the edit Tab has just entered stay as they are.
void ShowLimits(const CTEVView& view, const Limits& limits) {
    for (const LimitEdit& e : kLimitEdits) {
        if (auto* edit = view.Item<BandLimitEdit>(e.id)) {
            if (edit->Value() != limits.*e.value || edit->text() != QString::number(edit->Value()))
                edit->SetValue(limits.*e.value);
        } else if (auto* line = view.Item<QLineEdit>(e.id))
            line->setText(QString::number(limits.*e.value));
    }
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CTypeGroup::CTypeGroup(CTEVView& view) : m_view(view) {}

QWidget* CTypeGroup::CreateControl(const DialogControl& control, QWidget* parent,
                                   const CSettings& settings) {
    if (control.kind != ControlKind::Edit)
        return nullptr;
    for (const LimitEdit& e : kLimitEdits)
        if (e.id == control.id)
            return new BandLimitEdit(settings, parent);
    return nullptr;
}

void CTypeGroup::SetUp() {
    CSettings& settings = m_view.m_settings;
    if (auto* range = m_view.Item<QComboBox>(kIdFreqRange)) {
        range->clear();
        for (const FreqRangeEntry& e : settings.m_pRanges)
            range->addItem(QString::fromUtf8(e.name.c_str()), e.tag);
    }
    if (auto* model = m_view.Item<QComboBox>(kIdModel)) {
        model->clear();
        for (const std::string& name : settings.ModelNames())
            model->addItem(QString::fromUtf8(name.c_str()));
        m_view.SelectText(kIdModel, settings.m_strModelName);
    }
    for (const LimitEdit& e : kLimitEdits) {
        if (auto* edit = m_view.Item<QLineEdit>(e.id))
            edit->setMaxLength(kBandLimitLength);
        if (auto* edit = m_view.Item<BandLimitEdit>(e.id))
            connect(edit, &BandLimitEdit::bandLimitCommitted, this,
                    [this, id = e.id] { OnBandLimitCommitted(id); });
    }
}

void CTypeGroup::Refresh() {
    if (!m_view.m_pRadioData)
        return;
    CSettings& settings = m_view.m_settings;
    // The range index and the active range's limits follow the document.
    m_view.m_pDocument->ApplyBandLimitsToSettings();
    const BandLimits stored = m_view.m_pDocument->ShownBandLimits();
    ShowDefaultBandsNote(m_view.m_pRadioData->LimitsDefaulted());
    const int range = settings.m_nFreqRange;
    if (auto* combo = m_view.Item<QComboBox>(kIdFreqRange))
        combo->setCurrentIndex(range >= 0 && range < combo->count() ? range : -1);

    ShowLimits(m_view, {stored.vhfLow, stored.vhfHigh, stored.uhfLow, stored.uhfHigh});
    for (const LimitEdit& e : kLimitEdits)
        if (QWidget* w = m_view.GetDlgItem(e.id))
            w->setEnabled(range != e.disabledIn);

    if (auto* model = m_view.Item<QComboBox>(kIdModel)) {
        const QString name = QString::fromUtf8(settings.m_strModelName.c_str());
        const int index = name.isEmpty() ? -1 : model->findText(name, Qt::MatchStartsWith);
        if (index >= 0) {
            model->setCurrentIndex(index);
        } else {
            model->clear();
            model->addItem(name);
            model->setCurrentIndex(0);
        }
    }

    const bool both = range == kRangeBoth;
    for (int id : {CVfoGroup::kIdVfoB, kIdSqlb, kIdTotb})
        if (QWidget* w = m_view.GetDlgItem(id))
            w->setEnabled(both);
    if (!both)
        m_view.SetCheck(CVfoGroup::kIdVfoB, 0);
}

// Limits that make no band are shown as the default bands they stand for;
// the status bar says so while they are in effect.
void CTypeGroup::ShowDefaultBandsNote(bool show) {
    QLabel* pane = m_view.m_pHost ? m_view.m_pHost->MessagePane() : nullptr;
    if (!pane)
        return;
    const CSettings& settings = m_view.m_settings;
    const QString note = QString::fromUtf8(settings.GetMessage(textid::kMsgDefaultBands).c_str());
    if (show) {
        pane->setText(note);
        pane->setToolTip(note);
    } else if (pane->text() == note) {
        const std::string ready = settings.GetText(textid::kStatusReady);
        pane->setText(ready.empty() ? QStringLiteral("Ready") : QString::fromUtf8(ready.c_str()));
        pane->setToolTip(QString());
    }
}

void CTypeGroup::OnModelChanged() {
    m_view.m_settings.m_strModelName = m_view.SelectedText(kIdModel);
}

void CTypeGroup::OnFreqRangeChanged() {
    auto* combo = m_view.Item<QComboBox>(kIdFreqRange);
    if (!combo || !m_view.m_pRadioData)
        return;
    const int index = combo->currentIndex();
    // The index seen last is passed over only while it is still the range in
    // effect: after a file or a read brought another range, picking it again
    // is a real change and must not leave the list showing a range the record
    // store does not have.
    if (index < 0 || (index == m_nLastRange && index == m_view.m_settings.m_nFreqRange))
        return;
    // What the form holds reaches the record store while the grid still shows
    // the old range's banks; after a No the same values are shown again in the
    // new range's banks instead of being read back from a grid laid out for
    // the old one.
    m_view.GatherForm();

    CSettings& settings = m_view.m_settings;
    const int answer =
        m_view.Ask(QString::fromUtf8(settings.GetMessage(textid::kMsgRangeChange).c_str()),
                   messages::kYesNo | messages::kIconExclamation | messages::kDefaultSecond);
    if (answer != messages::kAnswerYes) {
        // No: the range in effect stays, and the list shows it again.
        const int range = settings.m_nFreqRange;
        combo->setCurrentIndex(range >= 0 && range < combo->count() ? range : -1);
        m_nLastRange = range;
        return;
    }
    settings.m_nFreqRange = index;
    m_view.ApplyEdit(m_view.EditDescription(kIdFreqRange), [this, index](CRadioData& data) {
        m_view.EncodeForm(data);
        data.GetStore().header[memmap::kBandByte] = static_cast<unsigned char>(index);
        data.DefaultBandLimits();
        DefaultChannelsAndVfos(data);
    });
    ShowNewChannels();
    m_nLastRange = index;
}

int CTypeGroup::LimitValue(int id) const {
    return QString::fromStdString(m_view.EditText(id)).toInt();
}

// A MIN above its MAX makes both limits the MAX. Only a limit that really
// changed starts the channels afresh: tabbing through the edits keeps them.
void CTypeGroup::OnBandLimitCommitted(int id) {
    if (!m_view.m_pRadioData)
        return;
    const int uhfMax = LimitValue(kIdUhfMax);
    const int vhfMax = LimitValue(kIdVhfMax);
    const Limits wanted = {std::min(LimitValue(kIdVhfMin), vhfMax), vhfMax,
                           std::min(LimitValue(kIdUhfMin), uhfMax), uhfMax};
    if (wanted == ShownLimits(*m_view.m_pRadioData)) {
        // A MIN above its MAX that comes to the limits already stored still
        // shows what is stored, not the MIN as typed.
        ShowLimits(m_view, wanted);
        return;
    }

    // New limits start the channels afresh: the user says so first, and No
    // shows the stored limits again.
    CSettings& settings = m_view.m_settings;
    const int answer =
        m_view.Ask(QString::fromUtf8(settings.GetMessage(textid::kMsgBandLimitChange).c_str()),
                   messages::kYesNo | messages::kIconExclamation | messages::kDefaultSecond);
    if (answer != messages::kAnswerYes) {
        ShowLimits(m_view, ShownLimits(*m_view.m_pRadioData));
        return;
    }
    if (!settings.m_pRanges.empty()) {
        FreqRangeEntry& range = settings.ActiveRange();
        const bool uhfOnly = settings.m_nFreqRange == kRangeUhf;
        const bool vhfOnly = settings.m_nFreqRange == kRangeVhf;
        range.lo1 = uhfOnly ? wanted.uhfLow : wanted.vhfLow;
        range.hi1 = uhfOnly ? wanted.uhfHigh : wanted.vhfHigh;
        range.lo2 = vhfOnly ? wanted.vhfLow : wanted.uhfLow;
        range.hi2 = vhfOnly ? wanted.vhfHigh : wanted.uhfHigh;
    }
    m_view.GatherForm();
    m_view.ApplyEdit(m_view.EditDescription(id), [this, wanted](CRadioData& data) {
        m_view.EncodeForm(data);
        data.SetBandLimits(wanted.vhfLow, wanted.vhfHigh, wanted.uhfLow, wanted.uhfHigh);
        DefaultChannelsAndVfos(data);
    });
    ShowNewChannels();
}

void CTypeGroup::ShowNewChannels() {
    WaitCursor wait;
    if (m_view.m_pHost)
        m_view.m_pHost->ShowPanes();
    m_view.RefreshFromDocument();
}
