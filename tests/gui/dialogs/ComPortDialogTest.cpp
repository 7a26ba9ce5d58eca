// Com Port > Port: the dialog probes COM1 to COM16 (radiosim pseudo-terminals
// mapped through Settings.ini), shows each with its device and stores the
// choice in the setting and the port pane.
#include "GuiSession.h"
#include "OwnSettings.h"
#include "SimProcess.h"

#include "core/link/SerialPort.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/MainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

std::string Ini(int storedPort, const std::vector<std::string>& devices) {
    const std::string ports = PortsIni(storedPort, devices);
    return GuiSession::ShippedIniWith("ComPort", std::to_string(storedPort)) + "\n" +
           ports.substr(ports.find("[Ports]"));
}

// Three radios: COM3, COM5 (held by another program) and COM12.
struct ThreeRadios {
    SimProcess com3, com5, com12;
    std::vector<std::string> Devices() const {
        std::vector<std::string> devices;
        for (int n = 1; n <= 12; ++n)
            devices.push_back("/nonexistent/tev-com" + std::to_string(n));
        devices[2] = com3.Device();
        devices[4] = com5.Device();
        devices[11] = com12.Device();
        return devices;
    }
    bool Started() const {
        return !com3.Device().empty() && !com5.Device().empty() && !com12.Device().empty();
    }
};

// Runs the port command from its menu entry or its toolbar button; action
// gets the dialog once it shows and ends it.
void RunPortCommand(GuiSession& s, const std::function<void(ComPortDialog*)>& action,
                    bool fromToolBar = false) {
    ComPortDialog::SetShownHook(
        [&action](ComPortDialog* d) { QTimer::singleShot(0, d, [d, &action] { action(d); }); });
    CMainFrame* frame = s.app->MainFrame();
    QAction* command = fromToolBar
                           ? frame->findChild<QAction*>(QString("tool%1").arg(commandid::kComPort))
                           : frame->MenuAction(commandid::kComPort);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    ComPortDialog::SetShownHook(nullptr);
}

QList<int> CheckedPorts(const ComPortDialog* d) {
    QList<int> checked;
    for (int n = 1; n <= 16; ++n)
        if (d->PortButton(n)->isChecked())
            checked.append(n);
    return checked;
}

QList<int> EnabledPorts(const ComPortDialog* d) {
    QList<int> enabled;
    for (int n = 1; n <= 16; ++n)
        if (d->PortButton(n)->isEnabled())
            enabled.append(n);
    return enabled;
}

} // namespace

class ComPortDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openPortsAreEnabledAndTheChoiceIsStored();
    void storedPortThatDoesNotOpenLeavesNoneChecked();
    void cancelAndHelpChangeNothing();
    void refusedPortIsExplainedWithItsGroup();
    void typedDevicePathIsStoredAndUsed();
    void typedDevicePathsThatCannotBeUsed();
    void deviceFieldListsTheDevicesFoundAndFollowsThePort();
    void builtByHandProbesThePortsItsSettingsName_data();
    void builtByHandProbesThePortsItsSettingsName();

private:
    QTemporaryDir m_config;
};

void ComPortDialogTest::initTestCase() {
    QVERIFY(GuiSession::IsolateRecentFiles(m_config));
}

void ComPortDialogTest::openPortsAreEnabledAndTheChoiceIsStored() {
    ThreeRadios radios;
    QVERIFY(radios.Started());
    const std::string ini = Ini(3, radios.Devices());
    GuiSession s(ini.c_str());
    // Another program holds COM5.
    SerialPort holder;
    QVERIFY(holder.Open(radios.com5.Device()));

    QList<int> enabled, checked;
    QString com3Text, com1Text;
    RunPortCommand(
        s,
        [&](ComPortDialog* d) {
            enabled = EnabledPorts(d);
            checked = CheckedPorts(d);
            com3Text = d->PortButton(3)->text();
            com1Text = d->PortButton(1)->text();
            QVERIFY(!d->NoteText()); // nothing refused for its permissions
            d->PortButton(12)->click();
            d->OkButton()->click();
        },
        true);
    QCOMPARE(enabled, (QList<int>{3, 12}));
    QCOMPARE(checked, QList<int>{3});
    QCOMPARE(com3Text, QStringLiteral("COM3  ") + QString::fromStdString(radios.com3.Device()));
    QCOMPARE(com1Text, QStringLiteral("COM1  /nonexistent/tev-com1"));
    QCOMPARE(s.settings->m_nComPort, 12);
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QStringLiteral(" COM12 "));

    // The probe let every port go again: the chosen one opens.
    SerialPort port;
    QVERIFY(port.Open(radios.com12.Device()));
}

