/*
 * Puts flex-grid addressing on top of QTableWidget. Grid row r is table row r-1, and row 0 is the
 * horizontal header. Column 0 is a real table column whose items are styled as row labels. Sizes
 * are converted between twips and pixels through the logical DPI. Cell items are made lazily by
 * CellItem and take their column's alignment from m_alignments, which SetCols sizes and
 * SetColAlignment updates. Mouse presses and releases record MouseRow/MouseCol before Click fires,
 * and keys split into navigation, which is kept off the label column, and typed characters, which
 * are emitted as KeyPress.
 */
#include "gui/view/MSFlexGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kTwipsPerInch = 1440;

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
// The count comes from the table itself, so index i is the Alignment enum value i (kLeftTop 0 to
// kRightBottom 8).
constexpr int kAlignmentCount = static_cast<int>(std::size(kAlignments));

Qt::Alignment ToQt(int alignment) {
    // An out-of-range value falls back to left-centre, the same look as kLeftCenter.
    return alignment >= 0 && alignment < kAlignmentCount ? kAlignments[alignment]
                                                         : Qt::AlignLeft | Qt::AlignVCenter;
}

int FromQt(Qt::Alignment alignment) {
    // Reverse lookup by exact match: a combination not in the table, such as one with
    // AlignJustify, reads back as kLeftCenter.
    for (int i = 0; i < kAlignmentCount; ++i)
        if (kAlignments[i] == alignment)
            return i;
    return CMSFlexGrid::kLeftCenter;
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

} // namespace

CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QTableWidget(parent) {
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CMSFlexGrid::Scroll);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                if (row != oldRow || col != oldCol)
                    emit EnterCell();
            });
}

void CMSFlexGrid::SetRows(int rows) {
    // The header row is counted, so SetRows(50) makes 49 table rows; 0 or 1 makes none.
    setRowCount(std::max(0, rows - 1));
}

void CMSFlexGrid::SetCols(int cols) {
    setColumnCount(std::max(0, cols));
    // Resizing keeps the alignments of existing columns and gives new ones kLeftCenter; StyleItem
    // and ColAlignment index this vector by column.
    m_alignments.resize(static_cast<std::size_t>(columnCount()), kLeftCenter);
}

bool CMSFlexGrid::SetCurrentCell(int row, int col) {
    // Row 0 (header) and column 0 (labels) are refused; SetCurrentCell(1, 1) becomes table cell
    // (0, 1).
    if (row < 1 || row >= Rows() || col < 1 || col >= Cols())
        return false;
    setCurrentCell(row - 1, col);
    return true;
}

QString CMSFlexGrid::TextMatrix(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return QString();
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    return item ? item->text() : QString();
}

void CMSFlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    // Writing goes through CellItem, so it creates the item on first use; an out-of-range cell is
    // silently ignored.
    if (QTableWidgetItem* item = CellItem(row, col))
        item->setText(text);
}

// The item of a cell, made on first use with its column's look.
QTableWidgetItem* CMSFlexGrid::CellItem(int row, int col) {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return nullptr;
    if (row == 0) {
        QTableWidgetItem* header = horizontalHeaderItem(col);
        if (!header) {
            header = new QTableWidgetItem;
            // Header items are always centred, whatever their column's alignment.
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

void CMSFlexGrid::StyleItem(QTableWidgetItem* item, int col) const {
    item->setTextAlignment(ToQt(m_alignments[static_cast<std::size_t>(col)]));
    if (col == 0) {
        // The label column looks and acts like the header: never selected.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
        item->setForeground(palette().buttonText());
    }
}

int CMSFlexGrid::ColWidth(int col) const {
    // Pixels times twips per pixel: an 80-pixel column at 96 dpi (15 twips per pixel) reads as
    // 1200 twips.
    return col >= 0 && col < Cols() ? columnWidth(col) * TwipsPerPixelX() : 0;
}

void CMSFlexGrid::SetColWidth(int col, int twips) {
    if (col >= 0 && col < Cols())
        setColumnWidth(col, std::max(0, twips) / TwipsPerPixelX());
}

int CMSFlexGrid::RowHeight(int row) const {
    if (row == 0)
        return horizontalHeader()->height() * TwipsPerPixelY();
    return row > 0 && row < Rows() ? rowHeight(row - 1) * TwipsPerPixelY() : 0;
}

void CMSFlexGrid::SetRowHeight(int row, int twips) {
    const int pixels = std::max(0, twips) / TwipsPerPixelY();
    // Row 0 sets the header's fixed height; other rows outside the grid are ignored.
    if (row == 0)
        horizontalHeader()->setFixedHeight(pixels);
    else if (row > 0 && row < Rows())
        setRowHeight(row - 1, pixels);
}

int CMSFlexGrid::ColAlignment(int col) const {
    return col >= 0 && col < Cols() ? m_alignments[static_cast<std::size_t>(col)] : kLeftCenter;
}

void CMSFlexGrid::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= Cols())
        return;
    m_alignments[static_cast<std::size_t>(col)] = alignment;
    // Existing items are realigned here, overwriting any per-cell alignment set by
    // SetCellAlignment; items made later get the new value from StyleItem.
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = item(r, col))
            cell->setTextAlignment(ToQt(alignment));
}

