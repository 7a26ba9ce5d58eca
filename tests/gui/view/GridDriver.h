#pragma once

// The channel grid of a shown, active form, driven as a user drives it:
// clicks on cells and row numbers, keys on the grid and its editors, and what
// the viewport shows.
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/MemoryMap.h"

#include "gui/controls/FilteredEdit.h"
#include "gui/controls/TextTable.h"
#include "gui/view/ChannelGrid.h"

#include <QLineEdit>
#include <QScrollBar>
#include <string>
#include <vector>

namespace griddriver {

constexpr int kColRx = CChannelGrid::kColRx;
constexpr int kColTx = CChannelGrid::kColTx;
constexpr int kColDecode = 3;
constexpr int kColPower = 5;
constexpr int kColName = CChannelGrid::kColName;
constexpr int kLastCol = CChannelGrid::kColumnCount - 1;
constexpr int kVfoA = 1820, kVfoB = 1821;

struct GridForm {
    explicit GridForm(GuiSession& session) : s(session) {
        active = formdriver::Activate(s);
        channels = s.app->View()->ChannelGrid();
        grid = channels ? channels->Grid() : nullptr;
    }

    QPoint Center(int row, int col) const {
        return grid->visualRect(grid->model()->index(row - 1, col)).center();
    }
    void ClickCell(int row, int col, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, Center(row, col));
    }
    QString Cell(int row, int col) const { return grid->TextMatrix(row, col); }
    // A key to whichever widget has the keyboard focus, as the keyboard sends it.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // Opens the cell's editor with a click and replaces its text by typing.
    QLineEdit* Type(int row, int col, const QString& typed) {
        ClickCell(row, col);
        QLineEdit* editor = col == kColName ? static_cast<QLineEdit*>(channels->NameEditor())
                                            : channels->FrequencyEditor();
        if (!editor->isHidden() && editor->hasFocus()) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, typed);
        }
        return editor;
    }
    // Types into a cell and leaves the editor with Enter, which commits.
    void Enter(int row, int col, const QString& typed) {
        QTest::keyClick(Type(row, col, typed), Qt::Key_Return);
    }

    // Rows (from 1) wholly inside the viewport.
    bool IsRowShown(int row) const {
        const int top = grid->rowViewportPosition(row - 1);
        return top >= 0 && top + grid->rowHeight(row - 1) <= grid->viewport()->height();
    }
    int FirstShownRow() const {
        const int row = grid->rowAt(0) + 1;
        return IsRowShown(row) ? row : row + 1;
    }

    formdriver::Image Packed() const { return formdriver::Packed(s); }

    // The record store's channel record (index 0 is channel 1).
    const unsigned char* Record(int channel) const {
        return s.app->GetRadioData()->GetStore().channels[channel];
    }
    std::uint32_t StoredRx(int channel) const { return codec::Get32(Record(channel)); }
    std::uint32_t StoredTx(int channel) const {
        return codec::Get32(Record(channel) + memmap::kRecTx);
    }

    GuiSession& s;
    bool active = false;
    CChannelGrid* channels = nullptr;
    CTextTable* grid = nullptr;
};

// A session on a data file made by tevcli in the given range.
struct FileSession {
    FileSession(int range, const std::vector<std::string>& sets)
        : ini(formdriver::IniWithRange(range)), s(ini.c_str()) {
        ok = formdriver::MakeFile(s, "grid.dat", range, sets) &&
             s.app->OpenDocumentFile(s.QPath("grid.dat"));
    }
    std::string ini;
    GuiSession s;
    bool ok = false;
};

} // namespace griddriver
