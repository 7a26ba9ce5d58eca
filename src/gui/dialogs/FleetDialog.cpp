/*
 * Writes one image into several radios at once and shows each radio's progress in a table row.
 * Start hands the ticked ports, in row order, to a fleet::FleetTransfer, and m_rows maps each
 * transfer index back to its row. Workers report through the update handler, which queues OnUpdate
 * onto the dialog's thread. OnUpdate fills the row and calls OnFinished once the transfer says it
 * is done. UpdateButtons recomputes every enabled state and tick flag after each change. While a
 * write runs, reject only cancels, and the destructor detaches, cancels and waits before the rows
 * go.
 */
#include "gui/dialogs/FleetDialog.h"

#include "core/link/ComPorts.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/Utf8.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A single hook shared by every FleetDialog, set through SetShownHook and run once after a
// dialog's first show.
FleetDialog::ShownHook g_shownHook;

// Four hex digits with upper-case letters but a lower-case prefix: 0x8E3 gives "0x08e3", then
// toUpper gives "0X08E3", and the replace turns it back into "0x08E3".
QString Hex(long address) {
    return QStringLiteral("0x%1")
        .arg(address, 4, 16, QLatin1Char('0'))
        .toUpper()
        .replace("0X", "0x");
}

} // namespace

QString FleetDialog::Text(int id, const char* english) const {
    const std::string text = m_settings.GetText(id);
    return text.empty() ? QString::fromUtf8(english) : Utf8(text);
}

// Keeps the first occurrence of each device in list order and skips entries with no device or in
// the kMissing state: A, B (missing), A gives just A.
std::vector<std::string> FleetDialog::OfferedDevices(const CSettings& settings) {
    std::vector<std::string> devices;
    for (const ComPorts::Entry& entry : ComPorts::List(settings)) {
        if (entry.device.empty() || entry.state == ComPorts::kMissing)
            continue;
        if (std::find(devices.begin(), devices.end(), entry.device) == devices.end())
            devices.push_back(entry.device);
    }
    return devices;
}

