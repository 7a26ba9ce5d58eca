#include "gui/controls/DropDownList.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <vector>

namespace {

// The application's style, except that a list always opens as a list: the
// limit of visible items holds only then.
class ListPopupStyle : public QProxyStyle {
public:
    ListPopupStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// One style for every list, living as long as the application.
QStyle* SharedListStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListPopupStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// The item text is drawn one pixel in from each side of the field.
constexpr int kLabelInset = 2;
// Pixels kept between a widened list and its neighbour, and inside a group's frame.
constexpr int kGap = 3;
constexpr int kGroupFrame = 4;

// Where a neighbour really is: a label takes only the part its text fills.
QRect Occupied(const QWidget* w) {
    QRect g = w->geometry();
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->text().isEmpty())
        return g;
    const int text = label->fontMetrics().horizontalAdvance(label->text()) + kLabelInset;
    if (text >= g.width())
        return g;
    const Qt::Alignment align = label->alignment();
    if (align & Qt::AlignRight)
        g.setLeft(g.right() - text + 1);
    else if (align & Qt::AlignHCenter)
        g = QRect(g.center().x() - text / 2, g.top(), text, g.height());
    else
        g.setWidth(text);
    return g;
}

struct Room {
    int left = INT_MAX;
    int right = INT_MAX;
};

// How far list may grow to each side on its page.
Room RoomBeside(const QWidget* page, const QWidget* list) {
    const QRect r = list->geometry();
    Room room{r.left(), page->width() - 1 - r.right()};
    for (QObject* child : page->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (!w || w == list || w->isHidden())
            continue;
        const QRect g = Occupied(w);
        if (qobject_cast<const QGroupBox*>(w) && g.contains(r)) {
            room.left = std::min(room.left, r.left() - g.left() - kGroupFrame);
            room.right = std::min(room.right, g.right() - r.right() - kGroupFrame);
            continue;
        }
        if (g.bottom() < r.top() || g.top() > r.bottom())
            continue;
        if (g.left() > r.right())
            room.right = std::min(room.right, g.left() - r.right() - 1 - kGap);
        else if (g.right() < r.left())
            room.left = std::min(room.left, r.left() - g.right() - 1 - kGap);
    }
    return {std::max(0, room.left), std::max(0, room.right)};
}

// The group box around a control, if any: lists of one column share it.
const QWidget* GroupOf(const QWidget* page, const QWidget* list) {
    for (QObject* child : page->children()) {
        const auto* group = qobject_cast<const QGroupBox*>(child);
        if (group && group->geometry().contains(list->geometry()))
            return group;
    }
    return nullptr;
}

} // namespace

void DropDownList::Limit(QComboBox* combo) {
    if (!combo)
        return;
    combo->setStyle(SharedListStyle());
    combo->setMaxVisibleItems(kVisibleItems);
}

int DropDownList::NeededWidth(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    int widest = 0;
    const QFontMetrics metrics = combo->fontMetrics();
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    return widest + kLabelInset + combo->width() - field.width();
}

bool DropDownList::IsFocusInPopup(const QFocusEvent* event) {
    if (event->reason() == Qt::PopupFocusReason)
        return true;
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window()->windowType() == Qt::Popup;
}

void DropDownList::FitWidths(QWidget* page) {
    if (!page)
        return;
    // Lists by column: place, width and group box.
    std::map<std::tuple<int, int, const QWidget*>, std::vector<QComboBox*>> columns;
    for (QComboBox* list : page->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (!list->isHidden())
            columns[{list->x(), list->width(), GroupOf(page, list)}].push_back(list);
    for (const auto& entry : columns) {
        const std::vector<QComboBox*>& lists = entry.second;
        int missing = 0;
        Room room;
        for (const QComboBox* list : lists) {
            missing = std::max(missing, NeededWidth(list) - list->width());
            const Room beside = RoomBeside(page, list);
            room.left = std::min(room.left, beside.left);
            room.right = std::min(room.right, beside.right);
        }
        if (missing <= 0)
            continue;
        const int right = std::min(missing, room.right);
        const int left = std::min(missing - right, room.left);
        for (QComboBox* list : lists)
            list->setGeometry(list->geometry().adjusted(-left, 0, right, 0));
    }
}
