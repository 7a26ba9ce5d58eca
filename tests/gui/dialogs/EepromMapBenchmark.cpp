// How long Device > E2 Map takes until the map is shown with all 8192 cells
// filled in: the form stored and packed (SyncImage), the dialog built and
// filled, then shown and painted once. Prints the figures of several openings
// against the target of 150 ms; it is not a test and fails nothing.
// usage: EepromMapBenchmark [OPENINGS]   (run it with QT_QPA_PLATFORM=offscreen
// where there is no display)
#include "GuiSession.h"

#include "gui/dialogs/EepromMapDialog.h"
#include "gui/frame/MainFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kTargetMs = 150.0;

struct Figures {
    std::vector<double> ms;
    void Print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-34s min %7.1f ms  median %7.1f ms  max %7.1f ms\n", what, ms.front(),
                    ms[ms.size() / 2], ms.back());
    }
};

double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuiSession s(GuiSession::ShippedIni().c_str());
    if (!s.started) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CTEVApp& app = *s.app;
    std::printf("EEPROM map, %d openings a case (target: shown and filled in %.0f ms)\n", openings,
                kTargetMs);
    // A channel's 16 bytes changed since the last opening, as after an edit;
    // then every byte changed, the most the map ever lists and colours.
    app.View()->CommitEdits();
    MemoryImage oneChannel = app.Image();
    for (int i = 0x10; i < 0x20; ++i)
        oneChannel[i] ^= 0x55;
    const struct {
        const char* name;
        MemoryImage snapshot;
    } cases[] = {{"one channel changed", oneChannel}, {"every byte changed", MemoryImage{}}};
    bool met = true;
    for (const auto& c : cases) {
        Figures sync, build, shown, total;
        for (int i = 0; i < openings; ++i) {
            EepromMapDialog::TakeSnapshot(c.snapshot);
            QElapsedTimer timer;
            timer.start();
            app.View()->CommitEdits();
            const double synced = Ms(timer);
            EepromMapDialog map(app.Image(), app.Settings(), app.MainFrame());
            const double built = Ms(timer);
            map.show();
            map.repaint();
            QCoreApplication::processEvents();
            const double done = Ms(timer);
            sync.ms.push_back(synced);
            build.ms.push_back(built - synced);
            shown.ms.push_back(done - built);
            total.ms.push_back(done);
            map.hide();
        }
        std::printf("%s:\n", c.name);
        sync.Print("  store and pack (SyncImage)");
        build.Print("  build, fill and colour");
        shown.Print("  show and paint");
        total.Print("  whole command");
        met = met && total.ms[total.ms.size() / 2] <= kTargetMs;
    }
    std::printf("medians %s the target\n", met ? "meet" : "miss");
    return 0;
}