// A null image leaves Start disabled for good, because UpdateButtons requires m_pImage.
FleetDialog::FleetDialog(const unsigned char* image, const CSettings& settings, QWidget* parent)
    : QDialog(parent), m_pImage(image), m_settings(settings) {
    setWindowTitle(Text(textid::kFleetTitle, "Write to Several Radios"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(Text(textid::kFleetIntro, "Tick the radios to write, then press "
                                                       "Start. Each radio keeps its own tuning "
                                                       "values."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // Headers follow the Column enum, so the k* constants index both the labels and the cells.
    m_pTable = new QTableWidget(0, kColumnCount, this);
    m_pTable->setHorizontalHeaderLabels(
        {Text(textid::kFleetPort, "Port"), Text(textid::kFleetRadio, "Radio"),
         Text(textid::kFleetProgress, "Progress"), Text(textid::kFleetPacing, "Pacing"),
         Text(textid::kFleetResult, "Result")});
    m_pTable->verticalHeader()->hide();
    // Cells cannot be edited; only the port cell's tick can change, through its user-checkable
    // flag.
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setColumnWidth(kPort, 220);
    m_pTable->setColumnWidth(kProgress, 140);
    layout->addWidget(m_pTable, 1);
    // Space ticks the selected row, as a click on its box does.
    connect(m_pTable, &QTableWidget::itemChanged, this, [this] { UpdateButtons(); });

    auto* addRow = new QHBoxLayout;
    auto* addLabel = new QLabel(Text(textid::kFleetAddDevice, "Add a device:"), this);
    m_pDevicePath = new QLineEdit(this);
    m_pDevicePath->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    addLabel->setBuddy(m_pDevicePath);
    m_pAdd = new QPushButton(Text(textid::kFleetAdd, "&Add"), this);
    addRow->addWidget(addLabel);
    addRow->addWidget(m_pDevicePath, 1);
    addRow->addWidget(m_pAdd);
    layout->addLayout(addRow);
    // The typed path is trimmed and added ticked; the field is cleared only when a row was added,
    // so a duplicate stays in it.
    auto add = [this] {
        const std::string path = m_pDevicePath->text().trimmed().toStdString();
        if (!path.empty() && AddDevice(path, true))
            m_pDevicePath->clear();
    };
    connect(m_pAdd, &QPushButton::clicked, this, add);
    connect(m_pDevicePath, &QLineEdit::returnPressed, this, add);

    auto* aniRow = new QHBoxLayout;
    m_pAniIds = new QCheckBox(Text(textid::kFleetAniIds, "Give the radios their own ANI IDs, in "
                                                         "the order of the rows, from"),
                              this);
    m_pFirstAniId = new QSpinBox(this);
    // The spin box stays disabled until the ANI box is ticked, and the toggle lambda enables it.
    m_pFirstAniId->setRange(fleet::FleetTransfer::kFirstAniId, fleet::FleetTransfer::kLastAniId);
    m_pFirstAniId->setValue(1);
    m_pFirstAniId->setEnabled(false);
    connect(m_pAniIds, &QCheckBox::toggled, this, [this](bool on) {
        m_pFirstAniId->setEnabled(on);
        UpdateButtons();
    });
    // A new first ID can make the IDs run past the last one, so Start is rechecked.
    connect(m_pFirstAniId, qOverload<int>(&QSpinBox::valueChanged), this,
            [this] { UpdateButtons(); });
    aniRow->addWidget(m_pAniIds);
    aniRow->addWidget(m_pFirstAniId);
    aniRow->addStretch();
    layout->addLayout(aniRow);
    m_pForce =
        new QCheckBox(Text(textid::kFleetForce, "Write into radios that name another model"), this);
    layout->addWidget(m_pForce);

    m_pSummary = new QLabel(this);
    m_pSummary->setWordWrap(true);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pSummary);

    auto* buttons = new QDialogButtonBox(this);
    m_pStart =
        buttons->addButton(Text(textid::kFleetStart, "&Start"), QDialogButtonBox::ActionRole);
    m_pCancel =
        buttons->addButton(Text(textid::kFleetClose, "&Close"), QDialogButtonBox::RejectRole);
    connect(m_pStart, &QPushButton::clicked, this, &FleetDialog::OnStart);
    connect(m_pCancel, &QPushButton::clicked, this, &FleetDialog::reject);
    layout->addWidget(buttons);

    // Found ports come in unticked; the closing UpdateButtons covers the case of no ports at all.
    for (const std::string& device : OfferedDevices(m_settings))
        AddDevice(device, false);
    resize(760, 420);
    UpdateButtons();
}

FleetDialog::~FleetDialog() {
    // The workers end before the rows they report to.
    if (m_transfer) {
        // The handler is cleared first so workers stop queuing reports; Cancel then stops them,
        // and Wait blocks until every worker has ended.
        m_transfer->SetUpdateHandler(nullptr);
        m_transfer->Cancel();
        m_transfer->Wait();
    }
}

void FleetDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

// m_bShown makes the hook run once per dialog; the zero-delay timer runs it after the show
// completes, and the hook is rechecked because it may be cleared meanwhile.
void FleetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bShown)
        return;
    m_bShown = true;
    if (g_shownHook)
        QTimer::singleShot(0, this, [this] {
            if (g_shownHook)
                g_shownHook(this);
        });
}

// Ports are compared by their exact text. Every row gets items for Radio, Pacing and Result, so
// the later setText calls on these cells always find one.
bool FleetDialog::AddDevice(const std::string& device, bool ticked) {
    const QString name = Utf8(device);
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        if (m_pTable->item(row, kPort)->text() == name)
            return false;
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    auto* port = new QTableWidgetItem(name);
    port->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    port->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_pTable->setItem(row, kPort, port);
    m_pTable->setItem(row, kRadio, new QTableWidgetItem);
    m_pTable->setItem(row, kPacing, new QTableWidgetItem);
    m_pTable->setItem(row, kResult, new QTableWidgetItem);
    auto* bar = new QProgressBar(m_pTable);
    bar->setRange(0, 100);
    bar->setValue(0);
    m_pTable->setCellWidget(row, kProgress, bar);
    UpdateButtons();
    return true;
}

int FleetDialog::RowCount() const {
    return m_pTable->rowCount();
}

// Empty until the first Start.
std::vector<fleet::RadioStatus> FleetDialog::Statuses() const {
    return m_transfer ? m_transfer->Statuses() : std::vector<fleet::RadioStatus>();
}

// Recounts the ticked rows and, while running, strips the tick flag so the choice of rows is
// frozen.
void FleetDialog::UpdateButtons() {
    const bool running = IsRunning();
    int ticked = 0;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        QTableWidgetItem* item = m_pTable->item(row, kPort);
        if (!item)
            continue;
        ticked += item->checkState() == Qt::Checked ? 1 : 0;
        // The rows of a running write stay as they are.
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Qt::ItemFlags wanted = running ? flags : flags | Qt::ItemIsUserCheckable;
        if (item->flags() != wanted) {
            // setFlags emits itemChanged, which would call this method again; the blocker stops
            // the loop.
            const QSignalBlocker block(m_pTable);
            item->setFlags(wanted);
        }
    }
    // Enough IDs for every ticked radio: the last is at most 80.
    const bool idsFit = !m_pAniIds->isChecked() ||
                        m_pFirstAniId->value() + ticked - 1 <= fleet::FleetTransfer::kLastAniId;
    m_pStart->setEnabled(!running && ticked > 0 && idsFit && m_pImage);
    m_pAdd->setEnabled(!running);
    m_pDevicePath->setEnabled(!running);
    m_pAniIds->setEnabled(!running);
    m_pFirstAniId->setEnabled(!running && m_pAniIds->isChecked());
    m_pForce->setEnabled(!running);
    // The same button cancels or closes, and reject chooses by IsRunning.
    m_pCancel->setText(running ? Text(textid::kFleetCancel, "&Cancel")
                               : Text(textid::kFleetClose, "&Close"));
}

