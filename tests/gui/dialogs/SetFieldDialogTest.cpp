// Edit > Set Field...: one value into one column of the selected channels,
// row by row by the grid's rules, as one undo step; channels that refuse the
// value are listed and keep their bytes, and channels not selected are not
// touched.
#include "DialogDriver.h"
#include "FormDriver.h"

#include "core/codec/FieldCodec.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/dialogs/SetFieldDialog.h"
#include "gui/frame/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace formdriver;

namespace {

constexpr int kColPower = 5;

using Record = std::vector<unsigned char>;

// Channels 1 to 5 programmed on 145 MHz and on, 6 and 7 empty, 8 programmed.
struct BulkFixture {
    BulkFixture() : s(IniWithRange(2).c_str()) {
        s.Change([](CRadioData& d) {
            for (int c : {0, 1, 2, 3, 4, 7}) {
                const std::uint32_t bcd = codec::UnitsToBcd(14500000u + 12500u * c);
                codec::Put32(d.GetStore().channels[c] + memmap::kRecRx, bcd);
                codec::Put32(d.GetStore().channels[c] + memmap::kRecTx, bcd);
                // A byte no field shows, to see that it stays.
                d.GetStore().channels[c][memmap::kRecordSize - 1] = static_cast<unsigned char>(c);
            }
        });
        s.MakeClean();
    }
    Record Channel(int c) const {
        const RadioStore& store = s.app->GetRadioData()->GetStore();
        Record r(store.channels[c], store.channels[c] + memmap::kRecordSize);
        r.insert(r.end(), store.names[c], store.names[c] + memmap::kNameSize);
        return r;
    }
    // Selects channels first to first + count - 1 (from 1) in the grid.
    void Select(int first, int count) {
        s.app->View()->ChannelGrid()->SelectChannels(first - 1, count);
    }
    GuiSession s;
};

// Runs Set Field with column and a value chosen by work; OK clicked.
bool RunSetField(GuiSession& s, const std::function<void(CSetFieldDialog*)>& work) {
    return dialogdriver::RunCommand(s.app->MainFrame(), commandid::kEditSetField, [&](QDialog* d) {
        auto* dialog = qobject_cast<CSetFieldDialog*>(d);
        QVERIFY(dialog);
        work(dialog);
        dialog->OkButton()->click();
    });
}

} // namespace

class SetFieldDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(GuiSession::IsolateRecentFiles(m_config)); }
    void powerOnSelectedChannelsIsOneUndoStep();
    void emptyChannelsAreListedAndKeepTheirBytes();
    void theValueFieldFollowsTheColumn();
    void rxFrequencyTypedMakesEmptyChannelsChannels();
    void cancelChangesNothing();

private:
    QTemporaryDir m_config;
};

void SetFieldDialogTest::powerOnSelectedChannelsIsOneUndoStep() {
    BulkFixture f;
    QVERIFY(Activate(f.s));
    const Image before = Packed(f.s);
    const Record first = f.Channel(0);
    const Record fifth = f.Channel(4);
    f.Select(2, 3);
    QVERIFY(RunSetField(f.s, [](CSetFieldDialog* d) {
        QCOMPARE(d->ChannelsText()->text().contains(QStringLiteral("2-4")), true);
        d->SelectColumn(kColPower);
        QVERIFY(d->ValueList()->isVisible());
        QCOMPARE(d->ValueList()->count(), 2);
        d->ValueList()->setCurrentIndex(0); // LOW
    }));
    QVERIFY(f.s.boxes.isEmpty());
    const ViewModel shown = Decoded(f.s);
    const std::string low = f.s.settings->ValueToText(textid::kListChPower, 0);
    for (int c : {1, 2, 3})
        QCOMPARE(shown.Channel(c).power, low);
    // Channels not selected keep every byte; the selected ones changed only
    // their flags byte.
    QVERIFY(f.Channel(0) == first);
    QVERIFY(f.Channel(4) == fifth);
    for (int address : Differences(before, Packed(f.s))) {
        const int offset = address - memmap::kChannels;
        QVERIFY2(offset >= memmap::kRecordSize && offset < 4 * memmap::kRecordSize &&
                     offset % memmap::kRecordSize == memmap::kRecFlags,
                 qPrintable(QString::number(address, 16)));
    }
    // One step, named, and undo brings back the very bytes.
    const EditHistory& history = f.s.app->Radio()->History();
    QVERIFY(history.CanUndo());
    QVERIFY(QString::fromStdString(history.UndoDescription()).contains(QStringLiteral("3")));
    QVERIFY(f.s.app->MainFrame()->OnCommand(commandid::kEditUndo));
    QVERIFY(Packed(f.s) == before);
    QCOMPARE(history.UndoDescription(), std::string("test")); // the fixture's own step
}

