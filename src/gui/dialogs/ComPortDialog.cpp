/*
 * The port dialog builds its controls from template 150 and relabels them, then adds a device
 * field and, when ports are refused, a label of notes, each placed at the dialog's current bottom
 * edge, which then grows to make room. ShowPorts enables only the ports whose state is kOpens and
 * drops a selection that points at any other port, and UpdateButtons checks the selected button.
 * Clicking a port shows its device through ShowDeviceOf. accept lets TakeDevice check a typed
 * device before it settles the selection, and a hook shared by every instance runs at each
 * dialog's first show.
 */
#include "gui/dialogs/ComPortDialog.h"

#include "core/settings/Messages.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdHelp = 9;
constexpr int kIdFirstPort = 1020; // button 1020 + n is COMn

// The notes sit under the group box, across the dialog (dialog units).
constexpr int kNoteLeft = 7;
constexpr int kNoteGap = 4;
constexpr int kNoteLineHeight = 10;

// One hook for all instances: SetShownHook replaces it, and showEvent calls it once per dialog.
ComPortDialog::ShownHook g_shownHook;

// A button that stays checked while the other buttons are unchecked would
// break the group's rule; switching exclusivity off allows "none".
void SetChecked(QRadioButton* button, bool checked) {
    button->setAutoExclusive(false);
    button->setChecked(checked);
    // Exclusivity is switched back on after the change, so the user's clicks still uncheck the
    // other buttons.
    button->setAutoExclusive(true);
}

} // namespace

ComPortDialog::ComPortDialog(int port, const CSettings& settings, QWidget* parent)
    : ComPortDialog(port, ComPorts::List(settings), settings, parent, ComPorts::StableNames()) {}

ComPortDialog::ComPortDialog(int port, const std::vector<ComPorts::Entry>& ports,
                             const CSettings& settings, QWidget* parent,
                             const std::vector<std::string>& devices)
    : QDialog(parent), m_settings(settings),
      m_nSelection(port >= 1 && port <= kPortCount ? port - 1 : -1), m_ports(ports),
      m_nInitialPort(port >= 1 && port <= kPortCount ? port : 1) {
    CDialogBuilder::Build(this, kTemplateId);
    relabel::RelabelDialog(this, kTemplateId, m_settings);
    if (QPushButton* ok = OkButton())
        connect(ok, &QPushButton::clicked, this, &ComPortDialog::accept);
    if (QPushButton* cancel = CancelButton())
        connect(cancel, &QPushButton::clicked, this, &ComPortDialog::reject);
    if (auto* help = CDialogBuilder::Item<QPushButton>(this, kIdHelp))
        connect(help, &QPushButton::clicked, this, [this] {
            if (m_help)
                m_help();
        });
    // The device field comes first, so that the notes land below it. ShowPorts may clear
    // m_nSelection, which the next call reads.
    CreateDeviceField(devices);
    ShowPorts(ports);
    // The device of the port in use, even when it does not open now.
    ShowDeviceOf(m_nSelection >= 0 ? m_nSelection + 1 : m_nInitialPort);
    for (int n = 1; n <= kPortCount; ++n)
        if (QRadioButton* button = PortButton(n))
            connect(button, &QRadioButton::clicked, this, [this, n] { ShowDeviceOf(n); });
    // The size is fixed only after both additions have grown the dialog.
    setFixedSize(size());
}

// Under the port buttons, across the dialog: a label and the device field.
void ComPortDialog::CreateDeviceField(const std::vector<std::string>& devices) {
    const QRect left = CDialogBuilder::ToPixels(font(), kNoteLeft, 0, 0, 0);
    const QRect gap = CDialogBuilder::ToPixels(font(), 0, 0, 0, kNoteGap);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("PortDeviceLabel"));
    const std::string text = m_settings.GetText(textid::kPortDevice);
    label->setText(text.empty() ? QStringLiteral("&Device:") : Utf8(text));
    m_pDevice = new QComboBox(this);
    m_pDevice->setObjectName(QStringLiteral("PortDevice"));
    m_pDevice->setEditable(true);
    m_pDevice->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& device : devices)
        m_pDevice->addItem(Utf8(device));
    const std::string hint = m_settings.GetText(textid::kPortDeviceHint);
    m_pDevice->lineEdit()->setPlaceholderText(Utf8(hint));
    m_pDevice->setToolTip(Utf8(hint));
    label->setBuddy(m_pDevice);
    const int width = size().width() - 2 * left.x();
    const int labelWidth = label->sizeHint().width();
    const int height = m_pDevice->sizeHint().height();
    const int top = size().height();
    label->setGeometry(left.x(), top, labelWidth, height);
    // The label keeps its natural width, and after a 4-pixel gap the field fills the rest of the
    // row inside equal left and right margins.
    m_pDevice->setGeometry(left.x() + labelWidth + 4, top, width - labelWidth - 4, height);
    resize(size().width(), top + height + gap.height());
}

// The device the port stands for, in the device field.
void ComPortDialog::ShowDeviceOf(int number) {
    if (!m_pDevice)
        return;
    for (const ComPorts::Entry& e : m_ports)
        if (e.number == number) {
            // The stable name is shown, not the raw device path. A port without an entry empties
            // the field.
            m_pDevice->setEditText(Utf8(ComPorts::StableName(e.device)));
            return;
        }
    m_pDevice->setEditText(QString());
}