void FleetDialog::OnStart() {
    if (IsRunning() || !m_pImage)
        return;
    // A finished earlier transfer is waited on and dropped before a new one is made.
    if (m_transfer) {
        m_transfer->Wait();
        m_transfer.reset();
    }
    std::vector<std::string> devices;
    m_rows.clear();
    // Every row is cleared, ticked or not; ticked rows go in order, so rows 0 and 2 give m_rows
    // {0, 2}, and transfer index 1 reports to row 2.
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        auto* bar = qobject_cast<QProgressBar*>(m_pTable->cellWidget(row, kProgress));
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
        m_pTable->item(row, kResult)->setText(QString());
        m_pTable->item(row, kRadio)->setText(QString());
        m_pTable->item(row, kPacing)->setText(QString());
        if (m_pTable->item(row, kPort)->checkState() != Qt::Checked)
            continue;
        devices.push_back(m_pTable->item(row, kPort)->text().toStdString());
        m_rows.push_back(row);
    }
    if (devices.empty())
        return;
    fleet::Options options;
    options.verify = TransferEngine::VerifyWanted(m_settings);
    options.force = m_pForce->isChecked();
    // 0 means no ANI IDs; ResultText shows an ID only when it is above 0.
    options.firstAniId = m_pAniIds->isChecked() ? m_pFirstAniId->value() : 0;
    m_transfer = std::make_unique<fleet::FleetTransfer>(TransferEngine::kWrite, m_settings, devices,
                                                        m_pImage);
    m_transfer->SetOptions(options);
    // Each worker hands its news to the window without waiting for it; a
    // report that arrives after the window closed is dropped with it.
    m_transfer->SetUpdateHandler([this](std::size_t index, const fleet::RadioStatus& status) {
        QMetaObject::invokeMethod(
            this, [this, index, status] { OnUpdate(index, status); }, Qt::QueuedConnection);
    });
    // m_bFinished is reset before Start so IsRunning holds at once, and UpdateButtons then locks
    // the rows and the options.
    m_bFinished = false;
    m_pSummary->clear();
    m_transfer->Start();
    UpdateButtons();
}

