#include "gui/view/TEVView.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/document/ReadBackup.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/BandLimitEdit.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/service/ServiceReports.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/OptionPanel.h"
#include "gui/view/TypeGroup.h"
#include "gui/view/VfoGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// The channel grid; the panel's groups know their own controls.
constexpr int kIdGrid = 1703;

constexpr int kRangeBoth = 2; // the VHF + UHF range: two banks of 49 channels

QString Text(const CSettings& settings, int number) {
    return Utf8(settings.GetText(number));
}

} // namespace

CTEVView::CTEVView(QWidget* parent, CSettings& settings)
    : CCustomFormView(kTemplateId, parent), m_settings(settings) {
    setObjectName(QStringLiteral("TEVView"));
    m_pOptionPanel = std::make_unique<COptionPanel>(*this);
    m_pTypeGroup = std::make_unique<CTypeGroup>(*this);
    m_pVfoGroup = std::make_unique<CVfoGroup>(*this);
    Create([this](const DialogControl& c, QWidget* page) -> QWidget* {
        if (QWidget* w = COptionPanel::CreateControl(c, page))
            return w;
        if (QWidget* w = CTypeGroup::CreateControl(c, page, m_settings))
            return w;
        if (QWidget* w = CVfoGroup::CreateControl(c, page))
            return w;
        if (c.kind != ControlKind::Grid)
            return nullptr;
        return new CTextTable(page);
    });
    if (auto* grid = Item<CTextTable>(kIdGrid)) {
        m_pChannelGrid = new CChannelGrid(grid, m_model, m_settings, this);
        // The grid shows the bank of the VFO on screen, which a VFO button
        // changes only after the other VFO's values have been stored.
        m_pChannelGrid->SetShownVfoSource([this] { return IsVfoAShown() ? 0 : 1; });
        CreateBankSelector(grid);
    }
    // A taller window shows more channel rows, not an empty strip.
    SetStretchControl(kIdGrid);
    ConnectCommands();
}

// The EEPROM map leaves its snapshot in the current folder; it lives no longer
// than the view.
CTEVView::~CTEVView() {
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    // The grid's editors commit into the view model when they lose the focus;
    // the model goes before the form's widgets, so the grid goes first.
    delete m_pChannelGrid;
    m_pChannelGrid = nullptr;
}

QTableWidget* CTEVView::Grid() const {
    return Item<QTableWidget>(kIdGrid);
}

void CTEVView::SetDocument(RadioDocument* document) {
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    m_pDocument = document;
    m_pRadioData = document ? &document->Data() : nullptr;
    if (m_pChannelGrid)
        m_pChannelGrid->SetRadioData(m_pRadioData);
    if (m_pDocument)
        m_pDocument->AddObserver(this);
}

void CTEVView::DocumentChanged(const DocumentChange& change) {
    // The form's own edits are on screen already; a change from elsewhere
    // (a dialog, an import, undo, a file, the radio) is drawn again.
    if (m_bNoting || m_bFirstUpdate || change.kind == DocumentChange::State)
        return;
    ShowDocument();
}

void CTEVView::OnInitialUpdate() {
    CCustomFormView::OnInitialUpdate();
    if (m_bFirstUpdate) {
        if (m_pHost)
            m_pHost->ShowPanes();
        relabel::RelabelDialog(Page(), kTemplateId, m_settings);
        SetUpGrid();
        SetUpLists();
        ConnectEditNotes();
        m_bFirstUpdate = false;
    }
    RefreshFromDocument();
    if (m_pChannelGrid)
        m_pChannelGrid->ShowFirstChannel();
}

// --- Set-up -------------------------------------------------------------------

void CTEVView::SetUpGrid() {
    if (m_pChannelGrid)
        m_pChannelGrid->SetUp();
}

void CTEVView::SetUpLists() {
    m_pTypeGroup->SetUp();
    m_pVfoGroup->SetUp();
    m_pOptionPanel->SetUp();
}

