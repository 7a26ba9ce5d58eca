#pragma once

// A desktop program on a folder of its own for one test: language files,
// Settings.ini (or none), the settings object as the instance, message boxes
// and file dialogs answered by the test, and the application object.
#include "TestSupport.h"
#include "core/codec/RadioData.h"
#include "core/document/RadioDocument.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

struct RecordedBox {
    QString text;
    unsigned type;
    QString caption;
};

class GuiSession {
public:
    // The shipped Settings.ini, as a program folder gets it.
    static std::string ShippedIni() {
        return testsupport::ReadText(std::string(TEV_RES_DIR) + "/Settings.ini");
    }

    // The shipped Settings.ini with one key of it set to another value.
    static std::string ShippedIniWith(const std::string& key, const std::string& value) {
        std::string ini = ShippedIni();
        const std::size_t at = ini.find("\n" + key + "=");
        if (at == std::string::npos)
            return ini;
        const std::size_t start = at + key.size() + 2;
        ini.replace(start, ini.find('\n', start) - start, value);
        return ini;
    }

    // Points the recent-file list (QSettings) into a folder of the test's own.
    static bool IsolateRecentFiles(const QTemporaryDir& folder) {
        if (!folder.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        return true;
    }

    // settingsIni null: no Settings.ini at all. start: run InitInstance.
    explicit GuiSession(const char* settingsIni, bool start = true, const QString& dataFile = {})
        : dir(settingsIni) {
        settings = std::make_unique<CSettings>(dir.ExePath());
        CTEVApp::SetMessageBoxHook(
            [this](const QString& text, unsigned type, const QString& caption) {
                boxes.append({text, type, caption});
                return answers.isEmpty() ? DefaultAnswer(type) : answers.takeFirst();
            });
        CTEVApp::SetFileDialogHook([this](bool save, const QString& proposed) {
            proposedNames.append(proposed);
            savedDialogs.append(save);
            return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
        });
        static int argc = 1;
        static char name[] = "tev";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<CTEVApp>(argc, argv, *settings);
        if (start)
            started = app->InitInstance(dataFile);
    }

    ~GuiSession() {
        app.reset();
        CTEVApp::SetMessageBoxHook(nullptr);
        CTEVApp::SetFileDialogHook(nullptr);
        settings.reset();
    }

    static int DefaultAnswer(unsigned type) {
        return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                               : messages::kAnswerCancel;
    }

    // A test's own change of the document, as one edit the form then shows.
    void Change(const std::function<void(CRadioData&)>& change) {
        app->Radio()->Edit("test", change);
    }
    // The document as it is now becomes what later edits are compared with,
    // as after a save.
    void MakeClean() { app->Radio()->Save(dir.File("clean.dat")); }

    std::string Path(const std::string& name) const { return dir.File(name); }
    QString QPath(const std::string& name) const { return QString::fromStdString(dir.File(name)); }

    // Runs tevcli on this folder's Settings.ini, with environment settings
    // ("NAME=value ...") in front when given.
    testsupport::RunResult Cli(const std::string& args, const std::string& env = {}) const {
        return testsupport::Run(env + " " + std::string(TEV_BIN_DIR) + "/tevcli --settings " +
                                testsupport::Quote(dir.File("Settings.ini")) + " " + args);
    }

    testsupport::ProgramDir dir;
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<CTEVApp> app;
    bool started = false;
    QList<RecordedBox> boxes;
    QList<int> answers;    // given to the next boxes, in order
    QStringList fileNames; // given to the next file dialogs; empty: Cancel
    QStringList proposedNames;
    QList<bool> savedDialogs;
};
