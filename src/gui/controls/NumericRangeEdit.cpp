#include "gui/controls/NumericRangeEdit.h"

#include "core/codec/RangeRules.h"

#include <QFocusEvent>
#include <QKeyEvent>

NumericRangeEdit::NumericRangeEdit(QWidget* parent) : FilteredEdit(parent) {
    SetAllowed("0123456789");
}

void NumericRangeEdit::Normalise() {
    std::string canonical;
    if (!rangerules::NormaliseNumeric(text().toStdString(), m_range, canonical) &&
        !rangerules::NormaliseNumeric(m_strBeforeEdit, m_range, canonical))
        return; // no usable rangeSpec, or nothing to fall back on: the text stays as typed
    m_strText = canonical;
    const QString shown = QString::fromStdString(canonical);
    if (text() != shown)
        setText(shown);
}

void NumericRangeEdit::Spin(bool up) {
    const std::string current = text().toStdString();
    const std::string shown = rangerules::SpinNumeric(current, m_range, up);
    if (shown != current)
        setText(QString::fromStdString(shown));
    selectAll();
}

void NumericRangeEdit::focusInEvent(QFocusEvent* event) {
    FilteredEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        m_strBeforeEdit = text().toStdString();
        m_bEditing = false;
    }
}

void NumericRangeEdit::focusOutEvent(QFocusEvent* event) {
    FilteredEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        Normalise();
        m_bEditing = false;
    }
}

void NumericRangeEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Spin(key == Qt::Key_Up);
        event->accept();
        return;
    }
    // The owner may have set the text while the field held the focus: the
    // value to fall back on is the one the user's first key changes.
    if (!m_bEditing) {
        m_strBeforeEdit = text().toStdString();
        m_bEditing = true;
    }
    FilteredEdit::keyPressEvent(event);
}