// Every click and selection change of an option control stores the panel into
// the record store before the control's own handler runs.
void CTEVView::ConnectCommands() {
    const QList<QWidget*> controls =
        Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        const int id = CDialogBuilder::ControlId(w);
        if (id < 0)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                OnControlCommand(id, true);
                NoteEdit(EditDescription(id));
            });
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            connect(combo, &QComboBox::activated, this, [this, id] {
                OnControlCommand(id, false);
                NoteEdit(EditDescription(id));
            });
            // The wheel over a list scrolls the form; it changes the list
            // only while the list has the keyboard focus.
            combo->setFocusPolicy(Qt::StrongFocus);
            combo->installEventFilter(this);
        }
    }
}

bool CTEVView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (combo && !combo->hasFocus()) {
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        }
    }
    return CCustomFormView::eventFilter(watched, event);
}

void CTEVView::OnControlCommand(int id, bool isButton) {
    if (isButton) {
        m_pOptionPanel->OnButton(id);
        if (id == CVfoGroup::kIdVfoA || id == CVfoGroup::kIdVfoB) {
            m_pVfoGroup->OnVfoClicked(id == CVfoGroup::kIdVfoA ? 0 : 1);
            return;
        }
        GatherForm();
        return;
    }
    if (id == CTypeGroup::kIdModel) {
        m_pTypeGroup->OnModelChanged();
        return;
    }
    if (id == CTypeGroup::kIdFreqRange) {
        m_pTypeGroup->OnFreqRangeChanged();
        return;
    }
    GatherForm();
    if (id == CVfoGroup::kIdStepDir)
        m_pVfoGroup->OnStepDirChanged();
}

// --- Refresh ------------------------------------------------------------------

void CTEVView::RefreshFromDocument() {
    if (!m_pRadioData)
        return;
    m_pRadioData->DecodeAll(m_model);
    // Both VFOs, so that the one not on screen is stored as the document
    // holds it.
    for (int vfo = 0; vfo < ViewModel::kVfoCount; ++vfo)
        m_pRadioData->DecodeVfo(vfo, m_model);
    m_pTypeGroup->Refresh();
    m_pOptionPanel->Refresh();
    m_pVfoGroup->Refresh();
}

void CTEVView::ReloadAfterTransfer() {
    if (m_pHost)
        m_pHost->ShowPanes();
    RefreshFromDocument();
    if (m_pChannelGrid)
        m_pChannelGrid->ShowFirstChannel();
}

// --- VFO group and grid -------------------------------------------------------

int CTEVView::CheckedVfo() const {
    return m_pVfoGroup->CheckedVfo();
}

bool CTEVView::IsVfoAShown() const {
    return m_pVfoGroup->IsVfoAShown();
}

void CTEVView::FillGrid(int vfo) {
    if (m_pChannelGrid)
        m_pChannelGrid->FillGrid(vfo);
    ShowBank(vfo);
}

// --- Bank selector ----------------------------------------------------------------

// Above the grid, where the grid's top was: the grid gives up that strip.
void CTEVView::CreateBankSelector(QWidget* grid) {
    m_pBankSelector = new QComboBox(Page());
    m_pBankSelector->setObjectName(QStringLiteral("BankSelector"));
    m_pBankSelector->setFocusPolicy(Qt::StrongFocus);
    m_pBankSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int height = m_pBankSelector->sizeHint().height();
    constexpr int kGap = 3;
    const QRect at = grid->geometry();
    m_pBankSelector->move(at.x(), at.y());
    grid->setGeometry(at.x(), at.y() + height + kGap, at.width(), at.height() - height - kGap);
    // Before the grid in the tab order, as it stands above it.
    QWidget::setTabOrder(m_pBankSelector, grid);
    // The same as a click on the VFO button of the bank.
    connect(m_pBankSelector, &QComboBox::activated, this, [this](int index) {
        const int vfo = m_pBankSelector->itemData(index).toInt();
        auto* button = Item<QAbstractButton>(vfo == 0 ? CVfoGroup::kIdVfoA : CVfoGroup::kIdVfoB);
        if (button && button->isEnabled() && !button->isChecked())
            button->click();
        ShowBank(IsVfoAShown() ? 0 : 1);
    });
}

