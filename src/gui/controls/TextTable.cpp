#include "gui/controls/TextTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

// The grid's alignment values in Qt terms, by value.
const Qt::Alignment kAlignments[] = {
    Qt::AlignLeft | Qt::AlignTop,
    Qt::AlignLeft | Qt::AlignVCenter,
    Qt::AlignLeft | Qt::AlignBottom,
    Qt::AlignHCenter | Qt::AlignTop,
    Qt::AlignCenter,
    Qt::AlignHCenter | Qt::AlignBottom,
    Qt::AlignRight | Qt::AlignTop,
    Qt::AlignRight | Qt::AlignVCenter,
    Qt::AlignRight | Qt::AlignBottom,
};
constexpr int kAlignmentCount = static_cast<int>(std::size(kAlignments));

Qt::Alignment ToQt(int alignment) {
    return alignment >= 0 && alignment < kAlignmentCount ? kAlignments[alignment]
                                                         : Qt::AlignLeft | Qt::AlignVCenter;
}

int FromQt(Qt::Alignment alignment) {
    for (int i = 0; i < kAlignmentCount; ++i)
        if (kAlignments[i] == alignment)
            return i;
    return CTextTable::kLeftCenter;
}

// Keys that move the cursor to another row: with Shift they extend the row
// selection.
bool IsRowKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// The grid's scroll bars with the thumb drawn dark on a light track, so that
// its place and length read at a glance as the part of the rows in view. The
// platform style draws a light thumb on a darker track, which reads the other
// way round: the track below the thumb looks like the thumb.
class ScrollBarStyle : public QProxyStyle {
public:
    ScrollBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar)
            return;
        const QRect groove = subControlRect(control, option, SC_ScrollBarGroove, widget);
        const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        painter->save();
        painter->fillRect(groove, option->palette.base());
        painter->setPen(option->palette.color(QPalette::Midlight));
        if (vertical)
            painter->drawLine(groove.topLeft(), groove.bottomLeft());
        else
            painter->drawLine(groove.topLeft(), groove.topRight());
        if (bar->maximum > bar->minimum && thumb.isValid() && (option->state & State_Enabled)) {
            const bool pressed =
                (option->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
            const bool hovered =
                (option->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
            const QColor color = pressed   ? option->palette.color(QPalette::Dark)
                                 : hovered ? option->palette.color(QPalette::Mid).darker(115)
                                           : option->palette.color(QPalette::Mid);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawRoundedRect(
                vertical ? thumb.adjusted(3, 1, -2, -1) : thumb.adjusted(1, 3, -1, -2), 3, 3);
        }
        painter->restore();
    }
};

// One style for the scroll bars of every grid, living as long as the application.
QStyle* SharedScrollBarStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Draws the rows of the row selection as selected, their labels included.
class RowSelectionDelegate : public QStyledItemDelegate {
public:
    explicit RowSelectionDelegate(CTextTable* grid) : QStyledItemDelegate(grid), m_pGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_pGrid->IsRowSelected(index.row() + 1))
            option->state |= QStyle::State_Selected;
    }

private:
    CTextTable* m_pGrid;
};

} // namespace

CTextTable::CTextTable(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab belongs to the form: it leaves the grid unless the owner takes it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new RowSelectionDelegate(this));
    verticalScrollBar()->setStyle(SharedScrollBarStyle());
    horizontalScrollBar()->setStyle(SharedScrollBarStyle());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CTextTable::Scroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CTextTable::Scroll);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                if (row != oldRow || col != oldCol)
                    emit EnterCell();
            });
}

void CTextTable::SetRows(int rows) {
    setRowCount(std::max(0, rows - 1));
    if (m_nAnchorRow > rowCount())
        m_nAnchorRow = 0;
    std::vector<char> selected = m_selectedRows;
    selected.resize(static_cast<std::size_t>(rowCount()), 0);
    SetRowSelection(std::move(selected));
}

void CTextTable::SetCols(int cols) {
    setColumnCount(std::max(0, cols));
    m_alignments.resize(static_cast<std::size_t>(columnCount()), kLeftCenter);
}

bool CTextTable::SetCurrentCell(int row, int col) {
    if (row < 1 || row >= Rows() || col < 1 || col >= Cols())
        return false;
    setCurrentCell(row - 1, col);
    return true;
}

QString CTextTable::TextMatrix(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return QString();
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    return item ? item->text() : QString();
}

void CTextTable::SetTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = CellItem(row, col))
        item->setText(text);
}

// The item of a cell, made on first use with its column's look.
QTableWidgetItem* CTextTable::CellItem(int row, int col) {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return nullptr;
    if (row == 0) {
        QTableWidgetItem* header = horizontalHeaderItem(col);
        if (!header) {
            header = new QTableWidgetItem;
            header->setTextAlignment(Qt::AlignCenter);
            setHorizontalHeaderItem(col, header);
        }
        return header;
    }
    QTableWidgetItem* cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        StyleItem(cell, col);
        setItem(row - 1, col, cell);
    }
    return cell;
}

