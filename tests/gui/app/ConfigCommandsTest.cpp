/*
 * Drives the Export and Import configuration commands on a new RadioDocument, with
 * RecordingMessages supplying the file names and answers and recording any message boxes. Export
 * must write the same text that config::DumpConfig gives for the image. Importing a hand-edited
 * file must change only the edited byte, in one undo step. An import with errors must leave the
 * document and its history untouched, and export must ask before replacing an existing file.
 */
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "TestSupport.h"

#include "core/codec/MemoryMap.h"
#include "core/document/RadioDocument.h"
#include "core/exchange/ConfigText.h"
#include "gui/app/ConfigCommands.h"

#include <QtTest>

// File > Export Configuration and Import Configuration, on a document of the
// test's own: the text tevcli dump writes, and back as one undo step.
class ConfigCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The file name given is club, without extension; the command proposes radio.yaml and writes
    // club.yaml.
    void exportWritesTheDumpAndImportIsOneUndoStep() {
        OwnSettings own;
        testsupport::TempDir dir;
        RadioDocument doc(own.settings);
        doc.New();
        RecordingMessages messages;
        messages.fileNames << QString::fromStdString(dir.File("club"));
        configcommands::Export(doc, own.settings, messages);
        QVERIFY(messages.boxes.isEmpty());
        QCOMPARE(messages.proposedNames.value(0), QStringLiteral("radio.yaml"));
        const std::string text = testsupport::ReadText(dir.File("club.yaml"));
        QCOMPARE(text, config::DumpConfig(doc.Image(), own.settings));

        // Edited by hand: one option.
        std::string edited = text;
        // tota: 30s is nine characters and is replaced by tota: 60s, which has the same length.
        const std::size_t tota = edited.find("tota: 30s");
        QVERIFY(tota != std::string::npos);
        edited.replace(tota, 9, "tota: 60s");
        testsupport::WriteText(dir.File("club.yaml"), edited);
        const MemoryImage before = doc.Image();
        // The undo count is taken before the import, so the import must add exactly one step.
        const std::size_t steps = doc.History().UndoCount();
        messages.fileNames << QString::fromStdString(dir.File("club.yaml"));
        configcommands::Import(doc, own.settings, messages);
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.Texts().join("\n")));
        QCOMPARE(doc.History().UndoCount(), steps + 1);
        // Counts the addresses that differ; only the one edited byte may change.
        int changed = 0;
        for (std::size_t a = 0; a < before.size(); ++a)
            changed += before[a] != doc.Image()[a] ? 1 : 0;
        QCOMPARE(changed, 1); // the TOT A byte alone
        std::string value;
        std::string error;
        config::ConfigText fields(own.settings);
        QVERIFY(fields.Get(doc.Image(), "options.tota", value, error));
        QCOMPARE(value, std::string("60s"));
        // One undo returns the whole image to its state before the import.
        QVERIFY(doc.Undo());
        QVERIFY(doc.Image() == before);
    }

    void aTextWithErrorsChangesNothingAndNamesTheLine() {
        OwnSettings own;
        testsupport::TempDir dir;
        RadioDocument doc(own.settings);
        doc.New();
        testsupport::WriteText(dir.File("bad.yaml"),
                               "format: 1\noptions:\n  vox_level: 9\n  nonsense: 1\n");
        const MemoryImage before = doc.Image();
        RecordingMessages messages;
        messages.fileNames << QString::fromStdString(dir.File("bad.yaml"));
        configcommands::Import(doc, own.settings, messages);
        QVERIFY(doc.Image() == before);
        QCOMPARE(doc.History().UndoCount(), std::size_t(0));
        QCOMPARE(messages.boxes.size(), 1);
        const QString box = messages.boxes[0].text;
        QVERIFY2(box.startsWith(QStringLiteral("The configuration was not imported")),
                 qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("\nbad.yaml:4:3: options.nonsense is not a key")),
                 qPrintable(box));
    }

    void exportAsksBeforeReplacingAFileItNamedItself() {
        OwnSettings own;
        testsupport::TempDir dir;
        RadioDocument doc(own.settings);
        doc.New();
        // kept.yaml already exists and the name kept gets .yaml added, so it points at that file;
        // answering No must show one box and leave the file as it was.
        testsupport::WriteText(dir.File("kept.yaml"), "mine\n");
        RecordingMessages messages;
        messages.fileNames << QString::fromStdString(dir.File("kept"));
        messages.answers << messages::kAnswerNo;
        configcommands::Export(doc, own.settings, messages);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(testsupport::ReadText(dir.File("kept.yaml")), std::string("mine\n"));
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ConfigCommandsTest)
#include "ConfigCommandsTest.moc"
