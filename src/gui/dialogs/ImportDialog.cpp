/*
 * Builds the File > Import Channels preview dialog and the two File menu commands that read and
 * write channel CSV files. The constructor lays out the three placement buttons, the start-channel
 * spin box, the row table, the counts label and the notes box, then calls Replan. Each placement
 * choice updates m_options and calls Replan again. Replan reruns exchange::PlanImport over the
 * same CSV text and document data and refills every view from m_plan. OnImportChannels plans once
 * to reject an unreadable file, runs the dialog modally, and applies the dialog's last plan as one
 * document edit only after Import is pressed.
 */
#include "gui/dialogs/ImportDialog.h"

#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/document/RadioDocument.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by every ImportDialog in the process. SetShownHook replaces it, and each dialog calls it
// at most once, from its first showEvent.
ImportDialog::ShownHook g_shownHook;

// Language texts of the dialog and the commands.
constexpr int kTitle = 4830;
constexpr int kWhere = 4831;
// Indexed in the same order as the modes array in the constructor, so button i shows text
// kModeTexts[i].
constexpr int kModeTexts[3] = {4832, 4833, 4834};
constexpr int kColumnTexts[4] = {4835, 4836, 4837, 4838};
constexpr int kImport = 4840;
constexpr int kCancel = 4841;
constexpr int kMsgCannotRead = 4850;
constexpr int kMsgNoRows = 4851;
constexpr int kMsgCannotSave = 4852;

const char* const kCsvFilter = "CSV (*.csv)";

// Converts the settings text of id to a QString through Utf8; the ids above are all looked up
// through it.
QString Text(const CSettings& settings, int id) {
    return Utf8(settings.GetText(id));
}

} // namespace

ImportDialog::ImportDialog(const std::string& csvText, const CRadioData& data,
                           const exchange::ImportOptions& options, const CSettings& settings,
                           QWidget* parent)
    : QDialog(parent), m_strText(csvText), m_data(data), m_settings(settings), m_options(options) {
    setWindowTitle(Text(m_settings, kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* where = new QGroupBox(Text(m_settings, kWhere), this);
    auto* whereLayout = new QVBoxLayout(where);
    // The button order is fixed here, and ModeButton reaches a button by the enum's integer value.
    // The two agree only while FirstEmpty, FromChannel and Replace convert to 0, 1 and 2.
    const exchange::ImportMode modes[3] = {exchange::ImportMode::FirstEmpty,
                                           exchange::ImportMode::FromChannel,
                                           exchange::ImportMode::Replace};
    for (int i = 0; i < 3; ++i) {
        m_pModes[i] = new QRadioButton(Text(m_settings, kModeTexts[i]), where);
        // Both the check and the spin box value below are set before their signals are connected,
        // so building the dialog triggers no Replan until the single call at the end.
        m_pModes[i]->setChecked(modes[i] == m_options.mode);
        connect(m_pModes[i], &QRadioButton::toggled, this, [this, i, modes](bool on) {
            // Buttons sharing one parent are auto-exclusive, so one click emits toggled(false) for
            // the old button and toggled(true) for the new one; only the new one replans.
            if (!on)
                return;
            m_options.mode = modes[i];
            Replan();
        });
        if (i == 1) {
            auto* row = new QHBoxLayout;
            row->addWidget(m_pModes[i]);
            m_pStart = new QSpinBox(where);
            // The range is set first, so a startChannel outside 1 to 99 is clamped by setValue
            // rather than shown as is.
            m_pStart->setRange(1, 99);
            m_pStart->setValue(m_options.startChannel);
            // A channel number chosen is a choice of this placement.
            connect(m_pStart, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
                m_options.startChannel = n;
                // Example: the mode is FirstEmpty and the user picks 5. startChannel becomes 5,
                // and checking button 1 fires its toggled handler, which sets FromChannel and
                // replans. Either branch therefore replans exactly once.
                if (m_options.mode == exchange::ImportMode::FromChannel)
                    Replan();
                else
                    m_pModes[1]->setChecked(true);
            });
            row->addWidget(m_pStart);
            row->addStretch();
            whereLayout->addLayout(row);
        } else {
            whereLayout->addWidget(m_pModes[i]);
        }
    }
    layout->addWidget(where);

    // The four columns are the CSV line, the outcome, the target channel and the row's notes.
    m_pTable = new QTableWidget(0, 4, this);
    QStringList headers;
    for (int id : kColumnTexts)
        headers << Text(m_settings, id);
    m_pTable->setHorizontalHeaderLabels(headers);
    m_pTable->verticalHeader()->hide();
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pTable, 1);
    m_pCounts = new QLabel(this);
    m_pCounts->setWordWrap(true);
    layout->addWidget(m_pCounts);
    // What the rules changed or left out, by kind, with the lines of the file.
    m_pNotes = new QPlainTextEdit(this);
    m_pNotes->setReadOnly(true);
    m_pNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Six whole lines; more scroll.
    m_pNotes->setMaximumHeight(
        m_pNotes->fontMetrics().lineSpacing() * 6 +
        2 * (m_pNotes->frameWidth() +
             static_cast<int>(std::ceil(m_pNotes->document()->documentMargin()))));
    layout->addWidget(m_pNotes);

    auto* buttons = new QDialogButtonBox(this);
    m_pImport = buttons->addButton(Text(m_settings, kImport), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text(m_settings, kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 480);
    Replan();
}

void ImportDialog::SetShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

QRadioButton* ImportDialog::ModeButton(exchange::ImportMode mode) const {
    // The result is a button only for a mode whose integer value is 0, 1 or 2.
    return m_pModes[static_cast<int>(mode)];
}

void ImportDialog::Replan() {
    std::string error;
    // Plans with the current m_options into m_plan. The table and labels below then show whatever
    // m_plan holds.
    exchange::PlanImport(m_strText, m_data, m_options, m_plan, error);
    const CSettings* settings = &m_settings;
    m_pTable->setRowCount(static_cast<int>(m_plan.rows.size()));
    for (int r = 0; r < static_cast<int>(m_plan.rows.size()); ++r) {
        const exchange::RowReport& row = m_plan.rows[static_cast<std::size_t>(r)];
        QString notes;
        for (const exchange::Note& note : row.notes)
            notes += (notes.isEmpty() ? QString() : QStringLiteral("; ")) +
                     Utf8(exchange::NoteText(note, settings));
        const QString cells[4] = {
            QString::number(row.line), Utf8(exchange::OutcomeText(row.outcome, settings)),
            row.channel > 0 ? QString::number(row.channel) : QString(), notes};
        for (int c = 0; c < 4; ++c) {
            // setItem takes ownership of the new item and deletes any item left from the previous
            // plan at that cell.
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            m_pTable->setItem(r, c, item);
        }
    }
    m_pTable->resizeColumnsToContents();
    // Set again after the columns take their content widths, so the notes column still fills the
    // remaining width.
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // Every literal %1 in the text is replaced with the counts text.
    m_pCounts->setText(
        Text(m_settings, textid::kImportNothingYet)
            .replace(QStringLiteral("%1"), Utf8(exchange::CountsText(m_plan, settings))));
    QStringList notes;
    for (const std::string& line : exchange::NoteLines(m_plan, settings))
        notes << Utf8(line);
    m_pNotes->setPlainText(notes.join(QLatin1Char('\n')));
    // The notes box is hidden when the plan has no note lines.
    m_pNotes->setVisible(!notes.isEmpty());
    // Import stays disabled while the plan places no channels. For example, a file whose rows all
    // fail gives a plan with no channels.
    m_pImport->setEnabled(!m_plan.channels.empty());
}

void ImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again does not call the hook a second time.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        if (g_shownHook)
            g_shownHook(this);
    }
}

