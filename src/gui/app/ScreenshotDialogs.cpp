#include "gui/app/ScreenshotDialogs.h"

#include "core/codec/RadioData.h"
#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"
#include "gui/dialogs/AniCodeDlg.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/dialogs/EepromMapDialog.h"
#include "gui/dialogs/FillSeriesDialog.h"
#include "gui/dialogs/FleetDialog.h"
#include "gui/dialogs/RadioDlg.h"
#include "gui/dialogs/SetFieldDialog.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/AboutDlg.h"
#include "gui/frame/MainFrame.h"
#include "gui/print/PrintCommands.h"
#include "gui/service/AdjustDialog.h"
#include "gui/service/AdjustLoginDialog.h"
#include "gui/service/TuneParamDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct ShotDialog {
    const char* name;
    QDialog* (*create)(CTEVApp& app, QWidget* parent);
    void (*prepare)(CTEVApp& app); // before the data file opens; may be null
};

// The transfer dialog's buffer, which must outlive it.
MemoryImage g_transferBuffer{};

// How each dialog is made on the main window (parent).
QDialog* AboutBox(CTEVApp& app, QWidget* parent) {
    return new CAboutDlg(app.Settings(), parent);
}
QDialog* PortDialog(CTEVApp& app, QWidget* parent) {
    return new ComPortDialog(app.Settings().m_nComPort, app.Settings(), parent);
}
QDialog* ReadDialog(CTEVApp& app, QWidget* parent) {
    return new TransferDialog(TransferEngine::kRead, g_transferBuffer.data(), app.Settings(),
                              app.Messages(), parent);
}
QDialog* EepromMap(CTEVApp& app, QWidget* parent) {
    return new EepromMapDialog(*app.Radio(), app.Settings(), parent);
}
// The map as opened once before the data file: the picture then shows, in
// the change colour, what the file holds beyond a new image.
void EepromMapOpenedBefore(CTEVApp& app) {
    EepromMapDialog::TakeSnapshot(app.Image());
}
QDialog* AniCodes(CTEVApp& app, QWidget* parent) {
    return new CAniCodeDlg(*app.Radio(), app.Settings(), parent);
}
QDialog* FmRadio(CTEVApp& app, QWidget* parent) {
    return new CRadioDlg(*app.Radio(), app.Settings(), app.m_fmList, parent);
}
// The service dialogs without a radio: they show a copy of the tuning block
// as stored, which must outlive them.
unsigned char g_tuning[memmap::kTuningBytes];
unsigned char* TuningBlock(CTEVApp& app) {
    const unsigned char* stored = app.GetRadioData()->GetStore().tuning;
    std::copy(stored, stored + memmap::kTuningBytes, g_tuning);
    return g_tuning;
}
QDialog* ServiceLogin(CTEVApp& app, QWidget* parent) {
    return new AdjustLoginDialog(TuningBlock(app), nullptr, false,
                                 {app.Settings(), app.Messages(), {}}, parent);
}
QDialog* PowerAdjust(CTEVApp& app, QWidget* parent) {
    return new AdjustDialog(TuningBlock(app), nullptr, app.Settings(), app.Messages(), parent);
}
QDialog* TuneParams(CTEVApp& app, QWidget* parent) {
    return new TuneParamDialog(TuningBlock(app), nullptr, app.Settings(), app.Messages(), parent);
}
template <const char* kName> QDialog* PrintDialog(CTEVApp& app, QWidget*) {
    return printcommands::CreateDialog(QLatin1String(kName), *app.MainFrame(),
                                       {*app.Radio(), app.Settings(), app.Messages()})
        .release();
}
// The bulk edits on channels 1 to 8, as if they were selected.
std::vector<int> FirstChannels() {
    return {0, 1, 2, 3, 4, 5, 6, 7};
}
QDialog* SetField(CTEVApp& app, QWidget* parent) {
    return new CSetFieldDialog(app.Settings(), app.GetRadioData()->ToneList(), FirstChannels(),
                               parent);
}
QDialog* FillSeries(CTEVApp& app, QWidget* parent) {
    return new CFillSeriesDialog(app.Settings(), FirstChannels(), "446.00625", parent);
}
QDialog* Fleet(CTEVApp& app, QWidget* parent) {
    auto* dialog = new FleetDialog(app.Image().data(), app.Settings(), parent);
    // Two radios as a user would type them, the first ticked.
    dialog->AddDevice("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1-if00-port0", true);
    dialog->AddDevice("/dev/ttyUSB1", false);
    return dialog;
}
constexpr char kPrint[] = "print";
constexpr char kPrintSetup[] = "printsetup";
constexpr char kPrintPreview[] = "printpreview";

