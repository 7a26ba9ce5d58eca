/*
 * Shows the user manual in one help window that is reused across requests and answers help
 * requests from F1, Shift+F1 context mode and the Help menu. Install records the main window,
 * settings and message service and puts an application-wide event filter in place. ShowHelp
 * locates the manual and its language folder, creates the window when needed, opens the topic of a
 * context number and hands the window to any active modal dialog. ContextOf walks from a widget up
 * to its window to find the first id or template with a topic, and the channel grid answers with
 * its column's id. The window offers a contents list built from the index page's links, a word
 * search over those same pages, and back, forward and home actions.
 */
#include "gui/frame/HelpWindow.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/HelpContexts.h"
#include "gui/frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// Control id of the channel grid: a request there resolves to the column under the pointer or at
// the current cell.
constexpr int kIdChannelGrid = 1703;
// The contents page's file name, looked for in every language folder and used to recognise a
// manual folder.
const char* const kIndexFile = "index.html";

// The one help window; the QPointer becomes null once the window is deleted, so ShowHelp then
// treats it as absent and builds a new one.
QPointer<CHelpWindow> g_window;

// What the program gave at Install, good while its main window lives.
struct Program {
    // Guarded, so once the main window is destroyed Settings and Messages return nullptr instead
    // of the pointers Install stored.
    QPointer<CMainFrame> frame;
    const CSettings* settings = nullptr;
    MessageService* messages = nullptr;
};
// Filled only by Install; before that every member is null.
Program g_program;

const CSettings* Settings() {
    return g_program.frame ? g_program.settings : nullptr;
}

MessageService* Messages() {
    return g_program.frame ? g_program.messages : nullptr;
}

// A language text, or the English of the program where the file has none.
QString Text(int number, const char* english) {
    // Without settings (no Install yet, or the main window gone) the English text is used.
    const CSettings* settings = Settings();
    const std::string text = settings ? settings->GetText(number) : std::string();
    return text.empty() ? QString::fromUtf8(english) : Utf8(text);
}

// A missing or unreadable file reads as an empty string, which later gives fallback titles and
// matches no search.
QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are decoded as UTF-8 whatever encoding the page declares.
    return QString::fromUtf8(file.readAll());
}

QString PageTitle(const QString& html, const QString& fallback) {
    // Static, so the pattern is compiled once; the match ignores case and takes the text up to the
    // first '<'.
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = title.match(html);
    // A page without a title element, or with a tag inside its title, gets fallback.
    return m.hasMatch() ? m.captured(1).trimmed() : fallback;
}

// The pages of the contents, in the order the contents page links them.
QList<QPair<QString, QString>> ContentsOf(const QString& languageDir) {
    QList<QPair<QString, QString>> pages;
    // A missing index reads as empty, and the contents then hold only the index entry with the
    // fallback title.
    const QString index = ReadFile(languageDir + QLatin1Char('/') + QLatin1String(kIndexFile));
    // The index is always the first entry, titled from its own title element.
    pages.append({QLatin1String(kIndexFile), PageTitle(index, QStringLiteral("TEV"))});
    // Only links whose target is a bare name of lowercase letters, digits and hyphens ending in
    // .html count; targets with a path, an anchor or capitals, and link texts with tags inside,
    // are skipped.
    static const QRegularExpression link(
        QStringLiteral("<a href=\"([a-z0-9-]+\\.html)\"[^>]*>([^<]*)</a>"));
    QRegularExpressionMatchIterator it = link.globalMatch(index);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString page = m.captured(1);
        // Each page is listed once, at its first link; later links to it, and links back to the
        // index, are dropped.
        bool known = false;
        for (const auto& p : pages)
            known = known || p.first == page;
        // A link to a file absent from the language folder is left out of the contents.
        if (!known && QFileInfo::exists(languageDir + QLatin1Char('/') + page))
            pages.append({page, m.captured(2).trimmed()});
    }
    return pages;
}

