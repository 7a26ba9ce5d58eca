// Relabelling of a built dialog from the language file.
#include "gui/controls/Relabel.h"
#include "TestSupport.h"
#include "core/settings/Settings.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/NumericRangeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// A dialog of every kind of control, and a language file that labels some.
const char* const kTemplate = "dialog 300 200 120 \"Template caption\"\n"
                              "1 button 5 5 40 14 \"&Close\"\n"
                              "3001 button 50 5 40 14 \"Keep me\"\n"
                              "3002 label 5 25 60 8 \"Label\"\n"
                              "3003 check 5 35 60 10 \"Check\"\n"
                              "3004 group 100 20 90 40 \"Group\"\n"
                              "3010 combo 5 50 60 12 \"\"\n"
                              "3011 combo 5 65 60 12 \"\"\n"
                              "3012 combo 5 80 60 12 \"\"\n"
                              "3020 list 100 65 60 40 \"\"\n"
                              "3030 edit 5 95 40 12 \"7\"\n"
                              "3031 edit 50 95 40 12 \"plain\"\n"
                              "3032 edit 5 108 40 12 \"\"\n";

// Each entry's value is a caption or an item list for one id of kTemplate: captions for the dialog
// and for ids 1 and 3002 to 3004, item lists for the combos 3010 to 3012 and the list 3020, and
// ranges for the edits 3030 to 3032. Id 3001 has no entry, so its caption must stay. A range is
// first:step:last:divisor:codeFirst:codeStep:decimals. In the test below, 1:2:9:1:100:1:0 gives
// first 1, step 2, last 9, divisor 1, codeFirst 100, codeStep 1 and decimals 0.
const char* const kLanguage = "[Setting]\n"
                              "S0200300=Relabelled caption\n"
                              "S0200001=Close it\n"
                              "S0203002=New label\n"
                              "S0203003=New check\n"
                              "S0203004=New group\n"
                              "S0203010=1.LOW;2.HIGH\n"
                              "S0203011=0:5:20:10:0:1:1;7.SEVEN;junk;1:0:5:1:0:1:0\n"
                              "S0203012=5.0.5\n"
                              "S0203020=1.A;0:1:3:1:0:1:0;2.B;C\n"
                              "S0203030=1:2:9:1:100:1:0\n"
                              "S0203031=1:2:9:1:100:1:0\n"
                              "S0203032=1:0:9:1:100:1:0\n";

// Joins each item's text and its data as "text=data", so one list compare checks both. For
// example, item LOW with data 1 becomes "LOW=1".
QStringList Texts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString());
    return texts;
}

} // namespace

// init builds a fresh dialog with kLanguage before each test, so every test starts from the
// unrelabelled template. cleanup then drops everything again.
class RelabelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void captionsComeFromTheLanguageFileOrStay();
    void comboBoxesTakeKeyedAndRangeItemsWithData();
    void relabellingTwiceDoublesComboEntries();
    void listBoxesTakeKeyedItemsOnly();
    void numericRangeEditGetsItsRange();
    void controlsNotDirectlyOnTheDialogStay();
    void missingLanguageFileKeepsTheTemplate();

private:
    // Can be called again inside a test, as missingLanguageFileKeepsTheTemplate does. Each call
    // replaces the directory, the settings and the dialog made by init.
    void Build(const char* languageFile);

    std::unique_ptr<testsupport::ProgramDir> m_dir;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<QWidget> m_dialog;
};

