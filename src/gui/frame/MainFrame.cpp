/*
 * Builds the main window from fixed tables: the menus, the Edit menu, the toolbar, the status
 * panes and the window keys. Every menu entry, toolbar button and key carries a command id and
 * reaches OnCommand, which runs the handler registered for that id through SetCommandHandler. An
 * action is enabled only while a handler for its id exists. Texts come from the settings' language
 * file, with the tables' English where a text is missing, and the Relabel methods apply them again
 * after a language change. The frame observes the document to refresh the undo and redo texts, the
 * panes and the title, and asks the transfer engine's model and tuning questions through the
 * message service.
 */
#include "gui/frame/MainFrame.h"

#include "core/document/EditTexts.h"
#include "core/link/ComPorts.h"
#include "core/link/RadioIdentity.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/Icons.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/ToolIcons.h"
#include "gui/view/TEVView.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// Table ids of 0 and -1 are no commands: a separator line, and the place where the recent-file
// entries go.
constexpr int kSeparator = 0;
constexpr int kRecentList = -1;

// The main menu with the template texts the language file replaces.
struct MenuEntry {
    // Index into kTopMenus, so 0 is File and 4 is Help.
    int menu; // top-level position
    int id;   // command id, kSeparator or kRecentList
    const char* text;
};

// Titles in menu-bar order. The Edit menu is inserted later, between File and Device, so these
// indexes do not match the bar's positions once it exists.
const char* const kTopMenus[] = {"&File", "&Device", "&View", "&Com Port", "&Help"};

// The "\t" in these literals is a real tab, so the shortcut shows right-aligned in the menu
// without going through MenuText.
const MenuEntry kMenu[] = {
    {0, commandid::kFileNew, "&New\tCtrl+N"},
    {0, commandid::kFileOpen, "&Open...\tCtrl+O"},
    {0, commandid::kFileSave, "&Save\tCtrl+S"},
    {0, commandid::kFileSaveAs, "Save &As..."},
    {0, commandid::kFileImport, "&Import Channels..."},
    {0, commandid::kFileExport, "E&xport Channels..."},
    {0, kSeparator, ""},
    {0, commandid::kFilePrint, "&Print\tCtrl+P"},
    {0, commandid::kFilePrintPreview, "Print Vie&w"},
    {0, commandid::kFilePrintSetup, "P&rint Setup..."},
    {0, kSeparator, ""},
    {0, kRecentList, "Recently File"},
    {0, kSeparator, ""},
    {0, commandid::kFileExit, "&Exit\tCtrl+Q"},
    {1, commandid::kDeviceRead, "&Read\tCtrl+R"},
    {1, kSeparator, ""},
    {1, commandid::kDeviceWrite, "&Write\tCtrl+W"},
    {1, kSeparator, ""},
    {1, commandid::kDeviceE2Map, "E2 Map(&E)\t F5"},
    {2, commandid::kViewToolBar, "&Tool Bar"},
    {2, commandid::kViewStatusBar, "&Status Bar"},
    {2, kSeparator, ""},
    {2, commandid::kViewRadio, "Radio"},
    {2, kSeparator, ""},
    {2, commandid::kViewAni, "ANI"},
    {2, kSeparator, ""},
    {2, commandid::kViewAdjust, "&Adjust"},
    {3, commandid::kComPort, "&Port"},
    {4, commandid::kHelpIndex, "I&ndex"},
    {4, kSeparator, ""},
    {4, commandid::kHelpAbout, "&About ..."},
};

// The Edit menu, after File. Its title and entries have language numbers of
// their own (core/document/EditTexts.h); 0 is a separator.
const MenuEntry kEditMenu[] = {
    {0, commandid::kEditUndo, "&Undo\tCtrl+Z"},
    {0, commandid::kEditRedo, "&Redo\tCtrl+Y"},
    {0, kSeparator, ""},
    {0, commandid::kEditCut, "Cu&t\tCtrl+X"},
    {0, commandid::kEditCopy, "&Copy\tCtrl+C"},
    {0, commandid::kEditPaste, "&Paste\tCtrl+V"},
    {0, commandid::kEditDelete, "&Delete\tDel"},
    {0, kSeparator, ""},
    {0, commandid::kEditInsert, "&Insert Empty Channel Above"},
    {0, commandid::kEditMoveUp, "M&ove Up\tAlt+Up"},
    {0, commandid::kEditMoveDown, "Move Do&wn\tAlt+Down"},
    {0, kSeparator, ""},
    {0, commandid::kEditSortRx, "Sort by R&X Frequency"},
    {0, commandid::kEditSortName, "Sort by &Name"},
};