void SetFieldDialogTest::emptyChannelsAreListedAndKeepTheirBytes() {
    BulkFixture f;
    QVERIFY(Activate(f.s));
    const Record sixth = f.Channel(5);
    const Record seventh = f.Channel(6);
    f.Select(5, 4);
    QVERIFY(RunSetField(f.s, [](CSetFieldDialog* d) {
        d->SelectColumn(CChannelGrid::kColName);
        QTest::keyClicks(d->NameField(), QStringLiteral("rpt"));
    }));
    QCOMPARE(f.s.app->GetRadioData()->GetChannelName(4), std::string("RPT"));
    QCOMPARE(f.s.app->GetRadioData()->GetChannelName(7), std::string("RPT"));
    QVERIFY(f.Channel(5) == sixth);
    QVERIFY(f.Channel(6) == seventh);
    QCOMPARE(f.s.boxes.size(), 1);
    const QString box = f.s.boxes[0].text;
    QVERIFY(
        box.startsWith(QString::fromStdString(f.s.settings->GetMessage(textid::kMsgBulkEmpty))));
    QVERIFY2(box.endsWith(QStringLiteral("\n6-7")), qPrintable(box));
}

void SetFieldDialogTest::theValueFieldFollowsTheColumn() {
    BulkFixture f;
    QVERIFY(Activate(f.s));
    f.Select(1, 2);
    QVERIFY(dialogdriver::RunCommand(
        f.s.app->MainFrame(), commandid::kEditSetField, [&](QDialog* dialog) {
            auto* d = qobject_cast<CSetFieldDialog*>(dialog);
            QVERIFY(d);
            d->SelectColumn(CChannelGrid::kColRx);
            QVERIFY(d->FrequencyField()->isVisible());
            QVERIFY(!d->ValueList()->isVisible());
            d->SelectColumn(3); // the RX tone
            QCOMPARE(d->ValueList()->count(), int(f.s.app->GetRadioData()->ToneList().size()));
            d->SelectColumn(CChannelGrid::kColName);
            QVERIFY(d->NameField()->isVisible());
            // The name field takes what a name cell takes, six characters.
            QTest::keyClicks(d->NameField(), QStringLiteral("ab-c/defgh"));
            QCOMPARE(d->Value(), std::string("ABCDEF"));
            // Escape closes the dialog and sets nothing.
            QTest::keyClick(d->NameField(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        }));
    QCOMPARE(f.s.app->Radio()->History().UndoDescription(), std::string("test"));
}

void SetFieldDialogTest::rxFrequencyTypedMakesEmptyChannelsChannels() {
    BulkFixture f;
    QVERIFY(Activate(f.s));
    f.Select(5, 3);
    QVERIFY(RunSetField(f.s, [](CSetFieldDialog* d) {
        d->SelectColumn(CChannelGrid::kColRx);
        QTest::keyClicks(d->FrequencyField(), QStringLiteral("146.52"));
    }));
    QVERIFY(f.s.boxes.isEmpty());
    const ViewModel shown = Decoded(f.s);
    for (int c : {4, 5, 6}) {
        QCOMPARE(codec::BcdToFrequencyText(shown.Channel(c).rxFreq), std::string("146.52000"));
        QCOMPARE(codec::BcdToFrequencyText(shown.Channel(c).txFreq), std::string("146.52000"));
    }
    CTextTable* grid = f.s.app->View()->ChannelGrid()->Grid();
    QCOMPARE(grid->TextMatrix(6, CChannelGrid::kColRx), QStringLiteral("146.52000"));
}

void SetFieldDialogTest::cancelChangesNothing() {
    BulkFixture f;
    QVERIFY(Activate(f.s));
    const Image before = Packed(f.s);
    f.Select(1, 3);
    QVERIFY(
        dialogdriver::RunCommand(f.s.app->MainFrame(), commandid::kEditSetField, [](QDialog* d) {
            qobject_cast<CSetFieldDialog*>(d)->SelectColumn(kColPower);
        }));
    QVERIFY(Packed(f.s) == before);
    QCOMPARE(f.s.app->Radio()->History().UndoDescription(), std::string("test"));
    // The entries are in the Edit menu, reached by the keyboard.
    QAction* entry = f.s.app->MainFrame()->MenuAction(commandid::kEditSetField);
    QVERIFY(entry && entry->isEnabled() && entry->text().contains(QLatin1Char('&')));
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(SetFieldDialogTest)
#include "SetFieldDialogTest.moc"
