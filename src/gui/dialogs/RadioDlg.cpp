#include "gui/dialogs/RadioDlg.h"

#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/document/RadioDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"
#include "gui/dialogs/GridCellEditor.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdGrid = 1120;
constexpr int kIdVfoFreq = 1128;

constexpr int kPresetColPixels = 106;
constexpr int kPresetCol = 1;

bool BeginsWithDigit(const QString& text) {
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

} // namespace

CRadioDlg::CRadioDlg(RadioDocument& document, const CSettings& settings,
                     const std::vector<std::string>& fmList, QWidget* parent)
    : CShownHookDialog(parent), m_document(document), m_settings(settings) {
    for (const std::string& entry : fmList)
        m_fmList.append(Utf8(entry));
    CDialogBuilder::Build(this, kTemplateId, [](const DialogControl& c, QWidget* page) {
        return c.id == kIdGrid ? static_cast<QWidget*>(new CTextTable(page)) : nullptr;
    });
    setFixedSize(size());
    relabel::RelabelDialog(this, kTemplateId, m_settings);
    m_pGrid = CDialogBuilder::Item<CTextTable>(this, kIdGrid);
    m_pVfoFreq = CDialogBuilder::Item<QComboBox>(this, kIdVfoFreq);
    if (QPushButton* ok = OkButton())
        connect(ok, &QPushButton::clicked, this, &CRadioDlg::accept);
    if (QPushButton* cancel = CancelButton())
        connect(cancel, &QPushButton::clicked, this, &CRadioDlg::reject);
    if (!m_pGrid || !m_pVfoFreq)
        return;

    // The in-place drop-down of every FM entry, the dialog's own control.
    m_pEditor = new QComboBox(this);
    m_pEditor->setProperty(CDialogBuilder::kIdProperty, kIdEditor);
    m_pEditor->setObjectName(QStringLiteral("ctrl%1").arg(kIdEditor));
    m_pEditor->setFont(font());
    m_pEditor->setMaxVisibleItems(12);
    m_pEditor->addItems(m_fmList);
    // It opens on the first entry that begins with the cell's text.
    m_pCellEditor = std::make_unique<CGridCellEditor>(
        m_pGrid, m_pEditor, kPresetCol,
        [this](const QString& text) {
            m_pEditor->setCurrentIndex(
                text.isEmpty() ? -1 : m_pEditor->findText(text, Qt::MatchStartsWith));
        },
        [this] { return m_pEditor->currentText(); });

    m_document.Data().GetFmPresets(m_stored);
    SetUpGrid();
    FillVfoFreqList();
}

CRadioDlg::~CRadioDlg() {
    m_pCellEditor.reset();
}

void CRadioDlg::RunCommand(QWidget* parent, RadioDocument& document, const CSettings& settings,
                           const std::vector<std::string>& fmList) {
    CRadioDlg dlg(document, settings, fmList, parent);
    dlg.exec();
}

QPushButton* CRadioDlg::OkButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdOk);
}

QPushButton* CRadioDlg::CancelButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdCancel);
}

bool CRadioDlg::IsEditorOpen() const {
    return m_pCellEditor && m_pCellEditor->IsOpen();
}

// The FM-list text of a stored index; an index beyond the list (255 for an
// empty preset) shows the entry for no frequency.
QString CRadioDlg::FmText(int index) const {
    if (index >= 0 && index < m_fmList.size())
        return m_fmList[index];
    return Utf8(m_settings.GetText(textid::kFmNoFrequency));
}

// The first entry equal to text (exact comparison); -1 for none.
int CRadioDlg::FmIndexOf(const QString& text) const {
    return m_fmList.indexOf(text);
}

void CRadioDlg::SetUpGrid() {
    CGridCellEditor::SetUpNumberedGrid(m_pGrid, kPresetCount, kPresetColPixels,
                                       textid::kFmGridHeaders, m_settings);
    for (int row = 1; row <= kPresetCount; ++row) {
        const QString text = FmText(m_stored[row]);
        m_pGrid->SetTextMatrix(row, kPresetCol, text);
        m_shownPresets.append(text);
    }
}

// The entries that begin with a digit, each carrying its FM-list index; the
// stored frequency selects the first that begins with its text. A stored
// index without an entry selects nothing.
void CRadioDlg::FillVfoFreqList() {
    m_pVfoFreq->clear();
    for (int i = 0; i < m_fmList.size(); ++i)
        if (BeginsWithDigit(m_fmList[i]))
            m_pVfoFreq->addItem(m_fmList[i], i);
    const int current = m_stored[0];
    if (current >= 0 && current < m_fmList.size() && !m_fmList[current].isEmpty())
        m_nVfoFreqShown = m_pVfoFreq->findText(m_fmList[current], Qt::MatchStartsWith);
    m_pVfoFreq->setCurrentIndex(m_nVfoFreqShown);
}

// A preset changed to an entry of a frequency takes its index, to the entry
// for no frequency (or nothing) 255; a text that names no entry, and every
// preset and frequency the user left alone, keep their stored bytes.
void CRadioDlg::accept() {
    if (m_pCellEditor && m_pVfoFreq) {
        m_pCellEditor->Commit();
        std::array<int, memmap::kFmBytes> bytes = m_stored;
        for (int row = 1; row <= kPresetCount; ++row) {
            const QString text = m_pGrid->TextMatrix(row, kPresetCol);
            if (text == m_shownPresets.value(row - 1))
                continue;
            if (!BeginsWithDigit(text))
                bytes[row] = kEmptyPreset;
            else if (const int index = FmIndexOf(text); index >= 0)
                bytes[row] = index;
        }
        if (m_pVfoFreq->currentIndex() != m_nVfoFreqShown) {
            const int index = FmIndexOf(m_pVfoFreq->currentText());
            if (index >= 0)
                bytes[0] = index;
        }
        m_document.Edit(m_settings.GetText(edittext::kEditFm),
                        [&bytes](CRadioData& data) { data.SetFmPresets(bytes); },
                        {DocumentChange::FmPresets, -1});
    }
    CShownHookDialog::accept();
}
