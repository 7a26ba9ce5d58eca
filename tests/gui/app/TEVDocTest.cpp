// New, Open, Save and Save As of the document through the desktop program,
// the question before edits are replaced, and the recent-file list.
#include "FormDriver.h"

#include "core/codec/RadioData.h"
#include "core/document/DataFile.h"
#include "core/settings/TextIds.h"
#include "gui/controls/TextTable.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// What the user sees of the open document, and the record store behind it.
struct Snapshot {
    // Text of every grid cell in row-major order, with an empty string where a cell has no item.
    QStringList cells;
    QString range;
    QString port;
    // Current index of the range combo (1554).
    int rangeIndex;
    // Raw bytes of the whole RadioStore.
    std::vector<unsigned char> store;

    // Every field must match. A failed open must leave both what is shown and what is stored
    // unchanged.
    bool operator==(const Snapshot& o) const {
        return cells == o.cells && range == o.range && port == o.port &&
               rangeIndex == o.rangeIndex && store == o.store;
    }
};

Snapshot Take(const GuiSession& s) {
    Snapshot snap;
    const QTableWidget* grid = s.app->View()->Grid();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            snap.cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
    snap.range = s.app->MainFrame()->RangePane()->text();
    snap.port = s.app->MainFrame()->PortPane()->text();
    snap.rangeIndex = s.app->View()->Item<QComboBox>(1554)->currentIndex();
    const RadioStore& store = s.app->GetRadioData()->GetStore();
    // Copies the store's object representation byte by byte, so a single changed byte makes two
    // snapshots differ.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&store);
    snap.store.assign(bytes, bytes + sizeof store);
    return snap;
}

// The shipped settings with a second model on offer.
std::string TwoModelIni() {
    // A second model in ModelList lets a file made for TK77 open under that model.
    return GuiSession::ShippedIniWith("ModelList", "KV240,TK77");
}

// Control id of the squelch combo that the option-change rows move.
constexpr int kSqla = 1474;

using formdriver::TypeRx;

QString RxCell(const GuiSession& s, int channel) {
    // channel is 1-based, so channel 2 is grid row 1. A row without an item gives an empty string.
    const QTableWidgetItem* item = s.app->View()->Grid()->item(channel - 1, CChannelGrid::kColRx);
    return item ? item->text() : QString();
}

// a.dat, a new VHF image, open with b.dat behind it in the recent list;
// b.dat holds channel 1 on 150 MHz.
bool OpenTwoFiles(GuiSession& s) {
    // b.dat is opened first and a.dat second, so a.dat is current and b.dat is second in the
    // recent list, at kFileRecentFirst + 1. Any failed step makes the whole helper return false.
    return formdriver::MakeFile(s, "a.dat", 0) &&
           formdriver::MakeFile(s, "b.dat", 0, {"1 rx=150.00000 tx=150.00000"}) &&
           s.app->OpenDocumentFile(s.QPath("b.dat")) && s.app->OpenDocumentFile(s.QPath("a.dat"));
}

// True only if box number box exists, shows the save-changes message and offers Yes/No/Cancel.
bool AskedToSave(const GuiSession& s, int box) {
    return box < s.boxes.size() &&
           s.boxes[box].text.toStdString() == s.settings->GetMessage(textid::kMsgSaveChanges) &&
           (s.boxes[box].type & messages::kButtonMask) == messages::kYesNoCancel;
}

} // namespace

class TEVDocTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void savingUntouchedNewDocumentMatchesTevcliNew();
    void openShowsModelAndRangeOfTheFile();
    void openOfBadFileChangesNothing_data();
    void openOfBadFileChangesNothing();
    void openingTheOpenFileReadsItAgain();
    void saveWritesBackAnOpenedFileUnchanged_data();
    void saveWritesBackAnOpenedFileUnchanged();
    void failedSaveShowsItsMessage();
    void saveAsAsksBeforeReplacingTheFileTheExtensionNames_data();
    void saveAsAsksBeforeReplacingTheFileTheExtensionNames();
    void recentFilesKeepTheLastFourNewestFirst();
    void recentEntryThatNoLongerOpensLeavesTheList();
    void recentEntriesShowTheirPath();
    void openAfterEditsAsksFirst_data();
    void openAfterEditsAsksFirst();
    void questionOnlyWhenTheDataDiffers_data();
    void questionOnlyWhenTheDataDiffers();
    void yesOnAnUntitledDocumentSavesUnderAName();
    void failedOpenAfterNoKeepsTheEdits();