void CTextTable::StyleItem(QTableWidgetItem* item, int col) const {
    item->setTextAlignment(ToQt(m_alignments[static_cast<std::size_t>(col)]));
    if (col == 0) {
        // The label column looks and acts like the header: never selected.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
        item->setForeground(palette().buttonText());
    }
}

int CTextTable::ColWidth(int col) const {
    return col >= 0 && col < Cols() ? columnWidth(col) : 0;
}

void CTextTable::SetColWidth(int col, int pixels) {
    if (col >= 0 && col < Cols())
        setColumnWidth(col, std::max(0, pixels));
}

int CTextTable::RowHeight(int row) const {
    if (row == 0)
        return horizontalHeader()->height();
    return row > 0 && row < Rows() ? rowHeight(row - 1) : 0;
}

void CTextTable::SetRowHeight(int row, int pixels) {
    pixels = std::max(0, pixels);
    if (row == 0)
        horizontalHeader()->setFixedHeight(pixels);
    else if (row > 0 && row < Rows())
        setRowHeight(row - 1, pixels);
}

int CTextTable::ColAlignment(int col) const {
    return col >= 0 && col < Cols() ? m_alignments[static_cast<std::size_t>(col)] : kLeftCenter;
}

void CTextTable::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= Cols())
        return;
    m_alignments[static_cast<std::size_t>(col)] = alignment;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = item(r, col))
            cell->setTextAlignment(ToQt(alignment));
}

int CTextTable::CellAlignment() const {
    const QTableWidgetItem* cell = currentItem();
    return cell ? FromQt(Qt::Alignment(cell->textAlignment())) : ColAlignment(Col());
}

void CTextTable::SetCellAlignment(int alignment) {
    if (Row() < 1)
        return;
    if (QTableWidgetItem* cell = CellItem(Row(), Col()))
        cell->setTextAlignment(ToQt(alignment));
}

QRect CTextTable::CellRect(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return QRect();
    const int left = viewport()->x() + columnViewportPosition(col);
    if (row == 0)
        return QRect(left, horizontalHeader()->y(), columnWidth(col), horizontalHeader()->height());
    return QRect(left, viewport()->y() + rowViewportPosition(row - 1), columnWidth(col),
                 rowHeight(row - 1));
}

int CTextTable::CellLeft() const {
    return CellRect(Row(), Col()).left();
}

int CTextTable::CellTop() const {
    return CellRect(Row(), Col()).top();
}

int CTextTable::CellWidth() const {
    return CellRect(Row(), Col()).width();
}

int CTextTable::CellHeight() const {
    return CellRect(Row(), Col()).height();
}

void CTextTable::SetRedraw(bool on) {
    m_bRedraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void CTextTable::TrackMouse(const QPoint& pos) {
    const int row = rowAt(pos.y());
    const int col = columnAt(pos.x());
    m_nMouseRow = row < 0 ? 0 : row + 1;
    m_nMouseCol = col < 0 ? 0 : col;
}

// A press on the label column or outside the cells leaves the current cell
// where it is, as a press on a fixed cell does; with row selection on, a
// press on a row label selects rows instead.
void CTextTable::mousePressEvent(QMouseEvent* event) {
    TrackMouse(event->position().toPoint());
    const bool left = event->button() == Qt::LeftButton;
    // A right press on a selected row keeps the selection for the context
    // menu; on any other row it chooses that row first, as a click would.
    const bool right = event->button() == Qt::RightButton;
    if (right && m_bRowSelection && m_nMouseRow > 0 && IsRowSelected(m_nMouseRow)) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (m_nMouseRow == 0 || m_nMouseCol == 0) {
        if (m_bRowSelection && m_nMouseRow > 0 && (left || right)) {
            setFocus(Qt::MouseFocusReason);
            PressRowLabel(left ? event->modifiers() : Qt::NoModifier);
            m_bDraggingLabels = left;
        }
        event->accept();
        return;
    }
    if (left || right)
        ClearRowSelection();
    QTableWidget::mousePressEvent(event);
}

void CTextTable::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDraggingLabels) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        const int y = std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1);
        const int row = rowAt(y);
        if (row >= 0) {
            ExtendRowSelection(row + 1);
            MoveCurrentRow(row + 1);
        }
    }
    event->accept();
}

void CTextTable::mouseReleaseEvent(QMouseEvent* event) {
    m_bDraggingLabels = false;
    QTableWidget::mouseReleaseEvent(event);
    TrackMouse(event->position().toPoint());
    const bool endsDoubleClick = std::exchange(m_bDoubleClickPressed, false);
    if (event->button() == Qt::LeftButton && !endsDoubleClick)
        emit Click();
}

// The second press of a double click on a data cell moves the current cell
// like the first; on a row label it changes the selection no further. Its
// release is not a second Click: a flag clicked twice that fast flips once.
void CTextTable::mouseDoubleClickEvent(QMouseEvent* event) {
    TrackMouse(event->position().toPoint());
    m_bDoubleClickPressed = event->button() == Qt::LeftButton;
    if (m_nMouseRow == 0 || m_nMouseCol == 0) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

// --- Row selection --------------------------------------------------------------

void CTextTable::SetRowSelectionEnabled(bool on) {
    m_bRowSelection = on;
    if (!on)
        ClearRowSelection();
}

std::vector<int> CTextTable::SelectedRows() const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < m_selectedRows.size(); ++i)
        if (m_selectedRows[i])
            rows.push_back(static_cast<int>(i) + 1);
    return rows;
}

