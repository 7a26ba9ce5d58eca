// The power adjustment against radiosim: the frames of selections and
// scroll actions, the ends of the dialog and an unacknowledged frame.
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "ServiceFixture.h"

#include "gui/frame/MainFrame.h"
#include "gui/service/AdjustDialog.h"
#include "gui/service/ServiceReports.h"
#include "gui/service/ServiceTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace servicetest;

namespace {

// A session, radiosim on COM3 and a link in programming mode on it, as TUNE2
// leaves them; the tuning block holds known values.
struct Bench {
    explicit Bench(std::vector<std::string> faults = {})
        : radio(std::move(faults)), session(Ini(radio.Ports()).c_str()) {
        for (int i = 0; i < memmap::kTuningBytes; ++i)
            tuning[i] = static_cast<unsigned char>(i * 11);
        tuning[3] = 250;
        tuning[9] = 0;
        opened = link.OpenDevice(radio.Device(), SerialPort::kRadioBaud, SerialPort::kRadioByteSize,
                                 SerialPort::kNoParity, SerialPort::kOneStopBit,
                                 SerialPort::kRadioReadTimeoutMs) &&
                 service::Handshake(link);
        start = radio.Log().size();
    }
    std::vector<std::string> Frames() const { return radio.LogFrom(start); }
    std::string Frame(bool active, int point) const {
        return AdjustLine(service::MakeAdjustFrame(active, point, tuning[point]));
    }

    SimRadio radio;
    GuiSession session;
    unsigned char tuning[memmap::kTuningBytes] = {};
    RadioLink link;
    bool opened = false;
    std::size_t start = 0;
};

} // namespace

class AdjustDialogTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnPointZeroAndSendsIt();
    void selectionSendsThePointsFrame_data();
    void selectionSendsThePointsFrame();
    void scrollRequestsSetTheValue_data();
    void scrollRequestsSetTheValue();
    void oneFramePerScrollAction();
    void pointsPastTheBlockChangeNothing();
    void endsSendTheirFrames_data();
    void endsSendTheirFrames();
    void unacknowledgedFrameIsShownUntilTheNextGoesThrough();
    void pulledCableIsShownAndTheDialogStillEnds();
    void unconfirmedEndIsToldAndNotedUntilTheNextExchange();
    void buildsWithoutARadio();
};

void AdjustDialogTest::startsOnPointZeroAndSendsIt() {
    Bench b;
    QVERIFY(b.opened);
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    QCOMPARE(d.PointList()->count(), 16); // the language file's points
    QCOMPARE(d.PointList()->currentRow(), 0);
    QCOMPARE(d.ValueBar()->minimum(), 0);
    QCOMPARE(d.ValueBar()->maximum(), 255);
    QCOMPARE(d.ValueBar()->value(), int(b.tuning[0]));
    QCOMPARE(d.PointText()->text(), d.PointList()->item(0)->text());
    const QString prefix = QString::fromStdString(b.session.settings->GetText(1154));
    QCOMPARE(d.ValueText()->text(), prefix + QString::number(b.tuning[0]));
    QCOMPARE(b.Frames(), std::vector<std::string>{b.Frame(true, 0)});
    QVERIFY(d.LinkStatus()->text().isEmpty());
}

void AdjustDialogTest::selectionSendsThePointsFrame_data() {
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("head"); // flag, s < 6, s mod 3, s
    QTest::newRow("7") << 7 << "01000107";
    QTest::newRow("4") << 4 << "01010104";
    QTest::newRow("5") << 5 << "01010205";
    QTest::newRow("6") << 6 << "01000006";
    QTest::newRow("15") << 15 << "0100000F";
}

void AdjustDialogTest::selectionSendsThePointsFrame() {
    QFETCH(int, point);
    QFETCH(QString, head);
    Bench b;
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.PointList()->setCurrentRow(point);
    const std::string expected =
        "K 08E0 08 " + head.toStdString() + Hex(&b.tuning[point], 1) + "FFFFFF";
    QCOMPARE(b.Frames(), (std::vector<std::string>{b.Frame(true, 0), expected}));
    QCOMPARE(d.ValueBar()->value(), int(b.tuning[point]));
    QCOMPARE(d.PointText()->text(), d.PointList()->item(point)->text());
}

void AdjustDialogTest::scrollRequestsSetTheValue_data() {
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("thumb");
    QTest::addColumn<int>("value");
    using A = QAbstractSlider;
    QTest::newRow("page right at 250") << 3 << int(A::SliderPageStepAdd) << 0 << 255;
    QTest::newRow("line left at 0") << 9 << int(A::SliderSingleStepSub) << 0 << 0;
    QTest::newRow("line right") << 2 << int(A::SliderSingleStepAdd) << 0 << 23;
    QTest::newRow("page left at 0") << 9 << int(A::SliderPageStepSub) << 0 << 0;
    QTest::newRow("page left") << 3 << int(A::SliderPageStepSub) << 0 << 240;
    QTest::newRow("thumb") << 1 << int(A::SliderMove) << 200 << 200;
    QTest::newRow("to the left end") << 3 << int(A::SliderToMinimum) << 0 << 250;
    QTest::newRow("to the right end") << 9 << int(A::SliderToMaximum) << 0 << 0;
}