// Returns empty for kRunning and any other unlisted outcome. Notes go in brackets and failure
// detail after a colon: "Verified (ANI ID 07)", or "Failed at 0x0100 (partly written): detail".
// The ANI ID is named only if the radio succeeded or was partly written.
QString FleetDialog::ResultText(const fleet::RadioStatus& s) const {
    QString text;
    switch (s.outcome) {
    case fleet::RadioStatus::kVerified:
        text = Text(textid::kFleetVerified, "Verified");
        break;
    case fleet::RadioStatus::kWritten:
        text = Text(textid::kFleetWritten, "Written (not verified)");
        break;
    case fleet::RadioStatus::kRefused:
        text = Text(textid::kFleetRefused,
                    "Refused: the radio calls itself \"%1\"; nothing was written")
                   .arg(Utf8(s.identity));
        break;
    case fleet::RadioStatus::kFailed:
        text = s.failedAddress >= 0
                   ? Text(textid::kFleetFailedAt, "Failed at %1").arg(Hex(s.failedAddress))
                   : Text(textid::kFleetFailed, "Failed");
        break;
    case fleet::RadioStatus::kCancelled:
        text = Text(textid::kFleetCancelled, "Cancelled");
        break;
    default:
        return QString();
    }
    QStringList notes;
    if (s.aniId > 0 && (s.Succeeded() || s.partlyWritten))
        notes << Text(textid::kFleetAniId, "ANI ID %1").arg(s.aniId, 2, 10, QLatin1Char('0'));
    if (s.partlyWritten)
        notes << Text(textid::kFleetPartly, "partly written");
    if (!notes.isEmpty())
        text += QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + QStringLiteral(")");
    if (s.outcome == fleet::RadioStatus::kFailed && !s.detail.empty())
        text += QStringLiteral(": ") + Utf8(s.detail).simplified();
    return text;
}

void FleetDialog::OnUpdate(std::size_t index, const fleet::RadioStatus& s) {
    // An index outside m_rows is ignored.
    if (index >= m_rows.size())
        return;
    const int row = m_rows[index];
    m_pTable->item(row, kRadio)->setText(Utf8(s.identity));
    auto* bar = qobject_cast<QProgressBar*>(m_pTable->cellWidget(row, kProgress));
    // While running, only the bar and its format change; the other cells wait for the final
    // report.
    if (s.outcome == fleet::RadioStatus::kRunning) {
        bar->setValue(s.percent);
        bar->setFormat(s.verifying
                           ? Text(textid::kFleetVerifying, "Verifying... %1%").arg(s.percent)
                           : Text(textid::kFleetWriting, "Writing... %1%").arg(s.percent));
        return;
    }
    m_pTable->item(row, kPacing)->setText(Utf8(s.pacing));
    const QString result = ResultText(s);
    m_pTable->item(row, kResult)->setText(result);
    // The tooltip shows a result too long for the cell.
    m_pTable->item(row, kResult)->setToolTip(result);
    // Only success fills the bar; otherwise it stays where the radio stopped.
    if (s.Succeeded())
        bar->setValue(100);
    // Checked on each final report, so the last one triggers the summary, and m_bFinished keeps it
    // to a single time.
    if (!m_bFinished && m_transfer && m_transfer->Finished())
        OnFinished();
}

// Counts the radios whose status counts as succeeded and lists the partly written ones by device:
// "2 of 3 radios verified. Partly written: …". UpdateButtons then unlocks the window, since
// IsRunning is now false.
void FleetDialog::OnFinished() {
    m_bFinished = true;
    int good = 0;
    QStringList partly;
    const std::vector<fleet::RadioStatus> statuses = m_transfer->Statuses();
    for (const fleet::RadioStatus& s : statuses) {
        good += s.Succeeded() ? 1 : 0;
        if (s.partlyWritten)
            partly << Utf8(s.device);
    }
    QString summary = Text(textid::kFleetSummary, "%1 of %2 radios verified.")
                          .arg(good)
                          .arg(static_cast<int>(statuses.size()));
    if (!partly.isEmpty())
        summary += QLatin1Char(' ') + Text(textid::kFleetPartlyList, "Partly written: %1")
                                          .arg(partly.join(QStringLiteral(", ")));
    m_pSummary->setText(summary);
    UpdateButtons();
}

void FleetDialog::reject() {
    // While the radios are written, Cancel (Esc, the close box) stops every
    // worker between two blocks; the window stays to say where each stopped.
    if (IsRunning()) {
        // Cancel does not wait; the stopped workers' final reports still arrive and bring
        // OnFinished.
        m_transfer->Cancel();
        return;
    }
    QDialog::reject();
}
