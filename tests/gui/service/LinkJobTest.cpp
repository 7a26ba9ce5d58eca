// The radio jobs of the service dialogs: on a worker, one at a time, with the
// user-interface thread's events running meanwhile.
#include "gui/service/LinkJob.h"

#include <QApplication>
#include <QThread>
#include <QtTest>
#include <future>

class LinkJobTest : public QObject {
    Q_OBJECT

private slots:
    void slowJobReportsAndRefusesASecond();
    void quickJobAnswersItsResult();
};

// The first job waits until the user-interface thread, told that the job is
// slow, has tried a second one: that one is refused without running.
void LinkJobTest::slowJobReportsAndRefusesASecond() {
    std::promise<void> released;
    std::future<void> release = released.get_future();
    bool secondRan = false;
    bool secondAnswer = true;
    bool busyWhileRunning = false;
    QThread* jobThread = nullptr;
    const bool answer = linkjob::Run(
        [&] {
            jobThread = QThread::currentThread();
            release.wait();
            return true;
        },
        [&] {
            busyWhileRunning = linkjob::Busy();
            secondAnswer = linkjob::Run([&] {
                secondRan = true;
                return true;
            });
            released.set_value();
        });
    QVERIFY(answer);
    QVERIFY(busyWhileRunning);
    QVERIFY(!secondAnswer);
    QVERIFY(!secondRan);
    QVERIFY(jobThread && jobThread != QThread::currentThread());
    QVERIFY(!linkjob::Busy());
    QVERIFY(!QApplication::overrideCursor());
}

void LinkJobTest::quickJobAnswersItsResult() {
    QVERIFY(!linkjob::Run([] { return false; }));
    QVERIFY(linkjob::Run([] { return true; }));
    QVERIFY(!linkjob::Busy());
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(LinkJobTest)
#include "LinkJobTest.moc"