private:
    // A unique_ptr so that init can put a new folder in place for each test. Replacing it ends the
    // previous QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_config;
};

void TEVDocTest::init() {
    // A fresh recent-file list for every test.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(GuiSession::IsolateRecentFiles(*m_config));
}

void TEVDocTest::savingUntouchedNewDocumentMatchesTevcliNew() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    // The CLI's default new image must match the program's untouched new document.
    const testsupport::RunResult cli = s.Cli("new -o " + testsupport::Quote(s.Path("cli.dat")));
    QVERIFY2(cli.status == 0, cli.err.c_str());

    // Save of a document without a name asks for one.
    s.fileNames = {s.QPath("gui.dat")};
    // An untitled Save goes through the Save As dialog. The queued name answers it, and
    // savedDialogs records one save dialog as true.
    QVERIFY(s.app->OnFileSave());
    QCOMPARE(s.savedDialogs, QList<bool>{true});
    QVERIFY(s.boxes.isEmpty());

    const std::vector<unsigned char> expected = testsupport::ReadBytes(s.Path("cli.dat"));
    const std::vector<unsigned char> saved = testsupport::ReadBytes(s.Path("gui.dat"));
    // The file has exactly kFileSize bytes.
    QCOMPARE(saved.size(), std::size_t(CDataFile::kFileSize));
    QVERIFY(expected == saved);
    // tevcli shares the codec with the program: some bytes as the radio and
    // the file format have them, written out. The file header's text, then
    // the image: model KV240, range 2, band limits UHF 400-470 and VHF
    // 136-174 MHz, channel 1 at 136 MHz on RX and TX, named CH 01.
    using Bytes = std::vector<unsigned char>;
    // at(offset, n) copies n bytes of the saved file starting at offset. The image comparisons
    // start at offset 128, after the header text.
    const auto at = [&](std::size_t offset, std::size_t n) {
        return Bytes(saved.begin() + static_cast<long>(offset),
                     saved.begin() + static_cast<long>(offset + n));
    };
    const std::string text = "PC Program for KV240. Tessaline 20100117.";
    QVERIFY(at(0, text.size()) == Bytes(text.begin(), text.end()));
    QVERIFY(at(128, 16) == (Bytes{0x4B, 0x56, 0x32, 0x34, 0x30, 0x00, 0x02, 0xFF, 0x00, 0x40, 0x00,
                                  0x47, 0x60, 0x13, 0x40, 0x17}));
    QVERIFY(at(128 + 0x0010, 8) == (Bytes{0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x60, 0x13}));
    QVERIFY(at(128 + 0x0900, 6) == (Bytes{14, 19, 11, 0, 1, 0xFF}));
    // After the save, the document takes the chosen path.
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath("gui.dat"));
}

void TEVDocTest::openShowsModelAndRangeOfTheFile() {
    const std::string ini = TwoModelIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path("uhf.dat")) + " --model TK77 --range 1")
                .status == 0);

    QVERIFY(s.app->OpenDocumentFile(s.QPath("uhf.dat")));
    QVERIFY(s.boxes.isEmpty());
    // Opening adopts the file's model and range into the settings, replacing those of the ini.
    QCOMPARE(s.settings->m_nFreqRange, 1);
    QCOMPARE(s.settings->m_strModelName, std::string("TK77"));
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("UHF 400-470 MHz"));
    CTEVView* view = s.app->View();
    QCOMPARE(view->Item<QComboBox>(1554)->currentIndex(), 1);
    QCOMPARE(view->Item<QComboBox>(1555)->currentText(), QStringLiteral("TK77"));
    QVERIFY(!view->GetDlgItem(1821)->isEnabled()); // VFO B only in VHF + UHF
    // A single UHF range gives 99 rows, the first at the lower limit of 400 MHz.
    QCOMPARE(view->Grid()->rowCount(), 99);
    QCOMPARE(view->Grid()->item(0, 1)->text(), QStringLiteral("400.00000"));
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath("uhf.dat"));
}