// The bank the grid shows, in the selector: two banks in the VHF + UHF range,
// else one that there is nothing to switch to.
void CTEVView::ShowBank(int vfo) {
    if (!m_pBankSelector)
        return;
    const QSignalBlocker quiet(m_pBankSelector);
    const bool banks = m_settings.m_nFreqRange == kRangeBoth;
    m_pBankSelector->clear();
    if (banks) {
        m_pBankSelector->addItem(Text(m_settings, textid::kBankFirst), 0);
        m_pBankSelector->addItem(Text(m_settings, textid::kBankSecond), 1);
        m_pBankSelector->setCurrentIndex(vfo == 1 ? 1 : 0);
    } else {
        m_pBankSelector->addItem(Text(m_settings, textid::kBankAll), 0);
    }
    m_pBankSelector->setEnabled(banks);
    m_pBankSelector->adjustSize();
}

void CTEVView::StoreGrid(int vfo) {
    if (m_pChannelGrid)
        m_pChannelGrid->StoreGrid(vfo);
}

// --- Edits --------------------------------------------------------------------

void CTEVView::GatherForm() {
    if (!m_pRadioData)
        return;
    StoreGrid(CheckedVfo());
    m_pOptionPanel->Store();
    m_pVfoGroup->StoreVfo(CheckedVfo());
}

void CTEVView::EncodeForm(CRadioData& data) const {
    // Both VFOs: a switch of VFO leaves the other one's edits in the model.
    for (int vfo = 0; vfo < ViewModel::kVfoCount; ++vfo)
        data.EncodeVfo(vfo, m_model);
    data.EncodeAll(m_model);
}

bool CTEVView::ApplyEdit(const std::string& description, const RadioDocument::Change& change,
                         const DocumentChange& what) {
    if (!m_pDocument)
        return false;
    const bool noting = m_bNoting;
    m_bNoting = true;
    const bool step = m_pDocument->Edit(description, change, what);
    m_bNoting = noting;
    return step;
}

int CTEVView::Ask(const QString& text, unsigned type) const {
    if (!m_pHost)
        return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                               : messages::kAnswerNo;
    return m_pHost->Messages().Show(text, type);
}

void CTEVView::CommitEdits() {
    CommitEditors();
    NoteEdit(std::string());
}

void CTEVView::CommitEditors() {
    if (QWidget* active = QApplication::activeWindow())
        active->setFocus(Qt::OtherFocusReason);
    else
        window()->setFocus(Qt::OtherFocusReason);
}

// --- Undo steps -----------------------------------------------------------------

namespace {

// A label as the menu names it: no mnemonic, no line break.
QString MenuLabel(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The VFO group's value controls: RX CXC (1822) to BEATSHIFT (1847).
constexpr int kIdVfoBeatShift = 1847;
bool InVfoGroup(int id) {
    return id > CVfoGroup::kIdVfoB && id <= kIdVfoBeatShift;
}

} // namespace

// Every edit field of the form says when its edit ends; the band limits say
// it after their question, the grid after each committed cell.
void CTEVView::ConnectEditNotes() {
    const QList<QLineEdit*> edits =
        Page()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLineEdit* edit : edits) {
        const int id = CDialogBuilder::ControlId(edit);
        if (id < 0 || id == CChannelGrid::kIdFrequencyEditor || id == CChannelGrid::kIdNameEditor)
            continue;
        // Return keeps the field open: its value is put on the raster and in
        // the bands when it is left, and that is the edit.
        connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] {
            if (!edit->hasFocus())
                NoteEdit(EditDescription(id));
        });
    }
    for (int id : {CTypeGroup::kIdUhfMin, CTypeGroup::kIdUhfMax, CTypeGroup::kIdVhfMin,
                   CTypeGroup::kIdVhfMax})
        if (auto* edit = Item<BandLimitEdit>(id))
            connect(edit, &BandLimitEdit::bandLimitCommitted, this,
                    [this, id] { NoteEdit(EditDescription(id)); });
    if (m_pChannelGrid) {
        connect(m_pChannelGrid, &CChannelGrid::Edited, this,
                [this](int channel, int col) { NoteEdit(CellDescription(channel, col)); });
        m_pChannelGrid->SetFlagEdit([this](int channel, int col,
                                           const RadioDocument::Change& change) {
            ApplyEdit(CellDescription(channel, col), change, {DocumentChange::Channel, channel});
        });
    }
}