void ComPortDialogTest::storedPortThatDoesNotOpenLeavesNoneChecked() {
    ThreeRadios radios;
    QVERIFY(radios.Started());
    const std::string ini = Ini(4, radios.Devices());
    GuiSession s(ini.c_str());
    QList<int> checked;
    bool com4Enabled = true;
    int selection = 0;
    RunPortCommand(s, [&](ComPortDialog* d) {
        checked = CheckedPorts(d);
        com4Enabled = d->PortButton(4)->isEnabled();
        selection = d->Selection();
        d->OkButton()->click();
    });
    QVERIFY(checked.isEmpty());
    QVERIFY(!com4Enabled);
    QCOMPARE(selection, -1);
    // OK without a choice: port 0, which makes the next transfer search.
    QCOMPARE(s.settings->m_nComPort, 0);
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), QStringLiteral(" COM0 "));
}

void ComPortDialogTest::cancelAndHelpChangeNothing() {
    // Help opens the manual beside the programs of the build.
    qputenv("TEV_HELP_DIR", TEV_BIN_DIR "/help");
    ThreeRadios radios;
    QVERIFY(radios.Started());
    const std::string ini = Ini(3, radios.Devices());
    GuiSession s(ini.c_str());
    const QString pane = s.app->MainFrame()->PortPane()->text();
    bool openAfterHelp = false;
    RunPortCommand(s, [&](ComPortDialog* d) {
        d->PortButton(12)->click();
        auto* help = qobject_cast<QPushButton*>(CDialogBuilder::Find(d, 9));
        QVERIFY(help && help->isEnabled());
        help->click();
        openAfterHelp = d->isVisible();
        d->CancelButton()->click();
    });
    QVERIFY(openAfterHelp);
    QVERIFY(s.boxes.isEmpty());
    QCOMPARE(s.settings->m_nComPort, 3);
    QCOMPARE(s.app->MainFrame()->PortPane()->text(), pane);
}

// A device the user may not open: shown as such, with the group to join.
void ComPortDialogTest::refusedPortIsExplainedWithItsGroup() {
    const std::string ini = GuiSession::ShippedIni();
    GuiSession s(ini.c_str());
    std::vector<ComPorts::Entry> ports(16);
    for (int n = 1; n <= 16; ++n)
        ports[n - 1].number = n;
    ports[0] = {1, "/dev/ttyUSB0", ComPorts::kOpens, ""};
    ports[1] = {2, "/dev/ttyUSB1", ComPorts::kRefused, "dialout"};
    ports[2] = {3, "/dev/ttyS0", ComPorts::kBusy, ""};

    ComPortDialog dialog(2, ports, *s.settings);
    dialog.show();
    QCOMPARE(EnabledPorts(&dialog), QList<int>{1});
    QCOMPARE(dialog.Selection(), -1); // the stored port does not open
    QVERIFY(CheckedPorts(&dialog).isEmpty());
    QCOMPARE(dialog.PortButton(2)->text(), QStringLiteral("COM2  /dev/ttyUSB1"));
    QLabel* note = dialog.NoteText();
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains("COM2 (/dev/ttyUSB1)") && note->text().contains("dialout"),
             qPrintable(note->text()));
    QVERIFY(!note->text().contains("COM3")); // busy is not a permission problem
    QCOMPARE(dialog.PortButton(2)->toolTip(), note->text());
    // The note fits inside the dialog, below the buttons.
    QVERIFY(dialog.rect().contains(note->geometry()));
    QVERIFY(note->geometry().top() > dialog.PortButton(8)->geometry().bottom());

    // A refused port cannot be chosen, even by a click.
    dialog.PortButton(2)->click();
    dialog.PortButton(1)->click();
    dialog.accept();
    QCOMPARE(dialog.Selection(), 0);
}

// A simulator's link typed into the device field: OK makes it the device of
// the port in use (none of whose buttons opens), in [Ports] of Settings.ini,
// and the port search of a transfer opens it there.
void ComPortDialogTest::typedDevicePathIsStoredAndUsed() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string link = folder.filePath(QStringLiteral("kv240 link")).toStdString();
    SimProcess radio({"--link", link});
    QVERIFY(!radio.Device().empty());
    const std::string ports = PortsIni(2, {});
    const std::string ini =
        GuiSession::ShippedIniWith("ComPort", "2") + "\n" + ports.substr(ports.find("[Ports]"));
    GuiSession s(ini.c_str());
    QList<int> checked;
    QString shown;
    RunPortCommand(s, [&](ComPortDialog* d) {
        checked = CheckedPorts(d);
        shown = d->DeviceField()->currentText();
        d->DeviceField()->setFocus();
        d->DeviceField()->lineEdit()->selectAll();
        QTest::keyClicks(d->DeviceField(), QString::fromStdString(link));
        d->OkButton()->click();
    });
    QVERIFY(checked.isEmpty());
    // The port in use shows its device though it does not open now.
    QCOMPARE(shown, QStringLiteral("/nonexistent/tev-no-port-2"));
    QVERIFY(s.boxes.isEmpty());
    QCOMPARE(s.settings->m_nComPort, 2);
    QCOMPARE(ComPorts::DevicePath(*s.settings, 2), link);
    QVERIFY(s.app->MainFrame()->PortPane()->toolTip().contains(QString::fromStdString(link)));
    SerialPort port;
    QCOMPARE(port.OpenRadioPort(*s.settings), 2);
}