void TEVDocTest::openOfBadFileChangesNothing_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("result");
    // Each row pairs a bad path with the result whose message must appear. An empty file counts as
    // TooShort, and a folder as CannotOpen.
    QTest::newRow("wrong header") << QStringLiteral(TEV_TEST_DATA "/datafile-wrong-header.dat")
                                  << int(DataFileResult::NotDataFile);
    QTest::newRow("short") << QStringLiteral(TEV_TEST_DATA "/datafile-short.dat")
                           << int(DataFileResult::TooShort);
    QTest::newRow("empty") << QStringLiteral(TEV_TEST_DATA "/datafile-empty.dat")
                           << int(DataFileResult::TooShort);
    QTest::newRow("missing") << QStringLiteral(TEV_TEST_DATA "/no-such-file.dat")
                             << int(DataFileResult::CannotOpen);
    QTest::newRow("a folder") << QStringLiteral(TEV_TEST_DATA) << int(DataFileResult::CannotOpen);
}

void TEVDocTest::openOfBadFileChangesNothing() {
    QFETCH(QString, file);
    QFETCH(int, result);
    const std::string ini = TwoModelIni();
    GuiSession s(ini.c_str());
    QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path("uhf.dat")) + " --model TK77 --range 1")
                .status == 0);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("uhf.dat")));
    // Snapshot of the good document, taken before the bad open.
    const Snapshot before = Take(s);

    QVERIFY(!s.app->OpenDocumentFile(file));
    QCOMPARE(s.boxes.size(), 1);
    const std::string expected =
        CDataFile::MessageText(static_cast<DataFileResult>(result), *s.settings);
    // Guards against an empty message, which would match a box with no text.
    QVERIFY(!expected.empty());
    QCOMPARE(s.boxes[0].text.toStdString(), expected);
    QVERIFY(Take(s) == before);
    QCOMPARE(s.settings->m_strModelName, std::string("TK77"));
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath("uhf.dat"));
    // Save still goes to the file that is open.
    QVERIFY(s.app->OnFileSave());
    QVERIFY(s.savedDialogs.isEmpty());
}

void TEVDocTest::openingTheOpenFileReadsItAgain() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    const std::string path = s.Path("radio.dat");
    QVERIFY(s.Cli("new -o " + testsupport::Quote(path) + " --range 1").status == 0);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("radio.dat")));
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("UHF 400-470 MHz"));

    // The file changes on disk; opening it again shows what it holds now.
    QVERIFY(s.Cli("new -o " + testsupport::Quote(path) + " --range 0").status == 0);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("radio.dat")));
    QCOMPARE(s.app->MainFrame()->RangePane()->text(), QStringLiteral("VHF 136-174 MHz"));
    QCOMPARE(s.app->View()->Grid()->item(0, 1)->text(), QStringLiteral("136.00000"));
}

void TEVDocTest::saveWritesBackAnOpenedFileUnchanged_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("locale of the test run") << QString();
    // CommaLocale yields an empty string when no such locale exists; the row is then skipped.
    QTest::newRow("decimal comma") << QString::fromStdString(testsupport::CommaLocale());
}