// Toolbar buttons, left to right; 0 is a separator.
const int kToolBar[] = {commandid::kFileNew,
                        commandid::kFileOpen,
                        commandid::kFileSave,
                        0,
                        commandid::kEditUndo,
                        commandid::kEditRedo,
                        0,
                        commandid::kFilePrint,
                        0,
                        commandid::kDeviceRead,
                        0,
                        commandid::kComPort,
                        commandid::kDeviceWrite,
                        0,
                        commandid::kHelpAbout};

// Accelerators of the main window. F1 and Shift+F1 reach help and context
// help; pane switching has no command behind it and does nothing; copy, cut, paste and undo are
// left to the edit fields, where users expect them to work.
struct Accelerator {
    // An id of 0 creates the shortcut without connecting it, so the key is taken from the focused
    // widget and does nothing.
    QKeySequence key;
    int id; // 0: swallowed
};

// Texts that set the width of the status panes when they are created.
const char* const kPortPaneWidthText = "9COM99";
// Both texts only set the panes' starting width through Pane. They are never shown.
const char* const kRangePaneWidthText = " 440 - 450 MHz ";

// Language files write the tab before a shortcut as "\t".
QString MenuText(const std::string& text) {
    QString s = Utf8(text);
    // A language file holds a backslash followed by 't'. Turning it into a real tab keeps the
    // shortcut column aligned like the built-in texts.
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return s;
}

// A menu entry as a tooltip: "Open... (Ctrl+O)", mnemonics removed ("&&"
// stays "&", a Chinese-style "(&R)" goes whole).
QString ToolTipOf(const QString& menuText) {
    // Example: "&Open...\tCtrl+O" splits at the tab into "&Open..." and "Ctrl+O". A text without a
    // tab keeps its whole name and gets no bracket.
    const int tab = static_cast<int>(menuText.indexOf(QLatin1Char('\t')));
    QString name = tab < 0 ? menuText : menuText.left(tab);
    const QString shortcut = tab < 0 ? QString() : menuText.mid(tab + 1).trimmed();
    // Example: "E2 Map(&E)\t F5" loses "(&E)", and the trimmed shortcut gives "E2 Map (F5)".
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^)]\\)"));
    name.remove(bracketed);
    // An escaped "&&" is first parked as \x01 so that removing single '&' mnemonics leaves it
    // alone, then it is restored as one '&'.
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    name = name.trimmed();
    return shortcut.isEmpty() ? name : name + QStringLiteral(" (") + shortcut + QLatin1Char(')');
}

// A language text, or the template's English where the language file has none.
QString LanguageText(const CSettings& settings, int number, const char* english) {
    // The check is on emptiness only. A language text made of spaces still replaces the English.
    const std::string text = settings.GetText(number);
    return text.empty() ? QString::fromLatin1(english) : Utf8(text);
}

// A pane as wide as the widest text it will show, its creation text at least.
QLabel* Pane(const QStringList& widthTexts, QWidget* parent) {
    auto* pane = new QLabel(parent);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // Four pixels of padding on each side, inside the frame on each side.
    const int margins = 2 * (pane->frameWidth() + 4);
    int width = 0;
    for (const QString& text : widthTexts)
        width = std::max(width, pane->fontMetrics().horizontalAdvance(text));
    // The width is fixed, so a later text wider than every width text is cut rather than widening
    // the pane.
    pane->setFixedWidth(width + margins);
    return pane;
}

// A recent file as the menu shows it: the home folder as "~", a long path cut
// in the middle so the file name stays whole; "&" doubled so it is no mnemonic.
QString RecentFileText(const QString& path) {
    // Example of the cut: a name "channels.tev" of 12 characters keeps 48 - 12 - 4 = 32 leading
    // characters, and "..." plus "/" plus the name brings the result to exactly 48. A name longer
    // than 44 characters leaves only ".../name".
    constexpr int kMaxChars = 48;
    QString text = path;
    const QString home = QDir::homePath();
    // A home of "/" is left alone. The mid() keeps the slash, so "/home/u/a.tev" becomes
    // "~/a.tev".
    if (home.size() > 1 && text.startsWith(home + QLatin1Char('/')))
        text = QLatin1Char('~') + text.mid(home.size());
    if (text.size() > kMaxChars) {
        const QString name = QFileInfo(text).fileName();
        const int keep = std::max(0, kMaxChars - static_cast<int>(name.size()) - 4);
        text = text.left(keep) + QStringLiteral("...") + QLatin1Char('/') + name;
    }
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

// The order of these calls matters. The Edit menu needs the top menus to insert before, the bulk
// entries need the Edit menu, the config entries need File's Export and Device's Write, the
// toolbar's tooltips need the menu texts, SetRangePane needs the range pane, and ApplyMenuLevel
// trims Device only after every entry is in place.
CMainFrame::CMainFrame(CSettings& settings) : m_settings(settings) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(icons::AppIcon());
    CreateMenus();
    CreateEditMenu();
    CreateBulkEditEntries();
    CreateLanguageMenu();
    CreateConfigAndFleetEntries();
    CreateToolBar();
    CreateStatusBar();
    SetRangePane();
    CreateAccelerators();
    ApplyMenuLevel(m_settings.GetLevel());
    // The '*' of unsaved edits follows the form while the user works.
    auto* titleTimer = new QTimer(this);
    // The timer also catches changes that send no document notice. UpdateFrameTitle only sets a
    // title that differs, so each tick costs little.
    connect(titleTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            UpdateFrameTitle();
    });
    titleTimer->start(kTitleRefreshMs);
}

