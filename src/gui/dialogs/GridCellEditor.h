#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CTextTable;
class CSettings;
class QWidget;

// An in-place editor over the value column of a grid whose row 0 and column 0
// are headers (the ANI codes, the FM presets). A click opens it when both the
// cell under the mouse and the current cell hold a value, the space key when
// the current cell does. It lies over the cell, commits into the cell it was
// opened on when it loses the focus or the cells scroll, and Escape closes it
// without taking its text. A character typed on a value opens the editor with
// that character typed; Tab and Enter may commit and move to the next value.
class CGridCellEditor : public QObject {
    Q_OBJECT

public:
    // Gets the cell's text as the editor opens; answers the editor's text as
    // the cell takes it.
    using Load = std::function<void(const QString& cellText)>;
    using Take = std::function<QString()>;

    // editor: a hidden child of the grid's parent.
    CGridCellEditor(CTextTable* grid, QWidget* editor, int column, Load load, Take take);
    ~CGridCellEditor() override;

    // The grids these editors work on: a header row 33 pixels high with the
    // first two plain items of language text headerText of settings (missing
    // ones stay empty), the numbers 1 to rows in a column 40 pixels wide, the
    // values in a column at least valuePixels wide; both centred.
    static void SetUpNumberedGrid(CTextTable* grid, int rows, int valuePixels, int headerText,
                                  const CSettings& settings);

    // Tab and Enter commit the editor and move to the next value, and move on
    // along the grid (the ANI codes); otherwise Enter in the editor reaches
    // the dialog's default button (the FM presets).
    void SetAdvanceKeys(bool advance) { m_bAdvanceKeys = advance; }

    bool IsOpen() const;
    void Open(bool byMouse);
    void Commit();
    void Close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TypeIntoCell(int ch);
    bool MoveToNextRow();

    QPointer<CTextTable> m_pGrid;
    QPointer<QWidget> m_pEditor;
    int m_nColumn;
    int m_nRow = 0; // the row the open editor writes into
    bool m_bAdvanceKeys = false;
    Load m_load;
    Take m_take;
};
