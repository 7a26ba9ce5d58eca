// Language=1 puts Qt's own texts (message box buttons) and the program's OK and
// Cancel buttons (control ids 1 and 2) into Chinese; Language=0 keeps English.
#include "gui/app/QtTranslations.h"
#include "GuiSession.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Removes every '&' so the comparison uses the text the user reads; "&Yes" becomes "Yes".
QString WithoutMnemonic(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

// Shows a real Yes/No/Cancel box through the program's message box routine
// and answers the texts of its buttons, read while it is open.
QStringList ButtonTextsOfARealBox() {
    // Clears the hook so DoMessageBox puts up a real QMessageBox; only real buttons carry the
    // texts that Qt's translator supplies.
    CTEVApp::SetMessageBoxHook(nullptr);
    QStringList texts;
    // The zero-delay timer fires from the event loop of the open box. The lambda therefore sees
    // the box while DoMessageBox is still waiting, and writing into the captured list is done
    // before the call returns.
    QTimer::singleShot(0, [&texts] {
        // If the active modal widget is not a message box, nothing is read, and the empty list
        // fails the comparison.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Yes, No, Cancel is the order the expected lists use. A button the box lacks is skipped,
        // so the list comes out shorter and the test fails.
        for (QMessageBox::StandardButton b :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (QAbstractButton* button = box->button(b))
                texts.append(WithoutMnemonic(button->text()));
        // Cancel closes the box. DoMessageBox must then report it as kAnswerCancel.
        box->button(QMessageBox::Cancel)->click();
    });
    const int answer = CTEVApp::DoMessageBox(QStringLiteral("?"), messages::kYesNoCancel);
    // A wrong answer goes into the same list, so the single QCOMPARE in the test reports it.
    if (answer != messages::kAnswerCancel)
        texts.append(QStringLiteral("unexpected answer %1").arg(answer));
    return texts;
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void okAndCancelOfTheProgramsDialogs_data();
    void okAndCancelOfTheProgramsDialogs();
    void englishAgainRemovesTheTranslator();
};

void QtTranslationsTest::messageBoxButtons_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");
    // Language is a string because ShippedIniWith writes it into the ini as text.
    QTest::newRow("English") << QStringLiteral("0")
                             << QStringList{QStringLiteral("Yes"), QStringLiteral("No"),
                                            QStringLiteral("Cancel")};
    // With the '&' removed, the Chinese Yes and No keep their mnemonic letter in brackets, for
    // example "是(Y)".
    QTest::newRow("Chinese") << QStringLiteral("1")
                             << QStringList{QStringLiteral("是(Y)"), QStringLiteral("否(N)"),
                                            QStringLiteral("取消")};
}

void QtTranslationsTest::messageBoxButtons() {
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    // Each row starts its own session from the shipped ini with only Language replaced.
    GuiSession s(GuiSession::ShippedIniWith("Language", language.toStdString()).c_str());
    QVERIFY(s.started);
    QCOMPARE(ButtonTextsOfARealBox(), expected);
}

void QtTranslationsTest::okAndCancelOfTheProgramsDialogs_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << QStringLiteral("0") << QStringLiteral("OK")
                             << QStringLiteral("Cancel");
    QTest::newRow("Chinese") << QStringLiteral("1") << QStringLiteral("确定")
                             << QStringLiteral("取消");
}

// The transfer dialog's buttons, relabelled from the shipped language file,
// and its prompt names the button that is shown.
void QtTranslationsTest::okAndCancelOfTheProgramsDialogs() {
    QFETCH(QString, language);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    GuiSession s(GuiSession::ShippedIniWith("Language", language.toStdString()).c_str());
    QVERIFY(s.started);
    QWidget page;
    // Dialog 1601 is built into a bare widget, and RelabelDialog then replaces its texts from the
    // language file that the session's settings loaded.
    QVERIFY(CDialogBuilder::Build(&page, 1601));
    relabel::RelabelDialog(&page, 1601, *s.settings);
    QPushButton* okButton = CDialogBuilder::Item<QPushButton>(&page, 1);
    QPushButton* cancelButton = CDialogBuilder::Item<QPushButton>(&page, 2);
    QVERIFY(okButton && cancelButton);
    QCOMPARE(okButton->text(), ok);
    QCOMPARE(cancelButton->text(), cancel);
    // Text 1603 is the dialog's prompt. It must contain the same OK label as the button, in either
    // language.
    const QString prompt = QString::fromStdString(s.settings->GetText(1603));
    QVERIFY2(prompt.contains(ok), qPrintable(prompt));
}

void QtTranslationsTest::englishAgainRemovesTheTranslator() {
    GuiSession s(GuiSession::ShippedIniWith("Language", "1").c_str());
    QVERIFY(s.started);
    // QPlatformTheme is the context Qt looks in for its standard button texts. A Chinese answer
    // here shows that Qt's translator is installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    QVERIFY(qttranslations::Apply(0));
    // After Apply(0), the same lookup falls back to the untranslated source text.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
