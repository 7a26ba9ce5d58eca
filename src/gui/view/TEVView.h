#pragma once

#include "core/codec/ViewModel.h"
#include "core/document/RadioDocument.h"
#include "core/link/TransferEngine.h"
#include "gui/view/CustomFormView.h"

#include <memory>

class CChannelGrid;
class MessageService;
class CSettings;
class QComboBox;
class QLabel;
class COptionPanel;
class CTypeGroup;
class CVfoGroup;
class CRadioData;
class QTableWidget;

// What the form asks of whoever keeps the document's file.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // Offers to save unsaved edits; false when the user cancelled.
    virtual bool SaveModified() = 0;
    // A complete read becomes the document (untitled, unsaved).
    virtual void LoadFromRadio(const MemoryImage& image) = 0;
    virtual MessageService& Messages() = 0;
    // The main window's panes and title, shown again after a transfer or a
    // change of range; the message pane for notes (may be null).
    virtual void ShowPanes() = 0;
    virtual void ShowTitle() = 0;
    virtual QLabel* MessagePane() = 0;
    // The questions asked after the handshake of a transfer.
    virtual TransferEngine::ModelCheck ModelCheck() = 0;
    virtual TransferEngine::TuningCheck TuningCheck() = 0;
};

// The main editor form (template 101): option panel, VFO group and channel
// grid. It draws the document into the controls (through the view model, the
// texts the controls show) whenever the document says it changed, and hands
// every edit of the user back to the document as one call.
class CTEVView : public CCustomFormView, private DocumentObserver {
    Q_OBJECT

public:
    // settings: the program's settings, which the form reads (languages,
    // ranges, the port) and changes (range, model name).
    CTEVView(QWidget* parent, CSettings& settings);
    ~CTEVView() override;

    // The document the form shows and edits; set once, before the first
    // update. The view observes it until the view goes.
    void SetDocument(RadioDocument* document);
    void SetHost(ViewHost* host) { m_pHost = host; }
    RadioDocument* Document() const { return m_pDocument; }
    CSettings& Settings() const { return m_settings; }
    ViewHost* Host() const { return m_pHost; }

    // The first call relabels the form, sets up the grid and fills the fixed
    // lists; every call then shows the document.
    void OnInitialUpdate() override;

    // DecodeAll into the view model, then the type group, the options, and
    // VFO A with the grid.
    void RefreshFromDocument();
    // Status panes, then RefreshFromDocument.
    void ReloadAfterTransfer();
    // Gives the focus to the active window so that an open editor commits.
    void CommitEditors();
    // Open editors commit and whatever the form holds that the document does
    // not yet becomes an edit of its own. Commands that use the document
    // (save, write, print, the dialogs) call this first.
    void CommitEdits();

    // After an edit of the user: the form into the document as one edit (an
    // empty description reads "Edit"), which is one undo step when a byte
    // changed. What the form shows of the document (a refresh, an undo)
    // notes nothing.
    void NoteEdit(const std::string& description);
    // The document shown again with the VFO (and so the bank) on screen
    // kept, noting nothing.
    void ShowDocument();
    // What an edit of the control is called in the Edit menu: its label, with
    // the VFO for the VFO group's controls.
    std::string EditDescription(int id) const;

    // Device > Read: unsaved edits are offered a save first (Cancel reads
    // nothing); the transfer dialog reads into a zero-filled buffer; only
    // a complete read reaches the image, the record store and the form, is
    // kept as a backup and makes an untitled, unsaved document. Device >
    // Write: the form into the record store and the image, then the transfer
    // dialog writes the image, asking when the radio's own tuning values
    // differ from the image's (ViewHost::TuningCheck).
    void OnDeviceRead();
    void OnDeviceWrite();

    const ViewModel& Model() const { return m_model; }
    QTableWidget* Grid() const;
    CChannelGrid* ChannelGrid() const { return m_pChannelGrid; }
    bool IsVfoAShown() const;
    // Above the grid: which bank of channels it shows ("Channels 51-99 (VFO
    // B)"); choosing a bank there is a click on its VFO button, and either
    // shows the other's choice. Disabled in a range with one bank.
    QComboBox* BankSelector() const { return m_pBankSelector; }

    static constexpr int kTemplateId = 101;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DocumentChanged(const DocumentChange& change) override;
    // The controls into the view model: the grid's bank, the options and
    // the VFO on screen. What the user left as shown keeps the model's value.
    void GatherForm();
    // The view model into data: both VFOs, then everything else.
    void EncodeForm(CRadioData& data) const;
    // One edit of the document made by the form itself: the form is not
    // drawn again from it, it shows the edit already.
    bool ApplyEdit(const std::string& description, const RadioDocument::Change& change,
                   const DocumentChange& what = DocumentChange::All());
    void SetUpGrid();
    void SetUpLists();
    void ConnectCommands();
    void OnControlCommand(int id, bool isButton);
    void ConnectEditNotes();
    // "Edit RX Freq of channel 12": an edit of a grid cell in the Edit menu.
    std::string CellDescription(int channel, int col) const;
    QWidget* LabelOf(const QWidget* control) const;
    // A question through the host's message service; without a host the
    // answer is the one that changes nothing.
    int Ask(const QString& text, unsigned type) const;

    // The panel's groups reach the view model, the record store, the grid
    // and the control helpers below.
    friend class COptionPanel;
    friend class CTypeGroup;
    friend class CVfoGroup;

    void FillGrid(int vfo);
    void StoreGrid(int vfo);
    void CreateBankSelector(QWidget* grid);
    void ShowBank(int vfo);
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

    CSettings& m_settings;
    RadioDocument* m_pDocument = nullptr;
    ViewHost* m_pHost = nullptr;
    const CRadioData* m_pRadioData = nullptr; // the document's, read-only
    ViewModel m_model;
    CChannelGrid* m_pChannelGrid = nullptr; // child of the view
    QComboBox* m_pBankSelector = nullptr;   // on the page, above the grid
    bool m_bFirstUpdate = true;
    bool m_bNoting = false;  // an edit of the form is going into the document
    bool m_bShowing = false; // ShowDocument is putting values into the controls
    std::unique_ptr<COptionPanel> m_pOptionPanel;
    std::unique_ptr<CTypeGroup> m_pTypeGroup;
    std::unique_ptr<CVfoGroup> m_pVfoGroup;
};