int CMSFlexGrid::CellAlignment() const {
    const QTableWidgetItem* cell = currentItem();
    // With no current item, this is the alignment of Col(), which is column 0 when there is no
    // current cell.
    return cell ? FromQt(Qt::Alignment(cell->textAlignment())) : ColAlignment(Col());
}

void CMSFlexGrid::SetCellAlignment(int alignment) {
    // Row() is 0 when currentRow() is -1, i.e. there is no current cell.
    if (Row() < 1)
        return;
    if (QTableWidgetItem* cell = CellItem(Row(), Col()))
        cell->setTextAlignment(ToQt(alignment));
}

QRect CMSFlexGrid::CellRect(int row, int col) const {
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows())
        return QRect();
    // Adding the viewport's offset puts the rectangle in the control's coordinates, below the
    // header; the viewport positions already account for scrolling.
    const int left = viewport()->x() + columnViewportPosition(col);
    if (row == 0)
        return QRect(left, horizontalHeader()->y(), columnWidth(col), horizontalHeader()->height());
    return QRect(left, viewport()->y() + rowViewportPosition(row - 1), columnWidth(col),
                 rowHeight(row - 1));
}

int CMSFlexGrid::CellLeft() const {
    return CellRect(Row(), Col()).left() * TwipsPerPixelX();
}

int CMSFlexGrid::CellTop() const {
    return CellRect(Row(), Col()).top() * TwipsPerPixelY();
}

int CMSFlexGrid::CellWidth() const {
    return CellRect(Row(), Col()).width() * TwipsPerPixelX();
}

int CMSFlexGrid::CellHeight() const {
    return CellRect(Row(), Col()).height() * TwipsPerPixelY();
}

void CMSFlexGrid::SetRedraw(bool on) {
    m_bRedraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

int CMSFlexGrid::TwipsPerPixelX() const {
    // Integer division: 96 dpi gives 15 and 120 gives 12, while 110 truncates to 13. The max
    // guards against a DPI of 0.
    return kTwipsPerInch / std::max(1, logicalDpiX());
}

int CMSFlexGrid::TwipsPerPixelY() const {
    return kTwipsPerInch / std::max(1, logicalDpiY());
}

void CMSFlexGrid::TrackMouse(const QPoint& pos) {
    const int row = rowAt(pos.y());
    const int col = columnAt(pos.x());
    // rowAt/columnAt return -1 outside the cells, which maps to 0; otherwise table row r becomes
    // grid row r+1.
    m_nMouseRow = row < 0 ? 0 : row + 1;
    m_nMouseCol = col < 0 ? 0 : col;
}

// A press on the label column or outside the cells leaves the current cell
// where it is, as a press on a fixed cell does.
void CMSFlexGrid::mousePressEvent(QMouseEvent* event) {
    TrackMouse(event->position().toPoint());
    if (m_nMouseRow == 0 || m_nMouseCol == 0) {
        // The event is accepted and not passed on, so neither the current cell nor the selection
        // moves.
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CMSFlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first so the current cell has moved before Click. TrackMouse runs again
    // because the button may go up over another cell.
    QTableWidget::mouseReleaseEvent(event);
    TrackMouse(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// The second press of a double click is a press like the first.
void CMSFlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Routing through mousePressEvent means a double click on the label column is ignored like a
    // single press.
    mousePressEvent(event);
}

void CMSFlexGrid::keyPressEvent(QKeyEvent* event) {
    if (IsNavigationKey(event->key())) {
        QTableWidget::keyPressEvent(event);
        // The label column is never the current cell.
        if (currentColumn() == 0 && Cols() > 1)
            setCurrentCell(currentRow(), 1);
        return;
    }
    const QString text = event->text();
    // Ctrl and Alt combinations go to the base class as shortcuts. Otherwise only the first
    // character is emitted, e.g. typing a emits 97.
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit KeyPress(text.at(0).unicode());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Coming in by the keyboard there is always a current cell to work on, and it
// is a data cell, never a row label.
void CMSFlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // With no data columns or no rows there is no cell to make current.
    if (Cols() < 2 || rowCount() == 0)
        return;
    // A mouse focus leaves the choice of cell to the press that follows.
    if (currentRow() < 0 && event->reason() != Qt::MouseFocusReason)
        setCurrentCell(0, 1);
    else if (currentColumn() == 0)
        setCurrentCell(currentRow(), 1);
}

// Typing never jumps to a cell by its text.
void CMSFlexGrid::keyboardSearch(const QString& /*search*/) {}
