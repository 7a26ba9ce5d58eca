#pragma once

#include "core/link/ComPorts.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

// The Communication Port dialog (template 150): radio buttons COM1 to COM16,
// each showing the device it stands for and enabled only where the port opens
// now. A port whose device refuses us for its permissions is named below the
// buttons with the group that owns it. OK takes the checked button.
class ComPortDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(ComPortDialog*)>;

    // port: the current COM number; the selection starts as port - 1. The
    // ports settings names are probed once, here; the texts are its
    // language's. settings outlives the dialog.
    ComPortDialog(int port, const CSettings& settings, QWidget* parent = nullptr);
    // The same on ports already probed (tests give their own list).
    ComPortDialog(int port, const std::vector<ComPorts::Entry>& ports, const CSettings& settings,
                  QWidget* parent = nullptr);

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

    const CSettings& m_settings;
    int m_nSelection;
    QLabel* m_pNote = nullptr;
    bool m_bShownOnce = false;
    std::function<void()> m_help;
};
