#pragma once

#include "core/settings/Messages.h"

#include <QString>

class CSettings;

// How a part of the program speaks to the user: message boxes and file
// dialogs. The application gives its own to the parts it makes; a test gives
// one that records the texts and answers in place of the user.
class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows text with the buttons and icon of type (messages::k*); answers the
    // button chosen (messages::kAnswer*).
    virtual int Show(const QString& text, unsigned type = messages::kOk) = 0;
    // A file name from the file dialog for files of filter; empty on Cancel.
    virtual QString PromptFile(bool save, const QString& proposed, const QString& filter) = 0;
};

// The name a save dialog gave, with extension (".csv") added when the name
// typed has none. The dialog asked about the name as typed; with the
// extension it may name a file that is already there, so the user is asked
// here before it is replaced. Empty when the user keeps that file.
QString WithExtensionAsked(MessageService& messages, const CSettings& settings, QString path,
                           const QString& extension);