// Unregistering keeps the document from notifying a frame that no longer exists.
CMainFrame::~CMainFrame() {
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
}

// The frame observes one document at a time. Passing nullptr only detaches it from the old one.
void CMainFrame::SetDocument(RadioDocument* document) {
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->AddObserver(this);
}

// Only a whole-document change can alter the range and port panes. Every change may alter the undo
// and redo state.
void CMainFrame::DocumentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::Everything)
        UpdatePanes();
    UpdateEditActions();
    if (isVisible())
        UpdateFrameTitle();
}

// A null view clears the central widget and skips the sizing.
void CMainFrame::SetView(CTEVView* view) {
    m_pView = view;
    setCentralWidget(view);
    if (!view)
        return;
    if (view->Grid())
        CreateGridShortcuts(view->Grid());
    // A restored (un-maximised) window shows the whole form, as far as the
    // screen allows.
    const QWidget* page = view->widget();
    // Uses the scroll area's inner page when there is one, because the scroll area's own size is
    // only the window's current viewport.
    const QSize form = page ? page->size() : view->sizeHint();
    // What the menu, tool and status bars take around the view, as laid out.
    if (layout())
        layout()->activate();
    // Activating the layout first makes this difference reflect the laid-out bars rather than
    // stale sizes.
    const QSize chrome = size() - view->size();
    const int frame = 2 * view->frameWidth();
    // Example: a 800x600 form with a 1-pixel view frame and 70 pixels of bars wants 802x672.
    QSize want = form + QSize(frame, frame) + chrome.expandedTo(QSize(0, 0));
    if (const QScreen* s = screen()) {
        // A side cut by the screen brings a scroll bar that the other side
        // makes room for.
        const QSize screenSize = s->availableGeometry().size();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize whole = want;
        // Continuing the example on a 1366x650 screen with a 15-pixel bar: the height is cut, so
        // the width grows to 817, and the result is bounded to 817x650.
        if (whole.width() > screenSize.width())
            want.rheight() += bar;
        if (whole.height() > screenSize.height())
            want.rwidth() += bar;
        want = want.boundedTo(screenSize);
    }
    // The window only grows here and is never shrunk below its present size.
    resize(want.expandedTo(size()));
}

// The id stored as data lets UpdateToolTips and SetRecentFiles find it again. Several actions may
// share an id, such as a menu entry and its toolbar button, as values(id) shows.
QAction* CMainFrame::CommandAction(int id, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_commandActions.insert(id, action);
    return action;
}

void CMainFrame::CreateMenus() {
    for (int p = 0; p < static_cast<int>(std::size(kTopMenus)); ++p)
        m_topMenus.append(menuBar()->addMenu(QString::fromLatin1(kTopMenus[p])));
    m_pFileMenu = m_topMenus[0];

    for (const MenuEntry& e : kMenu) {
        QMenu* menu = m_topMenus[e.menu];
        if (e.id == kSeparator) {
            menu->addSeparator();
        } else if (e.id == kRecentList) {
            // The placeholder marks where SetRecentFiles inserts entries, and it is shown only
            // while the list is empty.
            m_pRecentPlaceholder =
                menu->addAction(LanguageText(m_settings, textid::kRecentFileEmpty, e.text));
            m_pRecentPlaceholder->setEnabled(false);
        } else {
            QAction* action = CommandAction(e.id, QString::fromLatin1(e.text));
            menu->addAction(action);
            m_menuActions.insert(e.id, action);
        }
    }

    // Tool Bar and Status Bar show and hide their bars, with check marks.
    for (int id : {commandid::kViewToolBar, commandid::kViewStatusBar}) {
        QAction* action = m_menuActions.value(id);
        // Both bars start visible, so both check marks start set.
        action->setCheckable(true);
        action->setChecked(true);
    }
    SetCommandHandler(commandid::kViewToolBar, [this] {
        // The check mark is set again from the bar's real visibility, so the two cannot drift
        // apart when the action toggles itself on trigger.
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
        m_menuActions.value(commandid::kViewToolBar)->setChecked(m_pToolBar->isVisible());
    });
    SetCommandHandler(commandid::kViewStatusBar, [this] {
        statusBar()->setVisible(!statusBar()->isVisible());
        m_menuActions.value(commandid::kViewStatusBar)->setChecked(statusBar()->isVisible());
    });
    SetCommandHandler(commandid::kFileExit, [this] { close(); });

    // At this point only the three handlers above exist, so every other entry starts disabled
    // until SetCommandHandler registers its handler.
    for (auto it = m_commandActions.begin(); it != m_commandActions.end(); ++it)
        it.value()->setEnabled(m_handlers.contains(it.key()));
}

