/*
 * Implements File > Export and Import Configuration. Export proposes the document's file name with
 * ".yaml", passes the chosen path through WithExtensionAsked, dumps the image to text and writes
 * it atomically. Import reads the file, loads the text over a copy of the document's image, and
 * hands that copy to ReplaceImage only when loading succeeds. Every shown text is looked up in the
 * language file, with built-in English as the fallback.
 */
#include "gui/app/ConfigCommands.h"

#include "core/document/RadioDocument.h"
#include "core/exchange/ConfigText.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace configcommands {

namespace {

// At most this many errors are listed; the rest are counted.
constexpr std::size_t kErrorsShown = 12;

// A number missing from the language file gives an empty text, so the English literal is shown
// instead.
QString Text(const CSettings& settings, int id, const char* english) {
    const std::string text = settings.GetText(id);
    return text.empty() ? QString::fromUtf8(english) : Utf8(text);
}

QString Filter(const CSettings& settings) {
    return Text(settings, textid::kConfigFilter, "Configuration text (*.yaml *.yml)");
}

} // namespace

void Export(const RadioDocument& document, CSettings& settings, MessageService& messages) {
    const QString proposed =
        QFileInfo(QString::fromStdString(document.PathName())).completeBaseName();
    // A document without a file has no base name, which gives the proposal "radio.yaml".
    QString path = messages.PromptFile(
        true, (proposed.isEmpty() ? QStringLiteral("radio") : proposed) + QStringLiteral(".yaml"),
        Filter(settings));
    if (!path.isEmpty())
        path = WithExtensionAsked(messages, settings, path, QStringLiteral(".yaml"));
    // An empty path from either the prompt or the extension step ends the command with nothing
    // written.
    if (path.isEmpty())
        return;
    const std::string text = config::DumpConfig(document.Image(), settings);
    if (!files::WriteFileAtomically(QFile::encodeName(path).toStdString(), text.data(),
                                    text.size()))
        messages.Show(Text(settings, textid::kConfigNotWritten,
                           "The configuration could not be written; nothing was changed:") +
                          QStringLiteral("\n") + QDir::toNativeSeparators(path),
                      messages::kIconExclamation);
}

void Import(RadioDocument& document, CSettings& settings, MessageService& messages) {
    const QString path = messages.PromptFile(false, QString(), Filter(settings));
    if (path.isEmpty())
        return;
    const std::string file = QFile::encodeName(path).toStdString();
    std::string text;
    // 4 MiB (4194304 bytes) is passed as the size bound. On any read failure the document stays as
    // it was.
    if (!files::ReadWholeFile(file, text, 4u * 1024u * 1024u)) {
        messages.Show(Text(settings, textid::kConfigNotRead, "The file could not be read:") +
                          QStringLiteral("\n") + QDir::toNativeSeparators(path),
                      messages::kIconExclamation);
        return;
    }
    MemoryImage image = document.Image();
    std::vector<config::ConfigError> errors;
    // The document's image is passed as the base and the copy as the target, so a failed load
    // leaves the document untouched.
    if (!config::LoadConfig(text, document.Image(), image, errors, settings)) {
        QString list;
        const std::string name = QFileInfo(path).fileName().toStdString();
        // With 15 errors, the first 12 are listed and then a line "..." follows.
        for (std::size_t i = 0; i < errors.size() && i < kErrorsShown; ++i)
            list += QStringLiteral("\n") + Utf8(config::FormatError(errors[i], name));
        if (errors.size() > kErrorsShown)
            list += QStringLiteral("\n...");
        messages.Show(Text(settings, textid::kConfigNotImported,
                           "The configuration was not imported; nothing was changed:") +
                          list,
                      messages::kIconExclamation);
        return;
    }
    // The localized command name labels the undo step.
    document.ReplaceImage(
        Text(settings, textid::kEditImportConfig, "Import Configuration").toStdString(), image);
}

} // namespace configcommands
