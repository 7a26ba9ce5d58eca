#pragma once

#include "core/link/ComPorts.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The Communication Port dialog (template 150): radio buttons COM1 to COM16,
// each showing the device it stands for and enabled only where the port opens
// now. Below them the device of the checked port, in a field that lists the
// serial devices found by their stable names (/dev/serial/by-id/...) and takes
// any device path typed (a Bluetooth /dev/rfcomm0, a simulator's link). A port
// whose device refuses us for its permissions is named below with the group
// that owns it. OK takes the checked button, and a device other than the one
// it stands for (DeviceChosen).
class MessageService;
class ComPortDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(ComPortDialog*)>;

    // port: the current COM number; the selection starts as port - 1. The
    // ports settings names are probed once, here, and the devices found
    // listed; the texts are its language's. settings outlives the dialog.
    ComPortDialog(int port, const CSettings& settings, QWidget* parent = nullptr);
    // The same on ports already probed and devices already found (tests give
    // their own lists).
    ComPortDialog(int port, const std::vector<ComPorts::Entry>& ports, const CSettings& settings,
                  QWidget* parent = nullptr, const std::vector<std::string>& devices = {});

    // Where OK asks about a typed device that is not there now; without it
    // such a device is taken as typed.
    void SetMessageService(MessageService* messages) { m_pMessages = messages; }
    // After OK: the COM number the device typed or chosen is to stand for
    // (0 when the device is the one the checked port stands for already) and
    // that device.
    int DevicePort() const { return m_nDevicePort; }
    const std::string& DeviceChosen() const { return m_strDevice; }
    // The device field: the devices found, and what the user types.
    QComboBox* DeviceField() const { return m_pDevice; }

    static void SetShownHook(ShownHook hook);

    // 0 for COM1 up to 15 for COM16; -1 when no button is checked.
    int Selection() const { return m_nSelection; }

    // Button of COM n (1 to 16), nullptr for other numbers.
    QRadioButton* PortButton(int number) const;
    // The permission notes under the buttons; hidden when there are none.
    QLabel* NoteText() const { return m_pNote; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // The text of a port's button: its name and the device behind it.
    static QString ButtonText(const QString& name, const ComPorts::Entry& entry);

    // What the Help button opens (the manual's page on the port dialog).
    void SetHelp(std::function<void()> help) { m_help = std::move(help); }

    static constexpr int kTemplateId = 150;
    static constexpr int kPortCount = 16;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPorts(const std::vector<ComPorts::Entry>& ports);
    void UpdateButtons();
    void CreateDeviceField(const std::vector<std::string>& devices);
    void ShowDeviceOf(int number);
    bool TakeDevice(int number);

    const CSettings& m_settings;
    int m_nSelection;
    QLabel* m_pNote = nullptr;
    bool m_bShownOnce = false;
    std::function<void()> m_help;
    std::vector<ComPorts::Entry> m_ports;
    int m_nInitialPort;
    QComboBox* m_pDevice = nullptr;
    MessageService* m_pMessages = nullptr;
    int m_nDevicePort = 0;
    std::string m_strDevice;
};