void CMainFrame::CreateEditMenu() {
    m_pEditMenu = new QMenu(LanguageText(m_settings, edittext::kMenuTitle, "&Edit"), this);
    m_pEditMenu->setObjectName(QStringLiteral("EditMenu"));
    // Inserting before Device's menu action places Edit second on the bar, right after File.
    menuBar()->insertMenu(m_topMenus.value(1)->menuAction(), m_pEditMenu);
    for (const MenuEntry& e : kEditMenu) {
        if (e.id == kSeparator) {
            m_pEditMenu->addSeparator();
            continue;
        }
        QAction* action = CommandAction(e.id, MenuText(e.text));
        // Keeps the text without any undo description. UpdateEditActions falls back to it when the
        // language file has no text.
        action->setProperty("plainText", action->text());
        // Disabled until a handler exists and, for undo and redo, until the history allows them.
        action->setEnabled(false);
        m_pEditMenu->addAction(action);
        m_menuActions.insert(e.id, action);
    }
}

// --- Bulk edits and the language -------------------------------------------------

// Edit > Set Field... and Fill Series..., after the row commands.
void CMainFrame::CreateBulkEditEntries() {
    const MenuEntry entries[] = {
        {0, commandid::kEditSetField, "Set &Field..."},
        {0, commandid::kEditFillSeries, "Fill &Series..."},
    };
    m_pEditMenu->addSeparator();
    for (const MenuEntry& e : entries) {
        // These ids double as their language-file text numbers.
        QAction* action = CommandAction(e.id, LanguageText(m_settings, e.id, e.text));
        action->setEnabled(m_handlers.contains(e.id));
        m_pEditMenu->addAction(action);
        m_menuActions.insert(e.id, action);
    }
}

// File > Export and Import Configuration after the channel lists, Device >
// Write to Several Radios after Write.
void CMainFrame::CreateConfigAndFleetEntries() {
    const MenuEntry entries[] = {
        {0, commandid::kFileExportConfig, "E&xport Configuration..."},
        {0, commandid::kFileImportConfig, "I&mport Configuration..."},
        {1, commandid::kDeviceWriteFleet, "Write to &Several Radios..."},
    };
    // Each position of this array goes with the entry at the same position in entries.
    const int after[] = {commandid::kFileExport, commandid::kFileExport, commandid::kDeviceWrite};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const MenuEntry& e = entries[i];
        QMenu* menu = m_topMenus.value(e.menu);
        if (!menu)
            continue;
        QAction* action = CommandAction(e.id, LanguageText(m_settings, e.id, e.text));
        action->setEnabled(m_handlers.contains(e.id));
        // Each goes after the last of the entries before it.
        QAction* previous = m_menuActions.value(after[i], nullptr);
        // The second entry follows the first new one, so Import Configuration lands below Export
        // Configuration rather than above it.
        if (i == 1)
            previous = m_menuActions.value(commandid::kFileExportConfig, nullptr);
        const QList<QAction*> actions = menu->actions();
        const int at = previous ? static_cast<int>(actions.indexOf(previous)) : -1;
        // Inserting before the following action puts the new one right after previous. Example:
        // Export is followed by a separator, so Export Configuration goes between them. A missing
        // previous, or one that is last, appends at the end.
        if (at >= 0 && at + 1 < actions.size())
            menu->insertAction(actions[at + 1], action);
        else
            menu->addAction(action);
        m_menuActions.insert(e.id, action);
    }
}

