#pragma once

class QComboBox;
class QFocusEvent;
class QWidget;

// What every drop-down list of the program shares: a list that opens with at
// most kVisibleItems rows and a scroll bar for the rest, and a field wide
// enough for its longest item.
class DropDownList {
public:
    // About the 100 dialog units of drop-down height the templates give every list.
    static constexpr int kVisibleItems = 12;

    // The list opens as a list of kVisibleItems rows at most, under the field.
    // (A style may open it as a menu over the field, as tall as all its items
    // together; such a list of 80 or 259 items fills the screen.)
    static void Limit(QComboBox* combo);

    // The width combo needs to show each of its items whole.
    static int NeededWidth(const QComboBox* combo);
    // Widens every list of page that is too narrow for one of its items, into
    // the free room beside it: to the right first, then to the left, never over
    // another control nor out of the group box around it. The lists of a
    // column (same place and width) widen together, so the column stays even.
    static void FitWidths(QWidget* page);

    // Whether a focus loss only went into a popup (a menu, a list that
    // dropped down), so that an in-place editor losing it stays open. A list
    // that drops down takes the focus twice: for the popup window, then for
    // its list inside.
    static bool IsFocusInPopup(const QFocusEvent* event);
};