// One line a dialog: its name, how it is made and what runs before the data
// file opens.
const ShotDialog kDialogs[] = {
    {"about", AboutBox, nullptr},                          // Help > About
    {"port", PortDialog, nullptr},                         // Com Port > Port
    {"transfer", ReadDialog, nullptr},                     // Device > Read
    {"e2map", EepromMap, EepromMapOpenedBefore},           // Device > E2 Map
    {"ani", AniCodes, nullptr},                            // View > ANI
    {"fm", FmRadio, nullptr},                              // View > Radio
    {"login", ServiceLogin, nullptr},                      // View > Adjust
    {"adjust", PowerAdjust, nullptr},                      // View > Adjust, TUNE2
    {"tune", TuneParams, nullptr},                         // View > Adjust, TUNE1
    {"print", PrintDialog<kPrint>, nullptr},               // File > Print
    {"printsetup", PrintDialog<kPrintSetup>, nullptr},     // File > Print Setup
    {"printpreview", PrintDialog<kPrintPreview>, nullptr}, // File > Print View
    {"setfield", SetField, nullptr},                       // Edit > Set Field
    {"fillseries", FillSeries, nullptr},                   // Edit > Fill Series
    {"fleet", Fleet, nullptr},                             // Device > Write to Several Radios
};

const ShotDialog* Find(const QString& name) {
    for (const ShotDialog& d : kDialogs)
        if (name == QLatin1String(d.name))
            return &d;
    return nullptr;
}

// The window frame a desktop would draw around the dialog: a border and a
// title bar with the caption.
QPixmap Framed(const QPixmap& body, const QString& caption, const QPalette& palette,
               const QFont& font) {
    const int border = 2;
    const int title = QFontMetrics(font).height() + 10;
    QPixmap framed(body.width() + 2 * border, body.height() + title + border);
    framed.fill(palette.color(QPalette::Dark));
    QPainter painter(&framed);
    const QRect bar(border, border, body.width(), title - border);
    painter.fillRect(bar, palette.color(QPalette::Highlight));
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.setFont(font);
    painter.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    painter.drawPixmap(border, title, body);
    return framed;
}

} // namespace

namespace screenshotdialogs {

QStringList Names() {
    QStringList names;
    for (const ShotDialog& d : kDialogs)
        names.append(QLatin1String(d.name));
    return names;
}

bool Has(const QString& name) {
    return Find(name) != nullptr;
}

bool Prepare(const QString& name) {
    const ShotDialog* dialog = Find(name);
    CTEVApp* app = CTEVApp::Get();
    if (!dialog || !app)
        return false;
    if (dialog->prepare)
        dialog->prepare(*app);
    return true;
}

bool Save(CTEVApp& app, const QString& name, const QString& path, const QSize& size) {
    const ShotDialog* entry = Find(name);
    if (!entry || !app.MainFrame())
        return false;
    QPixmap shot = app.GrabMainWindow(size);
    std::unique_ptr<QDialog> dialog(entry->create(app, app.MainFrame()));
    if (shot.isNull() || !dialog)
        return false;
    dialog->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QPixmap body = dialog->grab();
    dialog->hide();
    const QPixmap framed = Framed(body, dialog->windowTitle(), dialog->palette(), dialog->font());
    QPainter painter(&shot);
    painter.drawPixmap((shot.width() - framed.width()) / 2, (shot.height() - framed.height()) / 2,
                       framed);
    painter.end();
    return shot.save(path, "PNG");
}

} // namespace screenshotdialogs
