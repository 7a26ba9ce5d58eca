/*
 * Runs one radio job at a time on a worker thread and waits for it in a local event loop. g_bBusy
 * refuses a second job and lets the dialogs refuse to close meanwhile.
 */
#include "gui/service/LinkJob.h"

#include "gui/service/ServiceReports.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace linkjob {

namespace {
bool g_bBusy = false;
} // namespace

bool Busy() {
    return g_bBusy;
}

bool Run(const std::function<bool()>& job, const std::function<void()>& slow) {
    // A refused job answers false, the same as a failed exchange.
    if (g_bBusy)
        return false;
    g_bBusy = true;
    bool result = false;
    // The job writes result by reference; Run waits for the thread to end before result goes out
    // of scope.
    QThread* worker = QThread::create([&] { result = job(); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer slowTimer;
    slowTimer.setSingleShot(true);
    if (slow)
        QObject::connect(&slowTimer, &QTimer::timeout, &loop, [&] { slow(); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    worker->start(QThread::NormalPriority);
    slowTimer.start(kSlowAfterMs);
    // The finished signal may have been emitted before the loop runs: the
    // queued quit still reaches it.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    slowTimer.stop();
    // wait makes sure the thread has ended before it is deleted.
    worker->wait();
    delete worker;
    QApplication::restoreOverrideCursor();
    g_bBusy = false;
    if (result)
        servicereport::ClearAdjustModeNote();
    return result;
}

} // namespace linkjob
