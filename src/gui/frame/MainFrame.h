#pragma once

#include "core/document/RadioDocument.h"
#include "core/link/TransferEngine.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <string>

class CSettings;
class CTEVView;
class MessageService;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The main window: the form view in its middle, toolbar, status bar with the
// port and range panes, the main menu with its localisation and the removal of
// service entries by menu level, the accelerators and the close question.
// Every menu entry, toolbar button and accelerator reaches OnCommand with its
// command id; the parts that carry a command out register a handler for it.
class CMainFrame : public QMainWindow, private DocumentObserver {
    Q_OBJECT

public:
    // Builds toolbar, status bar and menu, shows the range pane and applies the
    // menu level of Settings.ini.
    // settings: what the menus, panes and questions read; the port pane
    // and the range pane show its port and range.
    explicit CMainFrame(CSettings& settings);
    ~CMainFrame() override;

    void SetView(CTEVView* view);
    // The document the title, the panes and the Edit menu follow; set once.
    void SetDocument(RadioDocument* document);
    // Asked when the window is to close; true closes it.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // Where the frame's questions (model, tuning) are asked.
    void SetMessageService(MessageService* messages) { m_pMessages = messages; }
    CTEVView* GetActiveView() const { return m_pView; }

    // " COM%d " in the port pane; the device behind the number in its tooltip.
    void SetPortPane(int port);
    // The name of the active range (a range index above 2 is lowered to 2).
    void SetRangePane();
    // SetRangePane, then SetPortPane with the current port.
    void UpdatePanes();
    // Called after the handshake of a transfer with the mode, the radio's
    // identity text, 0 and its identity byte. A read takes every radio; a
    // write into a radio whose identity begins with no name of ModelList nor
    // with the image's model is asked about first (default No).
    bool CheckModel(int mode, const std::string& identityText, int reserved,
                    unsigned char identityByte);
    // Called by a write whose data holds other tuning values than the radio
    // (16 bytes each): Yes writes the data's, No (the default) keeps the
    // radio's own, Cancel writes nothing.
    TransferEngine::TuningChoice CheckTuning(const unsigned char* radioTuning,
                                             const unsigned char* imageTuning);

    // Menu titles (32790 + position) and entries (by command id) from the
    // language file; a missing text gives an empty title or entry.
    void RelabelMenus();
    // The status bar's idle text, the recent-file placeholder and the panes
    // in the language now in use (after View > Language).
    void RelabelPanes();
    QMenu* LanguageMenu() const { return m_pLanguageMenu; }
    // "name.dat – title": the document's file name (without a file, language
    // text 2240, "Untitled"), a '*' after it while there are unsaved edits,
    // then the window title. Refreshed after every command and every
    // kTitleRefreshMs.
    void UpdateFrameTitle();
    static constexpr int kTitleRefreshMs = 1000;

    // The handler of a command; entries without one are disabled, as are the
    // entries of commands that later parts of the program provide.
    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasCommandHandler(int id) const { return m_handlers.contains(id); }
    // Runs the handler of a command; answers false when it has none.
    bool OnCommand(int id);

    // Undo and Redo name the step they would take back, and are enabled only
    // when there is one (after every change of the document's history).
    void UpdateEditActions();
    QMenu* EditMenu() const { return m_pEditMenu; }

    // The entry of a command in the menu; nullptr when it is not there (E2 Map
    // below menu level 9).
    QAction* MenuAction(int id) const;
    QMenu* TopMenu(int position) const;
    int TopMenuCount() const;
    // The recent-file entries shown (at most four).
    void SetRecentFiles(const QStringList& paths);

    QLabel* PortPane() const { return m_pPortPane; }
    QLabel* RangePane() const { return m_pRangePane; }
    QLabel* MessagePane() const { return m_pMessagePane; }
    QToolBar* ToolBar() const { return m_pToolBar; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateAccelerators();
    void CreateEditMenu();
    void CreateBulkEditEntries();
    void CreateLanguageMenu();
    void CreateConfigAndFleetEntries();
    void CheckLanguage();
    void RelabelBulkAndLanguage();
    void CreateGridShortcuts(QWidget* grid);
    void ApplyMenuLevel(int level);
    void UpdateToolTips();
    QAction* CommandAction(int id, const QString& text);

    void DocumentChanged(const DocumentChange& change) override;

    CSettings& m_settings;
    CTEVView* m_pView = nullptr;
    RadioDocument* m_pDocument = nullptr;
    std::function<bool()> m_closeQuery;
    MessageService* m_pMessages = nullptr;
    int Ask(const std::string& question, unsigned type) const;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pMessagePane = nullptr;
    QLabel* m_pPortPane = nullptr;
    QLabel* m_pRangePane = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;     // beside the template menus, not one of them
    QMenu* m_pLanguageMenu = nullptr; // View > Language
    QAction* m_pRecentPlaceholder = nullptr;
    QList<QAction*> m_recentActions;
    QList<QMenu*> m_topMenus;
    QMap<int, QAction*> m_menuActions;
    QMultiMap<int, QAction*> m_commandActions; // menu and toolbar
    QMap<int, std::function<void()>> m_handlers;
};
