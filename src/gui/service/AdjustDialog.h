#pragma once

#include "core/link/ServiceCommands.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class RadioLink;

// Live power adjustment (template 157): the adjustment points on the left, a
// scroll bar from 0 to 255 for the selected point on the right. The radio gets
// the frame of the selected point when a point is selected and when a scroll
// action ends (mouse or key released), not for every step in between; OK ends
// the live adjustment with active flag 0, Cancel, Esc and the close box with
// the cancel frame. Values stay in the tuning block whichever way the dialog
// ends. A frame the radio does not acknowledge is shown beside the value and
// cleared by the next acknowledged one.
//
// Without a link (nullptr) nothing is sent: the dialog can be shown for a
// picture with AdjustDialog(tuning, nullptr, parent).
class AdjustDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(AdjustDialog*)>;

    // tuning: the 22 bytes of the tuning block; it and link outlive the dialog.
    // Sends the frame of point 0.
    AdjustDialog(unsigned char* tuning, RadioLink* link, QWidget* parent = nullptr);

    static void SetShownHook(ShownHook hook);

    QListWidget* PointList() const { return m_pList; }
    QScrollBar* ValueBar() const { return m_pBar; }
    QLabel* ValueText() const { return m_pValueText; }
    QLabel* PointText() const { return m_pPointText; }
    QLabel* LinkStatus() const { return m_pLinkStatus; }
    QPushButton* OkButton() const { return m_pOk; }

    // Horizontal scroll request on the bar, as the bar reports it
    // (QAbstractSlider::SliderAction); thumb is the thumb's position.
    void Scroll(int action, int thumb);
    // The end of a scroll action: the frame of the selected point.
    void EndScroll();

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectPoint(int point);
    void ShowValue(int value);
    void Send(const service::AdjustFrame& frame);
    int SelectedPoint() const;

    unsigned char* m_pTuning;
    RadioLink* m_pLink;
    QListWidget* m_pList = nullptr;
    QScrollBar* m_pBar = nullptr;
    QLabel* m_pValueText = nullptr;
    QLabel* m_pPointText = nullptr;
    QLabel* m_pLinkStatus = nullptr;
    QPushButton* m_pOk = nullptr;
    int m_nValue = 0; // the bar's position as the dialog last set it
    bool m_bShownOnce = false;
    bool m_bEnding = false;
};
