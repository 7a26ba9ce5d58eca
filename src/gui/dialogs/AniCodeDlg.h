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
class CRadioData;
class CSettings;
class RadioDocument;
class FilteredEdit;
class QComboBox;
class QPushButton;

// ANI CODE (template 159): one of the ten groups of 80 ANI codes at a time in
// a two-column grid, an in-place editor over the code cells and the GROUP list
// to switch groups. The edits of every group stay in the dialog until OK,
// which stores the codes the user changed; Cancel discards them all. A code
// the user left alone keeps its stored bytes, even where its text cannot
// show them exactly.
class CAniCodeDlg : public CShownHookDialog {
    Q_OBJECT

public:
    // OK stores the changed codes as one edit of document.
    CAniCodeDlg(RadioDocument& document, const CSettings& settings, QWidget* parent = nullptr);
    ~CAniCodeDlg() override;

    // View > ANI: the dialog, modal.
    static void RunCommand(QWidget* parent, RadioDocument& document, const CSettings& settings);

    CTextTable* Grid() const { return m_pGrid; }
    QComboBox* GroupList() const { return m_pGroup; }
    FilteredEdit* Editor() const { return m_pEditor; }
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    // The group shown, 0 to 9.
    int CurrentGroup() const { return m_nGroup; }
    bool IsEditorOpen() const;

    // The 66 characters the editor takes.
    static const char kAllowed[];

    static constexpr int kTemplateId = 159;
    static constexpr int kCodeLength = 6;

public slots:
    void accept() override;

private:
    void SetUpGrid();
    void SetUpGroupList();
    void LoadGroup(int group);
    void StoreShownGroup();
    void OnGroupChanged(int position);
    void WriteChangedCodes(CRadioData& data, int group) const;

    RadioDocument& m_document;
    const CSettings& m_settings;
    CTextTable* m_pGrid = nullptr;
    QComboBox* m_pGroup = nullptr;
    FilteredEdit* m_pEditor = nullptr;
    int m_nGroup = 0;
    std::unique_ptr<CGridCellEditor> m_pCellEditor;
    // Per group, once shown: the codes as read and as edited in the dialog.
    std::array<std::vector<std::string>, memmap::kAniGroups> m_read;
    std::array<QStringList, memmap::kAniGroups> m_edited;
};
