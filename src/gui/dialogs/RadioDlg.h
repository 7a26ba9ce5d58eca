#pragma once

#include "core/codec/MemoryMap.h"
#include "gui/dialogs/ShownHookDialog.h"

#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

class CGridCellEditor;
class CTextTable;
class CSettings;
class RadioDocument;
class QComboBox;
class QPushButton;

// Radio (template 155): the FM receiver's current frequency in the VFOFREQ
// list and its 16 presets in a grid with an in-place drop-down of the FM
// list. OK writes the 17 bytes, Cancel nothing. A value the user did not
// change keeps its stored byte, also where no entry of the list stands for it.
class CRadioDlg : public CShownHookDialog {
    Q_OBJECT

public:
    // fmList: the application's 212 FM texts (87.0 ... 108.0, then the entry
    // for no frequency).
    // OK stores the changed presets as one edit of document.
    CRadioDlg(RadioDocument& document, const CSettings& settings,
              const std::vector<std::string>& fmList, QWidget* parent = nullptr);
    ~CRadioDlg() override;

    // View > Radio: the form into the record store, then the dialog, modal.
    static void RunCommand(QWidget* parent, RadioDocument& document, const CSettings& settings,
                           const std::vector<std::string>& fmList);

    CTextTable* Grid() const { return m_pGrid; }
    QComboBox* VfoFreqList() const { return m_pVfoFreq; }
    QComboBox* Editor() const { return m_pEditor; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    bool IsEditorOpen() const;

    static constexpr int kTemplateId = 155;
    static constexpr int kIdEditor = 1601;
    static constexpr int kPresetCount = memmap::kFmBytes - 1;
    static constexpr int kEmptyPreset = 255;

public slots:
    void accept() override;

private:
    void SetUpGrid();
    void FillVfoFreqList();
    QString FmText(int index) const;
    int FmIndexOf(const QString& text) const;

    RadioDocument& m_document;
    const CSettings& m_settings;
    QStringList m_fmList;
    CTextTable* m_pGrid = nullptr;
    QComboBox* m_pVfoFreq = nullptr;
    QComboBox* m_pEditor = nullptr;
    std::unique_ptr<CGridCellEditor> m_pCellEditor;
    int m_nVfoFreqShown = -1; // the VFOFREQ item selected at the start
    std::array<int, memmap::kFmBytes> m_stored{};
    QStringList m_shownPresets; // the texts of rows 1 to 16 at the start
};
