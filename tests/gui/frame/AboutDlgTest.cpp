// The About box.
#include "GuiSession.h"

#include "gui/controls/DialogBuilder.h"
#include "gui/frame/AboutDlg.h"
#include "gui/frame/MainFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own GuiSession from an ini text, so Company and Language can differ per
// case, and then constructs a CAboutDlg over that session's settings with the main frame as
// parent.
class AboutDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTitleAndCompanyLine_data();
    void showsTitleAndCompanyLine();
    void closeButtonEndsTheBox();
    void versionIsTheBuildsInBothLanguages_data();
    void versionIsTheBuildsInBothLanguages();

private:
    // The folder handed to IsolateRecentFiles must live for the whole run, so it is a member;
    // QTemporaryDir deletes it when the test object is destroyed.
    QTemporaryDir m_config;
};

void AboutDlgTest::initTestCase() {
    // initTestCase runs once before every other slot, and a failure here stops the whole class.
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

// The texts as the shipped language files give them, for Company=Acme.
void AboutDlgTest::showsTitleAndCompanyLine_data() {
    // language is the Language= value written into the ini; the three strings are the expected
    // window title, product label and company label.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("company");
    QTest::newRow("English") << 0 << QStringLiteral("About")
                             << QStringLiteral("Acme KV240 Programming Software")
                             << QStringLiteral("Acme Communication Equipment Co., Ltd.");
    // Chinese runs the company into the text that follows it.
    QTest::newRow("Chinese, language 1")
        << 1 << QStringLiteral("关于") << QStringLiteral("AcmeKV240 写频软件")
        << QStringLiteral("Acme通信设备有限公司");
}

void AboutDlgTest::showsTitleAndCompanyLine() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, product);
    QFETCH(QString, company);
    // A hand-written minimal ini: language 1 gives "[Setting]\nCompany=Acme\nLanguage=1\n". The
    // expected texts show the company name put into both the product and the company label.
    const std::string ini = "[Setting]\nCompany=Acme\nLanguage=" + std::to_string(language) + "\n";
    GuiSession s(ini.c_str());
    // Declared after s, so it is destroyed before the session that supplies its settings and
    // parent.
    CAboutDlg about(*s.settings, s.app->MainFrame());
    // qobject_cast yields null both when Find finds nothing and when the control is not a QLabel,
    // so the check below catches either before any dereference.
    auto* productLabel = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1100));
    auto* companyLabel = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1102));
    QVERIFY(productLabel && companyLabel);
    QCOMPARE(productLabel->text(), product);
    QCOMPARE(companyLabel->text(), company);
    QCOMPARE(about.windowTitle(), caption);
}

void AboutDlgTest::closeButtonEndsTheBox() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CAboutDlg about(*s.settings, s.app->MainFrame());
    // Shown first, or the isVisible check after the click would pass without the button doing
    // anything.
    about.show();
    auto* close = qobject_cast<QPushButton*>(CDialogBuilder::Find(&about, 1));
    QVERIFY(close);
    close->click();
    QVERIFY(!about.isVisible());
    // The button must close the box through accept, not reject.
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void AboutDlgTest::versionIsTheBuildsInBothLanguages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << 0 << QStringLiteral("Version");
    QTest::newRow("Chinese") << 1 << QStringLiteral("版本");
}

// The version shown is the one "tev --version" prints; the language files
// word the label and carry no number; the box says Linux and the rights.
void AboutDlgTest::versionIsTheBuildsInBothLanguages() {
    QFETCH(int, language);
    QFETCH(QString, label);
    const std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    GuiSession s(ini.c_str());
    CAboutDlg about(*s.settings, s.app->MainFrame());
    auto* version = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1101));
    auto* platform = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1104));
    auto* rights = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1103));
    QVERIFY(version && platform && rights);
    // TEV_VERSION is spliced into the literal at compile time, so the text must be exactly the
    // label, a space and the build's version.
    QCOMPARE(version->text(), label + QStringLiteral(" " TEV_VERSION));
    // The language text itself holds no digit, so the number shown can only come from the build.
    QVERIFY(!QString::fromStdString(s.settings->GetText(1101)).contains(QRegularExpression("\\d")));
    QVERIFY(platform->text().contains(QStringLiteral("Linux")));
    QVERIFY(rights->text().contains(QStringLiteral("Tessaline")));
    QVERIFY(!rights->text().contains(QStringLiteral("Windows")));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