bool CTextTable::IsRowSelected(int row) const {
    return row >= 1 && row <= static_cast<int>(m_selectedRows.size()) &&
           m_selectedRows[static_cast<std::size_t>(row - 1)];
}

void CTextTable::SelectRows(int first, int count) {
    std::vector<char> rows(static_cast<std::size_t>(rowCount()), 0);
    for (int row = std::max(first, 1); row < first + count && row <= rowCount(); ++row)
        rows[static_cast<std::size_t>(row - 1)] = 1;
    m_nAnchorRow = first >= 1 && first <= rowCount() ? first : 0;
    SetRowSelection(std::move(rows));
}

void CTextTable::ClearRowSelection() {
    m_nAnchorRow = 0;
    SetRowSelection(std::vector<char>(static_cast<std::size_t>(rowCount()), 0));
}

void CTextTable::SetRowSelection(std::vector<char> rows) {
    if (rows == m_selectedRows)
        return;
    m_selectedRows = std::move(rows);
    viewport()->update();
    emit RowSelectionChanged();
}

// A plain press selects the row alone, Ctrl adds or removes it, Shift selects
// the rows from the anchor to it (in addition to the others with Ctrl too).
void CTextTable::PressRowLabel(Qt::KeyboardModifiers modifiers) {
    const int row = m_nMouseRow;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (modifiers & Qt::ShiftModifier) {
        if (m_nAnchorRow == 0)
            m_nAnchorRow = Row() >= 1 ? Row() : row;
        m_extendBase = ctrl ? m_selectedRows : std::vector<char>();
        ExtendRowSelection(row);
    } else {
        std::vector<char> rows =
            ctrl ? m_selectedRows : std::vector<char>(static_cast<std::size_t>(rowCount()), 0);
        char& selected = rows[static_cast<std::size_t>(row - 1)];
        selected = ctrl ? !selected : 1;
        m_extendBase = ctrl ? rows : std::vector<char>();
        m_nAnchorRow = row;
        SetRowSelection(std::move(rows));
    }
    MoveCurrentRow(row);
    m_bDraggingLabels = true;
}

// The rows from the anchor to row, added to the rows the extension started with.
void CTextTable::ExtendRowSelection(int row) {
    if (m_nAnchorRow < 1 || row < 1 || row > rowCount())
        return;
    std::vector<char> rows = m_extendBase;
    rows.resize(static_cast<std::size_t>(rowCount()), 0);
    for (int r = std::min(m_nAnchorRow, row); r <= std::max(m_nAnchorRow, row); ++r)
        rows[static_cast<std::size_t>(r - 1)] = 1;
    SetRowSelection(std::move(rows));
}

// The cursor follows the rows being selected, in the column it was in.
void CTextTable::MoveCurrentRow(int row) {
    if (Cols() > 1 && row >= 1 && row <= rowCount() && row != Row())
        setCurrentCell(row - 1, std::max(currentColumn(), 1));
}

void CTextTable::keyPressEvent(QKeyEvent* event) {
    if (IsNavigationKey(event->key())) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const bool extend = m_bRowSelection && shift && IsRowKey(event->key());
        if (extend) {
            if (m_nAnchorRow == 0 || SelectedRows().empty())
                m_nAnchorRow = Row();
            m_extendBase.clear();
            // The cursor moves as without Shift; the rows it passes are selected.
            QKeyEvent move(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                           event->text(), event->isAutoRepeat(), event->count());
            QTableWidget::keyPressEvent(&move);
            event->setAccepted(move.isAccepted());
        } else {
            QTableWidget::keyPressEvent(event);
        }
        // The label column is never the current cell.
        if (currentColumn() == 0 && Cols() > 1)
            setCurrentCell(currentRow(), 1);
        if (extend)
            ExtendRowSelection(Row());
        else if (!shift)
            ClearRowSelection();
        return;
    }
    // Escape drops a selection of rows first; without one it goes on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !SelectedRows().empty()) {
        ClearRowSelection();
        event->accept();
        return;
    }
    // Only printable characters are typed: Escape, Tab and Enter go on to
    // the dialog or window (Escape closes a dialog whatever cell is current).
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit KeyPress(text.at(0).unicode());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Coming in by the keyboard there is always a current cell to work on, and it
// is a data cell, never a row label.
void CTextTable::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (Cols() < 2 || rowCount() == 0)
        return;
    if (currentRow() < 0 && event->reason() != Qt::MouseFocusReason)
        setCurrentCell(0, 1);
    else if (currentColumn() == 0)
        setCurrentCell(currentRow(), 1);
}

// Typing never jumps to a cell by its text.
void CTextTable::keyboardSearch(const QString& /*search*/) {}