// View > Language: English and Chinese, each named in its own language, the
// one in use checked.
void CMainFrame::CreateLanguageMenu() {
    QMenu* view = m_topMenus.value(2);
    if (!view)
        return;
    view->addSeparator();
    m_pLanguageMenu = view->addMenu(LanguageText(m_settings, textid::kMenuLanguage, "&Language"));
    m_pLanguageMenu->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(this);
    // Exclusive, so checking one language unchecks the other.
    group->setExclusive(true);
    const MenuEntry entries[] = {
        {2, commandid::kViewLanguageEnglish, "English"},
        {2, commandid::kViewLanguageChinese, "ä¸­æ"},
    };
    for (const MenuEntry& e : entries) {
        QAction* action = CommandAction(e.id, LanguageText(m_settings, e.id, e.text));
        // With no language text, the built-in name is read as UTF-8 here, while LanguageText reads
        // it as Latin-1.
        if (e.id == commandid::kViewLanguageChinese && m_settings.GetText(e.id).empty())
            action->setText(QString::fromUtf8(e.text));
        action->setCheckable(true);
        action->setEnabled(m_handlers.contains(e.id));
        group->addAction(action);
        m_pLanguageMenu->addAction(action);
        m_menuActions.insert(e.id, action);
    }
    CheckLanguage();
}

void CMainFrame::CheckLanguage() {
    // Any language other than 0 counts as the Chinese one.
    const int language = m_settings.m_nLanguage == 0 ? 0 : 1;
    if (QAction* english = m_menuActions.value(commandid::kViewLanguageEnglish, nullptr))
        english->setChecked(language == 0);
    if (QAction* chinese = m_menuActions.value(commandid::kViewLanguageChinese, nullptr))
        chinese->setChecked(language == 1);
}

void CMainFrame::RelabelBulkAndLanguage() {
    for (int id :
         {commandid::kEditSetField, commandid::kEditFillSeries, commandid::kViewLanguageEnglish,
          commandid::kViewLanguageChinese, commandid::kFileExportConfig,
          commandid::kFileImportConfig, commandid::kDeviceWriteFleet}) {
        const std::string text = m_settings.GetText(id);
        // An empty language text keeps the entry's current text rather than blanking it.
        if (QAction* action = m_menuActions.value(id, nullptr); action && !text.empty())
            action->setText(MenuText(text));
    }
    if (m_pLanguageMenu) {
        const std::string title = m_settings.GetText(textid::kMenuLanguage);
        if (!title.empty())
            m_pLanguageMenu->setTitle(MenuText(title));
    }
    CheckLanguage();
}

// Texts the frame shows outside its menus, in the language now in use.
void CMainFrame::RelabelPanes() {
    m_pMessagePane->setText(LanguageText(m_settings, textid::kStatusReady, "Ready"));
    // Clears any tooltip a status message may have left on the pane.
    m_pMessagePane->setToolTip(QString());
    if (m_pRecentPlaceholder)
        m_pRecentPlaceholder->setText(
            LanguageText(m_settings, textid::kRecentFileEmpty, "Recently File"));
    UpdatePanes();
}

// Keys of the channel rows, taken only while the grid has the keyboard focus:
// elsewhere Delete and Alt+arrows belong to the fields and lists.
void CMainFrame::CreateGridShortcuts(QWidget* grid) {
    const Accelerator keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_X), commandid::kEditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), commandid::kEditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), commandid::kEditPaste},
        {QKeySequence(Qt::Key_Delete), commandid::kEditDelete},
        {QKeySequence(Qt::ALT | Qt::Key_Up), commandid::kEditMoveUp},
        {QKeySequence(Qt::ALT | Qt::Key_Down), commandid::kEditMoveDown},
    };
    for (const Accelerator& a : keys) {
        auto* shortcut = new QShortcut(a.key, grid);
        // WidgetShortcut limits these keys to the grid itself, so a focused field elsewhere still
        // gets Delete and Alt+arrows.
        shortcut->setContext(Qt::WidgetShortcut);
        const int id = a.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
    // The right mouse button on the grid opens the Edit menu where it was
    // pressed, on the rows the press chose.
    auto* view = qobject_cast<QAbstractScrollArea*>(grid);
    // For a scroll area, the requested position is in viewport coordinates, so the viewport has to
    // map it to the screen.
    QWidget* area = view ? view->viewport() : grid;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, area](const QPoint& pos) {
        // Refreshing first makes the undo and redo entries show the current history.
        UpdateEditActions();
        m_pEditMenu->popup(area->mapToGlobal(pos));
    });
}

