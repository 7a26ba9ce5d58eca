/*
 * Drives a live power adjustment. The constructor keeps a copy of the tuning block, builds the
 * dialog from its template and sends point 0. List selections call SelectPoint; bar actions call
 * Scroll, which writes straight into the caller's tuning block; and the end of each action queues
 * EndScroll, which sends the selected point's frame. Every send goes through linkjob::Run, so the
 * dialog's state waits while the radio is talked to. accept and reject each run one closing
 * exchange, guarded by m_bEnding, and tell what failed through ReportEnd.
 */
#include "gui/service/AdjustDialog.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"
#include "gui/service/LinkJob.h"
#include "gui/service/ServiceReports.h"
#include "gui/service/ServiceTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

// Control ids of the dialog template.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdPointText = 1150;
constexpr int kIdBar = 1151;
constexpr int kIdValueText = 1154;
constexpr int kIdList = 1157;
constexpr int kPageStep = 10;
// Each point is stored as one byte of the tuning block, so the bar runs 0 to 255.
constexpr int kMaxValue = 255;

// Shared by every AdjustDialog: SetShownHook replaces it, and showEvent calls it on each dialog's
// first show.
AdjustDialog::ShownHook g_shownHook;

// The keys of the value scroll bars: left and up one step down, right and
// down one step up, Page Up and Page Down ten, Home and End to the ends. -1
// for other keys.
int ScrollActionOfKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return -1;
    }
}

} // namespace

AdjustDialog::AdjustDialog(unsigned char* tuning, RadioLink* link, const CSettings& settings,
                           MessageService& messages, QWidget* parent)
    : QDialog(parent), m_pTuning(tuning), m_pLink(link), m_settings(settings),
      m_messages(messages) {
    // m_old takes the first kAdjustPointCount bytes, the ones SendBackOldValues can put back.
    std::copy(tuning, tuning + m_old.size(), m_old.begin());
    CDialogBuilder::Build(this, servicetext::kAdjustTemplate);
    relabel::RelabelDialog(this, servicetext::kAdjustTemplate, settings);

    m_pList = CDialogBuilder::Item<QListWidget>(this, kIdList);
    m_pBar = CDialogBuilder::Item<QScrollBar>(this, kIdBar);
    m_pValueText = CDialogBuilder::Item<QLabel>(this, kIdValueText);
    m_pPointText = CDialogBuilder::Item<QLabel>(this, kIdPointText);
    m_pOk = CDialogBuilder::Item<QPushButton>(this, kIdOk);
    m_pCancel = CDialogBuilder::Item<QPushButton>(this, kIdCancel);

    // The status of the last frame, under the value.
    m_pLinkStatus = new QLabel(this);
    m_pLinkStatus->setObjectName(QStringLiteral("linkStatus"));
    if (m_pValueText) {
        // The status label starts 4 pixels below the value text and is twice its height, so a
        // wrapped message has two lines.
        const QRect below = m_pValueText->geometry().translated(0, m_pValueText->height() + 4);
        m_pLinkStatus->setGeometry(below.adjusted(0, 0, 0, m_pValueText->height()));
    }
    m_pLinkStatus->setWordWrap(true);
    m_pLinkStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The size is fixed at the template's size, taken after the status label is added.
    setFixedSize(size());

    if (m_pBar) {
        m_pBar->setRange(0, kMaxValue);
        m_pBar->setSingleStep(1);
        m_pBar->setPageStep(kPageStep);
        m_pBar->setFocusPolicy(Qt::StrongFocus);
        m_pBar->installEventFilter(this);
        // The bar's own stepping is not used: Scroll computes the value from m_nValue, and
        // ShowValue sets the slider position while the signal is handled.
        connect(m_pBar, &QAbstractSlider::actionTriggered, this,
                [this](int action) { Scroll(action, m_pBar->sliderPosition()); });
    }
    if (m_pOk)
        connect(m_pOk, &QPushButton::clicked, this, &AdjustDialog::accept);
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &AdjustDialog::reject);

    // Point 0 shown and sent before the list reports selections.
    if (m_pList && m_pList->count() > 0) {
        m_pList->setCurrentRow(0);
        SelectPoint(0);
        // The row is set before the signal is connected, so point 0's frame goes out once, from
        // SelectPoint(0) above, and not again through currentRowChanged.
        connect(m_pList, &QListWidget::currentRowChanged, this, &AdjustDialog::SelectPoint);
    }
}

void AdjustDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void AdjustDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show moves focus to the point list and calls the hook; later shows after a
    // hide do neither.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (m_pList)
            m_pList->setFocus();
        if (g_shownHook)
            g_shownHook(this);
    }
}

int AdjustDialog::SelectedPoint() const {
    // This is -1 when the template has no list; callers check the range before using the point.
    return m_pList ? m_pList->currentRow() : -1;
}

void AdjustDialog::SelectPoint(int point) {
    // A list longer than the tuning block: the extra points change nothing.
    if (point < 0 || point >= service::kAdjustPointCount)
        return;
    // The bar shows the stored value of the newly selected point, not the last value scrolled.
    const int value = m_pTuning[point];
    ShowValue(value);
    if (m_pPointText && m_pList->item(point))
        m_pPointText->setText(m_pList->item(point)->text());
    Send(service::MakeAdjustFrame(true, point, m_pTuning[point]));
}

