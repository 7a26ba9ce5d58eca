#pragma once

#include "core/link/ServiceCommands.h"

#include <QDialog>
#include <array>
#include <functional>

class CSettings;
class MessageService;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class RadioLink;

// Live power adjustment (template 157): the adjustment points on the left, a
// scroll bar from 0 to 255 for the selected point on the right. The radio gets
// the frame of the selected point when a point is selected and when a scroll
// action ends (mouse or key released), not for every step in between. A frame
// the radio does not acknowledge is shown beside the value and cleared by the
// next acknowledged one.
//
// OK ends the live adjustment with active flag 0 and keeps the new values.
// Cancel, Esc and the close box give every changed point its value from when
// the dialog opened, live as the bar does, put those values back into the
// tuning block and end with the cancel frame. An end the radio does not
// confirm (after the link's retries) is told: the radio may still be in
// adjustment mode, and the status bar keeps saying so until the radio
// confirms an exchange again. Values the radio did not take back are told too.
//
// Without a link (nullptr) nothing is sent: the dialog can be shown for a
// picture with AdjustDialog(tuning, nullptr, settings, messages, parent).
class AdjustDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(AdjustDialog*)>;

    // tuning: the 22 bytes of the tuning block. settings gives the texts,
    // messages tells what the radio did not take. All but parent outlive the
    // dialog. Sends the frame of point 0.
    AdjustDialog(unsigned char* tuning, RadioLink* link, const CSettings& settings,
                 MessageService& messages, QWidget* parent = nullptr);

    static void SetShownHook(ShownHook hook);

    QListWidget* PointList() const { return m_pList; }
    QScrollBar* ValueBar() const { return m_pBar; }
    QLabel* ValueText() const { return m_pValueText; }
    QLabel* PointText() const { return m_pPointText; }
    QLabel* LinkStatus() const { return m_pLinkStatus; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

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
    // True when the radio acknowledged the frame (or there is no link).
    bool Send(const service::AdjustFrame& frame);
    // Every point changed since the dialog opened gets its old value, live;
    // stops at the first frame the radio does not take. The tuning block
    // holds the old values afterwards whatever the radio did.
    bool SendBackOldValues();
    // Message 2263 when the old values did not all go back, message 2262
    // and the status bar's note when the end was not confirmed.
    void ReportEnd(bool restored, bool ended);
    int SelectedPoint() const;

    unsigned char* m_pTuning;
    RadioLink* m_pLink;
    const CSettings& m_settings;
    MessageService& m_messages;
    QListWidget* m_pList = nullptr;
    QScrollBar* m_pBar = nullptr;
    QLabel* m_pValueText = nullptr;
    QLabel* m_pPointText = nullptr;
    QLabel* m_pLinkStatus = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::array<unsigned char, service::kAdjustPointCount> m_old{}; // the block when opened
    int m_nValue = 0; // the bar's position as the dialog last set it
    bool m_bShownOnce = false;
    bool m_bEnding = false;
};
