// Whole live-adjustment sessions through View > Adjust and TUNE2 against
// radiosim: the frames the radio receives, what the user is told, what the
// status bar keeps and what the memory image holds afterwards.
#include "ServiceFixture.h"

#include "core/settings/TextIds.h"
#include "gui/service/AdjustDialog.h"
#include "gui/service/TuneParamDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace servicetest;

namespace {

// The frames of a session as the test writes them: "start" for point 0,
// "select" for point 7, "moved" for point 7 at its new value, "end" for the
// OK frame, "back" for point 7 at its old value, "cancel" for the cancel
// frame; "xN" repeats the one before N times in all.
std::vector<std::string> Frames(const QStringList& names, unsigned char v0, unsigned char v7,
                                unsigned char moved) {
    std::vector<std::string> frames;
    for (const QString& name : names) {
        if (name.startsWith('x')) {
            const std::string last = frames.back();
            for (int i = 1; i < name.mid(1).toInt(); ++i)
                frames.push_back(last);
            continue;
        }
        service::AdjustFrame frame = service::CancelFrame();
        if (name == QLatin1String("start"))
            frame = service::MakeAdjustFrame(true, 0, v0);
        else if (name == QLatin1String("select") || name == QLatin1String("back"))
            frame = service::MakeAdjustFrame(true, 7, v7);
        else if (name == QLatin1String("moved"))
            frame = service::MakeAdjustFrame(true, 7, moved);
        else if (name == QLatin1String("end"))
            frame = service::MakeAdjustFrame(false, 7, moved);
        frames.push_back(AdjustLine(frame));
    }
    return frames;
}

} // namespace

class AdjustSessionTest : public QObject {
    Q_OBJECT

private slots:
    void sessionEndsAreConfirmedOrTold_data();
    void sessionEndsAreConfirmedOrTold();
    void noteStaysUntilTheRadioAnswersAgain();
};

void AdjustSessionTest::sessionEndsAreConfirmedOrTold_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("how"); // ok, esc, cancel (the button)
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QList<int>>("told"); // messages in the one box, in order
    QTest::addColumn<bool>("kept");       // the image keeps the moved value

    const QStringList none;
    const QStringList adjusted = {"start", "select", "moved"};
    QTest::newRow("OK") << none << "ok" << adjusted + QStringList{"end"} << QList<int>{} << true;
    QTest::newRow("Esc") << none << "esc" << adjusted + QStringList{"back", "cancel"}
                         << QList<int>{} << false;
    QTest::newRow("Cancel") << none << "cancel" << adjusted + QStringList{"back", "cancel"}
                            << QList<int>{} << false;
    // The line goes while the value is sent: nothing reaches the radio after.
    const QStringList lineLost = {"--close-at-adjust", "3"};
    QTest::newRow("line lost, OK")
        << lineLost << "ok" << adjusted << QList<int>{textid::kMsgAdjustNotEnded} << true;
    QTest::newRow("line lost, Cancel")
        << lineLost << "cancel" << adjusted
        << QList<int>{textid::kMsgAdjustNotRestored, textid::kMsgAdjustNotEnded} << false;
    // The radio never answers the end: four attempts, then the user is told.
    const QStringList endUnanswered = {"--silent-adjust-end", "1:0"};
    QTest::newRow("end unanswered, OK")
        << endUnanswered << "ok" << adjusted + QStringList{"end", "x4"}
        << QList<int>{textid::kMsgAdjustNotEnded} << true;
    QTest::newRow("end unanswered, Esc")
        << endUnanswered << "esc" << adjusted + QStringList{"back", "cancel", "x4"}
        << QList<int>{textid::kMsgAdjustNotEnded} << false;
    QTest::newRow("end answered on the third attempt")
        << QStringList{"--silent-adjust-end", "1:2"} << "ok" << adjusted + QStringList{"end", "x3"}
        << QList<int>{} << true;
}

