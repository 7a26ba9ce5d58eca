#pragma once

#include "core/exchange/ChannelCsv.h"

#include <QDialog>
#include <functional>
#include <string>

class CRadioData;
class CSettings;
class MessageService;
class RadioDocument;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// File > Import Channels: where the rows go (the empty channels from the first
// one or from channel N, or all channels replaced), every row with its CSV
// line and the summary (counts, changes by kind with their lines), recomputed
// at each choice. Nothing changes before
// Import is pressed; Cancel is the way back.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    using ShownHook = std::function<void(ImportDialog*)>;

    ImportDialog(const std::string& csvText, const CRadioData& data,
                 const exchange::ImportOptions& options, const CSettings& settings,
                 QWidget* parent = nullptr);

    // Called once when the dialog is first shown (tests answer it there).
    static void SetShownHook(ShownHook hook);

    const exchange::ImportPlan& Plan() const { return m_plan; }
    QRadioButton* ModeButton(exchange::ImportMode mode) const;
    QSpinBox* StartChannel() const { return m_pStart; }
    QTableWidget* Summary() const { return m_pTable; }
    QLabel* Counts() const { return m_pCounts; }
    QPlainTextEdit* Notes() const { return m_pNotes; }
    QPushButton* ImportButton() const { return m_pImport; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Replan();

    std::string m_strText;
    const CRadioData& m_data;
    const CSettings& m_settings;
    exchange::ImportOptions m_options;
    exchange::ImportPlan m_plan;
    QRadioButton* m_pModes[3] = {};
    QSpinBox* m_pStart = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pCounts = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
    QPushButton* m_pImport = nullptr;
    bool m_bShownOnce = false;
};

// The two File menu commands.
// File > Import Channels: a CSV file planned against the document's band
// limits, the import dialog, and the accepted rows as one edit of document.
// File > Export Channels: the document's channels into a CSV file.
namespace channelexchange {
void OnImportChannels(QWidget* parent, RadioDocument& document, CSettings& settings,
                      MessageService& messages);
void OnExportChannels(const RadioDocument& document, const CSettings& settings,
                      MessageService& messages);
} // namespace channelexchange