void AdjustDialog::ShowValue(int value) {
    m_nValue = value;
    if (m_pBar) {
        // Setting the slider position while actionTriggered is being handled makes the bar settle
        // on this value instead of the position it computed for the action. setValue covers calls
        // made outside that signal.
        m_pBar->setSliderPosition(value);
        m_pBar->setValue(value);
    }
    if (m_pValueText) {
        const std::string prefix = m_settings.GetText(textid::kAdjustValuePrefix);
        m_pValueText->setText(Utf8(prefix) + QString::number(value));
    }
}

void AdjustDialog::Scroll(int action, int thumb) {
    int value = m_nValue;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        value = m_nValue - 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        value = m_nValue + 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        value = m_nValue - kPageStep;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        value = m_nValue + kPageStep;
        break;
    case QAbstractSlider::SliderMove:
        value = static_cast<short>(thumb);
        break;
    default: // to the ends: the value stays
        break;
    }
    // For example, at 250 a page step up gives 260, clamped to 255; at 0 a step down gives -1,
    // clamped to 0.
    value = std::clamp(value, 0, kMaxValue);
    ShowValue(value);
    const int point = SelectedPoint();
    if (point >= 0 && point < service::kAdjustPointCount)
        m_pTuning[point] = static_cast<unsigned char>(value);
}

void AdjustDialog::EndScroll() {
    const int point = SelectedPoint();
    if (point >= 0 && point < service::kAdjustPointCount)
        Send(service::MakeAdjustFrame(true, point, m_pTuning[point]));
}

// A scroll action ends when the mouse button or the key is released; the
// wheel's steps each end at once. The bar has handled the event by then.
bool AdjustDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the bar does.
    if (watched == m_pBar) {
        bool ends = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            ends = true;
            break;
        case QEvent::KeyPress: {
            const int action = ScrollActionOfKey(static_cast<QKeyEvent*>(event)->key());
            if (action < 0)
                break;
            // The key becomes the same action a click would give and is consumed, so the bar's own
            // key handling does not move it as well. The action reaches Scroll through
            // actionTriggered.
            m_pBar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
            return true;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Auto-repeat releases arrive while a key is held down, so only the real release of a
            // key the bar uses ends the action.
            ends = !key->isAutoRepeat() && ScrollActionOfKey(key->key()) >= 0;
            break;
        }
        default:
            break;
        }
        if (ends)
            QMetaObject::invokeMethod(this, &AdjustDialog::EndScroll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

bool AdjustDialog::Send(const service::AdjustFrame& frame) {
    // Without a link nothing is sent, the frame counts as acknowledged, and the status label keeps
    // its text.
    if (!m_pLink)
        return true;
    RadioLink* link = m_pLink;
    // Run answers false without sending while another job runs, so a refused job is also shown as
    // not acknowledged.
    const bool acknowledged =
        linkjob::Run([link, frame] { return service::SendAdjust(*link, frame); });
    const std::string text =
        acknowledged ? std::string() : m_settings.GetText(servicetext::kNotAcknowledged);
    // An empty text clears an earlier failure.
    m_pLinkStatus->setText(Utf8(text));
    return acknowledged;
}

bool AdjustDialog::SendBackOldValues() {
    bool restored = true;
    for (int point = 0; point < service::kAdjustPointCount; ++point) {
        const auto at = static_cast<std::size_t>(point);
        // Unchanged points send nothing: with only points 2 and 5 changed, at most two frames go
        // out.
        if (m_pTuning[point] == m_old[at])
            continue;
        m_pTuning[point] = m_old[at];
        // After one frame the radio did not take, the line is most likely
        // gone: the rest would only make the user wait.
        restored = restored && Send(service::MakeAdjustFrame(true, point, m_old[at]));
    }
    return restored;
}

void AdjustDialog::ReportEnd(bool restored, bool ended) {
    std::string text;
    if (!restored)
        text = m_settings.GetMessage(textid::kMsgAdjustNotRestored);
    if (!ended) {
        // When both messages apply they share one box, separated by a blank line.
        text += (text.empty() ? "" : "\n\n") + m_settings.GetMessage(textid::kMsgAdjustNotEnded);
        servicereport::ShowAdjustModeNote();
    }
    if (!text.empty())
        m_messages.Show(Utf8(text));
}

// OK ends the live adjustment on the selected point and keeps the values.
void AdjustDialog::accept() {
    // m_bEnding lets the end run once, so a second click, or a close after the first end, sends no
    // second end frame. While a job runs the request is ignored and the dialog stays open.
    if (m_bEnding || linkjob::Busy())
        return;
    m_bEnding = true;
    const int point = SelectedPoint();
    bool ended = true;
    if (point >= 0 && point < service::kAdjustPointCount)
        ended = Send(service::MakeAdjustFrame(false, point, m_pTuning[point]));
    else if (point >= 0) // a point past the block: end the adjustment all the same
        ended = Send(service::CancelFrame());
    // OK puts nothing back, so restored is always true here.
    ReportEnd(true, ended);
    QDialog::accept();
}

// Cancel puts back what the radio had when the dialog opened, then ends.
void AdjustDialog::reject() {
    if (m_bEnding || linkjob::Busy())
        return;
    m_bEnding = true;
    // The old values go back first. The cancel frame is sent even when they did not all go back.
    const bool restored = SendBackOldValues();
    const bool ended = Send(service::CancelFrame());
    ReportEnd(restored, ended);
    QDialog::reject();
}