// The settings name Language 0, and the language file the test writes or removes is QLB_EN.lng.
// The file is removed when languageFile is null, so LoadLanguage finds none.
void RelabelTest::Build(const char* languageFile) {
    m_dir = std::make_unique<testsupport::ProgramDir>("[Setting]\nLanguage=0\n");
    if (languageFile)
        testsupport::WriteText(m_dir->File("QLB_EN.lng"), languageFile);
    else
        std::remove(m_dir->File("QLB_EN.lng").c_str());
    m_settings = std::make_unique<CSettings>(m_dir->ExePath());
    m_settings->m_bWriteBackAtExit = false;
    // The language must be loaded here, before any RelabelDialog call reads captions and lists
    // from m_settings.
    m_settings->LoadLanguage();

    CDialogTemplate tpl;
    QVERIFY(tpl.Parse(kTemplate));
    m_dialog = std::make_unique<QWidget>();
    // The factory returns NumericRangeEdit only for 3030 and 3032. For every other id it returns
    // nullptr, and the builder makes its own control, so 3031 stays a plain QLineEdit.
    QVERIFY(CDialogBuilder::Build(m_dialog.get(), tpl, [](const DialogControl& c, QWidget* parent) {
        return c.id == 3030 || c.id == 3032 ? new NumericRangeEdit(parent) : nullptr;
    }));
}

void RelabelTest::init() {
    Build(kLanguage);
}

// Resets the members in the reverse order of their creation: the dialog, then the settings, then
// the program directory.
void RelabelTest::cleanup() {
    m_dialog.reset();
    m_settings.reset();
    m_dir.reset();
}

void RelabelTest::captionsComeFromTheLanguageFileOrStay() {
    // 300 is the id that kTemplate's dialog line carries. The caption checks below cover a button,
    // a label, a check box and a group title, while 3001 keeps "Keep me" because it has no entry.
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    QWidget* d = m_dialog.get();
    QCOMPARE(d->windowTitle(), QStringLiteral("Relabelled caption"));
    QCOMPARE(qobject_cast<QPushButton*>(CDialogBuilder::Find(d, 1))->text(),
             QStringLiteral("Close it"));
    QCOMPARE(qobject_cast<QPushButton*>(CDialogBuilder::Find(d, 3001))->text(),
             QStringLiteral("Keep me"));
    QCOMPARE(qobject_cast<QLabel*>(CDialogBuilder::Find(d, 3002))->text(),
             QStringLiteral("New label"));
    QCOMPARE(qobject_cast<QCheckBox*>(CDialogBuilder::Find(d, 3003))->text(),
             QStringLiteral("New check"));
    QCOMPARE(qobject_cast<QGroupBox*>(CDialogBuilder::Find(d, 3004))->title(),
             QStringLiteral("New group"));
    // Edits keep their text: a list text is no caption for them.
    QCOMPARE(qobject_cast<QLineEdit*>(CDialogBuilder::Find(d, 3031))->text(),
             QStringLiteral("plain"));
}

void RelabelTest::comboBoxesTakeKeyedAndRangeItemsWithData() {
    // Combo 3010 has two keyed items, "1.LOW;2.HIGH". The text before the first dot becomes the
    // item data and the text after it becomes the item text.
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    auto* keyed = qobject_cast<QComboBox*>(CDialogBuilder::Find(m_dialog.get(), 3010));
    QCOMPARE(Texts(keyed), QStringList({"LOW=1", "HIGH=2"}));
    // Range item expanded with its codes, the keyed item after it, the
    // unreadable item and the range with a zero step skipped.
    auto* range = qobject_cast<QComboBox*>(CDialogBuilder::Find(m_dialog.get(), 3011));
    // The range items are formatted with the settings' decimal point, so the expected texts are
    // built from it rather than from a fixed '.'.
    const QString point = QString(QLatin1Char(m_settings->m_chDecimalPoint));
    // Worked example for combo 3011. The range 0:5:20:10:0:1:1 gives the values 0, 5, 10, 15 and
    // 20, divided by 10 and shown with one decimal as 0.0 to 2.0, with codes 0 to 4. SEVEN (code
    // 7) follows. "junk" and the zero-step range add nothing, which leaves 6 items.
    QCOMPARE(range->count(), 6);
    QCOMPARE(range->itemText(0), QStringLiteral("0") + point + QStringLiteral("0"));
    QCOMPARE(range->itemText(4), QStringLiteral("2") + point + QStringLiteral("0"));
    QCOMPARE(range->itemData(4).toInt(), 4);
    QCOMPARE(range->itemText(5), QStringLiteral("SEVEN"));
    QCOMPARE(range->itemData(5).toInt(), 7);
    auto* dotted = qobject_cast<QComboBox*>(CDialogBuilder::Find(m_dialog.get(), 3012));
    // "5.0.5" splits only at its first dot, giving data 5 and the text "0.5".
    QCOMPARE(Texts(dotted), QStringList({"0.5=5"}));
}

