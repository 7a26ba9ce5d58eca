/*
 * Tests FilteredEdit, a line edit that takes only the characters of its allowed set, beeps for
 * each refused key or paste, and emits characterAccepted for each character it lets through. A
 * BeepCounter is built before each edit, so the hook is in place for the first key and is put back
 * when the test ends. Each test drives the edit with Qt keystrokes, clipboard pastes or
 * input-method commits, then compares the text, the beep count and, where it matters, the
 * characters the signal reported.
 */
#include "gui/controls/FilteredEdit.h"
#include "EditTestWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Allowed sets go to SetAllowed either as a whole string or with an explicit length, as in
// SetAllowed(kDigits, 10), which leaves out the terminating null.
const char kDigits[] = "0123456789";
// The name set includes the space, '_', '+' and '*', but not '-', which the "minus not a name
// character" row relies on.
const char kNameCharacters[] = "0123456789_ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*";

// The characters a characterAccepted spy recorded, as a string.
QString AcceptedCharacters(const QSignalSpy& spy) {
    QString chars;
    for (const QList<QVariant>& args : spy)
        chars += QChar(args.at(0).toInt());
    return chars;
}

// Finds the paste entry of the edit's context menu by the object name Qt gives its standard
// line-edit actions; returns nullptr when there is none, which the paste test checks before
// triggering.
QAction* PasteAction(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste"))
            return action;
    return nullptr;
}

} // namespace

class FilteredEditTest : public QObject {
    Q_OBJECT

private slots:
    void typedCharacters_data() {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // A refused character is dropped alone: "12a3" keeps the three digits around it and beeps
        // once for the letter.
        QTest::newRow("letter into digits") << kDigits << "12a3"
                                            << "123" << 1;
        QTest::newRow("only a letter") << kDigits << "x"
                                       << "" << 1;
        QTest::newRow("point not in the set") << kDigits << "1.5"
                                              << "15" << 1;
        QTest::newRow("name characters") << kNameCharacters << "ab_ 9+*Z"
                                         << "ab_ 9+*Z" << 0;
        QTest::newRow("minus not a name character") << kNameCharacters << "ab-c"
                                                    << "abc" << 1;
    }

    void typedCharacters() {
        QFETCH(QString, allowed);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        BeepCounter counter;
        FilteredEdit edit;
        edit.SetAllowed(allowed.toStdString());
        QSignalSpy accepted(&edit, &FilteredEdit::characterAccepted);

        QTest::keyClicks(&edit, typed);

        QCOMPARE(edit.text(), text);
        QCOMPARE(counter.Beeps(), beeps);
        // Comparing the reported characters with the final text shows that only accepted keys are
        // signalled, in typing order.
        QCOMPARE(AcceptedCharacters(accepted), text); // refused keys are not reported
    }

    // With no allowed set at all, Backspace and Return still work, never beep, and are reported
    // with their control codes 8 and 13.
    void editingKeysPassAnySet() {
        BeepCounter counter;
        FilteredEdit edit; // empty set
        edit.setText("12");
        edit.setCursorPosition(2);
        QSignalSpy accepted(&edit, &FilteredEdit::characterAccepted);

        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Return);

