#include "gui/dialogs/AniCodeDlg.h"

#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/document/RadioDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/FilteredEdit.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"
#include "gui/dialogs/GridCellEditor.h"

#include <QComboBox>
#include <QPushButton>

#include <cstring>

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdGrid = 1140;
constexpr int kIdGroup = 1142;
constexpr int kIdEditor = 1143;

constexpr int kCodeColPixels = 86;
constexpr int kCodeCol = 1;

QWidget* CreateControl(const DialogControl& c, QWidget* page) {
    if (c.id == kIdGrid)
        return new CTextTable(page);
    if (c.id == kIdEditor)
        return new FilteredEdit(page);
    return nullptr;
}

} // namespace

const char CAniCodeDlg::kAllowed[] =
    "0123456789_ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*";

CAniCodeDlg::CAniCodeDlg(RadioDocument& document, const CSettings& settings, QWidget* parent)
    : CShownHookDialog(parent), m_document(document), m_settings(settings) {
    CDialogBuilder::Build(this, kTemplateId, CreateControl);
    setFixedSize(size());
    relabel::RelabelDialog(this, kTemplateId, m_settings);
    m_pGrid = CDialogBuilder::Item<CTextTable>(this, kIdGrid);
    m_pGroup = CDialogBuilder::Item<QComboBox>(this, kIdGroup);
    m_pEditor = CDialogBuilder::Item<FilteredEdit>(this, kIdEditor);
    if (QPushButton* ok = OkButton())
        connect(ok, &QPushButton::clicked, this, &CAniCodeDlg::accept);
    if (QPushButton* cancel = CancelButton())
        connect(cancel, &QPushButton::clicked, this, &CAniCodeDlg::reject);
    if (!m_pGrid || !m_pGroup || !m_pEditor)
        return;

    m_pEditor->SetAllowed(kAllowed, static_cast<int>(std::strlen(kAllowed)));
    m_pEditor->setMaxLength(kCodeLength);
    m_pEditor->setFont(font());
    m_pCellEditor = std::make_unique<CGridCellEditor>(
        m_pGrid, m_pEditor, kCodeCol,
        [this](const QString& code) {
            m_pEditor->setText(code);
            m_pEditor->selectAll();
        },
        [this] { return m_pEditor->text().toUpper(); });
    // Codes are typed one after the other: Tab and Enter go on to the next.
    m_pCellEditor->SetAdvanceKeys(true);
    SetUpGrid();
    SetUpGroupList();

    // Stored groups 1 to 9 are positions 0 to 8; 0 and 10 (and anything the
    // formula brings there) the tenth.
    m_nGroup = (m_document.Data().GetStore().aniIdentity[0] + 9) % memmap::kAniGroups;
    m_pGroup->setCurrentIndex(m_nGroup);
    LoadGroup(m_nGroup);
    connect(m_pGroup, &QComboBox::currentIndexChanged, this, &CAniCodeDlg::OnGroupChanged);
}

// The cell editor goes first: the editor losing the focus as the dialog is
// taken down then commits nowhere.
CAniCodeDlg::~CAniCodeDlg() {
    m_pCellEditor.reset();
}

void CAniCodeDlg::RunCommand(QWidget* parent, RadioDocument& document, const CSettings& settings) {
    CAniCodeDlg dlg(document, settings, parent);
    dlg.exec();
}

QPushButton* CAniCodeDlg::OkButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdOk);
}

QPushButton* CAniCodeDlg::CancelButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdCancel);
}

bool CAniCodeDlg::IsEditorOpen() const {
    return m_pCellEditor && m_pCellEditor->IsOpen();
}

void CAniCodeDlg::SetUpGrid() {
    CGridCellEditor::SetUpNumberedGrid(m_pGrid, memmap::kAniCodesPerGroup, kCodeColPixels,
                                       textid::kAniGridHeaders, m_settings);
}

// Position i of the list is group i. A language file with too few items gets
// the missing groups as plain numbers, so that every group stays in reach;
// items beyond the tenth name no group and go.
void CAniCodeDlg::SetUpGroupList() {
    while (m_pGroup->count() > memmap::kAniGroups)
        m_pGroup->removeItem(m_pGroup->count() - 1);
    for (int i = m_pGroup->count(); i < memmap::kAniGroups; ++i)
        m_pGroup->addItem(QString::number(i + 1), i);
}

void CAniCodeDlg::LoadGroup(int group) {
    if (m_edited[group].isEmpty()) {
        m_document.Data().GetAniCodes(group, m_read[group]);
        for (const std::string& code : m_read[group])
            m_edited[group].append(Utf8(code));
    }
    m_pGrid->SetRedraw(false);
    for (int row = 1; row <= memmap::kAniCodesPerGroup; ++row)
        m_pGrid->SetTextMatrix(row, kCodeCol, m_edited[group].value(row - 1));
    m_pGrid->SetRedraw(true);
    m_nGroup = group;
}

void CAniCodeDlg::StoreShownGroup() {
    QStringList& codes = m_edited[m_nGroup];
    codes.clear();
    for (int row = 1; row <= memmap::kAniCodesPerGroup; ++row)
        codes.append(m_pGrid->TextMatrix(row, kCodeCol));
}

void CAniCodeDlg::OnGroupChanged(int position) {
    const int group = position < 0 ? 0 : position;
    if (group == m_nGroup || group >= memmap::kAniGroups)
        return;
    m_pCellEditor->Commit();
    StoreShownGroup();
    LoadGroup(group);
}

// An edit still open (OK clicked while editing) counts; then every group shown
// writes back the codes the user changed.
void CAniCodeDlg::accept() {
    if (m_pCellEditor) {
        m_pCellEditor->Commit();
        StoreShownGroup();
        m_document.Edit(m_settings.GetText(edittext::kEditAni),
                        [this](CRadioData& data) {
                            for (int group = 0; group < memmap::kAniGroups; ++group)
                                WriteChangedCodes(data, group);
                        },
                        {DocumentChange::AniGroup, -1});
    }
    CShownHookDialog::accept();
}

// SetAniCodes encodes the whole group from its texts; the codes whose text
// the user did not change get their stored bytes back, since a text need not
// tell them exactly (a character without a code ends it).
void CAniCodeDlg::WriteChangedCodes(CRadioData& data, int group) const {
    const std::vector<std::string>& read = m_read[group];
    const QStringList& edited = m_edited[group];
    if (edited.size() != static_cast<int>(read.size()))
        return;
    std::vector<std::string> codes = read;
    bool changed = false;
    for (std::size_t k = 0; k < read.size(); ++k) {
        const std::string text = edited[static_cast<int>(k)].toStdString();
        if (text != read[k]) {
            codes[k] = text;
            changed = true;
        }
    }
    if (!changed)
        return;
    constexpr std::size_t kGroupBytes = memmap::kAniCodesPerGroup * memmap::kNameSize;
    unsigned char* stored = data.GetStore().aniCodes + group * kGroupBytes;
    unsigned char before[kGroupBytes];
    std::memcpy(before, stored, kGroupBytes);
    data.SetAniCodes(group, codes);
    for (std::size_t k = 0; k < read.size(); ++k)
        if (codes[k] == read[k])
            std::memcpy(stored + k * memmap::kNameSize, before + k * memmap::kNameSize,
                        memmap::kNameSize);
}