void TEVDocTest::saveWritesBackAnOpenedFileUnchanged() {
    QFETCH(QString, locale);
    if (QTest::currentDataTag() == QLatin1String("decimal comma") && locale.isEmpty())
        QSKIP("no locale with a decimal comma is installed");
    // The program takes the user's locale at start-up; the files are made in C.
    const QByteArray previous = qgetenv("LC_ALL");
    if (!locale.isEmpty())
        qputenv("LC_ALL", locale.toUtf8());
    {
        const std::string ini = GuiSession::ShippedIni();
        GuiSession s(ini.c_str());
        const std::string path = s.Path("edited.dat");
        // The CLI runs under the C locale, so the file is made the same way whatever locale the
        // program uses.
        QVERIFY(s.Cli("new -o " + testsupport::Quote(path) + " --range 2", "LC_ALL=C").status == 0);
        const testsupport::RunResult set =
            s.Cli("set " + testsupport::Quote(path) + " 7 rx=145.50000 tx=145.52500 name=HOME",
                  "LC_ALL=C");
        QVERIFY2(set.status == 0, set.err.c_str());
        const std::vector<unsigned char> original = testsupport::ReadBytes(path);

        QVERIFY(s.app->OpenDocumentFile(s.QPath("edited.dat")));
        // The program's decimal point comes from the settings. Under the comma locale it must be
        // ','; under the test run's own locale, any point is accepted.
        const QString point(QLatin1Char(s.settings->m_chDecimalPoint));
        QCOMPARE(point, locale.isEmpty() ? point : QStringLiteral(","));
        // Row 6 is channel 7: column 1 RX, column 2 TX, column 11 the name.
        QCOMPARE(s.app->View()->Grid()->item(6, 1)->text(),
                 QStringLiteral("145") + point + "50000");
        QCOMPARE(s.app->View()->Grid()->item(6, 2)->text(),
                 QStringLiteral("145") + point + "52500");
        QCOMPARE(s.app->View()->Grid()->item(6, 11)->text(), QStringLiteral("HOME"));
        s.fileNames = {s.QPath("copy.dat")};
        QVERIFY(s.app->OnFileSaveAs());
        // The displayed frequencies, even with a decimal comma, must be written back unchanged
        // byte for byte.
        QVERIFY(testsupport::ReadBytes(s.Path("copy.dat")) == original);
    }
    // Restores LC_ALL, then reselects the user locale so later tests see the usual environment.
    if (previous.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", previous);
    SelectUserLocale();
}

void TEVDocTest::failedSaveShowsItsMessage() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // The folder does not exist, so writing must fail.
    s.fileNames = {s.QPath("no-such-folder/radio.dat")};
    QVERIFY(!s.app->OnFileSave());
    QCOMPARE(s.boxes.size(), 1);
    // The message is the CannotWrite text, a newline, then the path that was tried.
    QCOMPARE(s.boxes[0].text.toStdString(),
             CDataFile::MessageText(DataFileResult::CannotWrite, *s.settings) + "\n" +
                 s.Path("no-such-folder/radio.dat"));
    // A failed save leaves the document untitled and adds nothing to the recent list.
    QVERIFY(s.app->Document()->GetPathName().isEmpty());
    QVERIFY(s.app->RecentFiles().isEmpty());
}

void TEVDocTest::saveAsAsksBeforeReplacingTheFileTheExtensionNames_data() {
    QTest::addColumn<int>("answer");
    // No keeps the existing UHF file and leaves the document untitled; Yes replaces the file with
    // the VHF image.
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the file") << int(messages::kAnswerNo) << false;
    QTest::newRow("Yes replaces it") << int(messages::kAnswerYes) << true;
}

void TEVDocTest::saveAsAsksBeforeReplacingTheFileTheExtensionNames() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // radio.dat holds a UHF image; the new document is VHF.
    QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path("radio.dat")) + " --range 1").status == 0);
    const std::vector<unsigned char> before = testsupport::ReadBytes(s.Path("radio.dat"));
    s.fileNames = {s.QPath("radio")}; // typed without the extension
    s.answers = {answer};
    // OnFileSaveAs returns true only when the file was replaced.
    QCOMPARE(s.app->OnFileSaveAs(), replaced);
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY(s.boxes[0].text.startsWith(
        QString::fromStdString(s.settings->GetMessage(textid::kMsgFileExists))));
    QVERIFY(s.boxes[0].text.contains(s.QPath("radio.dat")));
    QCOMPARE(s.boxes[0].type & messages::kButtonMask, unsigned(messages::kYesNo));
    QVERIFY(s.boxes[0].type & messages::kDefaultSecond); // Enter keeps the file
    // The file's bytes change only when the answer was Yes.
    QCOMPARE(testsupport::ReadBytes(s.Path("radio.dat")) == before, !replaced);
    QCOMPARE(s.app->Document()->GetPathName(), replaced ? s.QPath("radio.dat") : QString());
    // No file is made under the name typed without an extension.
    QVERIFY(!QFileInfo::exists(s.QPath("radio")));

    // A name typed with its extension was asked about by the dialog itself.
    s.boxes.clear();
    s.fileNames = {s.QPath("radio.dat")};
    // No question this time; the program itself asks only when it added the extension.
    QVERIFY(s.app->OnFileSaveAs());
    QVERIFY(s.boxes.isEmpty());
}

