/*
 * Registers the report verb, which opens a data file and either writes its channel report as plain
 * text to standard output or has a separate helper program write the printed pages as a PDF file.
 * RunReport checks the arguments and opens the file through CRadioImage first, so a file that
 * cannot be read fails before any output is made. WritePdf then runs the helper found in tevcli's
 * own folder, giving it the settings file, the data file and the PDF path. It waits for the helper
 * and returns the helper's exit status as its own.
 */
#include "Verb.h"

#include "core/document/RadioImage.h"
#include "core/platform/Files.h"
#include "core/report/ChannelReport.h"
#include "core/settings/Settings.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

int RunReport(CliContext& context);
void PrintReportDetails(const CSettings& settings);

const VerbInfo kVerb = {"report", "report FILE.dat [--pdf OUT.pdf]",
                        "the channel report as text, or as the printed pages in a PDF file",
                        &RunReport, &PrintReportDetails};
VerbRegistrar reg(kVerb);

void PrintReportDetails(const CSettings& /*settings*/) {
    std::printf("\nOptions:\n"
                "  --pdf OUT.pdf   the printed pages into OUT.pdf instead of text on standard\n"
                "                  output\n"
                "\nThe text is English (tevcli --lang zh report: Chinese); the PDF pages are\n"
                "in the language Settings.ini names, as the desktop program prints them.\n");
}

// The pages are painted by the desktop program's printing code, which needs
// Qt; tevcli links none, so a small helper beside it writes the PDF file.
constexpr const char* kPdfHelper = "tevcli-pdf";

int WritePdf(const CSettings& settings, const std::string& dataFile, const std::string& pdf) {
    const std::string helper = files::FolderOf(files::ExecutablePath()) + kPdfHelper;
    if (!files::FileExists(helper))
        return Fail(std::string("cannot write PDF files: ") + kPdfHelper +
                    " is not installed beside tevcli");
    std::vector<std::string> args = {helper, "--settings", settings.m_strIniPath, dataFile, pdf};
    std::vector<char*> argv;
    // The argv pointers point into the strings of args, so args must stay alive and unchanged
    // until posix_spawn has returned.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return Fail(std::string("cannot start ") + helper);
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure means the helper's status can
    // no longer be learned.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return Fail(std::string("lost ") + helper);
    }
    // The helper has said what went wrong on standard error.
    if (!WIFEXITED(status))
        return Fail(std::string(kPdfHelper) + " ended abnormally");
    // A normal exit passes the helper's own status through, so 0 means the PDF file was written.
    return WEXITSTATUS(status);
}

int RunReport(CliContext& context) {
    std::vector<std::string> args = context.args;
    std::string pdf;
    bool bad = false;
    const bool toPdf = TakeOption(args, "--pdf", pdf, bad);
    // Exactly one positional argument, the data file, must remain once the option is taken, and an
    // empty --pdf path is refused as well.
    if (bad || args.size() != 1 || (toPdf && pdf.empty()))
        return UsageError(kVerb);
    const std::string& path = args[0];
    CSettings& settings = context.settings;
    CRadioImage radio(settings);
    DataFileResult result = radio.Open(path);
    if (result != DataFileResult::Ok)
        return FailDataFile(path, result, settings);
    if (toPdf)
        return WritePdf(settings, path, pdf);

    CChannelReport report;
    report.Build(radio.RadioData(), settings);
    const std::string text = report.PlainText();
    // A short write or a failed flush, for example into a closed pipe, is reported rather than
    // ending with status 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return Fail("cannot write the report to standard output");
    return 0;
}

} // namespace
