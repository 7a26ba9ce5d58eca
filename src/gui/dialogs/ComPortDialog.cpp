#include "gui/dialogs/ComPortDialog.h"

#include "core/settings/Settings.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/Utf8.h"

#include <QLabel>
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

ComPortDialog::ShownHook g_shownHook;

// A button that stays checked while the other buttons are unchecked would
// break the group's rule; switching exclusivity off allows "none".
void SetChecked(QRadioButton* button, bool checked) {
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

} // namespace

ComPortDialog::ComPortDialog(int port, const CSettings& settings, QWidget* parent)
    : ComPortDialog(port, ComPorts::List(settings), settings, parent) {}

ComPortDialog::ComPortDialog(int port, const std::vector<ComPorts::Entry>& ports,
                             const CSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings),
      m_nSelection(port >= 1 && port <= kPortCount ? port - 1 : -1) {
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
    ShowPorts(ports);
    setFixedSize(size());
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
        ComPorts::Entry entry;
        entry.number = n;
        for (const ComPorts::Entry& e : ports)
            if (e.number == n)
                entry = e;
        const bool opens = entry.state == ComPorts::kOpens;
        button->setEnabled(opens);
        button->setText(ButtonText(button->text(), entry));
        if (entry.state == ComPorts::kRefused) {
            const QString note =
                Utf8(ComPorts::PermissionNote(m_settings, n, entry.device, entry.group));
            button->setToolTip(note);
            notes.append(note);
        }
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
    m_nSelection = -1;
    for (int n = 1; n <= kPortCount; ++n) {
        QRadioButton* button = PortButton(n);
        if (button && button->isChecked() && button->isEnabled())
            m_nSelection = n - 1;
    }
    QDialog::accept();
}

void ComPortDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}
