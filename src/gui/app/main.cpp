// tev: the desktop program.
//   tev [--settings FILE] [--trace FILE] [DATAFILE]
//                                     start, opening DATAFILE when given;
//                                     --trace writes the serial trace to FILE
//   tev --screenshot FILE.png [--dialog NAME] [DATAFILE]
//                                     start, write the main window as a PNG, end;
//                                     with --dialog, that dialog on top of it
//   tev --paths                       print where settings and data files are
//   tev --version
//   tev --help                        the usage on standard output
#include "core/link/SerialPort.h"
#include "core/platform/DataPaths.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"
#include "gui/app/ScreenshotDialogs.h"
#include "gui/app/TEVApp.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 800;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: tev [--settings FILE] [--trace FILE] [DATAFILE]\n"
                 "       tev [--settings FILE] --screenshot FILE.png [--dialog NAME] [DATAFILE]\n"
                 "       tev [--settings FILE] --paths\n"
                 "       tev --help | --version\n"
                 "dialogs: %s\n",
                 screenshotdialogs::Names().join(QStringLiteral(", ")).toLocal8Bit().constData());
}

// A command line the program cannot start with: what is wrong, then the
// usage, on standard error; status 2.
int UsageError(const std::string& what) {
    std::fprintf(stderr, "tev: %s\n", what.c_str());
    Usage(stderr);
    return 2;
}

void PrintPaths(const CSettings& settings) {
    std::printf("settings: %s\n", settings.m_strIniPath.c_str());
    std::printf("data: %s\n", settings.Where().dataDir.c_str());
    std::printf("language: %s\n", settings.m_strLangPath.c_str());
    std::printf("templates: %s\n", settings.DataFile("templates/").c_str());
    std::printf("help: %s\n", settings.m_strHelpPath.c_str());
}

} // namespace

int main(int argc, char** argv) {
    QString dataFile;
    QString screenshot;
    QString dialog;
    std::string settingsFile;
    std::string trace;
    bool paths = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
        if (arg == "--version") {
            std::printf("tev %s\n", TEV_VERSION);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--paths") {
            paths = true;
        } else if (arg == "--settings" || arg == "--trace" || arg == "--screenshot") {
            if (!hasValue)
                return UsageError(arg + " needs a file name");
            std::string& value = arg == "--settings" ? settingsFile : trace;
            if (arg == "--screenshot")
                screenshot = QString::fromLocal8Bit(argv[++i]);
            else
                value = argv[++i];
        } else if (arg == "--dialog") {
            if (!hasValue)
                return UsageError("--dialog needs a dialog name");
            if (!screenshotdialogs::Has(QString::fromLocal8Bit(argv[i + 1])))
                return UsageError("unknown dialog '" + std::string(argv[i + 1]) + "'");
            dialog = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (dataFile.isEmpty()) {
            dataFile = QString::fromLocal8Bit(argv[i]);
        } else {
            return UsageError("one data file at a time: '" + arg + "' is a second one");
        }
    }

    if (!dialog.isEmpty() && screenshot.isEmpty())
        return UsageError("--dialog needs --screenshot");
    // A settings file named on the command line must be there: a mistyped
    // name would otherwise start the program with empty frequency ranges.
    if (!settingsFile.empty() && !files::FileExists(settingsFile)) {
        std::fprintf(stderr, "tev: settings file not found: %s\n", settingsFile.c_str());
        return 2;
    }
    // The settings object reads Settings.ini before the application starts and
    // writes its three keys back when the program ends.
    CSettings settings(
        datapaths::Resolve(files::ExecutablePath(), datapaths::CurrentEnvironment(), settingsFile));
    settings.LoadLanguage();
    if (paths) {
        settings.m_bWriteBackAtExit = false;
        PrintPaths(settings);
        return 0;
    }

    // Desktops match the window to org.tessaline.tev.desktop (name, icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tessaline.tev"));
    CTEVApp app(argc, argv, settings);
    if (!screenshot.isEmpty()) {
        // Nobody is there to answer a box: its text goes to standard error.
        CTEVApp::SetMessageBoxHook([](const QString& text, unsigned type, const QString&) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                                   : messages::kAnswerCancel;
        });
    }
    if (!dialog.isEmpty()) {
        // A dialog is shown as a user would reach it: the program started, the
        // data file opened, then the dialog chosen.
        if (!app.InitInstance() || !screenshotdialogs::Prepare(dialog) ||
            (!dataFile.isEmpty() && !app.OpenDocumentFile(dataFile))) {
            app.ExitInstance();
            return 1;
        }
    } else if (!app.InitInstance(dataFile)) {
        return 1;
    }
    // The serial trace (--trace FILE or [Debug] Trace=); a file that cannot
    // be created is told, and the program runs without it.
    SerialPort::StartConfiguredTrace(settings, trace);
    if (!screenshot.isEmpty()) {
        const QSize size(kShotWidth, kShotHeight);
        const bool saved = dialog.isEmpty()
                               ? app.SaveScreenshot(screenshot, size)
                               : screenshotdialogs::Save(app, dialog, screenshot, size);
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
