// tevcli-pdf: the channel report of a data file as a PDF file, page for page
// as the desktop program prints it (A4 landscape, the window title in the
// page header). tevcli runs it for "report --pdf".
//   tevcli-pdf [--settings FILE] FILE.dat OUT.pdf
#include "core/document/RadioImage.h"
#include "core/platform/DataPaths.h"
#include "core/platform/Files.h"
#include "core/report/ChannelReport.h"
#include "core/report/ReportTexts.h"
#include "core/settings/Settings.h"
#include "gui/controls/Utf8.h"
#include "gui/print/ReportPrinter.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// tevcli passes these on as its own exit statuses (usage 2, file 3).
constexpr int kExitUsage = 2;
constexpr int kExitFile = 3;

int Fail(const std::string& text, int status) {
    std::fprintf(stderr, "tevcli: %s\n", text.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string settingsFile;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc)
            settingsFile = argv[++i];
        else
            names.push_back(argv[i]);
    }
    if (names.size() != 2)
        return Fail("usage: tevcli-pdf [--settings FILE] FILE.dat OUT.pdf", kExitUsage);

    // Nothing is shown: the pages are painted without a display, and Qt's
    // notes about the desktop session are no business of a command-line run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "tevcli: %s\n", text.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);

    CSettings settings(
        datapaths::Resolve(files::ExecutablePath(), datapaths::CurrentEnvironment(), settingsFile));
    settings.m_bWriteBackAtExit = false;
    settings.LoadLanguage();
    settings.m_strTitle = settings.ComposeTitle();

    int status = 0;
    {
        CRadioImage radio(settings);
        const DataFileResult result = radio.Open(names[0]);
        if (result != DataFileResult::Ok) {
            status = Fail(names[0] + ": " + CDataFile::MessageText(result, settings), kExitFile);
        } else {
            CChannelReport report;
            report.Build(radio.RadioData(), settings);
            CReportPrinter printer;
            printer.SetReport(report, settings, Utf8(settings.m_strTitle), false);
            if (!printer.WritePdf(QFile::decodeName(names[1].c_str())))
                status = Fail(settings.GetMessage(reporttext::kMsgPdfFailed) + " " + names[1],
                              kExitFile);
        }
    }
    return status;
}
