// The form, the option panel and the EEPROM map built by hand on a document
// and settings made in the test: they draw what the document holds when it
// says it changed, and hand their edits back to it.
#include "OwnSettings.h"
#include "RecordingMessages.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/document/RadioDocument.h"
#include "gui/dialogs/EepromMapDialog.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr int kKeyTone = 1470; // check box of option byte 0x08A0, bit 4 (inverted)
constexpr int kVfoRx = 1831;

QString RxCell(CTEVView& view, int channel) {
    QTableWidgetItem* item = view.Grid()->item(channel, CChannelGrid::kColRx);
    return item ? item->text() : QString();
}

void SetRx(CRadioData& data, int channel, std::uint32_t bcd) {
    ViewModel model;
    data.DecodeChannel(channel, model);
    model.Channel(channel).rxFreq = bcd;
    model.Channel(channel).txFreq = bcd;
    data.EncodeChannel(channel, model);
}

// A new document and the form on it, made here: no application object, no
// settings instance.
struct FormOnDocument {
    FormOnDocument() : doc(own.settings), view(nullptr, own.settings) {
        doc.New();
        view.SetDocument(&doc);
        view.OnInitialUpdate();
    }
    OwnSettings own;
    RadioDocument doc;
    CTEVView view;
};

} // namespace

class DocumentViewTest : public QObject {
    Q_OBJECT

private slots:
    void formDrawsEveryChangeOfTheDocument();
    void formHandsItsEditsToTheDocument();
    void openMapRedrawsAndListsTheChange();
};

// No application object and no settings instance: what the form shows comes
// from the document it was given, and follows it without being asked.
void DocumentViewTest::formDrawsEveryChangeOfTheDocument() {
    FormOnDocument f;
    RadioDocument& doc = f.doc;
    CTEVView& view = f.view;
    QCOMPARE(RxCell(view, 2), QString());
    auto* keyTone = view.Item<QAbstractButton>(kKeyTone);
    QVERIFY(keyTone);
    const bool keyToneShown = keyTone->isChecked();

    QVERIFY(doc.Edit("channel", [](CRadioData& d) { SetRx(d, 2, 0x14652000); },
                     {DocumentChange::Channel, 2}));
    QCOMPARE(RxCell(view, 2), QStringLiteral("146.52000"));
    QVERIFY(doc.Edit("option", [](CRadioData& d) { d.GetStore().options[0] ^= 0x10; },
                     {DocumentChange::Options, -1}));
    QCOMPARE(keyTone->isChecked(), !keyToneShown);

    QVERIFY(doc.Undo());
    QCOMPARE(keyTone->isChecked(), keyToneShown);
    QVERIFY(doc.Undo());
    QCOMPARE(RxCell(view, 2), QString());
    QVERIFY(doc.Redo());
    QCOMPARE(RxCell(view, 2), QStringLiteral("146.52000"));
    // Drawing changed no byte: the form made no edit of its own.
    QCOMPARE(doc.History().UndoCount(), std::size_t(1));
}

void DocumentViewTest::formHandsItsEditsToTheDocument() {
    FormOnDocument f;
    RadioDocument& doc = f.doc;
    CTEVView& view = f.view;
    const MemoryImage before = doc.Image();

    auto* rx = view.Item<QLineEdit>(kVfoRx);
    QVERIFY(rx);
    rx->setText(QStringLiteral("145.00000"));
    view.CommitEdits();
    ViewModel model;
    doc.Data().DecodeVfo(0, model);
    QCOMPARE(codec::BcdToFrequencyText(model.Vfo(0).rxFreq), std::string("145.00000"));
    QCOMPARE(doc.History().UndoCount(), std::size_t(1));
    QVERIFY(doc.IsModified());
    // Committing again with nothing new is no step.
    view.CommitEdits();
    QCOMPARE(doc.History().UndoCount(), std::size_t(1));

    QVERIFY(doc.Undo());
    QVERIFY(doc.Image() == before);
    QCOMPARE(rx->text(), QStringLiteral("136.00000"));
}

void DocumentViewTest::openMapRedrawsAndListsTheChange() {
    OwnSettings own;
    RadioDocument doc(own.settings);
    doc.New();
    EepromMapDialog::TakeSnapshot(doc.Image());
    EepromMapDialog map(doc, own.settings);
    QCOMPARE(map.ChangeList()->count(), 0);

    // Channel 3's RX frequency lies at 0x0030; the map is open throughout.
    const int address = 0x0030;
    const int old = doc.Image()[address];
    QVERIFY(doc.Edit("channel", [](CRadioData& d) { SetRx(d, 2, 0x14652000); }));
    const int now = doc.Image()[address];
    QVERIFY(now != old);
    QTableWidgetItem* cell = map.Grid()->item(address / 16, 1 + address % 16);
    QVERIFY(cell);
    QCOMPARE(cell->text(), QString::asprintf("%02X", now));
    QVERIFY(map.ChangeList()->count() > 0);
    QCOMPARE(map.ChangeList()->item(0)->text(), EepromMapDialog::ChangeLine(address, old, now));

    // Undone, the byte is as it was at the opening: no line, no colour.
    QVERIFY(doc.Undo());
    QCOMPARE(map.ChangeList()->count(), 0);
    QCOMPARE(cell->text(), QString::asprintf("%02X", old));
    QCOMPARE(cell->background().style(), Qt::NoBrush);
    EepromMapDialog::ForgetSnapshot();
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(DocumentViewTest)
#include "DocumentViewTest.moc"
