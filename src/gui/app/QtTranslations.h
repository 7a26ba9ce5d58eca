#pragma once

// Qt's own texts (the buttons of message boxes, the file and print dialogs,
// the context menus of edit fields) in the language of the language file.
namespace qttranslations {

// Installs Qt's Simplified Chinese translations when language is not 0 (any
// value other than 0 selects the Chinese language file); 0 goes back to Qt's
// English. Answers false when the Chinese translations are not installed
// (package qt6-translations-l10n); Qt then stays in English.
bool Apply(int language);

} // namespace qttranslations
