#include "gui/dialogs/GridCellEditor.h"

#include "core/settings/Settings.h"
#include "gui/controls/DropDownList.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

CGridCellEditor::CGridCellEditor(CTextTable* grid, QWidget* editor, int column, Load load,
                                 Take take)
    : m_pGrid(grid), m_pEditor(editor), m_nColumn(column), m_load(std::move(load)),
      m_take(std::move(take)) {
    m_pEditor->hide();
    m_pEditor->installEventFilter(this);
    if (auto* list = qobject_cast<QComboBox*>(m_pEditor))
        DropDownList::Limit(list);
    // Rows tall enough for the editor laid over them.
    m_pGrid->verticalHeader()->setDefaultSectionSize(
        std::max(m_pGrid->fontMetrics().height() + 6, m_pEditor->minimumSizeHint().height()));
    connect(m_pGrid, &CTextTable::Click, this, [this] { Open(true); });
    connect(m_pGrid, &CTextTable::KeyPress, this, [this](int ch) {
        if (ch == ' ')
            Open(false);
        else
            TypeIntoCell(ch);
    });
    // Tab and Enter on the grid move to the next value.
    m_pGrid->installEventFilter(this);
    // The cells move under an open editor: it commits where it was opened.
    connect(m_pGrid, &CTextTable::Scroll, this, &CGridCellEditor::Commit);
}

// The editor may lose the focus while its dialog is taken down: from now on
// it commits nowhere.
CGridCellEditor::~CGridCellEditor() {
    if (m_pEditor)
        m_pEditor->removeEventFilter(this);
    if (m_pGrid)
        m_pGrid->removeEventFilter(this);
}

void CGridCellEditor::SetUpNumberedGrid(CTextTable* grid, int rows, int valuePixels, int headerText,
                                        const CSettings& settings) {
    constexpr int kHeaderRowPixels = 33;
    constexpr int kNumberColPixels = 40;
    grid->SetRows(rows + 1);
    grid->SetCols(2);
    grid->SetRowHeight(0, kHeaderRowPixels);
    grid->SetColWidth(0, kNumberColPixels);
    grid->SetColWidth(1, valuePixels);
    // The values take what the grid leaves over, so no blank strip is left.
    grid->horizontalHeader()->setStretchLastSection(true);
    std::vector<std::string> headers;
    settings.SplitText(headerText, headers);
    for (int col = 0; col < 2; ++col) {
        grid->SetColAlignment(col, CTextTable::kCenterCenter);
        if (static_cast<std::size_t>(col) < headers.size())
            grid->SetTextMatrix(0, col, Utf8(headers[col]));
    }
    for (int row = 1; row <= rows; ++row)
        grid->SetTextMatrix(row, 0, QString::number(row));
}

bool CGridCellEditor::IsOpen() const {
    return m_pEditor && m_pGrid && !m_pEditor->isHidden();
}

void CGridCellEditor::Open(bool byMouse) {
    if (!m_pGrid || !m_pEditor)
        return;
    if (byMouse && (m_pGrid->MouseRow() == 0 || m_pGrid->MouseCol() == 0))
        return;
    const int row = m_pGrid->Row();
    if (row < 1 || m_pGrid->Col() < 1)
        return;
    const QRect cell = m_pGrid->CellRect(row, m_nColumn);
    if (cell.isEmpty())
        return;
    m_nRow = row;
    m_pEditor->setGeometry(cell.translated(m_pGrid->pos()));
    m_load(m_pGrid->TextMatrix(row, m_nColumn));
    m_pEditor->show();
    m_pEditor->raise();
    m_pEditor->setFocus(Qt::MouseFocusReason);
}

void CGridCellEditor::Commit() {
    if (!IsOpen())
        return;
    m_pGrid->SetTextMatrix(m_nRow, m_nColumn, m_take());
    Close();
}

void CGridCellEditor::Close() {
    if (!IsOpen())
        return;
    const bool hadFocus = m_pEditor->hasFocus();
    m_pEditor->hide();
    if (hadFocus)
        m_pGrid->setFocus(Qt::OtherFocusReason);
}

// A character typed on a value opens the editor and goes into it as if typed
// there: it replaces the text (the editor opens with it selected) or picks
// the first item it begins.
void CGridCellEditor::TypeIntoCell(int ch) {
    Open(false);
    if (!IsOpen())
        return;
    const QChar character(ch);
    // Key codes of printable Latin-1 characters are their upper-case codes.
    QKeyEvent key(QEvent::KeyPress, character.toUpper().unicode(), Qt::NoModifier,
                  QString(character));
    QApplication::sendEvent(m_pEditor, &key);
}

// The next row's value becomes current; false at the last row.
bool CGridCellEditor::MoveToNextRow() {
    const int row = m_pGrid->Row();
    if (row < 1 || row >= m_pGrid->Rows() - 1)
        return false;
    m_pGrid->SetCurrentCell(row + 1, m_nColumn);
    if (QTableWidgetItem* item = m_pGrid->currentItem())
        m_pGrid->scrollToItem(item, QAbstractItemView::EnsureVisible);
    return true;
}

namespace {
bool IsAdvanceKey(const QKeyEvent* key) {
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
           (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter);
}
} // namespace

bool CGridCellEditor::eventFilter(QObject* watched, QEvent* event) {
    // Tab and Enter commit an open editor and go on to the next value; on
    // the grid they move to the next value, and past the last one Tab
    // leaves the grid and Enter reaches the dialog's default button.
    if (m_bAdvanceKeys && event->type() == QEvent::KeyPress &&
        IsAdvanceKey(static_cast<QKeyEvent*>(event))) {
        if (watched == m_pEditor && IsOpen()) {
            Commit();
            MoveToNextRow();
            return true;
        }
        if (watched == m_pGrid && !IsOpen())
            return MoveToNextRow();
    }
    if (watched == m_pEditor) {
        // A context menu or a drop-down list takes the focus only for a
        // moment: the edit goes on.
        if (event->type() == QEvent::FocusOut &&
            !DropDownList::IsFocusInPopup(static_cast<QFocusEvent*>(event)))
            Commit();
        // Escape leaves the cell as it was, not the dialog.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && IsOpen()) {
            Close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
