#include "gui/view/OptionPanel.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/settings/DialogTemplate.h"
#include "gui/controls/DropDownList.h"
#include "gui/view/TEVView.h"

#include <QComboBox>
#include <functional>

namespace {

// The PRIO list: before its list drops down the owner may rebuild the items.
class PrioListBox : public QComboBox {
public:
    explicit PrioListBox(QWidget* parent) : QComboBox(parent) {
        DropDownList::Limit(this);
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(1);
    }
    void SetDropDownHandler(std::function<void()> handler) { m_onDropDown = std::move(handler); }
    void showPopup() override {
        if (m_onDropDown)
            m_onDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_onDropDown;
};

bool IsList(const fields::OptionField& f) {
    return f.kind == fields::OptionKind::List;
}

} // namespace

COptionPanel::COptionPanel(CTEVView& view) : m_view(view) {}

QWidget* COptionPanel::CreateControl(const DialogControl& control, QWidget* parent) {
    if (control.id != kIdPrio || control.kind != ControlKind::Combo)
        return nullptr;
    return new PrioListBox(parent);
}

void COptionPanel::SetUp() {
    if (auto* aniId = m_view.Item<QComboBox>(kIdAniId)) {
        aniId->clear();
        for (int i = 1; i <= kAniIdCount; ++i)
            aniId->addItem(QString::asprintf("%02d", i));
    }
    if (auto* prio = dynamic_cast<PrioListBox*>(m_view.GetDlgItem(kIdPrio)))
        prio->SetDropDownHandler([this] { OnPrioDropDown(); });
    // The panel is set up last of the form: every list has its items now.
    DropDownList::FitWidths(m_view.Page());
}

void COptionPanel::Refresh() {
    const ViewModel& model = m_view.m_model;
    for (int i = 0; i < fields::kOptionCount; ++i) {
        const fields::OptionField& f = fields::kOptions[i];
        if (f.control == kIdPrio)
            continue; // its items follow the channels, below
        if (IsList(f))
            m_view.SelectText(f.control, model.*f.text);
        else
            m_view.SetCheck(f.control, model.*f.check);
    }
    m_view.SelectText(kIdAniId, model.aniId);
    EnableDependents();
    RebuildPrioList();
    SelectPrio(model.prio);
}

void COptionPanel::Store() {
    ViewModel& model = m_view.m_model;
    for (int i = 0; i < fields::kOptionCount; ++i) {
        const fields::OptionField& f = fields::kOptions[i];
        if (IsList(f))
            m_view.TakeText(f.control, model.*f.text);
        else
            m_view.TakeCheck(f.control, model.*f.check);
    }
    // An ID the list cannot show (digits above 9) stays until one is picked.
    m_view.TakeText(kIdAniId, model.aniId);
}

void COptionPanel::OnButton(int id) {
    if (id == kIdPrioScan || id == kIdAni)
        EnableDependents();
}

void COptionPanel::EnableDependents() {
    const bool ani = m_view.GetCheck(kIdAni) != 0;
    for (int id : {kIdAniGroup, kIdAniId})
        if (QWidget* w = m_view.GetDlgItem(id))
            w->setEnabled(ani);
    if (QWidget* prio = m_view.GetDlgItem(kIdPrio))
        prio->setEnabled(m_view.GetCheck(kIdPrioScan) != 0);
}

void COptionPanel::RebuildPrioList() {
    auto* prio = m_view.Item<QComboBox>(kIdPrio);
    if (!prio)
        return;
    const std::string selected = m_view.SelectedText(kIdPrio);
    prio->clear();
    // The channels as the form holds them, so that a channel just entered
    // in the grid is offered.
    for (int c = 0; c < ViewModel::kChannelCount; ++c) {
        if (m_view.m_model.Channel(c).rxFreq != kNoFrequency)
            prio->addItem(QString::number(c + 1));
    }
    SelectPrio(selected);
}

void COptionPanel::SelectPrio(const std::string& text) {
    auto* prio = m_view.Item<QComboBox>(kIdPrio);
    if (!prio)
        return;
    prio->setCurrentIndex(
        text.empty() ? -1 : prio->findText(QString::fromStdString(text), Qt::MatchFixedString));
    m_view.MarkShown(kIdPrio);
}

// Channels just entered in the grid count: the form is gathered first.
void COptionPanel::OnPrioDropDown() {
    if (m_view.SelectedText(kIdPrio).empty())
        return;
    m_view.GatherForm();
    RebuildPrioList();
}
