// The tev executable: --version, --screenshot with and without a data file
// and with a dialog, and the Chinese texts rendered with a font that has
// their glyphs.
#include "GuiSession.h"
#include "TestSupport.h"
#include "gui/frame/MainFrame.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

// The program copied into a folder of its own, so that its settings and their
// write-back at exit stay there.
struct Program {
    explicit Program(int language)
        : dir(("[Setting]\nCompany=Tessaline\nModelList=KV240\nModelName=KV240\nLanguage=" +
               std::to_string(language) +
               "\n[FreqNums]\nNumber=3\n"
               "Freq0=136,174,136,174,0,VHF 136-174 MHz\nFreq1=400,470,400,470,1,UHF 400-470 MHz\n"
               "Freq2=136,174,400,470,2,VHF + UHF\n")
                  .c_str()) {
        testsupport::CopyFile(std::string(TEV_BIN_DIR) + "/tev", dir.File("tev"));
        QFile::setPermissions(QString::fromStdString(dir.File("tev")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    testsupport::RunResult Tev(const std::string& args) const {
        // The recent-file list goes into the folder too, not into the user's.
        return testsupport::Run(
            "QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=" + testsupport::Quote(dir.File("config")) +
            " " + testsupport::Quote(dir.File("tev")) + " " + args);
    }

    testsupport::ProgramDir dir;
};

} // namespace

class TevProgramTest : public QObject {
    Q_OBJECT

private slots:
    void versionIsPrinted();
    void helpGoesToStandardOutput();
    void wrongCommandLinesNameWhatIsWrong_data();
    void wrongCommandLinesNameWhatIsWrong();
    void screenshotIsWrittenAtLeast1280x800();
    void screenshotWithUnreadableFileFails();
    void screenshotOfADialog();
    void chineseTextsHaveAFontWithTheirGlyphs();
};

// The version printed is the one the build file gives the project, read
// here from its project() line, three numbers.
void TevProgramTest::versionIsPrinted() {
    const QString build =
        QString::fromStdString(testsupport::ReadText(TEV_SOURCE_DIR "/CMakeLists.txt"));
    const QRegularExpressionMatch project =
        QRegularExpression(QStringLiteral("project\\(TEV VERSION ([0-9]+\\.[0-9]+\\.[0-9]+) "))
            .match(build);
    QVERIFY2(project.hasMatch(), "no project(TEV VERSION x.y.z ...) line");
    Program p(0);
    const testsupport::RunResult r = p.Tev("--version");
    QCOMPARE(r.status, 0);
    QCOMPARE(QString::fromStdString(r.out), QStringLiteral("tev ") + project.captured(1) + '\n');
}

void TevProgramTest::helpGoesToStandardOutput() {
    Program p(0);
    for (const char* option : {"--help", "-h"}) {
        const testsupport::RunResult r = p.Tev(option);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.rfind("usage: tev [--settings FILE]", 0) == 0, r.out.c_str());
        QVERIFY(r.out.find("tev --help | --version") != std::string::npos);
        QVERIFY(r.out.find("dialogs: ") != std::string::npos);
        QCOMPARE(r.err, std::string());
    }
}

// A command line the program cannot start with: status 2, the fault named on
// the first line of standard error, the usage after it, nothing on standard
// output and no window.
void TevProgramTest::wrongCommandLinesNameWhatIsWrong_data() {
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown option") << "--colour red"
                                    << "tev: unknown option '--colour'";
    QTest::newRow("single dash") << "-x"
                                 << "tev: unknown option '-x'";
    QTest::newRow("no settings file") << "--settings"
                                      << "tev: --settings needs a file name";
    QTest::newRow("no trace file") << "--trace"
                                   << "tev: --trace needs a file name";
    QTest::newRow("no screenshot file") << "--screenshot"
                                        << "tev: --screenshot needs a file name";
    QTest::newRow("unknown dialog") << "--screenshot x.png --dialog nosuch"
                                    << "tev: unknown dialog 'nosuch'";
    QTest::newRow("dialog alone") << "--dialog fm"
                                  << "tev: --dialog needs --screenshot";
    QTest::newRow("two data files") << "a.dat b.dat"
                                    << "tev: one data file at a time: 'b.dat' is a second one";
}

void TevProgramTest::wrongCommandLinesNameWhatIsWrong() {
    QFETCH(QString, args);
    QFETCH(QString, named);
    Program p(0);
    const testsupport::RunResult r = p.Tev(args.toStdString());
    QCOMPARE(r.status, 2);
    QCOMPARE(QString::fromStdString(r.err.substr(0, r.err.find('\n'))), named);
    QVERIFY2(r.err.find("\nusage: tev ") != std::string::npos, r.err.c_str());
    QCOMPARE(r.out, std::string());
}

void TevProgramTest::screenshotIsWrittenAtLeast1280x800() {
    Program p(0);
    const std::string plain = p.dir.File("plain.png");
    testsupport::RunResult r = p.Tev("--screenshot " + testsupport::Quote(plain));
    QVERIFY2(r.status == 0, r.err.c_str());
    const QImage shot(QString::fromStdString(plain));
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() >= 1280);
    QVERIFY(shot.height() >= 800);