namespace channelexchange {

void OnImportChannels(QWidget* parent, RadioDocument& document, CSettings& settings,
                      MessageService& messages) {
    const QString path = messages.PromptFile(false, QString(), QString::fromLatin1(kCsvFilter));
    if (path.isEmpty())
        return;
    // Starts with a line break, so each error message shows the native path on its own line.
    const QString where = QStringLiteral("\n") + QDir::toNativeSeparators(path);
    std::string text;
    // Reading stops with an error when the file is larger than exchange::kMaxFileBytes. It is then
    // reported the same way as a file that cannot be read.
    if (!files::ReadWholeFile(QFile::encodeName(path).toStdString(), text,
                              exchange::kMaxFileBytes)) {
        messages.Show(Utf8(settings.GetMessage(kMsgCannotRead)) + where);
        return;
    }
    exchange::ImportPlan plan;
    std::string error;
    // The band limits the document holds bound the frequencies, as in the grid.
    document.ApplyBandLimitsToSettings();
    // Read after the band limits have been applied, so the options carry the document's limits.
    exchange::ImportOptions options = exchange::ImportOptions::FromSettings(settings);
    // This first plan only rejects a file that cannot be parsed. The dialog plans again, and its
    // plan is the one that is applied.
    if (!exchange::PlanImport(text, document.Data(), options, plan, error)) {
        messages.Show(Utf8(settings.GetMessage(kMsgCannotRead)) + where + QStringLiteral("\n") +
                      Utf8(error));
        return;
    }
    ImportDialog dialog(text, document.Data(), options, settings, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Checked again here, although the dialog disables Import for such a plan.
    if (dialog.Plan().channels.empty()) {
        messages.Show(Utf8(settings.GetMessage(kMsgNoRows)));
        return;
    }
    const exchange::ImportPlan& accepted = dialog.Plan();
    // accepted refers into dialog, which stays alive until the edit has run.
    document.Edit(settings.GetText(edittext::kImport),
                  [&accepted](CRadioData& data) { exchange::ApplyImport(data, accepted); });
}

void OnExportChannels(const RadioDocument& document, const CSettings& settings,
                      MessageService& messages) {
    QString path =
        messages.PromptFile(true, QStringLiteral("channels.csv"), QString::fromLatin1(kCsvFilter));
    if (!path.isEmpty())
        path = WithExtensionAsked(messages, settings, path, QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    const std::string text = exchange::ExportChannels(document.Data());
    // The whole CSV text is written in one call; on failure the message names the path.
    if (!files::WriteFileAtomically(QFile::encodeName(path).toStdString(), text.data(),
                                    text.size()))
        messages.Show(Utf8(settings.GetMessage(kMsgCannotSave)) + QStringLiteral("\n") +
                      QDir::toNativeSeparators(path));
}

} // namespace channelexchange
