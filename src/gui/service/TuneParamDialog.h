#pragma once

#include "core/link/ServiceCommands.h"

#include <QDialog>
#include <functional>

class CSettings;
class MessageService;
class NumericRangeEdit;
class QPushButton;
class RadioLink;

// Tuning parameters (template 166): the 22-byte tuning block as 21 decimal
// fields with spin buttons, ranges from the language file. READ fetches bytes
// 0 to 15 from the radio, WRITE stores every field into the tuning block,
// sends bytes 0 to 15 with 't' and reads them back to check them; each
// repeats the handshake on the port the login opened. Fields 16 to 20 reach
// the radio only with Device > Write. A handshake, a read or a write that
// fails, and a read back that differs (with each differing byte), is told;
// the fields and the tuning block keep their values. Every read and every
// write is kept in the backups folder.
//
// Without a link (nullptr) READ and WRITE fail with the handshake message:
// TuneParamDialog(tuning, nullptr, settings, messages, parent) shows the
// dialog for a picture.
class TuneParamDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(TuneParamDialog*)>;

    static constexpr int kFieldCount = 21;

    // tuning: the 22 bytes of the tuning block. settings gives the texts and
    // ranges, messages tells what failed. All but parent outlive the dialog.
    TuneParamDialog(unsigned char* tuning, RadioLink* link, const CSettings& settings,
                    MessageService& messages, QWidget* parent = nullptr);

    static void SetShownHook(ShownHook hook);

    // What is known of the radio's memory (the login's); READ and a WRITE
    // keep it up to date, and a write's backup takes the old values from it.
    // Without it the dialog keeps its own, unknown at first.
    void SetRadio(service::RadioTuning* radio) { m_pRadio = radio ? radio : &m_ownRadio; }

    NumericRangeEdit* Field(int k) const; // k = 0 to 20
    QPushButton* WriteButton() const { return m_pWrite; }
    QPushButton* ReadButton() const { return m_pRead; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void OnWrite();
    void OnRead();

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter ends the dialog with OK, the field being edited taken first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFields();
    // The field being edited applies its focus-loss rule.
    void CommitFocusedField();
    bool Handshake();
    // Language message number in a message box.
    void Tell(int number);

    unsigned char* m_pTuning;
    RadioLink* m_pLink;
    const CSettings& m_settings;
    MessageService& m_messages;
    service::RadioTuning m_ownRadio;
    service::RadioTuning* m_pRadio = &m_ownRadio;
    QPushButton* m_pWrite = nullptr;
    QPushButton* m_pRead = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bShownOnce = false;
};
