#pragma once

#include <QTableWidget>

#include <vector>

// A table in the manner of the flex grid the radio software was built around:
// row 0 is the fixed header row, column 0 the fixed label column, and cells
// are addressed by (row, column) counted from them. Sizes are in twips
// (1440 per logical inch). Click fires when the mouse button goes up, after
// the current cell has moved to the cell under the mouse; KeyPress carries
// each typed character; Scroll fires whenever the cells move under the
// control; EnterCell when the current cell changes.
class CMSFlexGrid : public QTableWidget {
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

    explicit CMSFlexGrid(QWidget* parent = nullptr);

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
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Alignment of the current cell.
    int CellAlignment() const;
    void SetCellAlignment(int alignment);

    // The cell under the mouse at its last press or release; 0 outside the
    // cells (the header row, below the last row, right of the last column).
    int MouseRow() const { return m_nMouseRow; }
    int MouseCol() const { return m_nMouseCol; }

    // The current cell's place and size in twips, from the control's top-left.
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

    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;

signals:
    void Click();
    void KeyPress(int ch);
    void Scroll();
    void EnterCell();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    void TrackMouse(const QPoint& pos);
    QTableWidgetItem* CellItem(int row, int col);
    void StyleItem(QTableWidgetItem* item, int col) const;

    std::vector<int> m_alignments; // per column
    int m_nMouseRow = 0;
    int m_nMouseCol = 0;
    bool m_bRedraw = true;
};
