// File > Import Channels and File > Export Channels: the summary dialog with
// its placement choices, the grid afterwards, Cancel as the way back, and an
// export that is what tevcli export writes.
#include "GuiSession.h"

#include "core/codec/RadioData.h"
#include "gui/controls/TextTable.h"
#include "gui/dialogs/ImportDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// VHF only, so the grid shows all 99 channels.
std::string VhfIni() {
    // Builds the ini text from the shipped ini with only FreqRange set to "0".
    return GuiSession::ShippedIniWith("FreqRange", "0");
}

// A fixture copied into the session's folder (tests never write under tests/).
QString CopyFixture(GuiSession& s, const char* name) {
    // The copy goes to a path inside the session's folder. It is returned as a QString so it can
    // be queued as the answer to a file dialog.
    const std::string to = s.Path(name);
    testsupport::CopyFile(std::string(TEV_TEST_DATA) + "/exchange/" + name, to);
    return QString::fromStdString(to);
}

// Runs File > Import Channels on file; action gets the dialog once it shows.
void RunImport(GuiSession& s, const QString& file,
               const std::function<void(ImportDialog*)>& action) {
    // Queues the name the import command's file dialog will return.
    s.fileNames = QStringList{file};
    // The hook fires as the dialog is shown, and QTimer::singleShot(0) defers action until the
    // dialog's own event loop runs. That way action can click Import or reject the dialog and end
    // it. The lambda captures action by reference, which stays valid only while RunImport is on
    // the stack; resetting the hook after trigger keeps later dialogs from calling a dangling
    // reference.
    ImportDialog::SetShownHook(
        [&action](ImportDialog* d) { QTimer::singleShot(0, d, [d, &action] { action(d); }); });
    QAction* command = s.app->MainFrame()->MenuAction(commandid::kFileImport);
    // If the command is missing or disabled, QVERIFY fails and returns before the hook is cleared.
    // The hook then stays set for the rest of the test.
    QVERIFY(command && command->isEnabled());
    command->trigger();
    ImportDialog::SetShownHook(nullptr);
}

// Collects one column's texts row by row. A cell with no item gives an empty string, so the result
// always has one entry per row and blank cells keep their place.
QStringList Column(const QTableWidget* table, int column) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return texts;
}

// channel is one-based, so channel 1 reads grid row 0. A cell without an item reads as empty.
QString Cell(const GuiSession& s, int channel, int column) {
    const QTableWidgetItem* item = s.app->View()->Grid()->item(channel - 1, column);
    return item ? item->text() : QString();
}

// Copies the raw bytes of the whole RadioStore. Equal arrays mean the import or export stored
// nothing at all.
QByteArray Store(const GuiSession& s) {
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    return QByteArray(reinterpret_cast<const char*>(&store), sizeof store);
}

} // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryListsEveryLineAndImportFillsTheGrid();
    void choicesReplanAndCancelChangesNothing();
    void openEditorCommitsBeforeTheRowsArePlaced();
    void unreadableFilesAreReportedAndChangeNothing();
    void summaryGroupsChangesInEitherLanguage();
    void exportWritesWhatTevcliWrites();
    void exportAsksBeforeReplacingAFile_data();
    void exportAsksBeforeReplacingAFile();
    void menuEntriesSpeakBothLanguages();

private:
    QTemporaryDir m_config;
};

void ImportDialogTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void ImportDialogTest::summaryListsEveryLineAndImportFillsTheGrid() {
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QStringList lines, results, channels;
    QString counts;
    QString notes;
    bool importEnabled = false;
    // All values are read inside the action, while the dialog still exists. They are checked after
    // RunImport returns, once the dialog has closed.
    RunImport(s, CopyFixture(s, "spreadsheet.csv"), [&](ImportDialog* d) {
        lines = Column(d->Summary(), 0);
        results = Column(d->Summary(), 1);
        channels = Column(d->Summary(), 2);
        counts = d->Counts()->text();
        notes = d->Notes()->toPlainText();
        importEnabled = d->ImportButton()->isEnabled();
        d->ImportButton()->click();
    });
    QCOMPARE(lines, (QStringList{"2", "3", "4", "6", "7", "8", "9", "11"}));
    QCOMPARE(results, (QStringList{"adapted", "skipped", "imported", "skipped", "skipped",
                                   "adapted", "skipped", "adapted"}));
    // Skipped rows get no channel. The four imported rows fill channels 2 to 5, one after another.
    QCOMPARE(channels, (QStringList{"2", "", "3", "", "", "4", "", "5"}));
    QCOMPARE(counts,
             QStringLiteral("4 imported (3 adapted), 4 skipped. Nothing changes before you press "
                            "Import."));
    QCOMPARE(notes.split('\n'),
             (QStringList{
                 "name 'Quoted, Name' became 'QUOTED': line 2",
                 "skipped: mode AM: the radio does FM and NFM only: line 3",
                 "skipped: 446.006250 MHz lies outside the band limits: line 6",
                 "skipped: malformed line: text after a closing quote: line 7",
                 "frequency 146.523000 MHz is off the 5/6.25 kHz raster: 146.525000 MHz: line 8",
                 "CTCSS 88.0 Hz is not in the tone list: 88.5 Hz: line 8",
                 "skipped: malformed line: 8 fields where the header has 7: line 9",
                 "name 'last' became 'LAST': line 11"}));
    QVERIFY(importEnabled);

    // The grid shows the imported channels at once.
    QCOMPARE(Cell(s, 2, CChannelGrid::kColRx), QStringLiteral("146.52000"));
    QCOMPARE(Cell(s, 2, CChannelGrid::kColName), QStringLiteral("QUOTED"));
    QCOMPARE(Cell(s, 3, CChannelGrid::kColName), QStringLiteral("MARINE"));
    QCOMPARE(Cell(s, 4, CChannelGrid::kColRx), QStringLiteral("146.52500"));
    QCOMPARE(Cell(s, 5, CChannelGrid::kColName), QStringLiteral("LAST"));
    // The import stops at channel 5. With four rows imported, a total of 5 programmed channels
    // means one channel was already programmed before the import.
    QCOMPARE(Cell(s, 6, CChannelGrid::kColRx), QString());
    QCOMPARE(s.app->GetRadioData()->ProgrammedChannelCount(), 5);
    QVERIFY(s.boxes.isEmpty());
    QVERIFY(s.app->Document()->IsModified());
}

