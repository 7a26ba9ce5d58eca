// tev: the desktop program.
//   tev [--trace FILE] [DATAFILE]     start, opening DATAFILE when given;
//                                     --trace writes the serial trace to FILE
//   tev --screenshot FILE.png [DATAFILE]
//                                     start, write the main window as a PNG, end
//   tev --version
#include "core/link/SerialPort.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 800;

void Usage() {
    std::fprintf(stderr, "usage: tev [--trace FILE] [DATAFILE]\n"
                         "       tev --screenshot FILE.png [DATAFILE]\n"
                         "       tev --version\n");
}

} // namespace

int main(int argc, char** argv) {
    QString dataFile;
    QString screenshot;
    std::string trace;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tev %s\n", TEV_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            if (i + 1 >= argc) {
                Usage();
                return 2;
            }
            screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc) {
            trace = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            Usage();
            return 2;
        } else if (dataFile.isEmpty()) {
            dataFile = QString::fromLocal8Bit(argv[i]);
        } else {
            Usage();
            return 2;
        }
    }

    // The settings object reads Settings.ini before the application starts and
    // writes its three keys back when the process ends.
    CSettings::Instance();

    CTEVApp app(argc, argv);
    if (!screenshot.isEmpty()) {
        // Nobody is there to answer a box: its text goes to standard error.
        CTEVApp::SetMessageBoxHook([](const QString& text, unsigned type, const QString&) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                                   : messages::kAnswerCancel;
        });
    }
    if (!app.InitInstance(dataFile))
        return 1;
    // The serial trace (--trace FILE or [Debug] Trace=); a file that cannot
    // be created is told, and the program runs without it.
    SerialPort::StartConfiguredTrace(CSettings::Instance(), trace);
    if (!screenshot.isEmpty()) {
        const bool saved = app.SaveScreenshot(screenshot, QSize(kShotWidth, kShotHeight));
        app.ExitInstance();
        if (!saved) {
            std::fprintf(stderr, "tev: cannot write %s\n", screenshot.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    const int status = app.Run();
    app.ExitInstance();
    return status;
}