std::string CTEVView::CellDescription(int channel, int col) const {
    const QString header = MenuLabel(
        Grid()->horizontalHeaderItem(col) ? Grid()->horizontalHeaderItem(col)->text() : QString());
    return ToStd(Text(m_settings, edittext::kEditCell).arg(header).arg(channel + 1));
}

void CTEVView::NoteEdit(const std::string& description) {
    if (!m_pDocument || m_bNoting || m_bShowing)
        return;
    m_bNoting = true;
    GatherForm();
    m_pDocument->Edit(description.empty() ? ToStd(Text(m_settings, edittext::kEdit)) : description,
                      [this](CRadioData& data) { EncodeForm(data); });
    m_bNoting = false;
}

void CTEVView::ShowDocument() {
    const bool vfoB = !IsVfoAShown();
    m_bShowing = true;
    RefreshFromDocument();
    const QWidget* buttonB = GetDlgItem(CVfoGroup::kIdVfoB);
    if (vfoB && buttonB && buttonB->isEnabled()) {
        SetCheck(CVfoGroup::kIdVfoA, 0);
        SetCheck(CVfoGroup::kIdVfoB, 1);
        m_pVfoGroup->OnVfoClicked(1);
    }
    m_bShowing = false;
}

// The static text on the control's row to its left, or else the nearest one
// above it (FREQ RANGE stands over its list).
QWidget* CTEVView::LabelOf(const QWidget* control) const {
    const QRect at = control->geometry();
    QWidget* best = nullptr;
    int bestDistance = 0;
    const QList<QLabel*> labels =
        Page()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        const QRect r = label->geometry();
        int distance = -1;
        if (r.bottom() >= at.top() && r.top() <= at.bottom() && r.right() <= at.left() + 2)
            distance = at.left() - r.right();
        else if (r.bottom() <= at.top() + 2 && r.right() >= at.left() && r.left() <= at.right())
            distance = 1000 + at.top() - r.bottom();
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

std::string CTEVView::EditDescription(int id) const {
    const QWidget* control = GetDlgItem(id);
    if (!control)
        return ToStd(Text(m_settings, edittext::kEdit));
    QString label;
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        label = MenuLabel(button->text());
    else if (auto* text = qobject_cast<QLabel*>(LabelOf(control)))
        label = MenuLabel(text->text());
    if (label.isEmpty())
        return ToStd(Text(m_settings, edittext::kEdit));
    if (InVfoGroup(id))
        return ToStd(Text(m_settings, edittext::kEditVfo)
                         .arg(label, IsVfoAShown() ? QStringLiteral("A") : QStringLiteral("B")));
    return ToStd(Text(m_settings, edittext::kEditControl).arg(label));
}

// --- Device commands ------------------------------------------------------------

void CTEVView::OnDeviceRead() {
    if (!m_pDocument || !m_pHost)
        return;
    // What the radio holds replaces the form: unsaved edits are offered a save.
    if (!m_pHost->SaveModified())
        return;
    MemoryImage buffer{};
    TransferDialog dialog(TransferEngine::kRead, buffer.data(), m_settings, m_pHost->Messages(),
                          window());
    dialog.SetModelCheck(m_pHost->ModelCheck());
    if (dialog.exec() != QDialog::Accepted) {
        // The port that opened is kept even when the radio failed.
        m_pHost->ShowPanes();
        return;
    }
    // The radio answered a whole read: it is out of any adjustment.
    servicereport::ClearAdjustModeNote();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What the radio holds is what edits are measured from; no file holds it
    // yet, so Save asks for a name instead of replacing the file open before.
    m_pHost->LoadFromRadio(buffer);
    ReloadAfterTransfer();
    m_pHost->ShowTitle();
    QApplication::restoreOverrideCursor();
    if (ReadBackup::Write(buffer).empty())
        m_pHost->Messages().Show(Utf8(ReadBackup::FailureMessage(m_settings)));
}

void CTEVView::OnDeviceWrite() {
    if (!m_pDocument || !m_pHost)
        return;
    CommitEdits();
    // The image goes as it is, but for the radio's own tuning block unless
    // the user chooses the data's: the document does not change either way.
    MemoryImage image = m_pDocument->Image();
    TransferDialog dialog(TransferEngine::kWrite, image.data(), m_settings, m_pHost->Messages(),
                          window());
    dialog.SetModelCheck(m_pHost->ModelCheck());
    dialog.SetTuningCheck(m_pHost->TuningCheck());
    if (dialog.exec() == QDialog::Accepted)
        servicereport::ClearAdjustModeNote();
    m_pHost->ShowPanes();
}

// --- Control access -------------------------------------------------------------

// A list shows the first item that begins with the text (case ignored). A
// text that matches nothing leaves the list without a selection, so a value a
// file brings that no item stands for never shows as another document's value.
void CTEVView::SelectText(int id, const std::string& text) {
    auto* combo = Item<QComboBox>(id);
    if (!combo)
        return;
    // An exact item first: a prefix search for "1" would show "10".
    int index = text.empty() ? -1 : combo->findText(Utf8(text), Qt::MatchFixedString);
    if (index < 0 && !text.empty())
        index = combo->findText(Utf8(text), Qt::MatchStartsWith);
    combo->setCurrentIndex(index);
    MarkShown(id);
}

std::string CTEVView::SelectedText(int id) const {
    auto* combo = Item<QComboBox>(id);
    return combo && combo->currentIndex() >= 0 ? ToStd(combo->currentText()) : std::string();
}

void CTEVView::SetCheck(int id, int state) {
    if (auto* button = Item<QAbstractButton>(id)) {
        // Radio buttons are exclusive only while one of them is checked.
        const bool exclusive = button->autoExclusive();
        if (state == 0)
            button->setAutoExclusive(false);
        button->setChecked(state != 0);
        button->setAutoExclusive(exclusive);
        MarkShown(id);
    }
}

int CTEVView::GetCheck(int id) const {
    auto* button = Item<QAbstractButton>(id);
    return button && button->isChecked() ? 1 : 0;
}

namespace {
const char* const kShownProperty = "tevShown";
} // namespace

void CTEVView::MarkShown(int id) {
    if (auto* combo = Item<QComboBox>(id))
        combo->setProperty(kShownProperty, combo->currentIndex());
    else if (auto* button = Item<QAbstractButton>(id))
        button->setProperty(kShownProperty, button->isChecked() ? 1 : 0);
}

bool CTEVView::ChangedSinceShown(int id) const {
    QWidget* w = GetDlgItem(id);
    if (!w)
        return false;
    const QVariant shown = w->property(kShownProperty);
    if (!shown.isValid())
        return true; // never shown from the model: what it holds is the user's
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex() != shown.toInt();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return (button->isChecked() ? 1 : 0) != shown.toInt();
    return true;
}

void CTEVView::TakeText(int id, std::string& target) {
    if (!ChangedSinceShown(id))
        return;
    target = SelectedText(id);
    MarkShown(id);
}

void CTEVView::TakeCheck(int id, int& target) {
    if (!ChangedSinceShown(id))
        return;
    target = GetCheck(id);
    MarkShown(id);
}

void CTEVView::SetEditText(int id, const std::string& text) {
    if (auto* edit = Item<QLineEdit>(id))
        edit->setText(Utf8(text));
}

std::string CTEVView::EditText(int id) const {
    auto* edit = Item<QLineEdit>(id);
    return edit ? ToStd(edit->text()) : std::string();
}