// The value moves in the bar, the text and the tuning block, and nothing is
// sent until the scroll action ends.
void AdjustDialogTest::scrollRequestsSetTheValue() {
    QFETCH(int, point);
    QFETCH(int, action);
    QFETCH(int, thumb);
    QFETCH(int, value);
    Bench b;
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.PointList()->setCurrentRow(point);
    const std::size_t sent = b.Frames().size();
    d.Scroll(action, thumb);
    QCOMPARE(d.ValueBar()->value(), value);
    QVERIFY(d.ValueText()->text().endsWith(QString::number(value)));
    QCOMPARE(int(b.tuning[point]), value);
    QCOMPARE(b.Frames().size(), sent);
    d.EndScroll();
    QCOMPARE(b.Frames().back(), b.Frame(true, point));
    QCOMPARE(b.Frames().size(), sent + 1);
}

// Real input on the bar: a key press and release, a click on the bar's right
// end; each gives one step and one frame.
void AdjustDialogTest::oneFramePerScrollAction() {
    Bench b;
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    d.PointList()->setCurrentRow(2); // value 22
    d.ValueBar()->setFocus();
    const std::size_t sent = b.Frames().size();

    QTest::keyClick(d.ValueBar(), Qt::Key_Right);
    QTRY_COMPARE(b.Frames().size(), sent + 1);
    QCOMPARE(int(b.tuning[2]), 23);
    QCOMPARE(b.Frames().back(), b.Frame(true, 2));

    QTest::keyClick(d.ValueBar(), Qt::Key_PageDown);
    QTRY_COMPARE(b.Frames().size(), sent + 2);
    QCOMPARE(int(b.tuning[2]), 33);

    const QPoint rightArrow(d.ValueBar()->width() - 3, d.ValueBar()->height() / 2);
    QTest::mouseClick(d.ValueBar(), Qt::LeftButton, {}, rightArrow);
    QTRY_COMPARE(b.Frames().size(), sent + 3);
    QCOMPARE(int(b.tuning[2]), 34);
    QCOMPARE(b.Frames().back(), b.Frame(true, 2));
    d.reject();
}

void AdjustDialogTest::pointsPastTheBlockChangeNothing() {
    Bench b;
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    for (int i = d.PointList()->count(); i < 25; ++i)
        d.PointList()->addItem(QStringLiteral("extra %1").arg(i));
    d.PointList()->setCurrentRow(4);
    const std::size_t sent = b.Frames().size();
    const int shown = d.ValueBar()->value();
    unsigned char before[memmap::kTuningBytes];
    std::memcpy(before, b.tuning, sizeof before);
    for (int row : {22, 24}) {
        d.PointList()->setCurrentRow(row);
        d.Scroll(QAbstractSlider::SliderSingleStepAdd, 0);
        d.EndScroll();
    }
    QCOMPARE(b.Frames().size(), sent);
    QVERIFY(std::memcmp(before, b.tuning, sizeof before) == 0);
    QCOMPARE(d.ValueBar()->value(), shown + 2); // the bar itself moves
}

void AdjustDialogTest::endsSendTheirFrames_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("close box") << "close" << false;
}

