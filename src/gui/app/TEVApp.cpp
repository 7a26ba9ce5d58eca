/*
 * Runs the application object. InitInstance builds the language-dependent lists, the radio
 * document, its undo host, the main frame and the view, then binds menu commands to handlers. Most
 * of those handlers first commit the form's pending edits. Every program message passes through
 * DoMessageBox, which moves calls from worker threads onto the user-interface thread; a message
 * box hook and a file dialog hook can replace the real boxes and dialogs. The recent-file list
 * lives in QSettings under a fixed group and is copied into the frame's menu on every write.
 * ExitInstance releases frame, document wrapper and radio in that order.
 */
#include "gui/app/TEVApp.h"

#include "core/codec/DisplayLists.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"
#include "core/document/BulkEdit.h"
#include "core/document/EditTexts.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/app/ConfigCommands.h"
#include "gui/app/QtTranslations.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Utf8.h"
#include "gui/dialogs/AniCodeDlg.h"
#include "gui/dialogs/EepromMapDialog.h"
#include "gui/dialogs/FillSeriesDialog.h"
#include "gui/dialogs/FleetDialog.h"
#include "gui/dialogs/ImportDialog.h"
#include "gui/dialogs/RadioDlg.h"
#include "gui/dialogs/SetFieldDialog.h"
#include "gui/frame/AboutDlg.h"
#include "gui/frame/CommandIds.h"
#include "gui/frame/HelpWindow.h"
#include "gui/frame/MainFrame.h"
#include "gui/print/PrintCommands.h"
#include "gui/service/AdjustCommand.h"
#include "gui/service/ServiceContext.h"
#include "gui/service/ServiceReports.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/RowCommands.h"
#include "gui/view/StatusNote.h"
#include "gui/view/TEVView.h"
#include "gui/view/VfoGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QThread>

namespace {

// The last constructed instance, reached through Get(). It is cleared only by that instance's
// destructor, so static code sees null before construction and after destruction.
CTEVApp* g_app = nullptr;
// Process-wide hooks. While non-empty they answer in place of the real message box and file
// dialog.
CTEVApp::MessageBoxHook g_messageBoxHook;
CTEVApp::FileDialogHook g_fileDialogHook;

// QSettings group holding the keys File1 up to File<kRecentFileCount>.
const char* const kRecentGroup = "Recent File List";

// Message box buttons and the answers they give.
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};
// Maps the button QMessageBox::exec returns back to the program's answer codes. A result not
// listed falls to the default at the end of DoMessageBox.
const ButtonAnswer kButtons[] = {
    {QMessageBox::Ok, messages::kAnswerOk},
    {QMessageBox::Cancel, messages::kAnswerCancel},
    {QMessageBox::Yes, messages::kAnswerYes},
    {QMessageBox::No, messages::kAnswerNo},
};