void CMainFrame::UpdateEditActions() {
    // Without a document, both steps count as impossible and their entries are disabled.
    const EditHistory* history = m_pDocument ? &m_pDocument->History() : nullptr;
    const CSettings& settings = m_settings;
    struct Step {
        int id;
        int namedText;
        bool can;
        std::string description;
    };
    const Step steps[] = {
        {commandid::kEditUndo, edittext::kUndoNamed, history && history->CanUndo(),
         history ? history->UndoDescription() : std::string()},
        {commandid::kEditRedo, edittext::kRedoNamed, history && history->CanRedo(),
         history ? history->RedoDescription() : std::string()},
    };
    for (const Step& step : steps) {
        QAction* entry = m_menuActions.value(step.id, nullptr);
        if (!entry)
            continue;
        // "Undo Edit RX Freq of channel 12", with the entry's shortcut kept.
        QString plain = MenuText(settings.GetText(step.id));
        // A missing language text falls back to the stored plain text, so the shortcut survives
        // language files that lack the entry.
        if (plain.isEmpty())
            plain = entry->property("plainText").toString();
        entry->setProperty("plainText", plain);
        const int tab = static_cast<int>(plain.indexOf(QLatin1Char('\t')));
        // Takes the shortcut with its leading tab, so it can be appended as-is after the named
        // text.
        const QString shortcut = tab < 0 ? QString() : plain.mid(tab);
        const QString named = Utf8(settings.GetText(step.namedText));
        QString text = plain;
        // Example: with a named text "Undo %1" and the description "Edit RX Freq of channel 12",
        // the menu shows "Undo Edit RX Freq of channel 12\tCtrl+Z". Any missing piece leaves the
        // plain text.
        if (step.can && !step.description.empty() && !named.isEmpty())
            text = named.arg(Utf8(step.description)) + shortcut;
        // Both a possible step and a registered handler are needed.
        const bool enabled = step.can && m_handlers.contains(step.id);
        for (QAction* action : m_commandActions.values(step.id)) {
            action->setEnabled(enabled);
            // The menu entry takes the full text. Other actions with the same id, such as the
            // toolbar button, take it as a tooltip and status tip without mnemonics.
            if (action == entry) {
                action->setText(text);
            } else {
                action->setToolTip(ToolTipOf(text));
                action->setStatusTip(ToolTipOf(text));
            }
        }
    }
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(true);
    // The toolbar's own toggle entry in context menus would bypass the check mark.
    m_pToolBar->toggleViewAction()->setVisible(false);
    for (int id : kToolBar) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        // The button has no text of its own. UpdateToolTips gives it its description from the menu
        // entry with the same id.
        QAction* action = CommandAction(id, QString());
        action->setIcon(toolicons::CommandIcon(id));
        action->setEnabled(m_handlers.contains(id));
        // The object name "tool<id>" makes each button findable by its command id.
        action->setObjectName(QStringLiteral("tool%1").arg(id));
        m_pToolBar->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    UpdateToolTips();
}

