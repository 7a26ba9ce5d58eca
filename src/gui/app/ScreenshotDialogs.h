#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class CTEVApp;

// The dialogs `tev --screenshot FILE.png --dialog NAME` can render on top of
// the main window, for the manual's pictures.
namespace screenshotdialogs {

// The names the table knows, in its order.
QStringList Names();
bool Has(const QString& name);

// Runs what the dialog needs before the data file opens (the EEPROM map takes
// its snapshot of the new image, so that the picture shows what the file
// changes). False for an unknown name.
bool Prepare(const QString& name);

// Paints the main window at size with the dialog, captioned, in its middle,
// and writes it as a PNG. False for an unknown name or a file not written.
bool Save(CTEVApp& app, const QString& name, const QString& path, const QSize& size);

} // namespace screenshotdialogs