void TEVDocTest::recentFilesKeepTheLastFourNewestFirst() {
    const std::string ini = GuiSession::ShippedIni();
    QStringList paths;
    {
        GuiSession s(ini.c_str());
        // Five files opened in turn; the list keeps only the last four.
        for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}) {
            QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path(name))).status == 0);
            QVERIFY(s.app->OpenDocumentFile(s.QPath(name)));
            paths.append(s.QPath(name));
        }
        // a.dat, the oldest, has dropped out.
        const QStringList newestFirst = {paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(s.app->RecentFiles(), newestFirst);

        // Opening a listed file moves it to the top.
        QVERIFY(s.app->OpenDocumentFile(paths[2]));
        QCOMPARE(s.app->RecentFiles(), QStringList({paths[2], paths[4], paths[3], paths[1]}));

        // The File menu shows the four entries, and choosing one opens it.
        QMenu* file = s.app->MainFrame()->TopMenu(0);
        int shown = 0;
        // Counts the visible actions whose data lies in the recent-file command range.
        for (QAction* a : file->actions())
            if (a->data().toInt() >= commandid::kFileRecentFirst &&
                a->data().toInt() < commandid::kFileRecentFirst + commandid::kFileRecentCount &&
                a->isVisible())
                ++shown;
        QCOMPARE(shown, 4);
        // kFileRecentFirst + 3 is the fourth entry, paths[1], which then moves to the top.
        QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileRecentFirst + 3));
        QCOMPARE(s.app->Document()->GetPathName(), paths[1]);
    }
    // The list outlives the program.
    GuiSession again(ini.c_str());
    QCOMPARE(again.app->RecentFiles(), QStringList({paths[1], paths[2], paths[4], paths[3]}));
}

void TEVDocTest::recentEntryThatNoLongerOpensLeavesTheList() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    for (const char* name : {"keep.dat", "gone.dat"}) {
        QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path(name))).status == 0);
        QVERIFY(s.app->OpenDocumentFile(s.QPath(name)));
    }
    QVERIFY(QFile::remove(s.QPath("gone.dat")));
    // Entry 0 is gone.dat, the newest. Its failed open shows one box and removes only that entry.
    s.app->OnOpenRecentFile(0);
    QCOMPARE(s.boxes.size(), 1);
    QCOMPARE(s.app->RecentFiles(), QStringList{s.QPath("keep.dat")});
}

void TEVDocTest::recentEntriesShowTheirPath() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    // A folder name long enough to force the menu text to be shortened.
    const std::string deep = "a-folder-whose-name-is-far-too-long-for-any-menu-entry";
    QVERIFY(QDir().mkpath(s.QPath(deep)));
    const std::string shortName = s.Path("short.dat");
    // The '&' in the name must appear as "&&" in the menu text so it is not taken as a mnemonic.
    const std::string longName = s.Path(deep + "/R&D.dat");
    for (const std::string& path : {shortName, longName}) {
        QVERIFY(s.Cli("new -o " + testsupport::Quote(path)).status == 0);
        QVERIFY(s.app->OpenDocumentFile(QString::fromStdString(path)));
    }
    QStringList texts;
    for (QAction* a : s.app->MainFrame()->TopMenu(0)->actions())
        if (a->data().toInt() >= commandid::kFileRecentFirst &&
            a->data().toInt() < commandid::kFileRecentFirst + commandid::kFileRecentCount)
            texts.append(a->text());
    QCOMPARE(texts.size(), 2);
    // The newest first; a long path is cut in the middle, the name kept whole.
    QVERIFY(texts[0].startsWith(QStringLiteral("&1 ")));
    QVERIFY(texts[0].endsWith(QStringLiteral(".../R&&D.dat")));
    // Three characters of prefix, at most 48 of path, and one more for the doubled '&'.
    QVERIFY(texts[0].size() <= 3 + 48 + 1);
    QVERIFY(texts[1].startsWith(QStringLiteral("&2 ")));
    QVERIFY(texts[1].endsWith(QStringLiteral("/short.dat")));
    QVERIFY(!texts[1].contains(QStringLiteral("...")));
}

