// The form view: initial updates, the store on every option change, the VFO
// buttons and what the type group enables.
#include "GuiSession.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "gui/view/TEVView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the record store holds, as the form would show it.
ViewModel Decoded(const GuiSession& s) {
    ViewModel model;
    s.app->GetRadioData()->DecodeAll(model);
    return model;
}

// Picks another item the way a user does, with its notification.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

std::string IniWithRange(int range) {
    return GuiSession::ShippedIniWith("FreqRange", std::to_string(range));
}

} // namespace

class TEVViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void laterInitialUpdatesOnlyRefresh();
    void optionChangesReachTheRecordStoreAtOnce();
    void aniAndPrioScanEnableTheirLists();
    void vfoButtonsSwapBanksAndKeepTheShownValues();
    void singleBandRangeDisablesSecondVfo();
    void closingLeavesTheUsersFilesAlone();
    void formTextsShowWhole_data();
    void formTextsShowWhole();

private:
    QTemporaryDir m_config;
};

void TEVViewTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void TEVViewTest::laterInitialUpdatesOnlyRefresh() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CTEVView* view = s.app->View();
    const int ids[] = {1474, 1827, 1823, 1255, 1554};
    QList<int> counts;
    for (int id : ids) {
        counts.append(view->Item<QComboBox>(id)->count());
        QVERIFY2(counts.last() > 0, qPrintable(QString::number(id)));
    }
    QCOMPARE(view->Item<QComboBox>(1823)->count(), 259);
    QCOMPARE(view->Item<QComboBox>(1255)->count(), 80);

    s.app->OnFileNew();
    s.app->OnFileNew();
    for (int i = 0; i < static_cast<int>(std::size(ids)); ++i)
        QCOMPARE(view->Item<QComboBox>(ids[i])->count(), counts[i]);
}

void TEVViewTest::optionChangesReachTheRecordStoreAtOnce() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CTEVView* view = s.app->View();
    auto* sqla = view->Item<QComboBox>(1474);
    const int other = (sqla->currentIndex() + 1) % sqla->count();
    QVERIFY(other != sqla->currentIndex());
    Choose(sqla, other);
    QCOMPARE(QString::fromStdString(Decoded(s).sqlA), sqla->itemText(other));

    // A check box click stores every option, itself included.
    auto* battSave = view->Item<QCheckBox>(1466);
    const int before = Decoded(s).battSave;
    battSave->click();
    QCOMPARE(Decoded(s).battSave, 1 - before);
    QCOMPARE(QString::fromStdString(Decoded(s).sqlA), sqla->itemText(other));
}

void TEVViewTest::aniAndPrioScanEnableTheirLists() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    CTEVView* view = s.app->View();
    auto* ani = view->Item<QCheckBox>(1478);
    QCOMPARE(view->GetDlgItem(1253)->isEnabled(), ani->isChecked());
    ani->click();
    QCOMPARE(view->GetDlgItem(1253)->isEnabled(), ani->isChecked());
    QCOMPARE(view->GetDlgItem(1255)->isEnabled(), ani->isChecked());
    QCOMPARE(Decoded(s).ani, ani->isChecked() ? 1 : 0);

    auto* prioScan = view->Item<QCheckBox>(1341);
    prioScan->click();
    QCOMPARE(view->GetDlgItem(1336)->isEnabled(), prioScan->isChecked());
    // The PRIO list offers the channels that hold a frequency: channel 1 of a new image.
    QCOMPARE(view->Item<QComboBox>(1336)->count(), 1);
    QCOMPARE(view->Item<QComboBox>(1336)->itemText(0), QStringLiteral("1"));
}

