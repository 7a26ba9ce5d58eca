#pragma once

#include <QPointer>
#include <QWidget>

class NumericRangeEdit;
class QToolButton;

// The up-down button beside a numeric range field: each press steps its buddy
// field with the spin rule. Holding a button repeats. The buttons never take
// the focus, so the field keeps it while the user spins.
class RangeSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit RangeSpinButton(QWidget* parent = nullptr);

    void SetBuddy(NumericRangeEdit* buddy);
    NumericRangeEdit* Buddy() const { return m_pBuddy; }

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

private:
    void Step(bool up);

    QPointer<NumericRangeEdit> m_pBuddy;
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
};
