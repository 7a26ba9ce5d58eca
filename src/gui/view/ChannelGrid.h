#pragma once

#include "gui/controls/FrequencyEdit.h"
#include "gui/controls/TextTable.h"

#include <QComboBox>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class CRadioData;
class CSettings;
class QKeyEvent;
struct ViewModel;

// The channel grid of the form: one row per shown channel, one column per
// channel field. Frequency, tone and name cells open an in-place editor laid
// over the cell at a click, the space key, F2 (the text kept) or a typed
// character (which the editor takes as its first); the six flag cells flip at
// a click or the space key. Tab and Enter commit an editor, Escape cancels
// it. Whole channels are selected by their numbers (column 0). The cells are the newest
// state of the channels: StoreGrid moves them into the view model, FillGrid
// rebuilds them from it. In the VHF + UHF range the grid shows one bank of 49
// channels, 1 to 49 with VFO A shown and 51 to 99 with VFO B; the row labels
// are the channel numbers.
class CChannelGrid : public QObject {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 12;
    static constexpr int kColRx = 1;
    static constexpr int kColTx = 2;
    static constexpr int kColName = 11;
    static constexpr int kIdFrequencyEditor = 1706;
    static constexpr int kIdToneEditor = 1701;
    static constexpr int kIdNameEditor = 1050;

    // The editors are made children of the grid's parent (the form page).
    CChannelGrid(CTextTable* grid, ViewModel& model, const CSettings& settings,
                 QObject* parent = nullptr);
    ~CChannelGrid() override;

    // The document's data, read-only: the grid draws from it.
    void SetRadioData(const CRadioData* data) { m_pRadioData = data; }
    // How a flag cell's flip reaches the document: one edit of channel
    // (0 to 98) made by column col.
    using FlagEdit =
        std::function<void(int channel, int col, const std::function<void(CRadioData&)>&)>;
    void SetFlagEdit(FlagEdit edit) { m_flagEdit = std::move(edit); }
    // Answers the shown VFO (0 A, 1 B), which picks the bank in the VHF + UHF range.
    void SetShownVfoSource(std::function<int()> source) { m_shownVfo = std::move(source); }

    // Headers, widths, alignment and row labels, then the three editors.
    void SetUp();
    // The shown bank's channels from the view model into the cells. An open
    // editor is closed without committing: its cell is being replaced.
    void FillGrid(int vfo);
    // An open editor commits first, then every shown row goes into the view
    // model; a row with an empty RX cell changes only its RX frequency.
    void StoreGrid(int vfo);
    // Commits whichever editor is open into the cell it was opened on.
    void CommitEditors();
    // A new document is shown: channel 1 at the top, no cursor, no selection,
    // no status note on an earlier frequency edit.
    void ShowFirstChannel();

    int ShownChannelCount() const;
    // Grid row (from 1) to channel index (0 to 98) for the shown VFO.
    int ChannelOfRow(int row, int vfo) const;
    // The grid column of a column id (its header text number); 0 for an unknown id.
    static int ColumnOfId(int id);
    // The grid row the last activation happened on, counted from 0.
    int CurrentRow() const { return m_nCurrentRow; }

    // The channels (0 to 98) of the selected rows of the shown bank, in
    // ascending order; with no rows selected, the channel of the current row.
    std::vector<int> SelectedChannels() const;
    // Selects the rows of count channels from first (in the shown bank) and
    // makes the first one current and visible.
    void SelectChannels(int first, int count);

    CTextTable* Grid() const { return m_pGrid; }
    FrequencyEdit* FrequencyEditor() const { return m_pFrequencyEdit; }
    QComboBox* ToneEditor() const { return m_pToneEdit; }
    FilteredEdit* NameEditor() const { return m_pNameEdit; }

signals:
    // The user changed a cell of channel's row in column col: an editor
    // committed a new value or a flag flipped. The cells hold the new value.
    void Edited(int channel, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How an edit of the current cell starts.
    enum class Start {
        Click, // the mouse: flags flip, editors open with their text selected
        Space, // the space key: as a click
        Edit,  // F2: editors open with the cursor after their text; flags stay
        Type,  // a typed character: as a click, but flags stay; the editor takes it
    };

    void CreateEditors();
    void DetachEditors();
    void FitColumnWidths();
    void Activate(Start how);
    void TypeIntoCell(int ch);
    void FlipFlag(int row, int col);
    void OpenLineEditor(QLineEdit* editor, int row, int col, bool selectAll);
    void OpenToneEditor(int row, int col);
    QRect EditorRect(int row, int col) const;
    void CommitFrequency();
    void CommitTone();
    void CommitName();
    void CommitEditor(QWidget* editor);
    void CloseEditor(QWidget* editor);
    QWidget* OpenEditor() const;
    bool IsOpen(const QWidget* editor) const;
    bool HandleKey(QObject* target, QKeyEvent* event);
    bool Advance();
    void ShowCurrentCell();
    void StoreRows(int vfo);
    void StoreRow(int row, int vfo);
    void FillRowFields(int row, int channel);
    void SetBandsFromRange();
    int ShownVfo() const;

    std::string Cell(int row, int col) const;
    void SetCell(int row, int col, const std::string& text);

    QPointer<CTextTable> m_pGrid;
    ViewModel& m_model;
    const CSettings& m_settings;
    const std::vector<std::string>& Tones() const;

    const CRadioData* m_pRadioData = nullptr;
    FlagEdit m_flagEdit;
    std::function<int()> m_shownVfo;
    QPointer<FrequencyEdit> m_pFrequencyEdit;
    QPointer<QComboBox> m_pToneEdit;
    QPointer<FilteredEdit> m_pNameEdit;
    // The cell each editor was opened on: the grid may move its current cell
    // before the editor loses the focus, and the edit still belongs here.
    QPoint m_frequencyCell;
    QPoint m_toneCell;
    QPoint m_nameCell;
    int m_nCurrentRow = 0;
    int m_nFilledVfo = -1; // the bank the rows show, for the row selection
    bool m_bCommitting = false;
};