// OK ends on the selected point with flag 0 and keeps the values. Cancel,
// Esc and the close box send each changed point its old value, ascending,
// then the cancel frame, and leave the tuning block as it was; a point moved
// and moved back is not sent again.
void AdjustDialogTest::endsSendTheirFrames() {
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    Bench b;
    unsigned char before[memmap::kTuningBytes];
    std::memcpy(before, b.tuning, sizeof before);
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    Activate(&d);
    for (int point : {7, 2, 5}) {
        d.PointList()->setCurrentRow(point);
        d.Scroll(QAbstractSlider::SliderPageStepAdd, 0);
        d.EndScroll();
    }
    d.Scroll(QAbstractSlider::SliderPageStepSub, 0); // point 5 back where it was
    d.EndScroll();
    d.PointList()->setCurrentRow(7);
    d.Scroll(QAbstractSlider::SliderSingleStepAdd, 0);
    d.EndScroll();
    QCOMPARE(int(b.tuning[7]), 7 * 11 + 11);
    const std::size_t sent = b.Frames().size();
    if (how == QLatin1String("ok"))
        d.OkButton()->click();
    else if (how == QLatin1String("cancel"))
        d.CancelButton()->click();
    else if (how == QLatin1String("esc"))
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    QCOMPARE(d.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    const std::vector<std::string> frames = b.Frames();
    const std::vector<std::string> ending(frames.begin() + static_cast<long>(sent), frames.end());
    if (accepted) {
        QCOMPARE(ending, std::vector<std::string>{
                             AdjustLine(service::MakeAdjustFrame(false, 7, 7 * 11 + 11))});
        QCOMPARE(int(b.tuning[7]), 7 * 11 + 11);
        QCOMPARE(int(b.tuning[2]), 2 * 11 + 10);
    } else {
        QCOMPARE(ending,
                 (std::vector<std::string>{AdjustLine(service::MakeAdjustFrame(true, 2, 2 * 11)),
                                           AdjustLine(service::MakeAdjustFrame(true, 7, 7 * 11)),
                                           AdjustLine(service::CancelFrame())}));
        QVERIFY(std::memcmp(before, b.tuning, sizeof before) == 0);
    }
    QVERIFY(b.session.boxes.isEmpty());
}

void AdjustDialogTest::unacknowledgedFrameIsShownUntilTheNextGoesThrough() {
    Bench b({"--refuse-adjust", "2"});
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    QVERIFY(d.LinkStatus()->text().isEmpty());
    d.PointList()->setCurrentRow(1);
    const QString status =
        QString::fromStdString(b.session.settings->GetText(servicetext::kNotAcknowledged));
    QVERIFY(!status.isEmpty());
    QCOMPARE(d.LinkStatus()->text(), status);
    QVERIFY(b.session.boxes.isEmpty()); // no box interrupts the adjustment
    d.PointList()->setCurrentRow(2);
    QVERIFY(d.LinkStatus()->text().isEmpty());
    QCOMPARE(b.Frames().size(), std::size_t(3));
}

// The line closes at the first frame: every frame after it fails, the
// dialog says so beside the value and still ends. The old value could not go
// back and the end was not confirmed: one box says both, and the status bar
// keeps the note; the tuning block is as it was.
void AdjustDialogTest::pulledCableIsShownAndTheDialogStillEnds() {
    Bench b({"--close-at", "0x08E0"});
    QVERIFY(b.opened);
    AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    d.show();
    QVERIFY(!d.LinkStatus()->text().isEmpty());
    d.PointList()->setCurrentRow(3);
    d.Scroll(QAbstractSlider::SliderSingleStepSub, 0);
    d.EndScroll();
    QVERIFY(!d.LinkStatus()->text().isEmpty());
    QCOMPARE(int(b.tuning[3]), 249);
    d.reject();
    QVERIFY(!d.isVisible());
    QCOMPARE(int(b.tuning[3]), 250);
    QCOMPARE(b.session.boxes.size(), 1);
    const QString text = b.session.boxes.front().text;
    QCOMPARE(text, QString::fromStdString(b.session.settings->GetMessage(2263) + "\n\n" +
                                          b.session.settings->GetMessage(2262)));
    QVERIFY(servicereport::AdjustModeNoteShown());
    QCOMPARE(b.Frames(), std::vector<std::string>{b.Frame(true, 0)});
}

// The end frame goes unanswered: it is sent four times, then the user is
// told that the radio may still be adjusting, and the status bar keeps the
// note until the radio confirms a frame again.
void AdjustDialogTest::unconfirmedEndIsToldAndNotedUntilTheNextExchange() {
    // Frames 2 to 5 are the end's four attempts; 6 to 9 the next dialog's first.
    Bench b({"--silent-adjust-end", "1:0", "--silent-adjust", "6:4"});
    QLabel* pane = b.session.app->MainFrame()->MessagePane();
    const QString ready = pane->text();
    {
        AdjustDialog d(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
        d.show();
        d.OkButton()->click();
        QVERIFY(!d.isVisible());
    }
    const std::string end = AdjustLine(service::MakeAdjustFrame(false, 0, b.tuning[0]));
    QCOMPARE(b.Frames(), (std::vector<std::string>{b.Frame(true, 0), end, end, end, end}));
    QCOMPARE(b.session.boxes.size(), 1);
    QCOMPARE(b.session.boxes.front().text.toStdString(), b.session.settings->GetMessage(2262));
    const QString note = QString::fromStdString(b.session.settings->GetText(2260));
    QCOMPARE(pane->text(), note);
    QVERIFY(note != ready);

    // A frame the radio does not take leaves the note; one it takes clears it.
    {
        AdjustDialog unanswered(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
        QVERIFY(!unanswered.LinkStatus()->text().isEmpty());
        QCOMPARE(pane->text(), note);
    }
    AdjustDialog answered(b.tuning, &b.link, *b.session.settings, b.session.app->Messages());
    QVERIFY(answered.LinkStatus()->text().isEmpty());
    QCOMPARE(pane->text(), ready);
}

// Built by hand, without the program: settings and message boxes of the test's own.
void AdjustDialogTest::buildsWithoutARadio() {
    OwnSettings own(Ini({}));
    RecordingMessages told;
    unsigned char tuning[memmap::kTuningBytes] = {};
    tuning[0] = 128;
    AdjustDialog d(tuning, nullptr, own.settings, told);
    QCOMPARE(d.windowTitle().toStdString(), own.Text(servicetext::kAdjustTemplate));
    QCOMPARE(d.ValueBar()->value(), 128);
    d.Scroll(QAbstractSlider::SliderSingleStepAdd, 0);
    d.EndScroll();
    QCOMPARE(int(tuning[0]), 129);
    QVERIFY(d.LinkStatus()->text().isEmpty());
    d.reject();
    QCOMPARE(int(tuning[0]), 128);
    QVERIFY(told.boxes.isEmpty());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(AdjustDialogTest)
#include "AdjustDialogTest.moc"