    // With a data file the window shows that file: the picture differs.
    const std::string data = p.dir.File("uhf.dat");
    r = testsupport::Run(std::string(TEV_BIN_DIR) + "/tevcli --settings " +
                         testsupport::Quote(p.dir.File("Settings.ini")) + " new -o " +
                         testsupport::Quote(data) + " --range 1");
    QVERIFY2(r.status == 0, r.err.c_str());
    const std::string withFile = p.dir.File("file.png");
    r = p.Tev("--screenshot " + testsupport::Quote(withFile) + " " + testsupport::Quote(data));
    QVERIFY2(r.status == 0, r.err.c_str());
    const QImage fileShot(QString::fromStdString(withFile));
    QCOMPARE(fileShot.size(), shot.size());
    QVERIFY(fileShot != shot);
    QVERIFY(QFile::exists(QString::fromStdString(p.dir.File("config/Tessaline/KV240.conf"))));
}

void TevProgramTest::screenshotWithUnreadableFileFails() {
    Program p(0);
    const std::string out = p.dir.File("shot.png");
    const testsupport::RunResult r = p.Tev("--screenshot " + testsupport::Quote(out) + " " +
                                           TEV_TEST_DATA "/datafile-short.dat");
    QCOMPARE(r.status, 1);
    QVERIFY(!r.err.empty());
    QVERIFY(!QFile::exists(QString::fromStdString(out)));
}

// --dialog puts the dialog on the window; a name the program does not know,
// or --dialog without --screenshot, is a usage error.
void TevProgramTest::screenshotOfADialog() {
    Program p(0);
    const std::string plain = p.dir.File("plain.png");
    const std::string radio = p.dir.File("radio.png");
    QCOMPARE(p.Tev("--screenshot " + testsupport::Quote(plain)).status, 0);
    testsupport::RunResult r = p.Tev("--screenshot " + testsupport::Quote(radio) + " --dialog fm");
    QVERIFY2(r.status == 0, r.err.c_str());
    const QImage shot(QString::fromStdString(radio));
    QCOMPARE(shot.size(), QImage(QString::fromStdString(plain)).size());
    QVERIFY(shot != QImage(QString::fromStdString(plain)));

    const std::string other = p.dir.File("other.png");
    r = p.Tev("--screenshot " + testsupport::Quote(other) + " --dialog nosuch");
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.find("e2map") != std::string::npos);
    QCOMPARE(p.Tev("--dialog ani").status, 2);
    QVERIFY(!QFile::exists(QString::fromStdString(other)));
}

// The Chinese program as it draws itself: every text of the main window that
// holds Han characters, laid out in the font its widget uses, finds a glyph
// for each character there or in a fallback font; glyph 0 is the empty box
// a missing character is drawn as.
void TevProgramTest::chineseTextsHaveAFontWithTheirGlyphs() {
    QTemporaryDir config;
    QVERIFY(GuiSession::IsolateRecentFiles(config));
    const std::string ini = GuiSession::ShippedIniWith("Language", "1");
    GuiSession s(ini.c_str());
    QVERIFY(s.started);
    QWidget* frame = s.app->MainFrame();
    QVERIFY(frame);
    frame->show();

    // What each widget shows, with the font it shows it in.
    QList<QPair<QString, QFont>> texts;
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            texts.append({label->text(), label->font()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.append({button->text(), button->font()});
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            texts.append({box->title(), box->font()});
        if (auto* menu = qobject_cast<QMenu*>(w))
            for (QAction* action : menu->actions())
                texts.append({action->text(), menu->font()});
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* action : bar->actions())
                texts.append({action->text(), bar->font()});
    }
    int hanTexts = 0;
    for (const auto& [text, font] : texts) {
        bool hasHan = false;
        for (QChar ch : text)
            hasHan = hasHan || ch.script() == QChar::Script_Han;
        if (!hasHan)
            continue;
        ++hanTexts;
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(text + " in " + font.family()));
    }
    // The menus, the group boxes and the labels of the form.
    QVERIFY2(hanTexts >= 20, qPrintable(QString::number(hanTexts)));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TevProgramTest)
#include "TevProgramTest.moc"