void TEVDocTest::openAfterEditsAsksFirst_data() {
    // Cancel keeps a.dat and its edit; No opens b.dat and drops the edit; Yes saves a.dat first,
    // then opens b.dat.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel keeps the edits") << int(messages::kAnswerCancel) << false << false;
    QTest::newRow("No drops them") << int(messages::kAnswerNo) << true << false;
    QTest::newRow("Yes saves them first") << int(messages::kAnswerYes) << true << true;
}

void TEVDocTest::openAfterEditsAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, saved);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(OpenTwoFiles(s));
    const std::vector<unsigned char> original = testsupport::ReadBytes(s.Path("a.dat"));
    // The form must be active before TypeRx can type into it.
    QVERIFY(formdriver::Activate(s));
    // true commits the typed value, so channel 2 of a.dat shows 145.00000.
    QVERIFY(TypeRx(s, 2, QStringLiteral("145"), true));
    QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));

    // File > Open: the file is chosen, then the question comes.
    s.fileNames = {s.QPath("b.dat")};
    s.answers = {answer};
    // File > Open shows the open dialog first (recorded as false) and asks the question only after
    // a file is chosen.
    s.app->MainFrame()->MenuAction(commandid::kFileOpen)->trigger();
    QCOMPARE(s.savedDialogs, QList<bool>{false});
    QCOMPARE(s.boxes.size(), 1);
    QVERIFY(AskedToSave(s, 0));
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath(opened ? "b.dat" : "a.dat"));
    // b.dat has channel 1 on 150 MHz; a.dat has it on the VHF lower limit.
    QCOMPARE(RxCell(s, 1), opened ? QStringLiteral("150.00000") : QStringLiteral("136.00000"));
    // b.dat has no frequency on channel 2, so the cell is empty.
    QCOMPARE(RxCell(s, 2), opened ? QString() : QStringLiteral("145.00000"));
    QCOMPARE(testsupport::ReadBytes(s.Path("a.dat")) != original, saved);
    if (saved) {
        // The file took the edit: opened again, it shows it.
        QVERIFY(s.app->OpenDocumentFile(s.QPath("a.dat")));
        QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));
    }
    // Reopening the saved a.dat asks nothing, so there is still only the one box.
    QCOMPARE(s.boxes.size(), 1);
}

void TEVDocTest::questionOnlyWhenTheDataDiffers_data() {
    // edit names the change made before the command; asked says whether the save question must
    // come. Only a real difference from the file counts.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("asked");
    QTest::newRow("untouched, New") << "none" << commandid::kFileNew << false;
    QTest::newRow("untouched, Open") << "none" << commandid::kFileOpen << false;
    // kFileRecentFirst + 1 is b.dat, because a.dat is at the top of the list.
    QTest::newRow("untouched, recent file") << "none" << commandid::kFileRecentFirst + 1 << false;
    QTest::newRow("saved after a grid edit, Open") << "saved" << commandid::kFileOpen << false;
    QTest::newRow("option changed and back, Open")
        << "option back" << commandid::kFileOpen << false;
    QTest::newRow("grid edit, New") << "grid" << commandid::kFileNew << true;
    QTest::newRow("grid edit, recent file") << "grid" << commandid::kFileRecentFirst + 1 << true;
    QTest::newRow("option changed, Open") << "option" << commandid::kFileOpen << true;
    QTest::newRow("option changed, New") << "option" << commandid::kFileNew << true;
    QTest::newRow("editor still open, Open") << "editor open" << commandid::kFileOpen << true;
}

