#pragma once

#include <QTableWidget>

#include <vector>

// A table of text cells: the channel grid, the ANI code and FM preset lists
// and the EEPROM map. Row 0 is the fixed header row, column 0 the fixed label
// column, and cells are addressed by (row, column) counted from them. Sizes
// are in pixels. Click fires when the mouse button goes up, after
// the current cell has moved to the cell under the mouse (the release that
// ends a double click is not a second Click); KeyPress carries each typed
// printable character (control keys such as Escape, Tab and Enter go on to
// the window); Scroll fires whenever the cells move under the control;
// EnterCell when the current cell changes.
//
// Whole rows can be selected by their labels when the owner turns it on: a
// click on a label selects its row, Ctrl+click adds or removes a row,
// Shift+click, a drag over the labels and Shift+Up/Down extend the selection
// from the row last clicked. A click on a data cell and a move of the cursor
// without Shift clear it, and so does Escape (which otherwise goes on to the
// window). Selected rows are drawn highlighted.
class CTextTable : public QTableWidget {
    Q_OBJECT

public:
    // Alignment values of ColAlignment and CellAlignment.
    enum Alignment {
        kLeftTop,
        kLeftCenter,
        kLeftBottom,
        kCenterTop,
        kCenterCenter,
        kCenterBottom,
        kRightTop,
        kRightCenter,
        kRightBottom,
    };

    explicit CTextTable(QWidget* parent = nullptr);

    // Row and column counts include the fixed header row and label column.
    int Rows() const { return rowCount() + 1; }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);

    // The current cell; 0 when there is none.
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn() < 0 ? 0 : currentColumn(); }
    // Moves the current cell; fixed rows and columns and cells outside the
    // grid are refused (false).
    bool SetCurrentCell(int row, int col);

    // Row 0 is the header text of the column.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;
    void SetColWidth(int col, int pixels);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int pixels);

    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Alignment of the current cell.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);

    // The cell under the mouse at its last press or release; 0 outside the
    // cells (the header row, below the last row, right of the last column).
    int MouseRow() const { return m_nMouseRow; }
    int MouseCol() const { return m_nMouseCol; }

    // The current cell's place and size in pixels, from the control's top-left.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // A cell's rectangle in the control's pixels; empty for a cell outside
    // the grid.
    QRect CellRect(int row, int col) const;

    bool Redraw() const { return m_bRedraw; }
    // Off: changes are collected without painting; on: one repaint.
    void SetRedraw(bool on);

    void SetRowSelectionEnabled(bool on);
    bool RowSelectionEnabled() const { return m_bRowSelection; }
    // The selected rows, counted from 1, in ascending order.
    std::vector<int> SelectedRows() const;
    bool IsRowSelected(int row) const;
    // Selects count rows from first (those inside the grid) in place of the
    // selection, and makes first the row a Shift extension starts from.
    void SelectRows(int first, int count);
    void ClearRowSelection();

signals:
    void Click();
    void KeyPress(int ch);
    void Scroll();
    void EnterCell();
    void RowSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    void TrackMouse(const QPoint& pos);
    QTableWidgetItem* CellItem(int row, int col);
    void StyleItem(QTableWidgetItem* item, int col) const;
    void PressRowLabel(Qt::KeyboardModifiers modifiers);
    void ExtendRowSelection(int row);
    void SetRowSelection(std::vector<char> rows);
    void MoveCurrentRow(int row);

    std::vector<int> m_alignments; // per column
    int m_nMouseRow = 0;
    int m_nMouseCol = 0;
    bool m_bRedraw = true;
    bool m_bDoubleClickPressed = false; // the next release ends a double click
    bool m_bRowSelection = false;
    bool m_bDraggingLabels = false;
    std::vector<char> m_selectedRows; // per data row, from row 1
    int m_nAnchorRow = 0;             // where Shift extensions start; 0 none
    std::vector<char> m_extendBase;   // the rows an extension adds its range to
};