void TEVViewTest::vfoButtonsSwapBanksAndKeepTheShownValues() {
    const std::string ini = IniWithRange(2);
    GuiSession s(ini.c_str());
    QVERIFY(s.Cli("new -o " + testsupport::Quote(s.Path("banks.dat")) + " --range 2").status == 0);
    QVERIFY(
        s.Cli("set " + testsupport::Quote(s.Path("banks.dat")) + " 51 rx=440.00000 tx=440.00000")
            .status == 0);
    QVERIFY(s.app->OpenDocumentFile(s.QPath("banks.dat")));
    CTEVView* view = s.app->View();
    QTableWidget* grid = view->Grid();
    QCOMPARE(grid->rowCount(), 49);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("136.00000"));

    auto* rx = view->Item<QLineEdit>(1831);
    rx->setText(QStringLiteral("145.00000"));
    view->Item<QRadioButton>(1821)->click();
    QVERIFY(!view->IsVfoAShown());
    // Grid row 1 is channel 51 while VFO B is shown.
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("440.00000"));
    ViewModel model;
    s.app->GetRadioData()->DecodeVfo(0, model);
    QCOMPARE(codec::BcdToFrequencyText(model.Vfo(0).rxFreq), std::string("145.00000"));

    view->Item<QRadioButton>(1820)->click();
    QVERIFY(view->IsVfoAShown());
    QCOMPARE(rx->text(), QStringLiteral("145.00000"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("136.00000"));
}

void TEVViewTest::singleBandRangeDisablesSecondVfo() {
    const std::string ini = IniWithRange(0);
    GuiSession s(ini.c_str());
    CTEVView* view = s.app->View();
    for (int id : {1821, 1476, 1325})
        QVERIFY2(!view->GetDlgItem(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(view->Item<QRadioButton>(1820)->isChecked());
    QVERIFY(!view->Item<QRadioButton>(1821)->isChecked());
    // Only the VHF limits can be edited in the VHF range.
    QVERIFY(view->GetDlgItem(1566)->isEnabled());
    QVERIFY(!view->GetDlgItem(1563)->isEnabled());
    QCOMPARE(view->Grid()->rowCount(), 99);
}

void TEVViewTest::closingLeavesTheUsersFilesAlone() {
    // Nothing in the program writes a grid snapshot; a user's file of the
    // old snapshot's name in the working folder is the user's own.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const std::string ini = GuiSession::ShippedIni();
    {
        GuiSession s(ini.c_str());
        testsupport::WriteText("TempSaveGridData.tmp", "the user's notes");
        testsupport::WriteText("Other.tmp", "kept");
    }
    QCOMPARE(testsupport::ReadText("TempSaveGridData.tmp"), std::string("the user's notes"));
    QCOMPARE(testsupport::ReadText("Other.tmp"), std::string("kept"));
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("Other.tmp"), QStringLiteral("TempSaveGridData.tmp")}));
    QVERIFY(QDir::setCurrent(previous));
}

void TEVViewTest::formTextsShowWhole_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

// Every label, check box, radio button and list item of the form shows its
// text whole at the form's own font: no caption is cut or has to shrink.
void TEVViewTest::formTextsShowWhole() {
    QFETCH(int, language);
    const std::string ini = GuiSession::ShippedIniWith("Language", std::to_string(language));
    GuiSession s(ini.c_str());
    QWidget* page = s.app->View()->Page();
    int checked = 0;
    for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int id = CDialogBuilder::ControlId(w);
        if (id < 0 || w->isHidden())
            continue;
        const QString what = QString::number(id);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                         label->contentsRect().width(),
                     qPrintable(what + QLatin1Char(' ') + label->text() +
                                QStringLiteral(" %1 %2")
                                    .arg(label->fontMetrics().horizontalAdvance(label->text()))
                                    .arg(label->contentsRect().width())));
            ++checked;
        } else if (qobject_cast<QAbstractButton*>(w)) {
            QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(what));
            ++checked;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Every item, not only the one shown: each may be chosen. The
            // text is drawn a pixel in from each side of the field.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i) {
                const QString item = combo->itemText(i);
                QVERIFY2(combo->fontMetrics().horizontalAdvance(item) + 2 <= field.width(),
                         qPrintable(what + QLatin1Char(' ') + item));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 600);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(TEVViewTest)
#include "TEVViewTest.moc"