// A path that is not absolute is refused with a message; one that is not
// there now is asked about, and No keeps the dialog open. Nothing is stored.
void ComPortDialogTest::typedDevicePathsThatCannotBeUsed() {
    const std::string ini = Ini(1, {});
    GuiSession s(ini.c_str());
    const std::string before = testsupport::ReadText(s.Path("Settings.ini"));
    s.answers = {messages::kAnswerOk, messages::kAnswerNo};
    QList<bool> open;
    RunPortCommand(s, [&](ComPortDialog* d) {
        d->DeviceField()->setEditText(QStringLiteral("ttyUSB0"));
        d->OkButton()->click();
        open << d->isVisible();
        d->DeviceField()->setEditText(QStringLiteral("/dev/rfcomm-not-paired"));
        d->OkButton()->click();
        open << d->isVisible();
        d->CancelButton()->click();
    });
    QCOMPARE(open, (QList<bool>{true, true}));
    QCOMPARE(s.boxes.size(), 2);
    QCOMPARE(s.boxes[0].text.toStdString(), s.settings->GetMessage(textid::kMsgPortPathBad));
    QVERIFY(s.boxes[1].text.startsWith(
        QString::fromStdString(s.settings->GetMessage(textid::kMsgPortPathMissing))));
    QCOMPARE(s.boxes[1].type & messages::kButtonMask, unsigned(messages::kYesNo));
    QCOMPARE(testsupport::ReadText(s.Path("Settings.ini")), before);
    QCOMPARE(s.settings->m_nComPort, 1);
}

void ComPortDialogTest::deviceFieldListsTheDevicesFoundAndFollowsThePort() {
    OwnSettings own;
    std::vector<ComPorts::Entry> ports(16);
    for (int n = 1; n <= 16; ++n)
        ports[n - 1].number = n;
    ports[2].device = "/dev/ttyUSB0";
    ports[2].state = ComPorts::kOpens;
    ports[4].device = "/dev/ttyACM0";
    ports[4].state = ComPorts::kOpens;
    ComPortDialog d(3, ports, own.settings, nullptr,
                    {"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyACM0"});
    QCOMPARE(d.DeviceField()->count(), 2);
    QCOMPARE(d.DeviceField()->itemText(0), QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"));
    QVERIFY(d.DeviceField()->isEditable());
    QCOMPARE(d.DeviceField()->currentText(), QStringLiteral("/dev/ttyUSB0"));
    d.show();
    d.PortButton(5)->click();
    QCOMPARE(d.DeviceField()->currentText(), QStringLiteral("/dev/ttyACM0"));
    // The device the port stands for already is nothing new to keep.
    d.OkButton()->click();
    QCOMPARE(d.Selection(), 4);
    QCOMPARE(d.DevicePort(), 0);
}

void ComPortDialogTest::builtByHandProbesThePortsItsSettingsName_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

// The dialog made by hand with settings of the test's own, no program around
// it: the ports those settings name are probed and the texts are of their
// language file.
void ComPortDialogTest::builtByHandProbesThePortsItsSettingsName() {
    QFETCH(int, language);
    ThreeRadios radios;
    QVERIFY(radios.Started());
    std::string ini = Ini(3, radios.Devices());
    ini.replace(ini.find("Language=0"), 10, "Language=" + std::to_string(language));
    OwnSettings own(ini);
    QCOMPARE(own.settings.m_nLanguage, language);

    ComPortDialog dialog(3, own.settings);
    QCOMPARE(dialog.windowTitle(), QString::fromStdString(own.Text(ComPortDialog::kTemplateId)));
    QCOMPARE(EnabledPorts(&dialog), (QList<int>{3, 5, 12}));
    QCOMPARE(CheckedPorts(&dialog), QList<int>{3});
    QCOMPARE(dialog.PortButton(12)->text(),
             QStringLiteral("COM12  ") + QString::fromStdString(radios.com12.Device()));
    dialog.PortButton(5)->click();
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Selection(), 4);
    // Choosing is the caller's to store.
    QCOMPARE(own.settings.m_nComPort, 3);
}

#include "GuiTestMain.h"
TEV_GUI_TEST_MAIN(ComPortDialogTest)
#include "ComPortDialogTest.moc"