void TEVDocTest::questionOnlyWhenTheDataDiffers() {
    QFETCH(QString, edit);
    QFETCH(int, command);
    QFETCH(bool, asked);
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(OpenTwoFiles(s));
    QVERIFY(formdriver::Activate(s));
    auto* sqla = formdriver::Control<QComboBox>(s, kSqla);
    // The starting squelch index, so an option can be moved away and back.
    const int sqlaIndex = sqla->currentIndex();
    if (edit == "grid" || edit == "saved")
        QVERIFY(TypeRx(s, 2, QStringLiteral("145"), true));
    if (edit == "editor open") {
        // false leaves the frequency editor open with uncommitted text. The cell is still empty,
        // yet the question must come.
        QVERIFY(TypeRx(s, 2, QStringLiteral("145"), false));
        QVERIFY(!s.app->View()->ChannelGrid()->FrequencyEditor()->isHidden());
        QCOMPARE(RxCell(s, 2), QString());
    }
    if (edit == "saved")
        QVERIFY(s.app->OnFileSave());
    if (edit.startsWith("option"))
        formdriver::Choose(sqla, sqlaIndex + 3);
    if (edit == "option back")
        formdriver::Choose(sqla, sqlaIndex);
    QVERIFY(s.boxes.isEmpty());

    s.fileNames = {s.QPath("b.dat")};
    // Cancel answers any question, so the outcome shows whether one was asked.
    s.answers = {messages::kAnswerCancel};
    QVERIFY(s.app->MainFrame()->OnCommand(command));
    QCOMPARE(s.boxes.size(), asked ? 1 : 0);
    QCOMPARE(AskedToSave(s, 0), asked);
    // Cancel leaves the document in place; without a question the command ran.
    const QString path = s.app->Document()->GetPathName();
    // Asked: Cancel keeps a.dat. Not asked: New leaves the document untitled, while Open and the
    // recent entry load b.dat.
    if (asked)
        QCOMPARE(path, s.QPath("a.dat"));
    else
        QCOMPARE(path, command == commandid::kFileNew ? QString() : s.QPath("b.dat"));
    if (asked && edit != "option")
        QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));
    // Cancel must keep the changed option on the form.
    if (asked && edit == "option")
        QCOMPARE(sqla->currentIndex(), sqlaIndex + 3);
}

void TEVDocTest::yesOnAnUntitledDocumentSavesUnderAName() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::Activate(s));
    // The untitled new document gets an edit on channel 2.
    QVERIFY(TypeRx(s, 2, QStringLiteral("145"), true));

    // Yes, then Cancel in the Save As dialog: New does not happen.
    s.answers = {messages::kAnswerYes};
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileNew));
    QCOMPARE(s.savedDialogs, QList<bool>{true});
    QVERIFY(AskedToSave(s, 0));
    QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));

    // Yes with a name: saved there, then the new document.
    s.answers = {messages::kAnswerYes};
    // With a name queued, Yes saves to kept.dat and New then proceeds.
    s.fileNames = {s.QPath("kept.dat")};
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileNew));
    QCOMPARE(s.boxes.size(), 2);
    QVERIFY(AskedToSave(s, 1));
    // The new document has no frequency on channel 2.
    QCOMPARE(RxCell(s, 2), QString());
    QVERIFY(s.app->Document()->GetPathName().isEmpty());
    QVERIFY(s.app->OpenDocumentFile(s.QPath("kept.dat")));
    QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));
    // Opening kept.dat from the new, unedited document asks nothing; the box count stays at 2.
    QCOMPARE(s.boxes.size(), 2);
}

void TEVDocTest::failedOpenAfterNoKeepsTheEdits() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    QVERIFY(formdriver::MakeFile(s, "a.dat", 0));
    QVERIFY(s.app->OpenDocumentFile(s.QPath("a.dat")));
    QVERIFY(formdriver::Activate(s));
    QVERIFY(TypeRx(s, 2, QStringLiteral("145"), true));

    // No, but the chosen file does not open: the edits stay, still unsaved.
    s.fileNames = {QStringLiteral(TEV_TEST_DATA "/datafile-short.dat")};
    s.answers = {messages::kAnswerNo};
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileOpen));
    // Two boxes: the save question, then the TooShort message.
    QCOMPARE(s.boxes.size(), 2);
    QVERIFY(AskedToSave(s, 0));
    QCOMPARE(s.boxes[1].text.toStdString(),
             CDataFile::MessageText(DataFileResult::TooShort, *s.settings));
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath("a.dat"));
    QCOMPARE(RxCell(s, 2), QStringLiteral("145.00000"));
    s.answers = {messages::kAnswerCancel};
    // The edit is still unsaved, so New asks again; Cancel keeps a.dat.
    QVERIFY(s.app->MainFrame()->OnCommand(commandid::kFileNew));
    QCOMPARE(s.boxes.size(), 3);
    QVERIFY(AskedToSave(s, 2));
    QCOMPARE(s.app->Document()->GetPathName(), s.QPath("a.dat"));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TEVDocTest)
#include "TEVDocTest.moc"
