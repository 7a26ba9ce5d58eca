#pragma once

// Drives form 101 the way a user does: the main window shown and active,
// check boxes and radio buttons clicked with the mouse, lists changed with the
// keyboard, fields typed into and left with Tab. Also the record store packed
// as an image, to see which bytes an action changed.
#include "GuiSession.h"
#include "core/codec/RadioData.h"
#include "gui/controls/TextTable.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>
#include <string>
#include <vector>

namespace formdriver {

inline bool Activate(GuiSession& s) {
    QWidget* frame = s.app->MainFrame();
    frame->show();
    QApplication::setActiveWindow(frame);
    return QTest::qWaitForWindowActive(frame);
}

template <class T> T* Control(GuiSession& s, int id) {
    return s.app->View()->Item<T>(id);
}

// A mouse click on the button's indicator.
inline void Click(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(button)
                                             ? QStyle::SE_RadioButtonIndicator
                                             : QStyle::SE_CheckBoxIndicator;
    const QRect r = button->style()->subElementRect(indicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, r.isValid() ? r.center() : QPoint(4, 4));
}
inline void Click(GuiSession& s, int id) {
    Click(Control<QAbstractButton>(s, id));
}

// Up or Down to the item, one key at a time from the shown item: each key is
// a selection change of the closed list.
inline void Choose(QComboBox* combo, int index) {
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}
inline void Choose(GuiSession& s, int id, int index) {
    Choose(Control<QComboBox>(s, id), index);
}

// Focus into the field, replace its text by typing, and Tab away.
inline void TypeAndTab(QLineEdit* edit, const QString& typed) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Clicks a channel's receive cell and types into its editor as a user does;
// commit leaves the editor with Enter, otherwise it stays open.
inline bool TypeRx(GuiSession& s, int channel, const QString& typed, bool commit) {
    CChannelGrid* channels = s.app->View()->ChannelGrid();
    CTextTable* grid = channels->Grid();
    const QModelIndex cell = grid->model()->index(channel - 1, CChannelGrid::kColRx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QLineEdit* editor = channels->FrequencyEditor();
    if (editor->isHidden() || !editor->hasFocus())
        return false;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, typed);
    if (commit)
        QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

using Image = std::vector<unsigned char>;

// The record store as PackImage puts it into the memory image.
inline Image Packed(GuiSession& s) {
    const MemoryImage& image = s.app->Image();
    return Image(image.begin(), image.end());
}

// Addresses at which two images differ.
inline std::vector<int> Differences(const Image& a, const Image& b) {
    std::vector<int> at;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            at.push_back(static_cast<int>(i));
    return at;
}

inline ViewModel Decoded(GuiSession& s) {
    ViewModel model;
    s.app->GetRadioData()->DecodeAll(model);
    return model;
}

// A data file made by tevcli: a new image in the given range, then the
// channels set with "set" arguments (for example "5 rx=145.00000 tx=145.00000").
inline bool MakeFile(GuiSession& s, const std::string& name, int range,
                     const std::vector<std::string>& sets = {}) {
    const std::string path = testsupport::Quote(s.Path(name));
    if (s.Cli("new -o " + path + " --range " + std::to_string(range)).status != 0)
        return false;
    for (const std::string& set : sets)
        if (s.Cli("set " + path + " " + set).status != 0)
            return false;
    return true;
}

inline std::string IniWithRange(int range) {
    return GuiSession::ShippedIniWith("FreqRange", std::to_string(range));
}

// Offset of image address a in a data file.
constexpr int kFileHeader = 128;

} // namespace formdriver
