/*
 * Adds a default extension to a save name and asks before an existing file under the extended name
 * is replaced.
 */
#include "gui/controls/MessageService.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/Utf8.h"

#include <QDir>
#include <QFileInfo>

QString WithExtensionAsked(MessageService& messages, const CSettings& settings, QString path,
                           const QString& extension) {
    // Any suffix is kept as typed; "log.txt" stays even when the extension is ".csv".
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    path += extension;
    // Any answer other than Yes gives an empty path.
    if (QFileInfo::exists(path) &&
        messages.Show(Utf8(settings.GetMessage(textid::kMsgFileExists)) + QStringLiteral("\n") +
                          QDir::toNativeSeparators(path),
                      messages::kYesNo | messages::kIconQuestion | messages::kDefaultSecond) !=
            messages::kAnswerYes)
        return QString();
    return path;
}
