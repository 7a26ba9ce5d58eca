#include "gui/app/ScreenshotDialogs.h"

#include "core/link/TransferEngine.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"
#include "gui/dialogs/AniCodeDlg.h"
#include "gui/dialogs/ComPortDialog.h"
#include "gui/dialogs/EepromMapDialog.h"
#include "gui/dialogs/RadioDlg.h"
#include "gui/dialogs/TransferDialog.h"
#include "gui/frame/AboutDlg.h"
#include "gui/frame/MainFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

using Factory = std::function<QDialog*(CTEVApp& app, QWidget* parent)>;

struct ShotDialog {
    const char* name;
    Factory create;
    std::function<void(CTEVApp& app)> prepare; // before the data file opens
};

// The transfer dialog's buffer, which must outlive it.
MemoryImage g_transferBuffer{};

// One line a dialog: its name and how it is made on the main window.
const ShotDialog kDialogs[] = {
    {"about", [](CTEVApp&, QWidget* p) -> QDialog* { return new CAboutDlg(p); }, {}},
    {"port",
     [](CTEVApp&, QWidget* p) -> QDialog* {
         return new ComPortDialog(CSettings::Instance().m_nComPort, p);
     },
     {}},
    {"transfer",
     [](CTEVApp&, QWidget* p) -> QDialog* {
         return new TransferDialog(TransferEngine::kRead, g_transferBuffer.data(), p);
     },
     {}},
    {"e2map",
     [](CTEVApp& app, QWidget* p) -> QDialog* {
         app.SyncImage();
         return new EepromMapDialog(*app.m_pImage, p);
     },
     [](CTEVApp& app) {
         app.SyncImage();
         EepromMapDialog::TakeSnapshot(*app.m_pImage);
     }},
    {"ani",
     [](CTEVApp& app, QWidget* p) -> QDialog* {
         app.SyncImage();
         return new CAniCodeDlg(*app.GetRadioData(), p);
     },
     {}},
    {"fm",
     [](CTEVApp& app, QWidget* p) -> QDialog* {
         app.SyncImage();
         return new CRadioDlg(*app.GetRadioData(), app.m_fmList, p);
     },
     {}},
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