// Watches the whole program for F1 inside dialogs (the main window has its
// own accelerators) and for the click that ends context-help mode.
class HelpKeys : public QObject {
public:
    // While true, the next mouse press picks the widget to show help for instead of acting on it.
    bool m_bContextMode = false;
    // Set when the press that ended context mode was consumed, so that its release is consumed too
    // and the widget under it never sees a click.
    bool m_bSwallowRelease = false;

    // A call with the current state returns early, so the override cursor is pushed once on entry
    // and popped once on exit.
    void SetContextMode(bool on) {
        if (on == m_bContextMode)
            return;
        m_bContextMode = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        else
            QApplication::restoreOverrideCursor();
    }

protected:
    // Installed on the application, so it sees every event of every object before the object does;
    // returning true consumes the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPressed(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Taken where it reaches a widget: the window before it has no
            // widget to name.
            if (m_bContextMode && watched->isWidgetType()) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                // The deepest widget under the pointer may be a child of watched; where there is
                // none, watched itself is the target.
                QWidget* target = QApplication::widgetAt(global);
                if (!target)
                    target = static_cast<QWidget*>(watched);
                // The mode ends before help opens, so the normal cursor returns even if opening
                // the manual fails.
                SetContextMode(false);
                m_bSwallowRelease = true;
                // The position goes in the target's own coordinates so that the channel grid can
                // tell which column was clicked.
                CHelpWindow::ShowHelpFor(target, target->mapFromGlobal(global));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_bSwallowRelease) {
                m_bSwallowRelease = false;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool KeyPressed(QObject* watched, QKeyEvent* key) {
        // Esc ends context mode and is consumed; every other key still reaches its widget while
        // the mode is on.
        if (m_bContextMode && key->key() == Qt::Key_Escape) {
            SetContextMode(false);
            return true;
        }
        // Auto-repeats of a held F1 are ignored, so one press asks for help once.
        if (key->key() != Qt::Key_F1 || key->isAutoRepeat())
            return false;
        // Key events sent to objects that are not widgets pass on untouched.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // The main window's F1 and Shift+F1 are its accelerators; the help
        // window's own F1 means nothing.
        QWidget* window = widget->window();
        if (qobject_cast<CMainFrame*>(window) || qobject_cast<CHelpWindow*>(window))
            return false;
        // Shift+F1 in a dialog enters context mode; plain F1 asks help for the focused widget, or
        // for the one that received the key when nothing has focus.
        if (key->modifiers() & Qt::ShiftModifier)
            CHelpWindow::EnterContextHelpMode();
        else
            CHelpWindow::ShowHelpFor(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                 : widget);
        return true;
    }
};

// The manual's text browser: pictures wider than the page are scaled down
// smoothly here (the document itself would scale them pixel by pixel).
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Widest picture width, in pixels, that is passed through as loaded.
    static constexpr int kMaxImageWidth = 760;

    QVariant loadResource(int type, const QUrl& name) override {
        // The base class loads the resource first; only images that arrive as raw bytes are
        // examined, and everything else passes unchanged.
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource || resource.typeId() != QMetaType::QByteArray)
            return resource;
        QImage image = QImage::fromData(resource.toByteArray());
        // Data that does not decode, and images no wider than the limit, are returned exactly as
        // loaded.
        if (image.isNull() || image.width() <= kMaxImageWidth)
            return resource;
        // For example, a picture 1520 pixels wide comes back as a 760-pixel-wide image with its
        // height halved, keeping its proportions.
        return image.scaledToWidth(kMaxImageWidth, Qt::SmoothTransformation);
    }
};

HelpKeys* Keys() {
    // Created on first use and parented to the application, so it lives until the application
    // object goes; the QPointer lets a later call build a new one if it was deleted.
    static QPointer<HelpKeys> keys;
    if (!keys) {
        keys = new HelpKeys;
        keys->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keys);
    }
    return keys;
}