void RelabelTest::relabellingTwiceDoublesComboEntries() {
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    // The combos are not cleared before items are added, so a second call appends the same items
    // again. Captions are set, not appended.
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    auto* keyed = qobject_cast<QComboBox*>(CDialogBuilder::Find(m_dialog.get(), 3010));
    QCOMPARE(Texts(keyed), QStringList({"LOW=1", "HIGH=2", "LOW=1", "HIGH=2"}));
    // Captions are replaced, not added to.
    QCOMPARE(qobject_cast<QLabel*>(CDialogBuilder::Find(m_dialog.get(), 3002))->text(),
             QStringLiteral("New label"));
}

// The list for 3020 is "1.A;0:1:3:1:0:1:0;2.B;C". Only the keyed items A and B are taken. The
// range and the unkeyed "C" are dropped, and the key is stored under Qt::UserRole.
void RelabelTest::listBoxesTakeKeyedItemsOnly() {
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    auto* list = qobject_cast<QListWidget*>(CDialogBuilder::Find(m_dialog.get(), 3020));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("A"));
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(list->item(1)->text(), QStringLiteral("B"));
    QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), 2);
}

void RelabelTest::numericRangeEditGetsItsRange() {
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    auto* edit = qobject_cast<NumericRangeEdit*>(CDialogBuilder::Find(m_dialog.get(), 3030));
    QVERIFY(edit);
    const RangeSpec& rangeSpec = edit->GetRangeSpec();
    QCOMPARE(rangeSpec.first, 1);
    QCOMPARE(rangeSpec.step, 2);
    QCOMPARE(rangeSpec.last, 9);
    QCOMPARE(rangeSpec.divisor, 1);
    QCOMPARE(rangeSpec.codeFirst, 100);
    QCOMPARE(rangeSpec.codeStep, 1);
    QCOMPARE(rangeSpec.decimals, 0);
    // A range with a zero step is not taken.
    auto* broken = qobject_cast<NumericRangeEdit*>(CDialogBuilder::Find(m_dialog.get(), 3032));
    // 3032's range has step 0, so it is not applied, and the edit keeps its default spec with step
    // and last still 0.
    QCOMPARE(broken->GetRangeSpec().step, 0);
    QCOMPARE(broken->GetRangeSpec().last, 0);
}

void RelabelTest::controlsNotDirectlyOnTheDialogStay() {
    // A control moved into a container is no longer found by its id.
    QWidget* holder = new QWidget(m_dialog.get());
    QWidget* label = CDialogBuilder::Find(m_dialog.get(), 3002);
    // After reparenting, the label is a grandchild of the dialog. RelabelDialog then leaves it as
    // "Label", while the check box, still a direct child, is relabelled.
    label->setParent(holder);
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    QCOMPARE(qobject_cast<QLabel*>(label)->text(), QStringLiteral("Label"));
    QCOMPARE(qobject_cast<QCheckBox*>(CDialogBuilder::Find(m_dialog.get(), 3003))->text(),
             QStringLiteral("New check"));
}

void RelabelTest::missingLanguageFileKeepsTheTemplate() {
    // Without a language file, the dialog keeps its template caption and button text, and the
    // combo stays empty.
    Build(nullptr);
    relabel::RelabelDialog(m_dialog.get(), 300, *m_settings);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Template caption"));
    QCOMPARE(qobject_cast<QPushButton*>(CDialogBuilder::Find(m_dialog.get(), 1))->text(),
             QStringLiteral("&Close"));
    QCOMPARE(qobject_cast<QComboBox*>(CDialogBuilder::Find(m_dialog.get(), 3010))->count(), 0);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(RelabelTest)
#include "RelabelTest.moc"
