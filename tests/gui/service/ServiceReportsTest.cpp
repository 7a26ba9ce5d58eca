// The service reports and the frequency notes, set up by hand on a message
// pane of the test's own: the texts of the settings given, the boxes through
// the message service given, each note taken off only by its own kind, and
// the set-up ending with its pane.
#include "OwnSettings.h"
#include "RecordingMessages.h"
#include "ServiceFixture.h"

#include "core/codec/FrequencyRules.h"
#include "core/settings/TextIds.h"
#include "gui/service/ServiceReports.h"
#include "gui/view/StatusNote.h"

#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

// Chinese texts: nothing taken from elsewhere can pass for them.
std::string ChineseIni() {
    return GuiSession::ShippedIniWith("Language", "1");
}

QString Text(const OwnSettings& own, int number) {
    return QString::fromStdString(own.Text(number));
}

TuningBackup::Record SomeRead() {
    TuningBackup::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return TuningBackup::ReadRecord("KV240", bytes);
}

} // namespace

class ServiceReportsTest : public QObject {
    Q_OBJECT

private slots:
    void notesShareThePaneAndTakeOffOnlyTheirOwn();
    void setUpEndsWithItsPane();
    void keptTuningFailureIsToldThroughTheMessagesGiven();
};

void ServiceReportsTest::notesShareThePaneAndTakeOffOnlyTheirOwn() {
    OwnSettings own(ChineseIni());
    QVERIFY(Text(own, textid::kAdjustModeNote) !=
            QString::fromStdString(OwnSettings().Text(textid::kAdjustModeNote)));
    RecordingMessages told;
    QLabel pane(QStringLiteral("something else"));
    servicereport::SetUp(own.settings, told, &pane);
    statusnote::SetUp(own.settings, &pane);
    const QString note = Text(own, textid::kAdjustModeNote);
    const QString ready = Text(own, textid::kStatusReady);

    // Another text stays when the adjustment note is taken off.
    QVERIFY(!servicereport::AdjustModeNoteShown());
    servicereport::ClearAdjustModeNote();
    QCOMPARE(pane.text(), QStringLiteral("something else"));

    servicereport::ShowAdjustModeNote();
    QCOMPARE(pane.text(), note);
    QCOMPARE(pane.toolTip(), note);
    QVERIFY(servicereport::AdjustModeNoteShown());
    // A frequency edit that needs no note leaves the adjustment note.
    statusnote::Show(QString());
    QCOMPARE(pane.text(), note);
    servicereport::ClearAdjustModeNote();
    QCOMPARE(pane.text(), ready);
    QVERIFY(pane.toolTip().isEmpty());
    QVERIFY(!servicereport::AdjustModeNoteShown());

    // A frequency note in the texts given, which the radio's answer leaves.
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    const freqrules::Frequency stored = freqrules::Normalise("100", bands);
    const QString typed = statusnote::TypedFrequency("100", bands);
    QCOMPARE(typed,
             Text(own, textid::kNoteIntoBands)
                 .arg(QStringLiteral("100"), QString::fromStdString(freqrules::BandsText(bands)),
                      QString::fromStdString(stored.text)));
    statusnote::Show(typed);
    QCOMPARE(pane.text(), typed);
    servicereport::ClearAdjustModeNote();
    QCOMPARE(pane.text(), typed);
    statusnote::Show(QString());
    QCOMPARE(pane.text(), ready);
    QVERIFY(told.boxes.isEmpty());
}

// The application's pane goes before its settings and message service: from
// then on the reports go nowhere, until the next set-up.
void ServiceReportsTest::setUpEndsWithItsPane() {
    OwnSettings own;
    RecordingMessages told;
    QLabel kept;
    auto gone = std::make_unique<QLabel>();
    servicereport::SetUp(own.settings, told, gone.get());
    statusnote::SetUp(own.settings, gone.get());
    const freqrules::Bands bands = freqrules::BandsFromMhz(136, 174, 400, 470);
    QVERIFY(!statusnote::TypedFrequency("100", bands).isEmpty());
    gone.reset();
    servicereport::ShowAdjustModeNote();
    QVERIFY(!servicereport::AdjustModeNoteShown());
    statusnote::Show(QStringLiteral("a note"));
    QVERIFY(statusnote::TypedFrequency("100", bands).isEmpty());

    // A pane that is no longer the set-up's ends nothing when it goes.
    auto earlier = std::make_unique<QLabel>();
    servicereport::SetUp(own.settings, told, earlier.get());
    statusnote::SetUp(own.settings, earlier.get());
    servicereport::SetUp(own.settings, told, &kept);
    statusnote::SetUp(own.settings, &kept);
    earlier.reset();
    servicereport::ShowAdjustModeNote();
    QVERIFY(servicereport::AdjustModeNoteShown());
    QCOMPARE(kept.text(), Text(own, textid::kAdjustModeNote));
    statusnote::Show(QStringLiteral("a note"));
    QCOMPARE(kept.text(), QStringLiteral("a note"));
    QVERIFY(told.boxes.isEmpty());
}

void ServiceReportsTest::keptTuningFailureIsToldThroughTheMessagesGiven() {
    testsupport::TempDir work;
    testsupport::WriteText(work.File("not-a-folder"), "x");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    OwnSettings own(ChineseIni());
    RecordingMessages given;
    RecordingMessages setUp;
    QLabel pane;
    servicereport::SetUp(own.settings, setUp, &pane);

    qputenv("XDG_DATA_HOME", work.File("data").c_str());
    QVERIFY(servicereport::KeepTuning(SomeRead(), own.settings, given));
    QVERIFY(servicereport::KeepTuning(SomeRead()));
    QVERIFY(given.boxes.isEmpty());
    QVERIFY(setUp.boxes.isEmpty());

    qputenv("XDG_DATA_HOME", work.File("not-a-folder").c_str());
    const QString failure = QString::fromStdString(TuningBackup::FailureMessage(own.settings));
    QVERIFY(
        failure.startsWith(QString::fromStdString(own.Message(textid::kMsgTuningBackupFailed))));
    QVERIFY(failure.contains(QString::fromStdString(work.File("not-a-folder/TEV/backups/"))));
    QVERIFY(!servicereport::KeepTuning(SomeRead(), own.settings, given));
    QCOMPARE(given.Texts(), QStringList{failure});
    QVERIFY(setUp.boxes.isEmpty());
    QVERIFY(!servicereport::KeepTuning(SomeRead()));
    QCOMPARE(setUp.Texts(), QStringList{failure});
    QCOMPARE(given.boxes.size(), 1);
    qputenv("XDG_DATA_HOME", dataHome);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ServiceReportsTest)
#include "ServiceReportsTest.moc"