// The channel grid's column id under pos (a position in widget), or at its
// current cell; 0 when none.
int GridColumnContext(const QTableWidget* grid, const QWidget* widget, const QPoint& pos) {
    // The current cell's column is used when pos has a negative coordinate or falls outside the
    // grid's viewport.
    int column = grid->currentColumn();
    if (pos.x() >= 0 && pos.y() >= 0) {
        // pos is relative to widget, which may be the grid or an editor inside it, so it is mapped
        // through global coordinates into the viewport.
        const QPoint inViewport = grid->viewport()->mapFromGlobal(widget->mapToGlobal(pos));
        if (grid->viewport()->rect().contains(inViewport))
            column = grid->columnAt(inViewport.x());
    }
    // No current column gives -1, and a column beyond the known ids is ignored; both yield 0, so
    // the caller goes on with the grid's own id.
    if (column < 0 || column >= static_cast<int>(std::size(textid::kGridColumns)))
        return 0;
    return textid::kGridColumns[column];
}

} // namespace

// --- Finding the manual -------------------------------------------------------

QStringList CHelpWindow::SearchPaths(const QString& exeDir) {
    // The order is the priority: the folder named by the environment variable, then help beside
    // the executable, then ../share/tev/help relative to it.
    QStringList paths;
    const QString fromEnvironment = qEnvironmentVariable("TEV_HELP_DIR");
    if (!fromEnvironment.isEmpty())
        paths << QDir::cleanPath(fromEnvironment);
    const QDir dir(exeDir);
    paths << QDir::cleanPath(dir.filePath(QStringLiteral("help")))
          << QDir::cleanPath(dir.filePath(QStringLiteral("../share/tev/help")));
    return paths;
}

QString CHelpWindow::FindManual(const QString& exeDir) {
    // A folder counts only if it holds en/index.html, and the first such folder wins, so the
    // English manual must exist even when another language is used.
    for (const QString& path : SearchPaths(exeDir))
        if (QFileInfo(path + QStringLiteral("/en/") + QLatin1String(kIndexFile)).isFile())
            return path;
    // Empty when no candidate folder holds the English index.
    return QString();
}

QString CHelpWindow::ManualDir() {
    return FindManual(QCoreApplication::applicationDirPath());
}

QString CHelpWindow::LanguageFolder(int language) {
    // Language 0 maps to en and every other number to zh.
    return language == 0 ? QStringLiteral("en") : QStringLiteral("zh");
}

// --- Help requests ------------------------------------------------------------

bool CHelpWindow::ShowHelp(int context) {
    // Searched again on each request, so the manual's location is never cached between requests.
    const QString manual = ManualDir();
    if (manual.isEmpty()) {
        const CSettings* settings = Settings();
        // With no manual, the message lists each searched folder on its own line with native
        // separators; it is shown only while the message service from Install is still known.
        std::string message = settings ? settings->GetMessage(kMsgNoManual) : std::string();
        if (message.empty())
            message = "The user manual was not found. The program looked in these folders:";
        QString text = Utf8(message);
        for (const QString& path : SearchPaths(QCoreApplication::applicationDirPath()))
            text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
        if (MessageService* messages = Messages())
            messages->Show(text);
        return false;
    }
    const CSettings* settings = Settings();
    QString languageDir =
        manual + QLatin1Char('/') + LanguageFolder(settings ? settings->m_nLanguage : 0);
    // A language folder without its own index falls back to the English folder.
    if (!QFileInfo(languageDir + QLatin1Char('/') + QLatin1String(kIndexFile)).isFile())
        languageDir = manual + QStringLiteral("/en");

    // One window for the run; a new one only when the manual or its language
    // changed (tests start several programs in one process).
    if (g_window && g_window->m_strLanguageDir != languageDir)
        delete g_window.data();
    if (!g_window)
        g_window = new CHelpWindow(languageDir);

    // A context without a topic opens the default page at its top.
    const HelpTopic* topic = helpcontexts::Find(context);
    QString page = QLatin1String(topic ? topic->page : helpcontexts::kDefaultPage);
    QString anchor = QLatin1String(topic ? topic->anchor : "");
    // A topic whose page is missing opens the default page instead; a failure there is not
    // reported.
    if (!g_window->OpenPage(page, anchor))
        g_window->OpenPage(QLatin1String(helpcontexts::kDefaultPage));

    // Over a modal dialog the help window belongs to that dialog, so that
    // both take input; it returns to the program when the dialog closes.
    QWidget* modal = QApplication::activeModalWidget();
    // Reparented only once per dialog; the event filter lets this window's eventFilter give it
    // back to the program when that dialog hides.
    if (modal && modal != g_window && g_window->parentWidget() != modal) {
        // Qt::Window keeps it a separate top-level window while the dialog owns it.
        g_window->setParent(modal, Qt::Window);
        modal->installEventFilter(g_window);
    }
    // Placement happens only when the window is hidden, so a window the user moved keeps its place
    // between requests.
    if (!g_window->isVisible() && g_program.frame)
        g_window->PlaceBeside(g_program.frame);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return true;
}

