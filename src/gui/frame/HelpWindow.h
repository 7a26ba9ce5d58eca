#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

class CMainFrame;
class CSettings;
class MessageService;
class QLineEdit;
class QTabWidget;
class QListWidget;
class QTextBrowser;
class QWidget;

// The user manual: HTML pages in one folder per language (help/en, help/zh),
// shown in one help window that stays for the run and is reused by every help
// request. Context numbers reach their page and anchor through HelpContexts.
class CHelpWindow : public QMainWindow {
    Q_OBJECT

public:
    // Where the manual is looked for, in this order: $TEV_HELP_DIR, then
    // <exeDir>/help (the build tree), then <exeDir>/../share/tev/help (the
    // installed tree).
    static QStringList SearchPaths(const QString& exeDir);
    // The first of SearchPaths that holds a manual (en/index.html); empty
    // when none does.
    static QString FindManual(const QString& exeDir);
    // The manual's folder for this program: FindManual on the executable's
    // folder.
    static QString ManualDir();
    // "en" for language 0, "zh" for the Chinese language file.
    static QString LanguageFolder(int language);

    // Opens the help window at the topic of a context number (a control id,
    // a template number, a command id); a context without a topic opens the
    // contents page. When no manual is found, a message names the folders
    // looked in and the answer is false.
    static bool ShowHelp(int context);
    // The topic of the control under a widget: its control id, else its
    // dialog's template number (the channel grid answers for the column at
    // pos, a position in the widget, or its current column). 0 when neither
    // has a topic.
    static int ContextOf(const QWidget* widget, const QPoint& pos = QPoint(-1, -1));
    // Help for a widget: ShowHelp(ContextOf(widget)).
    static bool ShowHelpFor(const QWidget* widget, const QPoint& pos = QPoint(-1, -1));

    // Context-help mode (Shift+F1): the cursor becomes a question mark and
    // the next click on a window of the program names the control whose help
    // opens (the click does nothing else); Escape ends the mode without help.
    static void EnterContextHelpMode();
    static bool InContextHelpMode();

    // Wires Help > Index, F1 and Shift+F1 of the main window, and F1 inside
    // every dialog of the program. While frame lives, help speaks the
    // language of settings and tells through messages when there is no
    // manual; without it, it opens the English pages and tells nothing.
    static void Install(CMainFrame* frame, const CSettings& settings, MessageService& messages);

    // The help window; nullptr until the first help request.
    static CHelpWindow* Instance();

    // Shows a page of the manual's current language; answers false when it
    // does not exist.
    bool OpenPage(const QString& page, const QString& anchor = QString());
    // Search over every page: the pages whose text contains every word (case
    // ignored) fill the results list, in contents order; answers their count.
    int Search(const QString& text);

    QTextBrowser* Browser() const { return m_pBrowser; }
    QListWidget* ContentsList() const { return m_pContents; }
    QLineEdit* SearchField() const { return m_pSearchField; }
    QListWidget* SearchResults() const { return m_pResults; }
    QTabWidget* Tabs() const { return m_pTabs; }
    // Puts the window beside mainWindow on its screen rather than over it.
    void PlaceBeside(const QWidget* mainWindow);
    static constexpr int kMinBesideWidth = 420;
    // The page shown (file name) and its anchor.
    QString CurrentPage() const;
    QString CurrentAnchor() const;
    QString LanguageDir() const { return m_strLanguageDir; }

    static constexpr int kTextTitle = 4701;
    static constexpr int kTextContents = 4702;
    static constexpr int kTextSearch = 4703;
    static constexpr int kTextBack = 4704;
    static constexpr int kTextForward = 4705;
    static constexpr int kTextHome = 4706;
    static constexpr int kTextSearchHint = 4707;
    static constexpr int kTextNothingFound = 4708;
    static constexpr int kMsgNoManual = 4700;

protected:
    // The dialog the window was opened over is closing: the window stays.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CHelpWindow(const QString& languageDir);
    void LoadContents();
    void OpenResult(int row);

    QString m_strLanguageDir;
    QString m_strLastSearch;
    QTextBrowser* m_pBrowser = nullptr;
    QListWidget* m_pContents = nullptr;
    QLineEdit* m_pSearchField = nullptr;
    QListWidget* m_pResults = nullptr;
    QTabWidget* m_pTabs = nullptr;
};