void ImportDialogTest::choicesReplanAndCancelChangesNothing() {
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    const QByteArray before = Store(s);
    QStringList fromTen, replaced;
    bool fromTenChecked = false;
    RunImport(s, CopyFixture(s, "all-modes.csv"), [&](ImportDialog* d) {
        // Choosing a channel number chooses its placement.
        d->StartChannel()->setValue(10);
        fromTenChecked = d->ModeButton(exchange::ImportMode::FromChannel)->isChecked();
        fromTen = Column(d->Summary(), 2);
        d->ModeButton(exchange::ImportMode::Replace)->click();
        replaced = Column(d->Summary(), 2);
        d->reject();
    });
    QVERIFY(fromTenChecked);
    // The split row's TX (435.5 MHz) lies outside VHF only: that row is skipped.
    QCOMPARE(fromTen,
             (QStringList{"10", "11", "12", "", "13", "14", "15", "16", "17", "18", "19", "20"}));
    // Replace puts each row at its Location.
    QCOMPARE(replaced, (QStringList{"1", "2", "3", "", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // Nothing at all was stored.
    QCOMPARE(Store(s), before);
    // reject after two replans still leaves the store, the grid and the modified flag untouched.
    // Planning alone never writes.
    QCOMPARE(Cell(s, 10, CChannelGrid::kColRx), QString());
    QVERIFY(!s.app->Document()->IsModified());
}

void ImportDialogTest::openEditorCommitsBeforeTheRowsArePlaced() {
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    // Channel 2 typed but not yet committed: the import must not take it.
    CChannelGrid* channels = s.app->View()->ChannelGrid();
    CTextTable* grid = channels->Grid();
    // Model row 1 is channel 2. Clicking the RX cell opens the frequency editor, and "150" is
    // typed into it without pressing Enter.
    const QModelIndex cell = grid->model()->index(1, CChannelGrid::kColRx);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QLineEdit* editor = channels->FrequencyEditor();
    QVERIFY(!editor->isHidden());
    QTest::keyClicks(editor, QStringLiteral("150"));
    testsupport::WriteText(s.Path("one.csv"), "Frequency,Name\n147.0,ONE\n");
    QStringList placed;
    RunImport(s, s.QPath("one.csv"), [&](ImportDialog* d) {
        placed = Column(d->Summary(), 2);
        d->accept();
    });
    // Starting the import commits the open editor, so channel 2 is already taken. The single row
    // therefore lands on channel 3 rather than 2.
    QCOMPARE(placed, QStringList{"3"});
    QCOMPARE(Cell(s, 2, CChannelGrid::kColRx), QStringLiteral("150.00000"));
    QCOMPARE(Cell(s, 3, CChannelGrid::kColName), QStringLiteral("ONE"));
}

void ImportDialogTest::unreadableFilesAreReportedAndChangeNothing() {
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    const QByteArray before = Store(s);
    testsupport::WriteText(s.Path("broken.csv"), "Frequency,Name\n146.52,\"open\n");
    testsupport::WriteText(s.Path("am.csv"), "Frequency,Mode\n118.0,AM\n");
    bool dialogShown = false;
    auto accept = [&](ImportDialog* d) {
        dialogShown = true;
        QVERIFY(!d->ImportButton()->isEnabled());
        d->accept();
    };
    RunImport(s, s.QPath("broken.csv"), accept);
    RunImport(s, s.QPath("missing.csv"), accept);
    // Neither file reaches the summary dialog. Each one gives exactly one message box, in the
    // order the files were tried.
    QVERIFY(!dialogShown);
    QCOMPARE(s.boxes.size(), 2);
    QVERIFY2(s.boxes[0].text.contains("could not be read") &&
                 s.boxes[0].text.contains("line 2: a quoted field is not closed"),
             qPrintable(s.boxes[0].text));
    QVERIFY(s.boxes[1].text.contains("missing.csv"));

    // A file whose rows the radio cannot hold: the summary says why, Import is off.
    RunImport(s, s.QPath("am.csv"), accept);
    // am.csv parses, so the summary appears even though its only row cannot be stored. The accept
    // lambda checks that Import is disabled.
    QVERIFY(dialogShown);
    QCOMPARE(Store(s), before);

    // A header no separator makes sense of: the separators tried, the columns.
    testsupport::WriteText(s.Path("pipes.csv"), "Name|Frequency\nA|146.52\n");
    dialogShown = false;
    RunImport(s, s.QPath("pipes.csv"), accept);
    QVERIFY(!dialogShown);
    QVERIFY(!s.boxes.isEmpty());
    QVERIFY2(s.boxes.last().text.contains("comma, semicolon or tab separated") &&
                 s.boxes.last().text.contains("Frequency and any of Location, Name"),
             qPrintable(s.boxes.last().text));
    QCOMPARE(Store(s), before);
}

// A semicolon list counted from Location 0 with watts and long names: the
// summary groups what changed, and says so in the language of the program.
void ImportDialogTest::summaryGroupsChangesInEitherLanguage() {
    // Builds four rows. For example, i = 0 gives "0;GMRS 10;146,500;2W" and i = 3 gives "3;GMRS
    // 13;146,575;2W": the frequencies use a decimal comma, names have a space and Locations start
    // at 0.
    std::string list = "Location;Name;Frequency;Power\n";
    for (int i = 0; i < 4; ++i)
        list += std::to_string(i) + ";GMRS 1" + std::to_string(i) + ";146," +
                std::to_string(500 + 25 * i) + ";2W\n";
    // "0" is the English setting checked word for word. "1" only has to avoid the English words.
    for (const char* language : {"0", "1"}) {
        std::string ini = GuiSession::ShippedIniWith("Language", language);
        GuiSession s(ini.c_str());
        QVERIFY(s.started);
        testsupport::WriteText(s.Path("semi.csv"), list);
        QString counts;
        QStringList notes;
        QStringList channels;
        RunImport(s, s.QPath("semi.csv"), [&](ImportDialog* d) {
            d->ModeButton(exchange::ImportMode::Replace)->click();
            counts = d->Counts()->text();
            notes = d->Notes()->toPlainText().split('\n');
            channels = Column(d->Summary(), 2);
            d->reject();
        });
        // Location 0 is channel 1.
        QCOMPARE(channels, (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(notes.size(), 6);
        if (std::string(language) == "0") {
            QVERIFY2(counts.startsWith("4 imported (4 adapted), 0 skipped."), qPrintable(counts));
            QCOMPARE(notes[0], QStringLiteral("Locations counted from 0: each row went to the "
                                              "channel one above its Location (Location 0 is "
                                              "channel 1)"));
            QCOMPARE(notes[1], QStringLiteral("name 'GMRS 10' became 'GMRS10': line 2"));
            QCOMPARE(notes[2], QStringLiteral("power '2W' read as LOW: lines 2-5"));
        } else {
            // In the other language none of the English words may appear in the counts or the
            // notes. The line range "2-5" still has to be there.
            for (const QString& text : QStringList{counts} + notes)
                for (const char* english : {"imported", "lines", "counted", "became", "read as"})
                    QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
            QVERIFY2(notes[2].contains(QStringLiteral("2-5")), qPrintable(notes[2]));
        }
    }
}

void ImportDialogTest::exportWritesWhatTevcliWrites() {
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    // The spreadsheet is imported first so there is something to export. The export file name is
    // queued as "gui", with no extension.
    RunImport(s, CopyFixture(s, "spreadsheet.csv"), [](ImportDialog* d) { d->accept(); });
    s.fileNames = QStringList{s.QPath("gui")};
    s.app->MainFrame()->MenuAction(commandid::kFileExport)->trigger();
    // The last name proposed to the file dialog is the default, channels.csv.
    QCOMPARE(s.proposedNames.last(), QStringLiteral("channels.csv"));
    // No extension typed: the file gets .csv.
    const std::string fromGui = testsupport::ReadText(s.Path("gui.csv"));
    QVERIFY(fromGui.find("\n2,QUOTED,146.520000,") != std::string::npos);

    // The imported channels are saved to a .dat file and the CLI exports that file. Its output
    // must match the GUI's export exactly.
    s.fileNames = QStringList{s.QPath("saved.dat")};
    QVERIFY(s.app->OnFileSaveAs());
    const testsupport::RunResult r = s.Cli("export " + testsupport::Quote(s.Path("saved.dat")));
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromStdString(fromGui), QString::fromStdString(r.out));
    QVERIFY(s.boxes.isEmpty());
}

void ImportDialogTest::exportAsksBeforeReplacingAFile_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    // Typed without the extension, the dialog asked about "gui" only, so the
    // program asks about gui.csv. The exact name was asked about by the dialog.
    QTest::newRow("no extension, Yes") << "gui" << int(messages::kAnswerYes) << true << true;
    QTest::newRow("no extension, No") << "gui" << int(messages::kAnswerNo) << true << false;
    QTest::newRow("no extension, Cancel") << "gui" << int(messages::kAnswerCancel) << true << false;
    QTest::newRow("exact name") << "gui.csv" << int(messages::kAnswerNo) << false << true;
}

void ImportDialogTest::exportAsksBeforeReplacingAFile() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    const std::string ini = VhfIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    RunImport(s, CopyFixture(s, "spreadsheet.csv"), [](ImportDialog* d) { d->accept(); });
    // The existing file has a CRLF line end and bytes outside ASCII. A file that is not replaced
    // must keep all of them unchanged.
    const std::string before = "someone's own list\r\n\x01\xff kept byte for byte\n";
    const std::string target = s.Path("gui.csv");
    testsupport::WriteText(target, before);
    const QByteArray storeBefore = Store(s);

    s.fileNames = QStringList{s.QPath(typed.toStdString())};
    // Queues the answer for the replace question. With the exact name typed there is no question,
    // and the queued answer is never used.
    s.answers = QList<int>{answer};
    s.app->MainFrame()->MenuAction(commandid::kFileExport)->trigger();

    if (asked) {
        QCOMPARE(s.boxes.size(), 1);
        QCOMPARE(s.boxes[0].text,
                 QStringLiteral("A file with this name already exists. Do you want to replace "
                                "it?\n") +
                     QDir::toNativeSeparators(QString::fromStdString(target)));
        // Only the button bits of the message type are compared. The question offers Yes and No,
        // and the Cancel row checks that any answer other than Yes keeps the file.
        QCOMPARE(s.boxes[0].type & messages::kButtonMask, unsigned(messages::kYesNo));
    } else {
        QVERIFY(s.boxes.isEmpty());
    }
    const std::string after = testsupport::ReadText(target);
    if (replaced) {
        QVERIFY(after != before);
        QVERIFY(after.find("\n2,QUOTED,146.520000,") != std::string::npos);
    } else {
        QCOMPARE(QByteArray::fromStdString(after), QByteArray::fromStdString(before));
    }
    // Nothing else written beside it, and the document untouched.
    const QStringList csvFiles =
        QDir(QString::fromStdString(s.Path(""))).entryList({QStringLiteral("*.csv")}, QDir::Files);
    QCOMPARE(csvFiles, (QStringList{QStringLiteral("gui.csv"), QStringLiteral("spreadsheet.csv")}));
    QCOMPARE(Store(s), storeBefore);
}

void ImportDialogTest::menuEntriesSpeakBothLanguages() {
    // Each language starts its own session from the shipped ini, with only Language changed, and
    // reads both menu entries' texts.
    for (const char* language : {"0", "1"}) {
        const std::string ini = GuiSession::ShippedIniWith("Language", language);
        GuiSession s(ini.c_str());
        QVERIFY(s.started);
        const QString import = s.app->MainFrame()->MenuAction(commandid::kFileImport)->text();
        const QString exportText = s.app->MainFrame()->MenuAction(commandid::kFileExport)->text();
        if (std::string(language) == "0") {
            QCOMPARE(import, QStringLiteral("&Import Channels..."));
            QCOMPARE(exportText, QStringLiteral("E&xport Channels..."));
        } else {
            QVERIFY2(import.contains(QString::fromUtf8("导入信道")), qPrintable(import));
            QVERIFY2(exportText.contains(QString::fromUtf8("导出信道")), qPrintable(exportText));
        }
    }
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ImportDialogTest)
#include "ImportDialogTest.moc"
