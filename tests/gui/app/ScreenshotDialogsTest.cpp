// The table of dialogs `tev --screenshot --dialog` renders: every dialog on
// the main window, the EEPROM map with the bytes a data file changes.
#include "GuiSession.h"

#include "gui/app/ScreenshotDialogs.h"
#include "gui/dialogs/EepromMapDialog.h"

#include <QImage>
#include <QtTest>

namespace {

const QSize kSize(1280, 800);
const QRgb kChangeColour = qRgb(0x7B, 0xEA, 0x32);

int ChangeColourPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (kChangeColour & 0xFFFFFF))
                ++count;
    return count;
}

} // namespace

class ScreenshotDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { EepromMapDialog::ForgetSnapshot(); }
    void everyDialogOnTheWindow_data();
    void everyDialogOnTheWindow();
    void unknownNameWritesNothing();
    void mapShowsWhatTheDataFileChanged();
};

void ScreenshotDialogsTest::everyDialogOnTheWindow_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"e2map", "ani", "fm", "port", "transfer", "about"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ScreenshotDialogsTest::everyDialogOnTheWindow() {
    QFETCH(QString, name);
    QVERIFY(screenshotdialogs::Names().contains(name));
    GuiSession s(GuiSession::ShippedIni().c_str());
    QVERIFY(s.started);
    const QString plain = s.QPath("plain.png");
    const QString shot = s.QPath(name.toStdString() + ".png");
    QVERIFY(s.app->SaveScreenshot(plain, kSize));
    QVERIFY(screenshotdialogs::Save(*s.app, name, shot, kSize));
    const QImage window(plain);
    const QImage withDialog(shot);
    QCOMPARE(withDialog.size(), window.size());
    // The dialog lies in the middle; the corners still show the window.
    const QPoint middle(window.width() / 2, window.height() / 2);
    QVERIFY(withDialog.copy(QRect(middle - QPoint(60, 40), QSize(120, 80))) !=
            window.copy(QRect(middle - QPoint(60, 40), QSize(120, 80))));
    QCOMPARE(withDialog.copy(0, 0, 40, 40), window.copy(0, 0, 40, 40));
    QVERIFY(s.boxes.isEmpty());
}

void ScreenshotDialogsTest::unknownNameWritesNothing() {
    GuiSession s(GuiSession::ShippedIni().c_str());
    QVERIFY(!screenshotdialogs::Has(QStringLiteral("nosuch")));
    QVERIFY(!screenshotdialogs::Prepare(QStringLiteral("nosuch")));
    QVERIFY(!screenshotdialogs::Save(*s.app, QStringLiteral("nosuch"), s.QPath("x.png"), kSize));
    QVERIFY(!QFile::exists(s.QPath("x.png")));
}

// Prepared before the file opens, the map shows the file's bytes that differ
// from a new image in the change colour; unprepared, it is a first opening
// and shows none.
void ScreenshotDialogsTest::mapShowsWhatTheDataFileChanged() {
    for (const bool prepared : {false, true}) {
        EepromMapDialog::ForgetSnapshot();
        GuiSession s(GuiSession::ShippedIni().c_str());
        QCOMPARE(s.Cli("new -o " + testsupport::Quote(s.Path("a.dat")) + " --range 0").status, 0);
        QCOMPARE(s.Cli("set " + testsupport::Quote(s.Path("a.dat")) + " 3 rx=145.11250").status, 0);
        if (prepared)
            QVERIFY(screenshotdialogs::Prepare(QStringLiteral("e2map")));
        QVERIFY(s.app->OpenDocumentFile(s.QPath("a.dat")));
        QVERIFY(
            screenshotdialogs::Save(*s.app, QStringLiteral("e2map"), s.QPath("map.png"), kSize));
        const int green = ChangeColourPixels(QImage(s.QPath("map.png")));
        QVERIFY2(prepared ? green > 0 : green == 0, qPrintable(QString::number(green)));
    }
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ScreenshotDialogsTest)
#include "ScreenshotDialogsTest.moc"