int CHelpWindow::ContextOf(const QWidget* widget, const QPoint& pos) {
    // The walk goes from widget up through its parents and stops after the first top-level window.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const int id = CDialogBuilder::ControlId(w);
        if (id == kIdChannelGrid)
            if (auto* grid = qobject_cast<const QTableWidget*>(w))
                if (const int column = GridColumnContext(grid, widget, pos))
                    return column;
        // A control id counts only when it has a topic; otherwise the walk continues, so an
        // unlisted control inside a listed group box gets the group's topic.
        if (id > 0 && helpcontexts::Find(id))
            return id;
        bool ok = false;
        const int templateId = w->property(CDialogBuilder::kTemplateProperty).toInt(&ok);
        if (ok && templateId > 0)
            return helpcontexts::Find(templateId) ? templateId : 0;
        if (w->isWindow())
            break;
    }
    // 0 leads ShowHelp to the default page.
    return 0;
}

bool CHelpWindow::ShowHelpFor(const QWidget* widget, const QPoint& pos) {
    // A null widget gives context 0, which opens the default page.
    return ShowHelp(widget ? ContextOf(widget, pos) : 0);
}

void CHelpWindow::EnterContextHelpMode() {
    Keys()->SetContextMode(true);
}

bool CHelpWindow::InContextHelpMode() {
    return Keys()->m_bContextMode;
}

void CHelpWindow::Install(CMainFrame* frame, const CSettings& settings, MessageService& messages) {
    // A later call replaces everything an earlier one recorded.
    g_program = {frame, &settings, &messages};
    // Creates the key filter up front, so F1 in dialogs works before any help was shown.
    Keys();
    frame->SetCommandHandler(commandid::kHelpIndex, [] { ShowHelp(commandid::kHelpIndex); });
    frame->SetCommandHandler(commandid::kHelpContext, [frame] {
        QWidget* focus = QApplication::focusWidget();
        // The main window's F1 uses the focused widget only when it lies in the main window; focus
        // anywhere else gives the default page.
        ShowHelpFor(focus && focus->window() == frame ? focus : nullptr);
    });
    frame->SetCommandHandler(commandid::kHelpContextMode, [] { EnterContextHelpMode(); });
}

CHelpWindow* CHelpWindow::Instance() {
    // Null until the first request that found a manual, and again after that window is deleted.
    return g_window.data();
}

// --- The window -----------------------------------------------------------------

