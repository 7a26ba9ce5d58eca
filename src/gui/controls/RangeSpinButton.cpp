/*
 * Builds the two stacked arrow buttons of a spin control and routes each click to the buddy
 * field's Spin. The call is skipped while no buddy is set, after the buddy has been destroyed
 * (QPointer then reads null) or while it is disabled.
 */
#include "gui/controls/RangeSpinButton.h"

#include "gui/controls/NumericRangeEdit.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto-repeat makes a held button emit clicked again and again, so holding it keeps stepping
    // the field.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

} // namespace

RangeSpinButton::RangeSpinButton(QWidget* parent) : QWidget(parent) {
    m_pUp = MakeArrow(Qt::UpArrow, this);
    m_pDown = MakeArrow(Qt::DownArrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(true); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(false); });
}

void RangeSpinButton::SetBuddy(NumericRangeEdit* buddy) {
    m_pBuddy = buddy;
}

void RangeSpinButton::Step(bool up) {
    if (m_pBuddy && m_pBuddy->isEnabled())
        m_pBuddy->Spin(up);
}