// Only the button bits of type count. Any other combination, plain OK included, gives a single OK
// button.
QMessageBox::StandardButtons ButtonsOf(unsigned type) {
    switch (type & messages::kButtonMask) {
    case messages::kOkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case messages::kYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case messages::kYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

// Only the icon bits count. Values not matched here give the warning icon.
QMessageBox::Icon IconOf(unsigned type) {
    switch (type & messages::kIconMask) {
    case messages::kIconError:
        return QMessageBox::Critical;
    case messages::kIconQuestion:
        return QMessageBox::Question;
    case messages::kIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;
    }
}

} // namespace

// A QApplication is made only when no Qt application exists yet; an existing one is used as it is
// and is not owned. The new object then registers itself as the global app.
CTEVApp::CTEVApp(int& argc, char** argv, CSettings& settings) : m_settings(settings) {
    if (!QCoreApplication::instance())
        m_pQtApp = std::make_unique<QApplication>(argc, argv);
    g_app = this;
}

// ExitInstance may have run already; a second run finds everything reset. The handler is cleared
// so no message is routed after this object is gone. g_app is cleared only if it still points
// here, so a newer instance stays registered.
CTEVApp::~CTEVApp() {
    ExitInstance();
    messages::SetHandler(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

CTEVApp* CTEVApp::Get() {
    return g_app;
}

// The order matters. Data locations and the locale come before anything formats a frequency. The
// language comes before the tone and FM lists, whose texts depend on it. The radio comes before
// the document wrapper built on it, and the message handler before ReportLoadProblems, so load
// problems show in boxes. Answers false only when a named data file fails to open, and then no
// window is shown.
bool CTEVApp::InitInstance(const QString& dataFile) {
    CSettings& settings = m_settings;
    CDialogBuilder::SetDataLocations(settings.Where());
    // The user's locale for the decimal separator of every frequency text.
    m_chDecimalPoint = SelectUserLocale();
    // Copied into the settings so code holding only CSettings formats with the same separator.
    settings.m_chDecimalPoint = m_chDecimalPoint;
    // The recent-file list lives under this organisation and application.
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaline"));
    QCoreApplication::setApplicationName(QStringLiteral("KV240"));

    settings.LoadLanguage();
    // The result is ignored: without Qt's translations the program still runs, with Qt's own texts
    // in English.
    qttranslations::Apply(settings.m_nLanguage);
    m_toneList = displaylists::BuildToneList(settings);
    m_fmList = displaylists::BuildFmList(settings);
    m_pRadio = std::make_unique<RadioDocument>(settings);
    m_pDoc = std::make_unique<CTEVDoc>(*this, *m_pRadio);

    // Every message of the program goes through the message box from here on.
    messages::SetHandler(
        [](const std::string& text, unsigned type) { return DoMessageBox(Utf8(text), type); });
    settings.ReportLoadProblems();

    m_pMainWnd = std::make_unique<CMainFrame>(settings);
    m_pMainWnd->SetMessageService(&m_messages);
    m_pMainWnd->SetDocument(m_pRadio.get());
    servicereport::SetUp(settings, m_messages, m_pMainWnd->MessagePane());
    statusnote::SetUp(settings, m_pMainWnd->MessagePane());
    // Closing the window first asks QueryClose, which may save, go on or cancel.
    m_pMainWnd->SetCloseQuery([this] { return QueryClose(); });
    // The view is made with the frame as parent; ExitInstance only nulls this pointer once the
    // frame is gone.
    m_pView = new CTEVView(m_pMainWnd.get(), settings);
    m_pView->SetDocument(m_pRadio.get());
    m_pView->SetHost(m_pDoc.get());
    m_pMainWnd->SetView(m_pView);
    // The handlers use the frame, the view and the document, so registration waits until all three
    // exist.
    RegisterCommands();
    m_pMainWnd->SetRecentFiles(RecentFiles());

    // The document is there before the view's first update shows it: a file
    // named on the command line is opened first, so the record store is never
    // shown (nor its range taken) before it holds the file.
    if (dataFile.isEmpty()) {
        m_pDoc->OnNewDocument();
        InitialUpdate();
    } else if (!OpenDocumentFile(dataFile)) {
        return false;
    }

    // Centred and maximised, captioned, menus in the user's language.
    if (QScreen* screen = m_pMainWnd->screen())
        m_pMainWnd->move(screen->availableGeometry().center() - m_pMainWnd->rect().center());
    m_pMainWnd->showMaximized();
    // The title is composed only after the document is loaded, then pushed to the frame.
    settings.m_strTitle = settings.ComposeTitle();
    m_pMainWnd->UpdateFrameTitle();
    m_pMainWnd->RelabelMenus();
    m_pMainWnd->update();
    return true;
}

// Does nothing while there is no view.
void CTEVApp::InitialUpdate() {
    if (m_pView)
        m_pView->OnInitialUpdate();
}

// Every handler captures this, and many capture the frame built in InitInstance. Handlers that
// read or change the document call CommitEdits first, so input still in the form becomes part of
// the data before the command runs.
void CTEVApp::RegisterCommands() {
    CMainFrame* frame = m_pMainWnd.get();
    frame->SetCommandHandler(commandid::kFileNew, [this] { OnFileNew(); });
    frame->SetCommandHandler(commandid::kFileOpen, [this] { OnFileOpen(); });
    frame->SetCommandHandler(commandid::kFileSave, [this] { OnFileSave(); });
    frame->SetCommandHandler(commandid::kFileSaveAs, [this] { OnFileSaveAs(); });
    frame->SetCommandHandler(commandid::kHelpAbout, [this] { OnAppAbout(); });
    // Recent entries are bound by position, not by path. The path is looked up when the command
    // fires, so the handlers stay valid as the list changes.
    for (int i = 0; i < kRecentFileCount; ++i)
        frame->SetCommandHandler(commandid::kFileRecentFirst + i,
                                 [this, i] { OnOpenRecentFile(i); });
    // Device > Read and Write belong to the view, Com Port > Port to the document.
    frame->SetCommandHandler(commandid::kDeviceRead, [this] {
        // m_pView is null after ExitInstance, so the command is then ignored.
        if (m_pView)
            m_pView->OnDeviceRead();
    });
    frame->SetCommandHandler(commandid::kDeviceWrite, [this] {
        if (m_pView)
            m_pView->OnDeviceWrite();
    });
    frame->SetCommandHandler(commandid::kComPort, [this] { m_pDoc->OnComPort(); });
    frame->SetCommandHandler(commandid::kViewAdjust, [this, frame] {
        CommitEdits();
        // The port callback lets the adjust command show the port it used in the frame's pane.
        RunAdjustCommand(frame, *m_pRadio,
                         {m_settings, m_messages, [frame](int port) { frame->SetPortPane(port); }});
    });
    frame->SetCommandHandler(commandid::kFilePrint, [this, frame] {
        CommitEdits();
        printcommands::OnFilePrint(*frame, {*m_pRadio, m_settings, m_messages});
    });
    frame->SetCommandHandler(commandid::kFilePrintPreview, [this, frame] {
        CommitEdits();
        printcommands::OnFilePrintPreview(*frame, {*m_pRadio, m_settings, m_messages});
    });
    // Print setup uses no document data, so nothing is committed.
    frame->SetCommandHandler(commandid::kFilePrintSetup,
                             [frame] { printcommands::OnFilePrintSetup(*frame); });
    // The help window registers its own commands on the frame.
    CHelpWindow::Install(frame, m_settings, m_messages);
    frame->SetCommandHandler(commandid::kDeviceE2Map, [this, frame] {
        CommitEdits();
        EepromMapDialog::RunCommand(frame, *m_pRadio, m_settings);
    });
    // The FM and ANI dialogs and an import are one undo step each.
    frame->SetCommandHandler(commandid::kViewRadio, [this, frame] {
        CommitEdits();
        CRadioDlg::RunCommand(frame, *m_pRadio, m_settings, m_fmList);
    });
    frame->SetCommandHandler(commandid::kViewAni, [this, frame] {
        CommitEdits();
        CAniCodeDlg::RunCommand(frame, *m_pRadio, m_settings);
    });
    frame->SetCommandHandler(commandid::kFileImport, [this, frame] {
        CommitEdits();
        channelexchange::OnImportChannels(frame, *m_pRadio, m_settings, m_messages);
    });
    RegisterEditCommands();
    RegisterBulkAndLanguageCommands();
    frame->SetCommandHandler(commandid::kFileExport, [this] {
        CommitEdits();
        channelexchange::OnExportChannels(*m_pRadio, m_settings, m_messages);
    });
    frame->SetCommandHandler(commandid::kFileExportConfig, [this] {
        CommitEdits();
        configcommands::Export(*m_pRadio, m_settings, m_messages);
    });
    frame->SetCommandHandler(commandid::kFileImportConfig, [this] {
        CommitEdits();
        configcommands::Import(*m_pRadio, m_settings, m_messages);
    });
    // The document stays as it is while the radios are written: the window
    // is modal.
    frame->SetCommandHandler(commandid::kDeviceWriteFleet, [this, frame] {
        CommitEdits();
        // A dialog on the stack, destroyed when exec returns, so it never outlives the image
        // pointer it was given.
        FleetDialog dialog(m_pRadio->Image().data(), m_settings, frame);
        dialog.exec();
    });
}

void CTEVApp::RegisterEditCommands() {
    CMainFrame* frame = m_pMainWnd.get();
    using channelrows::SortKey;
    frame->SetCommandHandler(commandid::kEditUndo, [this] { m_pDoc->Undo(); });
    frame->SetCommandHandler(commandid::kEditRedo, [this] { m_pDoc->Redo(); });
    // Table of row commands. Each entry is wrapped once below with a view check, so a new row
    // command takes one line here.
    const struct {
        int id;
        std::function<void(CTEVView&)> run;
    } rows[] = {
        {commandid::kEditCut, rowcommands::Cut},
        {commandid::kEditCopy, rowcommands::Copy},
        {commandid::kEditPaste, rowcommands::Paste},
        {commandid::kEditDelete, rowcommands::Delete},
        {commandid::kEditInsert, rowcommands::InsertEmpty},
        {commandid::kEditMoveUp, [](CTEVView& v) { rowcommands::Move(v, -1); }},
        {commandid::kEditMoveDown, [](CTEVView& v) { rowcommands::Move(v, 1); }},
        {commandid::kEditSortRx, [](CTEVView& v) { rowcommands::Sort(v, SortKey::RxFrequency); }},
        {commandid::kEditSortName, [](CTEVView& v) { rowcommands::Sort(v, SortKey::Name); }},
    };
    for (const auto& row : rows)
        frame->SetCommandHandler(row.id, [this, run = row.run] {
            if (m_pView)
                run(*m_pView);
        });
}

// --- Bulk edits and the language ---------------------------------------------------

void CTEVApp::RegisterBulkAndLanguageCommands() {
    CMainFrame* frame = m_pMainWnd.get();
    frame->SetCommandHandler(commandid::kEditSetField, [this] { OnSetField(); });
    frame->SetCommandHandler(commandid::kEditFillSeries, [this] { OnFillSeries(); });
    // English is 0 and Chinese 1; SetLanguage turns any non-zero value into 1.
    frame->SetCommandHandler(commandid::kViewLanguageEnglish, [this] { SetLanguage(0); });
    frame->SetCommandHandler(commandid::kViewLanguageChinese, [this] { SetLanguage(1); });
}

namespace {

// The two band ranges of the active frequency range, in the form the bulk edits check values
// against.
freqrules::Bands ActiveBands(const CSettings& settings) {
    const FreqRangeEntry& range = settings.ActiveRange();
    return freqrules::BandsFromMhz(range.lo1, range.hi1, range.lo2, range.hi2);
}

// The channels a bulk edit left as they were, by why: a line of explanation
// and their numbers each.
QString RefusedText(const CSettings& settings, const bulkedit::Result& result) {
    // The order of this table sets the order of the report's sections. A refusal of a kind not
    // listed here appears in no section.
    const struct {
        bulkedit::Refusal why;
        int message;
    } kinds[] = {
        {bulkedit::Refusal::EmptyChannel, textid::kMsgBulkEmpty},
        {bulkedit::Refusal::BadValue, textid::kMsgBulkBadValue},
        {bulkedit::Refusal::OutOfBands, textid::kMsgBulkOutOfBands},
        {bulkedit::Refusal::NameTooLong, textid::kMsgBulkNameTooLong},
    };
    QStringList parts;
    for (const auto& kind : kinds) {
        // Example: channel 3 refused as empty and channels 5 and 9 for a bad value give two
        // sections. The first is the empty-channel line over the list of 3, the second the
        // bad-value line over the list of 5 and 9, with a blank line between them.
        std::vector<int> channels;
        for (const bulkedit::Refused& r : result.refused)
            if (r.why == kind.why)
                channels.push_back(r.channel);
        if (!channels.empty())
            parts << Utf8(settings.GetMessage(kind.message)) + QLatin1Char('\n') +
                         Utf8(bulkedit::ChannelList(channels));
    }
    // Empty when nothing was refused; ShowBulkResult then shows no message.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

// Empty when there is no view or no grid; both bulk edits then return at once.
std::vector<int> CTEVApp::SelectedChannels() const {
    if (!m_pView || !m_pView->ChannelGrid())
        return {};
    return m_pView->ChannelGrid()->SelectedChannels();
}

void CTEVApp::ShowBulkResult(const bulkedit::Result& result) {
    const QString refused = RefusedText(m_settings, result);
    if (!refused.isEmpty())
        m_messages.Show(refused, messages::kOk | messages::kIconInformation);
}

// Commits the form, takes the selection, runs the dialog, then applies the value to all selected
// channels as one named Edit. The refusals are reported after the edit.
void CTEVApp::OnSetField() {
    CommitEdits();
    const std::vector<int> channels = SelectedChannels();
    if (channels.empty() || !m_pRadio)
        return;
    CSetFieldDialog dialog(m_settings, m_pRadio->Data().ToneList(), channels, m_pMainWnd.get());
    if (m_pView && m_pView->ChannelGrid()) {
        // The column of the cell the user stands on comes first.
        const int col = m_pView->ChannelGrid()->Grid()->Col();
        // Only columns from 1 up are preselected; otherwise the dialog keeps its own choice.
        if (col >= 1)
            dialog.SelectColumn(col);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int column = dialog.Column();
    const std::string value = dialog.Value();
    const freqrules::Bands bands = ActiveBands(m_settings);
    // The header text of the chosen column and the channel count fill the placeholders of the undo
    // step's name.
    const QString header = dialog.ColumnList()->currentText();
    const std::string description = ToStd(Utf8(m_settings.GetText(textid::kEditSetField))
                                              .arg(header)
                                              .arg(static_cast<int>(channels.size())));
    bulkedit::Result result;
    // result is captured by reference and read once Edit has returned.
    m_pRadio->Edit(description, [&](CRadioData& data) {
        result = bulkedit::SetField(data, m_settings, channels, column, value, bands);
    });
    ShowBulkResult(result);
}

void CTEVApp::OnFillSeries() {
    CommitEdits();
    const std::vector<int> channels = SelectedChannels();
    if (channels.empty() || !m_pRadio)
        return;
    // The first selected channel is decoded so its receive frequency seeds the start of the
    // series.
    ViewModel model;
    m_pRadio->Data().DecodeChannel(channels.front(), model);
    CFillSeriesDialog dialog(m_settings, channels,
                             codec::BcdToFrequencyText(model.Channel(channels.front()).rxFreq),
                             m_pMainWnd.get());
    // The dialog's notices go through the message service, so the message box hook also sees them.
    dialog.SetNotice([this](const QString& text) { m_messages.Show(text, messages::kOk); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bulkedit::Series series = dialog.Series();
    const freqrules::Bands bands = ActiveBands(m_settings);
    const std::string description = ToStd(
        Utf8(m_settings.GetText(textid::kEditFillSeries)).arg(static_cast<int>(channels.size())));
    bulkedit::Result result;
    m_pRadio->Edit(description, [&](CRadioData& data) {
        result = bulkedit::FillSeries(data, m_settings, channels, series, bands);
    });
    ShowBulkResult(result);
}

// The language changes at once: the texts the program built from the
// language file are built again (the tone and FM lists, the title, the
// menus, the form as at start-up), and Settings.ini keeps the choice when
// the program ends. The document's bytes stay as they are.
void CTEVApp::SetLanguage(int language) {
    // Any non-zero value selects 1, the same reading Apply uses.
    const int wanted = language == 0 ? 0 : 1;
    if (!m_pMainWnd)
        return;
    // Nothing to change: only the menu labels are refreshed.
    if (wanted == m_settings.m_nLanguage) {
        m_pMainWnd->RelabelMenus();
        return;
    }
    // Edits still in the form are committed before the old view is dropped, so they are kept.
    CommitEdits();
    m_settings.SetLanguage(wanted);
    qttranslations::Apply(wanted);
    m_toneList = displaylists::BuildToneList(m_settings);
    m_fmList = displaylists::BuildFmList(m_settings);
    // The no-tone entry is a language text: the document shows tones from
    // the new list. No byte changes, so this is no edit of the user's.
    if (m_pRadio)
        m_pRadio->Edit(std::string(), [this](CRadioData& data) { data.SetToneList(m_toneList); });
    m_settings.m_strTitle = m_settings.ComposeTitle();

    // The form as the start-up builds it, showing the bank it showed.
    const bool vfoB = m_pView && !m_pView->IsVfoAShown();
    if (m_pView)
        m_pView->SetDocument(nullptr);
    auto* view = new CTEVView(m_pMainWnd.get(), m_settings);
    view->SetDocument(m_pRadio.get());
    view->SetHost(m_pDoc.get());
    m_pMainWnd->SetView(view);
    m_pView = view;
    // The new view gets the same first update as at start-up. Bank B is then shown again by
    // clicking its button, only if the button exists and is enabled.
    view->OnInitialUpdate();
    if (vfoB)
        if (auto* button = view->Item<QAbstractButton>(CVfoGroup::kIdVfoB);
            button && button->isEnabled())
            button->click();

    m_pMainWnd->RelabelMenus();
    m_pMainWnd->RelabelPanes();
    m_pMainWnd->UpdateFrameTitle();
}

void CTEVApp::CommitEdits() {
    // What the form holds before the command is a step of its own.
    if (m_pView)
        m_pView->CommitEdits();
}

// Answers 1 without running when the Qt instance is not a QApplication.
int CTEVApp::Run() {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app ? app->exec() : 1;
}

// The frame goes first, hidden and then destroyed, and the view pointer is nulled with it because
// the view was created as the frame's child. The document wrapper is released before the radio it
// was built on. A second call finds everything reset and does nothing more.
int CTEVApp::ExitInstance() {
    if (m_pMainWnd) {
        m_pMainWnd->hide();
        m_pMainWnd.reset();
        m_pView = nullptr;
    }
    m_pDoc.reset();
    m_pRadio.reset();
    return 0;
}

void CTEVApp::SetMessageBoxHook(MessageBoxHook hook) {
    g_messageBoxHook = std::move(hook);
}

void CTEVApp::SetFileDialogHook(FileDialogHook hook) {
    g_fileDialogHook = std::move(hook);
}

// Answers one of the messages::kAnswer codes.
int CTEVApp::DoMessageBox(const QString& prompt, unsigned type, unsigned helpPromptId) {
    // A box asked for on a worker thread (the port search of a transfer) is
    // shown by the user-interface thread while the worker waits for the answer.
    QCoreApplication* qtApp = QCoreApplication::instance();
    // BlockingQueuedConnection makes the worker wait until the user-interface thread has run the
    // nested call, so answer, captured by reference, is set before it is read. Cancel remains only
    // if the call never runs.
    if (qtApp && QThread::currentThread() != qtApp->thread()) {
        int answer = messages::kAnswerCancel;
        QMetaObject::invokeMethod(
            qtApp, [&] { answer = DoMessageBox(prompt, type, helpPromptId); },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    // A box that asks for no icon gets the exclamation mark.
    if ((type & messages::kIconMask) == 0)
        type |= messages::kIconExclamation;
    // The caption is the current program title, empty while no app exists.
    const QString caption = g_app ? Utf8(g_app->m_settings.m_strTitle) : QString();
    // The hook receives the type with the added exclamation flag, and no real box is shown.
    if (g_messageBoxHook)
        return g_messageBoxHook(prompt, type, caption);

    // With a main window the box is made as its child; otherwise it has no parent.
    QWidget* owner = g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd.get() : nullptr;
    QMessageBox box(IconOf(type), caption, prompt, ButtonsOf(type), owner);
    // Second-button default means Cancel for the OK/Cancel set and No for the others.
    if (type & messages::kDefaultSecond)
        box.setDefaultButton((type & messages::kButtonMask) == messages::kOkCancel
                                 ? QMessageBox::Cancel
                                 : QMessageBox::No);
    const int clicked = box.exec();
    for (const ButtonAnswer& b : kButtons)
        if (clicked == b.button)
            return b.answer;
    // For any other result a plain OK box answers OK and every other box answers Cancel.
    return (type & messages::kButtonMask) == messages::kOk ? messages::kAnswerOk
                                                           : messages::kAnswerCancel;
}

// --- Documents -----------------------------------------------------------------

bool CTEVApp::OpenDocumentFile(const QString& path) {
    // Made absolute so the recent list holds each file once, however its path was written.
    const QString full = QFileInfo(path).absoluteFilePath();
    // On failure neither the recent list nor the view changes.
    if (!m_pDoc->OnOpenDocument(full))
        return false;
    AddToRecentFileList(full);
    InitialUpdate();
    // The title is set here only once the window is visible; at start-up InitInstance sets it
    // afterwards.
    if (m_pMainWnd && m_pMainWnd->isVisible())
        m_pMainWnd->UpdateFrameTitle();
    return true;
}

// Answers true when the window may close.
bool CTEVApp::QueryClose() {
    CSettings& settings = m_settings;
    // The form's edits are committed first so IsModified counts them.
    m_pDoc->CommitEdits();
    if (m_pDoc->IsModified()) {
        switch (DoMessageBox(Utf8(settings.GetMessage(textid::kMsgSaveChanges)),
                             messages::kYesNoCancel | messages::kIconQuestion)) {
        case messages::kAnswerYes:
            // Closes only if the save succeeds; a cancelled Save As keeps the window open.
            return OnFileSave();
        case messages::kAnswerNo:
            return true;
        default:
            return false;
        }
    }
    // Nothing to save: No and Cancel would do the same, so only Yes and No.
    return DoMessageBox(Utf8(settings.GetMessage(textid::kMsgConfirmExit)),
                        messages::kYesNo | messages::kIconQuestion) == messages::kAnswerYes;
}

// False from SaveModified means the user keeps the current document, so no new one is made.
void CTEVApp::OnFileNew() {
    if (!m_pDoc->SaveModified() || !m_pDoc->OnNewDocument())
        return;
    InitialUpdate();
    m_pMainWnd->UpdateFrameTitle();
}

void CTEVApp::OnFileOpen() {
    // The file prompt comes before the save question; an empty path, from a cancelled dialog, asks
    // nothing.
    const QString path = PromptFileName(false, QString());
    if (!path.isEmpty() && m_pDoc->SaveModified())
        OpenDocumentFile(path);
}

bool CTEVApp::OnFileSave() {
    // A document without a path goes through Save As.
    if (m_pDoc->GetPathName().isEmpty())
        return OnFileSaveAs();
    return m_pDoc->OnSaveDocument(m_pDoc->GetPathName());
}

bool CTEVApp::OnFileSaveAs() {
    QString proposed = m_pDoc->GetPathName();
    // A document that has no path gets a name built from the model and today's date.
    if (proposed.isEmpty())
        proposed = ProposedFileName(QDate::currentDate());
    QString path = PromptFileName(true, proposed);
    // WithExtensionAsked may give back an empty path, which cancels the save.
    if (!path.isEmpty())
        path = WithExtensionAsked(m_messages, m_settings, path, QStringLiteral(".dat"));
    if (path.isEmpty())
        return false;
    const QString full = QFileInfo(path).absoluteFilePath();
    // Only a successful save enters the recent list.
    if (!m_pDoc->OnSaveDocument(full))
        return false;
    AddToRecentFileList(full);
    return true;
}

void CTEVApp::OnOpenRecentFile(int index) {
    const QStringList files = RecentFiles();
    // The index is checked against the list as stored now, which can be shorter than the menu.
    if (index < 0 || index >= files.size() || !m_pDoc->SaveModified())
        return;
    // An entry that no longer opens leaves the list, as it would never open again.
    if (!OpenDocumentFile(files[index]))
        RemoveFromRecentFileList(index);
}

void CTEVApp::OnAppAbout() {
    CAboutDlg about(m_settings, m_pMainWnd.get());
    about.exec();
}

QString CTEVApp::PromptFileName(bool save, const QString& proposed) const {
    return PromptFile(save, proposed, DataFileFilter());
}

namespace {
// The model as a file name takes: no folder separators, no blanks at the ends.
QString ModelForFileName(const CSettings& settings) {
    // Example: " X/9 " becomes "X-9"; an empty or blank model name gives TEV.
    QString model = Utf8(settings.m_strModelName).trimmed();
    model.replace(QLatin1Char('/'), QLatin1Char('-'));
    return model.isEmpty() ? QStringLiteral("TEV") : model;
}
} // namespace

// A language text without %1 is replaced by a fixed English filter, so arg always has a place for
// the model.
QString CTEVApp::DataFileFilter() const {
    QString text = Utf8(m_settings.GetText(textid::kFileFilter));
    if (!text.contains(QStringLiteral("%1")))
        text = QStringLiteral("%1 data files (*.dat)");
    return text.arg(ModelForFileName(m_settings));
}

// Example: model X-9 gives X-9- followed by the date as yyyy-MM-dd, then .dat.
QString CTEVApp::ProposedFileName(const QDate& date) const {
    return ModelForFileName(m_settings) + QLatin1Char('-') +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".dat");
}

// Static, so it also works where no app exists, and then the dialog has no parent. A set hook
// answers without any dialog and gets only save and proposed, not the filter. Open dialogs ignore
// the proposed name.
QString CTEVApp::PromptFile(bool save, const QString& proposed, const QString& filter) {
    if (g_fileDialogHook)
        return g_fileDialogHook(save, proposed);
    QWidget* parent = Get() ? Get()->MainFrame() : nullptr;
    if (save)
        return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

// --- Recent files --------------------------------------------------------------

QStringList CTEVApp::RecentFiles() const {
    // Keys are read in order from File1; empty or missing ones are skipped, so the list comes back
    // without gaps.
    QSettings store;
    store.beginGroup(QString::fromLatin1(kRecentGroup));
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = store.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

void CTEVApp::WriteRecentFiles(const QStringList& files) const {
    QSettings store;
    store.beginGroup(QString::fromLatin1(kRecentGroup));
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        // Keys beyond the list's length are removed so no stale entries are left.
        if (i <= files.size())
            store.setValue(key, files[i - 1]);
        else
            store.remove(key);
    }
    store.endGroup();
    // Written to storage at once rather than whenever this QSettings object is destroyed.
    store.sync();
    // The frame's menu follows every write.
    if (m_pMainWnd)
        m_pMainWnd->SetRecentFiles(files);
}

// The path moves to the front, any earlier copy of it is dropped, and the list is cut to
// kRecentFileCount. Example with a count of 4: [a,b,c,d] plus c gives [c,a,b,d]; then plus e gives
// [e,c,a,b].
void CTEVApp::AddToRecentFileList(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    WriteRecentFiles(files);
}

// An index out of range leaves the store untouched.
void CTEVApp::RemoveFromRecentFileList(int index) {
    QStringList files = RecentFiles();
    if (index >= 0 && index < files.size()) {
        files.removeAt(index);
        WriteRecentFiles(files);
    }
}

// --- Screenshot ----------------------------------------------------------------

QPixmap CTEVApp::GrabMainWindow(const QSize& size) {
    // A null pixmap without a frame; both screenshot savers take that as failure.
    if (!m_pMainWnd)
        return QPixmap();
    // Leaves the maximised state so resize can apply the requested size. Events are processed five
    // times so the new layout is painted before the grab.
    m_pMainWnd->showNormal();
    m_pMainWnd->resize(size);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return m_pMainWnd->grab();
}

bool CTEVApp::SaveScreenshot(const QString& path, const QSize& size) {
    const QPixmap shot = GrabMainWindow(size);
    // False when there is nothing to grab or the PNG cannot be written.
    return !shot.isNull() && shot.save(path, "PNG");
}
