/*
 * Drives FleetDialog against simulated radios whose serial devices are listed as ports in the
 * settings. The tests check that only ticked rows are written and that each row shows its own
 * result, progress and pacing. They check that Cancel stops every radio and names the partly
 * written ones, and that Start stays disabled until a row is ticked and any chosen ANI range fits
 * the ticked radios. Each Radio starts its SimProcess from an image file in a temporary directory.
 * After() stops that process so its memory can be read back and compared with the bytes it started
 * with.
 */
#include "OwnSettings.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include "core/codec/MemoryMap.h"
#include "gui/dialogs/FleetDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// Copies the five letters of KV240 and their terminating zero over the first six bytes of the
// pattern, so every image names that model.
std::vector<unsigned char> RadioImage(unsigned seed) {
    std::vector<unsigned char> image = PatternImage(seed);
    std::copy_n("KV240", 6, image.begin());
    return image;
}

// A simulated radio whose memory is written out when it stops.
struct Radio {
    // The pattern seed comes from the name, e.g. "good" gives 4 * 3 + 'g' = 12 + 103 = 115, while
    // idle and other get 117 and 126, so these radios start from different memories; the extra
    // options go ahead of --image and --out.
    Radio(const testsupport::TempDir& dir, const std::string& name,
          std::vector<std::string> options = {})
        : before(RadioImage(static_cast<unsigned>(name.size() * 3 + name[0]))),
          out(dir.File(name + "-after.bin")) {
        const std::string in = dir.File(name + ".bin");
        testsupport::WriteBytes(in, before);
        options.insert(options.end(), {"--image", in, "--out", out});
        sim = std::make_unique<SimProcess>(options);
    }
    // Stops the simulator first, since its memory reaches the out file only when it stops, then
    // reads that file back whole.
    std::vector<unsigned char> After() {
        sim->Stop();
        return testsupport::ReadBytes(out);
    }
    std::vector<unsigned char> before;
    std::string out;
    std::unique_ptr<SimProcess> sim;
};

// Text of the Result column in the given row; the item must exist for that row.
QString Result(FleetDialog& dialog, int row) {
    return dialog.Table()->item(row, FleetDialog::kResult)->text();
}

// Ticks a row by setting the check state of its Port cell, which is how these tests select radios.
void Tick(FleetDialog& dialog, int row) {
    dialog.Table()->item(row, FleetDialog::kPort)->setCheckState(Qt::Checked);
}

} // namespace

class FleetDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The ports of Settings.ini are offered unticked; the ticked ones are
    // written at once, each row with its own result, the others untouched.
    void WritesTheTickedRadiosAndShowsEachResult() {
        testsupport::TempDir dir;
        Radio good(dir, "good");
        Radio idle(dir, "idle");
        // This radio answers with another identity, so the dialog must refuse it before writing
        // anything.
        Radio other(dir, "other", {"--identity", "XX9999"});
        OwnSettings own(OwnSettings::ShippedIni() + "\n" +
                        PortsIni(1, {good.sim->Device(), idle.sim->Device(), other.sim->Device()}));
        const std::vector<unsigned char> master = RadioImage(40);
        FleetDialog dialog(master.data(), own.settings);
        QCOMPARE(dialog.RowCount(), 3);
        QCOMPARE(dialog.Table()->horizontalHeaderItem(FleetDialog::kPacing)->text(),
                 QStringLiteral("Pacing"));
        QCOMPARE(dialog.Table()->horizontalHeaderItem(FleetDialog::kResult)->text(),
                 QStringLiteral("Result"));
        QCOMPARE(dialog.Table()->item(0, FleetDialog::kPort)->text(),
                 QString::fromStdString(good.sim->Device()));
        QVERIFY(!dialog.StartButton()->isEnabled()); // nothing ticked yet
        Tick(dialog, 0);
        Tick(dialog, 2);
        dialog.AniIds()->setChecked(true);
        dialog.FirstAniId()->setValue(7);
        // With rows 0 and 2 ticked and ANI IDs starting at 07, Start becomes enabled.
        QVERIFY(dialog.StartButton()->isEnabled());
        QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
        // The click returns with the transfer still running, so Start is disabled until it ends;
        // the wait below allows up to 120 seconds.
        QVERIFY(dialog.IsRunning());
        QVERIFY(!dialog.StartButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsRunning(), 120000);

        // Row 0 got the first ANI ID, 7, shown with two digits.
        QCOMPARE(Result(dialog, 0), QStringLiteral("Verified (ANI ID 07)"));
        QCOMPARE(dialog.Table()->item(0, FleetDialog::kRadio)->text(), QStringLiteral("KV240"));
        QCOMPARE(dialog.Table()->item(0, FleetDialog::kPacing)->text(),
                 QStringLiteral("Pacing: answer-paced"));
        QCOMPARE(qobject_cast<QProgressBar*>(dialog.Table()->cellWidget(0, FleetDialog::kProgress))
                     ->value(),
                 100);
        // The unticked row gets no result at all.
        QCOMPARE(Result(dialog, 1), QString());
        QCOMPARE(Result(dialog, 2),
                 QStringLiteral("Refused: the radio calls itself \"XX9999\"; nothing was written"));
        // The summary counts only ticked rows: one verified out of two ticked.
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("1 of 2 radios verified."));

        // The good radio should hold the master, except that its own tuning bytes keep their old
        // values and the two ANI digit bytes hold 0 and 7 for ID 07.
        std::vector<unsigned char> expected = master;
        std::copy_n(good.before.begin() + memmap::kTuning, memmap::kTuningRadioBytes,
                    expected.begin() + memmap::kTuning);
        expected[memmap::kAniIdentity + 1] = 0;
        expected[memmap::kAniIdentity + 2] = 7;
        QVERIFY(good.After() == expected);
        // The unticked radio and the refused one keep every byte.
        QVERIFY(idle.After() == idle.before);
        QVERIFY(other.After() == other.before);
    }

    // Cancel stops every radio; the window stays and names the radios
    // that hold part of the new image.
    void CancelStopsEveryRadioAndNamesThePartlyWrittenOnes() {
        testsupport::TempDir dir;
        Radio first(dir, "first", {"--line-time"});
        Radio second(dir, "second", {"--line-time"});
        OwnSettings own(OwnSettings::ShippedIni() + "\n" +
                        PortsIni(1, {first.sim->Device(), second.sim->Device()}));
        const std::vector<unsigned char> master = RadioImage(40);
        FleetDialog dialog(master.data(), own.settings);
        // Shown, so that isVisible() after the cancel tells whether the dialog closed itself.
        dialog.show();
        Tick(dialog, 0);
        Tick(dialog, 1);
        QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
        auto* bar =
            qobject_cast<QProgressBar*>(dialog.Table()->cellWidget(0, FleetDialog::kProgress));
        // Row 0's progress must reach 5 before Cancel is pressed, so part of the write has already
        // begun.
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= 5, 60000);
        // While running, the button reads Cancel; once the run ends it turns into Close.
        QCOMPARE(dialog.CancelButton()->text(), QStringLiteral("&Cancel"));
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsRunning(), 60000);
        QVERIFY(dialog.isVisible()); // not closed by the cancel
        QCOMPARE(dialog.CancelButton()->text(), QStringLiteral("&Close"));
        const std::vector<fleet::RadioStatus> statuses = dialog.Statuses();
        QCOMPARE(statuses.size(), std::size_t(2));
        QStringList partly;
        // For each row, the partlyWritten status and the words "partly written" must agree with
        // whether the radio's memory actually changed.
        for (int row = 0; row < 2; ++row) {
            QVERIFY2(Result(dialog, row).startsWith(QStringLiteral("Cancelled")),
                     qPrintable(Result(dialog, row)));
            Radio& radio = row == 0 ? first : second;
            const bool changed = radio.After() != radio.before;
            QCOMPARE(statuses[static_cast<std::size_t>(row)].partlyWritten, changed);
            QCOMPARE(Result(dialog, row).contains(QStringLiteral("partly written")), changed);
            if (changed)
                partly << QString::fromStdString(radio.sim->Device());
        }
        // At least one radio must have taken some bytes; the summary lists those devices in row
        // order, joined by commas.
        QVERIFY(!partly.isEmpty());
        QCOMPARE(dialog.Summary()->text(),
                 QStringLiteral("0 of 2 radios verified. Partly written: ") +
                     partly.join(QStringLiteral(", ")));
    }

    // Typed paths join the list once; the ANI range must hold every radio.
    void TypedDevicesAndTheAniRangeGuardStart() {
        // No ports in the settings, so the table starts empty.
        OwnSettings own(OwnSettings::ShippedIni() + "\n" + PortsIni(1, {}));
        const std::vector<unsigned char> master = RadioImage(40);
        FleetDialog dialog(master.data(), own.settings);
        QCOMPARE(dialog.RowCount(), 0);
        // Typing a path and pressing Return adds one ticked row and clears the field.
        QTest::keyClicks(dialog.DevicePath(), QStringLiteral("/dev/rfcomm0"));
        QTest::keyClick(dialog.DevicePath(), Qt::Key_Return);
        QCOMPARE(dialog.RowCount(), 1);
        QCOMPARE(dialog.DevicePath()->text(), QString());
        QCOMPARE(dialog.Table()->item(0, FleetDialog::kPort)->checkState(), Qt::Checked);
        // AddDevice refuses a path that is already listed and accepts a new one.
        QVERIFY(!dialog.AddDevice("/dev/rfcomm0", true));
        QVERIFY(dialog.AddDevice("/dev/rfcomm1", true));
        dialog.AniIds()->setChecked(true);
        dialog.FirstAniId()->setValue(80); // two radios, one ID left
        QVERIFY(!dialog.StartButton()->isEnabled());
        // From 79 the two radios take 79 and 80, so the range fits and Start is enabled again.
        dialog.FirstAniId()->setValue(79);
        QVERIFY(dialog.StartButton()->isEnabled());
    }
};

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(FleetDialogTest)
#include "FleetDialogTest.moc"