void AdjustSessionTest::sessionEndsAreConfirmedOrTold() {
    QFETCH(QStringList, faults);
    QFETCH(QString, how);
    QFETCH(QStringList, frames);
    QFETCH(QList<int>, told);
    QFETCH(bool, kept);
    std::vector<std::string> args;
    for (const QString& f : faults)
        args.push_back(f.toStdString());
    SimRadio radio(args);
    QVERIFY(!radio.Device().empty());
    GuiSession s(Ini(radio.Ports()).c_str());
    const std::vector<unsigned char> held = radio.RadioTuning();
    const auto moved = static_cast<unsigned char>(std::min(255, held[7] + 10));
    const std::vector<unsigned char> before = StoreTuning(s);

    AdjustDialog::SetShownHook([&](AdjustDialog* a) {
        QTimer::singleShot(0, a, [a, how] {
            Activate(a);
            a->PointList()->setCurrentRow(7);
            a->Scroll(QAbstractSlider::SliderPageStepAdd, 0);
            a->EndScroll();
            if (how == QLatin1String("ok"))
                a->OkButton()->click();
            else if (how == QLatin1String("cancel"))
                a->CancelButton()->click();
            else
                QTest::keyClick(a, Qt::Key_Escape);
        });
    });
    QVERIFY(RunAdjust(s, [](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune2Button()->click();
        d->CancelButton()->click();
    }));
    AdjustDialog::SetShownHook(nullptr);

    std::vector<std::string> expected = {"PROGRAM", "IDENT", "ACK", "R 08E0 10"};
    const std::vector<std::string> session = Frames(frames, held[0], held[7], moved);
    expected.insert(expected.end(), session.begin(), session.end());
    QCOMPARE(radio.Log(), expected);

    std::string text;
    for (int number : told)
        text += (text.empty() ? "" : "\n\n") + s.settings->GetMessage(number);
    QCOMPARE(s.boxes.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(s.boxes.front().text.toStdString(), text);
    const bool notEnded = told.contains(textid::kMsgAdjustNotEnded);
    QCOMPARE(s.app->MainFrame()->MessagePane()->text().toStdString() ==
                 s.settings->GetText(textid::kAdjustModeNote),
             notEnded);

    // The first 16 bytes hold what TUNE2 read, with the moved value after OK.
    std::vector<unsigned char> image = held;
    image.insert(image.end(), before.begin() + 16, before.end());
    if (kept)
        image[7] = moved;
    QCOMPARE(StoreTuning(s), image);
    QVERIFY(PortReleased(radio.Device()) || faults.contains("--close-at-adjust"));
}

// After an unconfirmed end the note stays while the login closes and opens
// again, and goes with the next exchange the radio confirms.
void AdjustSessionTest::noteStaysUntilTheRadioAnswersAgain() {
    SimRadio radio({"--silent-adjust-end", "1:0"});
    GuiSession s(Ini(radio.Ports()).c_str());
    QLabel* pane = s.app->MainFrame()->MessagePane();
    const QString ready = pane->text();
    const QString note = QString::fromStdString(s.settings->GetText(textid::kAdjustModeNote));
    AdjustDialog::SetShownHook(
        [](AdjustDialog* a) { QTimer::singleShot(0, a, [a] { a->OkButton()->click(); }); });
    QVERIFY(RunAdjust(s, [](AdjustLoginDialog* d) {
        Type(d, kPassword);
        d->Tune2Button()->click();
        d->CancelButton()->click();
    }));
    AdjustDialog::SetShownHook(nullptr);
    QCOMPARE(pane->text(), note);

    QString whileLoginOpen;
    TuneParamDialog::SetShownHook([&](TuneParamDialog* t) {
        QTimer::singleShot(0, t, [&, t] {
            whileLoginOpen = pane->text();
            t->reject();
        });
    });
    QString beforeConnect;
    QVERIFY(RunAdjust(s, [&](AdjustLoginDialog* d) {
        beforeConnect = pane->text();
        Type(d, kPassword);
        d->Tune1Button()->click();
        d->CancelButton()->click();
    }));
    TuneParamDialog::SetShownHook(nullptr);
    QCOMPARE(beforeConnect, note);
    QCOMPARE(whileLoginOpen, ready);
    QCOMPARE(pane->text(), ready);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(AdjustSessionTest)
#include "AdjustSessionTest.moc"