// Toolbar buttons say what they do by their menu entry's text and shortcut,
// as a tooltip and in the status bar.
void CMainFrame::UpdateToolTips() {
    for (QAction* action : m_pToolBar->actions()) {
        // A button whose id has no menu entry keeps its old tooltip.
        const QAction* entry = m_menuActions.value(action->data().toInt(), nullptr);
        if (action->isSeparator() || !entry)
            continue;
        const QString tip = ToolTipOf(entry->text());
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

void CMainFrame::CreateStatusBar() {
    m_pMessagePane = new QLabel(LanguageText(m_settings, textid::kStatusReady, "Ready"), this);
    m_pMessagePane->setIndent(4);
    // A stretch of 1 lets the message pane take the bar's spare width. The permanent panes stay at
    // the right.
    statusBar()->addWidget(m_pMessagePane, 1);
    m_pPortPane = Pane({QString::fromLatin1(kPortPaneWidthText)}, this);
    m_pPortPane->setObjectName(QStringLiteral("PortPane"));
    // Range names longer than the creation text widen the pane, so none is cut.
    QStringList rangeTexts{QString::fromLatin1(kRangePaneWidthText)};
    // Every configured range name takes part, so switching ranges later does not need a wider
    // pane.
    for (const FreqRangeEntry& range : m_settings.m_pRanges)
        rangeTexts << Utf8(range.name);
    m_pRangePane = Pane(rangeTexts, this);
    m_pRangePane->setObjectName(QStringLiteral("RangePane"));
    statusBar()->addPermanentWidget(m_pPortPane);
    statusBar()->addPermanentWidget(m_pRangePane);
}

void CMainFrame::CreateAccelerators() {
    const Accelerator keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), commandid::kFileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), commandid::kFileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), commandid::kFileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_P), commandid::kFilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_R), commandid::kDeviceRead},
        {QKeySequence(Qt::CTRL | Qt::Key_W), commandid::kDeviceWrite},
        // Exit, through the same close question as the close box.
        {QKeySequence(Qt::CTRL | Qt::Key_Q), commandid::kFileExit},
        // Undo and redo of the document; an edit field with the focus keeps
        // these keys for its own text.
        {QKeySequence(Qt::CTRL | Qt::Key_Z), commandid::kEditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), commandid::kEditRedo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), commandid::kEditRedo},
        // F5 reaches the EEPROM map whether or not its menu entry is there.
        {QKeySequence(Qt::Key_F5), commandid::kDeviceE2Map},
        {QKeySequence(Qt::Key_F1), commandid::kHelpContext},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), commandid::kHelpContextMode},
        {QKeySequence(Qt::Key_F6), 0},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), 0},
    };
    for (const Accelerator& a : keys) {
        auto* shortcut = new QShortcut(a.key, this);
        // WindowShortcut makes these keys work anywhere in the main window, not only in one
        // widget.
        shortcut->setContext(Qt::WindowShortcut);
        const int id = a.id;
        if (id != 0)
            connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

void CMainFrame::ApplyMenuLevel(int level) {
    // Level 9 keeps E2 Map, although F5 stays bound at every level.
    if (level == 9)
        return;
    QMenu* device = m_topMenus[1];
    // take() removes the entry from m_menuActions, so MenuAction and RelabelMenus no longer see
    // it.
    if (QAction* e2map = m_menuActions.take(commandid::kDeviceE2Map)) {
        device->removeAction(e2map);
        m_commandActions.remove(commandid::kDeviceE2Map, e2map);
        e2map->deleteLater();
    }
    // Level 5 drops E2 Map but keeps the separator.
    if (level == 5)
        return;
    // The separator that stood above E2 Map, now the last entry.
    const QList<QAction*> actions = device->actions();
    // With the fleet entry inserted before it, Device reads Read, separator, Write, Write to
    // Several Radios, separator, so the last action is that separator.
    if (!actions.isEmpty() && actions.last()->isSeparator())
        device->removeAction(actions.last());
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    // An empty function unregisters the id, which disables its actions.
    if (handler)
        m_handlers.insert(id, std::move(handler));
    else
        m_handlers.remove(id);
    for (QAction* action : m_commandActions.values(id))
        action->setEnabled(m_handlers.contains(id));
    // The undo and redo entries also depend on the history and their named texts, so they are
    // refreshed in full.
    if (id == commandid::kEditUndo || id == commandid::kEditRedo)
        UpdateEditActions();
}

bool CMainFrame::OnCommand(int id) {
    const auto it = m_handlers.constFind(id);
    // Ids without a handler, including keys bound to unregistered commands, do nothing and answer
    // false.
    if (it == m_handlers.constEnd())
        return false;
    // A copy: a handler may replace itself (New rebuilds what it shows).
    const std::function<void()> handler = it.value();
    // The handler may close or delete the frame, so the guard keeps the title update from touching
    // a destroyed object.
    const QPointer<CMainFrame> alive(this);
    handler();
    if (alive && isVisible())
        UpdateFrameTitle();
    return true;
}

QAction* CMainFrame::MenuAction(int id) const {
    return m_menuActions.value(id, nullptr);
}

QMenu* CMainFrame::TopMenu(int position) const {
    return m_topMenus.value(position, nullptr);
}

int CMainFrame::TopMenuCount() const {
    return static_cast<int>(m_topMenus.size());
}

void CMainFrame::SetPortPane(int port) {
    // The surrounding spaces add padding inside the pane, which was sized from "9COM99".
    m_pPortPane->setText(QString::asprintf(" COM%d ", port));
    const std::string device = ComPorts::DevicePath(m_settings, port);
    // The device behind the number, as Linux names it.
    m_pPortPane->setToolTip(QStringLiteral("COM%1: %2")
                                .arg(port)
                                .arg(device.empty() ? QStringLiteral("-") : Utf8(device)));
}

void CMainFrame::SetRangePane() {
    CSettings& settings = m_settings;
    // Clamps an index above 2 in the shared settings themselves, not just for this display.
    if (settings.m_nFreqRange > 2)
        settings.m_nFreqRange = 2;
    m_pRangePane->setText(Utf8(settings.ActiveRange().name));
}

void CMainFrame::UpdatePanes() {
    SetRangePane();
    SetPortPane(m_settings.m_nComPort);
}

bool CMainFrame::CheckModel(int mode, const std::string& identityText, int /*reserved*/,
                            unsigned char /*identityByte*/) {
    // Only a write with a document loaded is checked. Reads and writes without a document always
    // go ahead.
    if (mode != TransferEngine::kWrite || !m_pDocument)
        return true;
    const MemoryImage& image = m_pDocument->Image();
    const CSettings& settings = m_settings;
    if (radioidentity::Matches(identityText,
                               radioidentity::AcceptedModels(settings, image.data(), image.size())))
        return true;
    const std::string question = radioidentity::MismatchQuestion(
        settings, identityText, radioidentity::ModelOfImage(image.data(), image.size()));
    // The second button, No, is the default, so pressing Enter does not write to a radio of
    // another model.
    return Ask(question, messages::kYesNo | messages::kIconQuestion | messages::kDefaultSecond) ==
           messages::kAnswerYes;
}

TransferEngine::TuningChoice CMainFrame::CheckTuning(const unsigned char* radioTuning,
                                                     const unsigned char* imageTuning) {
    const std::string question =
        TransferEngine::TuningQuestion(m_settings, radioTuning, imageTuning);
    switch (Ask(question,
                messages::kYesNoCancel | messages::kIconQuestion | messages::kDefaultSecond)) {
    case messages::kAnswerYes:
        return TransferEngine::kWriteImageTuning;
    case messages::kAnswerNo:
        return TransferEngine::kKeepRadioTuning;
    // Cancel, and any other answer the message service returns, stops the write.
    default:
        return TransferEngine::kStopWrite;
    }
}

// Without a message service the answer is the one that changes nothing.
int CMainFrame::Ask(const std::string& question, unsigned type) const {
    // CheckModel then refuses the write and CheckTuning keeps the radio's tuning.
    if (!m_pMessages)
        return messages::kAnswerNo;
    return m_pMessages->Show(Utf8(question), type);
}

void CMainFrame::RelabelMenus() {
    const CSettings& settings = m_settings;
    for (int p = 0; p < TopMenuCount(); ++p)
        m_topMenus[p]->setTitle(MenuText(settings.GetText(textid::kMenuTitleBase + p)));
    for (int id : textid::kMenuEntries) {
        if (QAction* action = m_menuActions.value(id, nullptr))
            action->setText(MenuText(settings.GetText(id)));
    }
    // The Edit menu is outside m_topMenus and has a title number of its own.
    m_pEditMenu->setTitle(MenuText(settings.GetText(edittext::kMenuTitle)));
    for (int id : edittext::kMenuEntries) {
        const std::string text = settings.GetText(id);
        if (QAction* action = m_menuActions.value(id, nullptr); action && !text.empty())
            action->setText(MenuText(text));
    }
    // The remaining steps repair what the loops above set: undo and redo get back their named
    // texts, and the toolbar tips follow the new entry texts.
    RelabelBulkAndLanguage();
    UpdateEditActions();
    UpdateToolTips();
    menuBar()->update();
}

void CMainFrame::UpdateFrameTitle() {
    // A document without a file (a new one, a read radio) is untitled.
    QString name = Utf8(m_settings.GetText(textid::kUntitled));
    bool modified = false;
    if (m_pDocument) {
        if (!m_pDocument->PathName().empty())
            name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_pDocument->PathName())))
                       .fileName();
        modified = m_pDocument->IsModified();
    }
    // Example: "radio.tev* – " followed by the program title. The '*' appears only while the
    // document is modified.
    const QString caption = name + (modified ? QStringLiteral("*") : QString()) +
                            QStringLiteral(" \u2013 ") + Utf8(m_settings.m_strTitle);
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    // The old entries are removed from the menu and from the command table before deletion, so no
    // stale action keeps an id.
    for (QAction* action : m_recentActions) {
        m_pFileMenu->removeAction(action);
        m_commandActions.remove(action->data().toInt(), action);
        action->deleteLater();
    }
    m_recentActions.clear();
    // At most kFileRecentCount paths are shown; the rest are ignored.
    const int count = std::min<int>(static_cast<int>(paths.size()), commandid::kFileRecentCount);
    m_pRecentPlaceholder->setVisible(count == 0);
    for (int i = 0; i < count; ++i) {
        // Each position gets its own id from kFileRecentFirst on, with "&1" as the mnemonic of the
        // first entry and the full path as the tooltip.
        QAction* action =
            CommandAction(commandid::kFileRecentFirst + i,
                          QStringLiteral("&%1 %2").arg(i + 1).arg(RecentFileText(paths[i])));
        action->setToolTip(paths[i]);
        action->setEnabled(m_handlers.contains(commandid::kFileRecentFirst + i));
        // Inserting each entry before the placeholder keeps the entries in list order above it.
        m_pFileMenu->insertAction(m_pRecentPlaceholder, action);
        m_recentActions.append(action);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Without a close query, closing always proceeds. A query that answers false keeps the window
    // open.
    if (!m_closeQuery || m_closeQuery())
        event->accept();
    else
        event->ignore();
}