// What the device field holds after OK: nothing to keep when it names the
// device the port stands for already; a path that is not absolute is
// refused; one that is not there now is asked about. False keeps the dialog.
bool ComPortDialog::TakeDevice(int number) {
    m_nDevicePort = 0;
    m_strDevice.clear();
    // An empty or blank field keeps the port's current device, so DevicePort stays 0.
    const std::string typed = ToStd(m_pDevice ? m_pDevice->currentText().trimmed() : QString());
    if (typed.empty())
        return true;
    // Typing either the raw device or its stable name for the same port counts as unchanged.
    for (const ComPorts::Entry& e : m_ports)
        if (e.number == number && !e.device.empty() &&
            (e.device == typed || ComPorts::StableName(e.device) == typed))
            return true;
    // typed is non-empty here, so typed[0] exists. A relative path keeps the dialog open, whether
    // or not a message service is set.
    if (typed[0] != '/') {
        if (m_pMessages)
            m_pMessages->Show(Utf8(m_settings.GetMessage(textid::kMsgPortPathBad)), messages::kOk);
        return false;
    }
    // With no message service, a missing path is taken as typed. With one, only Yes takes it, and
    // the second button is the default.
    if (!QFileInfo::exists(Utf8(typed)) && m_pMessages &&
        m_pMessages->Show(Utf8(m_settings.GetMessage(textid::kMsgPortPathMissing)) +
                              QStringLiteral("\n") + Utf8(typed),
                          messages::kYesNo | messages::kIconQuestion | messages::kDefaultSecond) !=
            messages::kAnswerYes)
        return false;
    m_nDevicePort = number;
    m_strDevice = typed;
    return true;
}

void ComPortDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

QRadioButton* ComPortDialog::PortButton(int number) const {
    if (number < 1 || number > kPortCount)
        return nullptr;
    return CDialogBuilder::Item<QRadioButton>(this, kIdFirstPort + number);
}

QPushButton* ComPortDialog::OkButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdOk);
}

QPushButton* ComPortDialog::CancelButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdCancel);
}

QString ComPortDialog::ButtonText(const QString& name, const ComPorts::Entry& entry) {
    if (entry.device.empty())
        return name;
    return name + QStringLiteral("  ") + Utf8(entry.device);
}

void ComPortDialog::ShowPorts(const std::vector<ComPorts::Entry>& ports) {
    QStringList notes;
    for (int n = 1; n <= kPortCount; ++n) {
        QRadioButton* button = PortButton(n);
        if (!button)
            continue;
        // A port that is not in the list gets an entry with only its number set. If the number
        // appears twice, the last match wins.
        ComPorts::Entry entry;
        entry.number = n;
        for (const ComPorts::Entry& e : ports)
            if (e.number == n)
                entry = e;
        const bool opens = entry.state == ComPorts::kOpens;
        button->setEnabled(opens);
        // The device is appended to the template's button text, for example a button labelled COM3
        // followed by two spaces and the device path.
        button->setText(ButtonText(button->text(), entry));
        if (entry.state == ComPorts::kRefused) {
            const QString note =
                Utf8(ComPorts::PermissionNote(m_settings, n, entry.device, entry.group));
            button->setToolTip(note);
            notes.append(note);
        }
        // Dropping a selection on a port that does not open keeps a disabled button from starting
        // checked.
        if (!opens && m_nSelection == n - 1)
            m_nSelection = -1;
    }
    UpdateButtons();

    if (notes.isEmpty())
        return;
    // The dialog grows by the notes, so nobody has to hover to learn why a
    // port they can see is greyed out.
    const QRect body = CDialogBuilder::ToPixels(font(), kNoteLeft, 0, 0, 0);
    const QRect line = CDialogBuilder::ToPixels(font(), 0, 0, 0, kNoteLineHeight);
    const QRect gap = CDialogBuilder::ToPixels(font(), 0, 0, 0, kNoteGap);
    m_pNote = new QLabel(notes.join(QLatin1Char('\n')), this);
    m_pNote->setObjectName(QStringLiteral("PortNotes"));
    m_pNote->setWordWrap(true);
    m_pNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int width = size().width() - 2 * body.x();
    m_pNote->setFixedWidth(width);
    // The label is at least one line high, even when heightForWidth reports less.
    const int height = std::max(m_pNote->heightForWidth(width), line.height());
    m_pNote->setGeometry(body.x(), size().height(), width, height);
    resize(size().width(), size().height() + height + gap.height());
}

void ComPortDialog::UpdateButtons() {
    for (int n = 1; n <= kPortCount; ++n)
        if (QRadioButton* button = PortButton(n))
            SetChecked(button, m_nSelection == n - 1);
}

void ComPortDialog::accept() {
    int selection = -1;
    int checked = 0;
    // checked records a checked button even when it is disabled, so that a typed device can attach
    // to it. selection takes only an enabled one.
    for (int n = 1; n <= kPortCount; ++n) {
        QRadioButton* button = PortButton(n);
        if (button && button->isChecked()) {
            checked = n;
            if (button->isEnabled())
                selection = n - 1;
        }
    }
    // A typed device becomes the device of the checked port, else of the
    // port in use when the dialog opened.
    if (!TakeDevice(checked > 0 ? checked : m_nInitialPort))
        return;
    // A device typed for COM3 makes the selection 2 even when COM3 does not open. Otherwise the
    // selection comes from an enabled checked button, or is -1.
    m_nSelection = m_nDevicePort > 0 ? m_nDevicePort - 1 : selection;
    QDialog::accept();
}

void ComPortDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows of the same dialog do not run the hook again.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}