CHelpWindow::CHelpWindow(const QString& languageDir) : m_strLanguageDir(languageDir) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing only hides the window, so the same instance serves later requests.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Text(kTextTitle, "TEV Help"));
    resize(960, 680);

    m_pBrowser = new HelpBrowser(this);
    m_pBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links between pages open inside the browser; external links go to the desktop's handler.
    m_pBrowser->setOpenLinks(true);
    m_pBrowser->setOpenExternalLinks(true);
    // Relative page and image names resolve against the language folder.
    m_pBrowser->setSearchPaths({languageDir});

    m_pContents = new QListWidget(this);
    m_pContents->setObjectName(QStringLiteral("HelpContents"));
    // Both a single click and an activation open the page whose file name the item holds.
    connect(m_pContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });
    connect(m_pContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });

    auto* searchPage = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    m_pSearchField = new QLineEdit(searchPage);
    m_pSearchField->setObjectName(QStringLiteral("HelpSearchField"));
    m_pSearchField->setPlaceholderText(Text(kTextSearchHint, "Search the manual"));
    m_pSearchField->setClearButtonEnabled(true);
    m_pResults = new QListWidget(searchPage);
    m_pResults->setObjectName(QStringLiteral("HelpSearchResults"));
    searchLayout->addWidget(m_pSearchField);
    searchLayout->addWidget(m_pResults);
    // The search runs only when Enter is pressed in the field.
    connect(m_pSearchField, &QLineEdit::returnPressed, this,
            [this] { Search(m_pSearchField->text()); });
    connect(m_pResults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenResult(m_pResults->row(item)); });
    connect(m_pResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenResult(m_pResults->row(item)); });

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("HelpTabs"));
    QTabWidget* tabs = m_pTabs;
    tabs->addTab(m_pContents, Text(kTextContents, "Contents"));
    tabs->addTab(searchPage, Text(kTextSearch, "Search"));
    // The Search tab is for typing: its field takes the keyboard.
    connect(tabs, &QTabWidget::currentChanged, this, [this, searchPage](int index) {
        if (m_pTabs->widget(index) == searchPage)
            m_pSearchField->setFocus(Qt::OtherFocusReason);
    });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs);
    splitter->addWidget(m_pBrowser);
    // Extra width on resizing goes to the browser, not to the tabs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 720});
    setCentralWidget(splitter);

    auto* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    // The toolbar's entry in the context menu is hidden so the toolbar cannot be switched off.
    bar->toggleViewAction()->setVisible(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                   Text(kTextBack, "Back"), m_pBrowser, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                       Text(kTextForward, "Forward"), m_pBrowser, &QTextBrowser::forward);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                   Text(kTextHome, "Contents page"),
                                   [this] { OpenPage(QLatin1String(kIndexFile)); });
    back->setObjectName(QStringLiteral("HelpBack"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    home->setObjectName(QStringLiteral("HelpHome"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both start disabled; the browser's availability signals enable them as the history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // After each page change, the contents entry of that page is selected and the title becomes
    // the page's title followed by the help title.
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        // Only the file name counts, so a page opened at an anchor still finds its entry.
        const QString page = QFileInfo(url.toLocalFile()).fileName();
        for (int row = 0; row < m_pContents->count(); ++row)
            if (m_pContents->item(row)->data(Qt::UserRole).toString() == page)
                m_pContents->setCurrentRow(row);
        setWindowTitle(m_pBrowser->documentTitle().isEmpty()
                           ? Text(kTextTitle, "TEV Help")
                           : m_pBrowser->documentTitle() + QStringLiteral(" - ") +
                                 Text(kTextTitle, "TEV Help"));
    });
    // The contents are filled once, when the window is built; a language change gets a new window.
    LoadContents();
}

// Right of the main window where the screen has room for the manual, else
// left of it; a main window that fills the screen keeps its left part free
// (the form starts at the left) and the help takes the right third.
void CHelpWindow::PlaceBeside(const QWidget* mainWindow) {
    // A main window with no screen leaves this window where it is.
    const QScreen* screen = mainWindow->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = mainWindow->frameGeometry();
    // The least free width that counts as room beside the main window, capped at the screen's
    // width.
    const int minWidth = std::min(kMinBesideWidth, area.width());
    const int height = std::min(this->height(), area.height());
    // The top follows the main window, clamped so the whole height stays on screen.
    const int top = std::clamp(main.top(), area.top(), area.bottom() - height + 1);
    // For example, a screen spanning x 0 to 1919 and a main window spanning 0 to 1199 leave right
    // = 720; if that meets the minimum, the help starts at x 1200 with a width of at most 720.
    const int right = area.right() - main.right();
    const int left = main.left() - area.left();
    QRect place;
    if (right >= minWidth)
        place = QRect(main.right() + 1, top, std::min(width(), right), height);
    else if (left >= minWidth)
        place = QRect(main.left() - std::min(width(), left), top, std::min(width(), left), height);
    else {
        // With no room on either side, the width is the larger of the minimum and a third of the
        // screen, flush with the screen's right edge and over the main window.
        const int w = std::max(minWidth, area.width() / 3);
        place = QRect(area.right() - w + 1, top, w, height);
    }
    resize(place.size());
    move(place.topLeft());
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only to the hiding of the modal dialog it was parented to: the filter is removed and
    // the window becomes top-level again.
    if (event->type() == QEvent::Hide && watched == parentWidget()) {
        watched->removeEventFilter(this);
        // Changing the parent hides the widget, so visibility is read first and restored
        // afterwards.
        const bool shown = !isHidden();
        setParent(nullptr, Qt::Window);
        if (shown)
            show();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CHelpWindow::LoadContents() {
    // Rebuilt from scratch, so any earlier entries are discarded.
    m_pContents->clear();
    for (const auto& page : ContentsOf(m_strLanguageDir)) {
        auto* item = new QListWidgetItem(page.second, m_pContents);
        item->setData(Qt::UserRole, page.first);
    }
}

bool CHelpWindow::OpenPage(const QString& page, const QString& anchor) {
    const QString path = m_strLanguageDir + QLatin1Char('/') + page;
    // A name with a slash is refused, so only files directly in the language folder open; a
    // missing file returns false and keeps the current page.
    if (page.contains(QLatin1Char('/')) || !QFileInfo(path).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_pBrowser->setSource(url);
    // The view is also scrolled explicitly to the anchor after loading.
    if (!anchor.isEmpty())
        m_pBrowser->scrollToAnchor(anchor);
    return true;
}

QString CHelpWindow::CurrentPage() const {
    // Only the file name; empty before any page was opened.
    return QFileInfo(m_pBrowser->source().toLocalFile()).fileName();
}

QString CHelpWindow::CurrentAnchor() const {
    // Empty when the page was opened at its top.
    return m_pBrowser->source().fragment();
}

int CHelpWindow::Search(const QString& text) {
    m_pResults->clear();
    // The normalised text is kept for OpenResult, which highlights its first word.
    m_strLastSearch = text.simplified();
    const QStringList words = m_strLastSearch.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank search clears the results and returns 0 without the 'Nothing found' line.
    if (words.isEmpty())
        return 0;
    // Only pages listed in the contents are searched, and each is read and converted to plain text
    // anew on every search.
    for (const auto& page : ContentsOf(m_strLanguageDir)) {
        QTextDocument document;
        document.setHtml(ReadFile(m_strLanguageDir + QLatin1Char('/') + page.first));
        const QString plain = document.toPlainText();
        bool all = true;
        for (const QString& word : words)
            all = all && plain.contains(word, Qt::CaseInsensitive);
        if (!all)
            continue;
        auto* item = new QListWidgetItem(page.second, m_pResults);
        item->setData(Qt::UserRole, page.first);
    }
    if (m_pResults->count() == 0) {
        // With no flags the placeholder cannot be selected, and OpenResult ignores it.
        auto* none = new QListWidgetItem(Text(kTextNothingFound, "Nothing found."), m_pResults);
        none->setFlags(Qt::NoItemFlags);
        return 0;
    }
    return m_pResults->count();
}

void CHelpWindow::OpenResult(int row) {
    QListWidgetItem* item = m_pResults->item(row);
    // An out-of-range row or the disabled placeholder does nothing.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    if (!OpenPage(item->data(Qt::UserRole).toString()))
        return;
    // The first place of the first word, selected and scrolled into view.
    const QStringList words = m_strLastSearch.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        m_pBrowser->find(words.first());
}