        QCOMPARE(edit.text(), QString("1"));
        QCOMPARE(counter.Beeps(), 0);
        QCOMPARE(accepted.count(), 2);
        QCOMPARE(accepted.at(0).at(0).toInt(), 8);
        QCOMPARE(accepted.at(1).at(0).toInt(), 13);
    }

    void navigationKeysAreNotFiltered() {
        BeepCounter counter;
        FilteredEdit edit;
        // Delete, End, Left and Escape pass without beeping: from "123" with the cursor at 0,
        // Delete leaves "23", End moves to 2 and Left back to 1.
        edit.SetAllowed(kDigits, 10);
        edit.setText("123");
        edit.setCursorPosition(0);

        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClick(&edit, Qt::Key_Escape);

        QCOMPARE(edit.text(), QString("23"));
        QCOMPARE(edit.cursorPosition(), 1);
        QCOMPARE(counter.Beeps(), 0);
    }

    // A paste is taken or refused as a whole: "12a" and "a12" both leave "45" untouched with one
    // beep, while "123" is appended after the cursor, which setText leaves at the end.
    void paste_data() {
        QTest::addColumn<bool>("contextMenu");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        for (bool menu : {false, true}) {
            const char* way = menu ? "menu: " : "Ctrl+V: ";
            QTest::addRow("%smixed text refused", way) << menu << "12a"
                                                       << "45" << 1;
            QTest::addRow("%sletter first refused", way) << menu << "a12"
                                                         << "45" << 1;
            QTest::addRow("%sdigits pasted", way) << menu << "123"
                                                  << "45123" << 0;
        }
        // Only the Ctrl+V way is tried with an empty clipboard; that paste counts as refused and
        // beeps once.
        QTest::newRow("Ctrl+V: empty clipboard") << false << ""
                                                 << "45" << 1;
    }

    void paste() {
        QFETCH(bool, contextMenu);
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        BeepCounter counter;
        FilteredEdit edit;
        edit.SetAllowed(kDigits, 10);
        edit.setText("45");
        QGuiApplication::clipboard()->setText(clipboard);

        if (contextMenu) {
            // The menu is created on request and owned by the test, so the unique_ptr deletes it
            // when the branch ends.
            std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
            QAction* paste = PasteAction(menu.get());
            QVERIFY(paste);
            paste->trigger();
        } else {
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }

        QCOMPARE(edit.text(), text);
        QCOMPARE(counter.Beeps(), beeps);
    }

    void copyCutUndoAndSelectAllWorkOtherCtrlKeysBeep() {
        BeepCounter counter;
        FilteredEdit edit;
        edit.SetAllowed(kDigits, 10);
        edit.setText("456");
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();

        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("456"));

        clipboard->clear();
        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(clipboard->text(), QString("456"));

        // Undo after the cut brings back "456"; none of Copy, Cut, Undo or Select All beeps.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString("456"));
        QCOMPARE(counter.Beeps(), 0);

        edit.setCursorPosition(1);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(counter.Beeps(), 0);
        QCOMPARE(edit.selectedText(), QString("456"));

        // Any other Ctrl+letter types a control character, which no field takes.
        edit.setCursorPosition(1);
        QTest::keyClick(&edit, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(counter.Beeps(), 1);
        QCOMPARE(edit.text(), QString("456"));
        QVERIFY(!edit.hasSelectedText());
    }

    // SetAllowed replaces the earlier set and AddAllowed extends it, so "1ABcd" keeps "ABc" and
    // beeps for '1' and 'd'.
    void setAllowedReplacesAndAddAllowedExtends() {
        BeepCounter counter;
        FilteredEdit edit;
        edit.SetAllowed(kDigits, 10);
        edit.SetAllowed("AB", 2);
        edit.AddAllowed('c');

        QTest::keyClicks(&edit, "1ABcd");

        QCOMPARE(edit.text(), QString("ABc"));
        QCOMPARE(counter.Beeps(), 2);
    }

    // An input-method commit is checked as a whole, like a paste: "1x" inserts nothing and beeps
    // once, while "12" is inserted and reported as two characters.
    void inputMethodCommitIsFiltered() {
        BeepCounter counter;
        FilteredEdit edit;
        edit.SetAllowed(kDigits, 10);
        QSignalSpy accepted(&edit, &FilteredEdit::characterAccepted);

        QInputMethodEvent mixed;
        mixed.setCommitString("1x");
        QApplication::sendEvent(&edit, &mixed);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(counter.Beeps(), 1);

        QInputMethodEvent digits;
        digits.setCommitString("12");
        QApplication::sendEvent(&edit, &digits);
        QCOMPARE(edit.text(), QString("12"));
        QCOMPARE(AcceptedCharacters(accepted), QString("12"));
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(FilteredEditTest)
#include "FilteredEditTest.moc"
