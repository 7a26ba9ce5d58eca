#pragma once

#include "core/codec/ViewModel.h"
#include "gui/view/CustomFormView.h"

#include <memory>

class CChannelGrid;
class CMainFrame;
class COptionPanel;
class CTypeGroup;
class CVfoGroup;
class CRadioData;
class QTableWidget;

// The main editor form (template 101): option panel, VFO group and channel
// grid. It owns the view model, moves values between the controls, the view
// model and the record store, and stores every option change at once.
class CTEVView : public CCustomFormView {
    Q_OBJECT

public:
    explicit CTEVView(CMainFrame* frame);
    ~CTEVView() override;

    // The first call relabels the form, sets up the grid and fills the fixed
    // lists; every call then shows the record store.
    void OnInitialUpdate() override;

    // DecodeAll into the view model, then the type group, the options, and
    // VFO A with the grid.
    void RefreshFromRadioData();
    // Status panes, then RefreshFromRadioData.
    void ReloadAfterTransfer();
    // Grid and option panel into the view model, then EncodeAll.
    void StoreToRadioData();
    // The VFO group into the checked VFO's record, EncodeVfo, the grid and
    // EncodeAll again.
    void StoreVfoToRadioData();
    // Gives the focus to the active window so that an open editor commits.
    void CommitEditors();

    // After an edit of the user: the form into the record store, and one undo
    // step when the store changed (an empty description reads "Edit"). What
    // the form shows of the store (a refresh, an undo) notes nothing.
    void NoteEdit(const std::string& description);
    // The record store shown again with the VFO (and so the bank) on screen
    // kept, noting nothing.
    void ShowRecordStore();
    // What an edit of the control is called in the Edit menu: its label, with
    // the VFO for the VFO group's controls.
    std::string EditDescription(int id) const;

    // Device > Read: unsaved edits are offered a save first (Cancel reads
    // nothing); the transfer dialog reads into a zero-filled buffer; only
    // a complete read reaches the image, the record store and the form, is
    // kept as a backup and makes an untitled, unsaved document. Device >
    // Write: the form into the record store and the image, then the transfer
    // dialog writes the image, asking when the radio's own tuning values
    // differ from the image's (CMainFrame::CheckTuning).
    void OnDeviceRead();
    void OnDeviceWrite();

    const ViewModel& Model() const { return m_model; }
    QTableWidget* Grid() const;
    CChannelGrid* ChannelGrid() const { return m_pChannelGrid; }
    bool IsVfoAShown() const;

    static constexpr int kTemplateId = 101;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpGrid();
    void SetUpLists();
    void ConnectCommands();
    void OnControlCommand(int id, bool isButton);
    void ConnectEditNotes();
    QWidget* LabelOf(const QWidget* control) const;

    // The panel's groups reach the view model, the record store, the grid
    // and the control helpers below.
    friend class COptionPanel;
    friend class CTypeGroup;
    friend class CVfoGroup;

    void FillGrid(int vfo);
    void StoreGrid(int vfo);
    int CheckedVfo() const;

    // SelectText and SetCheck remember what they showed; TakeText and
    // TakeCheck move a list or check box into the view model only when the
    // user changed it since, so a value the control cannot show (no item for
    // it) keeps the model's value, and with it the stored bytes.
    void SelectText(int id, const std::string& text);
    std::string SelectedText(int id) const;
    void SetCheck(int id, int state);
    int GetCheck(int id) const;
    void MarkShown(int id);
    bool ChangedSinceShown(int id) const;
    // A value taken becomes what the control shows from then on.
    void TakeText(int id, std::string& target);
    void TakeCheck(int id, int& target);
    void SetEditText(int id, const std::string& text);
    std::string EditText(int id) const;

    CMainFrame* m_pFrame;
    CRadioData* m_pRadioData = nullptr;
    ViewModel m_model;
    CChannelGrid* m_pChannelGrid = nullptr; // child of the view
    bool m_bFirstUpdate = true;
    bool m_bNoting = false;  // NoteEdit stores the form, which may commit an editor
    bool m_bShowing = false; // ShowRecordStore is putting values into the controls
    std::unique_ptr<COptionPanel> m_pOptionPanel;
    std::unique_ptr<CTypeGroup> m_pTypeGroup;
    std::unique_ptr<CVfoGroup> m_pVfoGroup;
};
