// The About box.
#include "GuiSession.h"

#include "core/settings/TextIds.h"
#include "gui/frame/AboutDlg.h"
#include "gui/frame/DialogBuilder.h"
#include "gui/frame/MainFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class AboutDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTitleAndCompanyLine_data();
    void showsTitleAndCompanyLine();
    void closeButtonEndsTheBox();

private:
    QTemporaryDir m_config;
};

void AboutDlgTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void AboutDlgTest::showsTitleAndCompanyLine_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("separator");
    QTest::newRow("English") << 0 << " ";
    QTest::newRow("Chinese, language 1") << 1 << "";
}

void AboutDlgTest::showsTitleAndCompanyLine() {
    QFETCH(int, language);
    QFETCH(QString, separator);
    const std::string ini = "[Setting]\nCompany=Acme\nLanguage=" + std::to_string(language) + "\n";
    GuiSession s(ini.c_str());
    CAboutDlg about(s.app->MainFrame());
    auto* product = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1100));
    auto* company = qobject_cast<QLabel*>(CDialogBuilder::Find(&about, 1102));
    QVERIFY(product && company);
    QCOMPARE(product->text().toStdString(), s.settings->m_strTitle);
    QCOMPARE(company->text().toStdString(),
             "Acme" + separator.toStdString() + s.settings->GetText(textid::kAboutCompanySuffix));
    const std::string caption = s.settings->GetText(CAboutDlg::kTemplateId);
    QCOMPARE(about.windowTitle().toStdString(),
             caption.empty() ? std::string("About Movrilex") : caption);
}

void AboutDlgTest::closeButtonEndsTheBox() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CAboutDlg about(s.app->MainFrame());
    about.show();
    auto* close = qobject_cast<QPushButton*>(CDialogBuilder::Find(&about, 1));
    QVERIFY(close);
    close->click();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
