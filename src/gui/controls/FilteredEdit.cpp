/*
 * Screens every way text can enter the line edit (keystrokes, keyboard or menu paste, drag and
 * drop, input-method commits) against the allowed character string, judged by
 * charfilter::IsTextAccepted on the text's UTF-32 form. Each rejection goes through Beep, which
 * calls a replaceable static hook or the application beep. Accepted keystrokes and commits emit
 * characterAccepted once per code point, after QLineEdit has inserted them. The context menu is
 * rebuilt on each request, with its Paste action rerouted through PasteFiltered.
 */
#include "gui/controls/FilteredEdit.h"

#include "core/codec/CharacterFilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <clocale>

// Shared by every FilteredEdit and its subclasses; null means QApplication::beep.
FilteredEdit::BeepHook FilteredEdit::s_pfnBeep = nullptr;

namespace {

constexpr int kBackspace = 8;
constexpr int kCarriageReturn = 13;

// Keys whose character edits or ends the entry; some platforms deliver them
// without text.
int EditingCharacter(const QKeyEvent* event) {
    // Backspace becomes code 8 and Return or Enter code 13, so they are judged by the allowed set
    // even when the platform sends no text.
    switch (event->key()) {
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kCarriageReturn;
    default:
        return 0;
    }
}

// Tab, Escape and Delete are keys of the dialog or the edit, not typed
// characters: they pass unfiltered, as they do not reach the character filter
// of a native edit.
bool IsNavigationCharacter(char16_t ch) {
    // Control codes below 32 other than 8, 10 and 13, plus 127, go straight to QLineEdit: Tab (9)
    // passes unfiltered, while line feed (10) is still checked.
    return (ch < 32 && ch != kBackspace && ch != 10 && ch != kCarriageReturn) || ch == 127;
}

} // namespace

FilteredEdit::FilteredEdit(QWidget* parent) : QLineEdit(parent) {}

void FilteredEdit::SetAllowed(const char* chars, int length) {
    m_strAllowed.clear();
    // A null pointer or a length of zero or less leaves the set empty.
    if (chars && length > 0)
        m_strAllowed.assign(chars, static_cast<std::size_t>(length));
}

void FilteredEdit::SetAllowed(const std::string& chars) {
    m_strAllowed = chars;
}

void FilteredEdit::AddAllowed(char ch) {
    m_strAllowed.push_back(ch);
}

FilteredEdit::BeepHook FilteredEdit::SetBeepHook(BeepHook hook) {
    // The previous hook is returned so a caller can put it back.
    BeepHook previous = s_pfnBeep;
    s_pfnBeep = hook;
    return previous;
}

void FilteredEdit::Beep() {
    if (s_pfnBeep)
        s_pfnBeep();
    else
        QApplication::beep();
}

char FilteredEdit::LocaleDecimalPoint() {
    const std::lconv* lc = std::localeconv();
    // Falls back to '.' when the locale gives no decimal point string or an empty one.
    if (lc && lc->decimal_point && lc->decimal_point[0])
        return lc->decimal_point[0];
    return '.';
}

bool FilteredEdit::IsTextAllowed(const QString& text) const {
    // Converting to UTF-32 judges a character outside the Basic Multilingual Plane as one code
    // point rather than two surrogates.
    return charfilter::IsTextAccepted(m_strAllowed, text.toStdU32String());
}

bool FilteredEdit::PasteFiltered() {
    if (isReadOnly())
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        paste();
        return true;
    }
    const QString text = clipboard->text();
    // All or nothing: with allowed "0123456789", clipboard text "12a" beeps and inserts nothing.
    if (!IsTextAllowed(text)) {
        Beep();
        return false;
    }
    // QLineEdit::insert replaces any selected text.
    insert(text);
    return true;
}

QMenu* FilteredEdit::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    // The standard menu names its entries only by their texts, which the edit
    // translates with its own context; the same lookup finds Paste in any language.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        // Only the part before a tab is compared, since an action's text may carry its shortcut
        // after one.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            // Removing every connection from the action to this edit stops the standard,
            // unfiltered paste from running as well.
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteFiltered(); });
            action->setObjectName(QStringLiteral("edit-paste"));
        }
    }
    return menu;
}

void FilteredEdit::keyPressEvent(QKeyEvent* event) {
    // Caught before QLineEdit, which would paste the clipboard unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Handled ahead of the Ctrl+letter check below, which would otherwise beep on Ctrl+A.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        Beep(); // a control character: never in an allowed set
        event->accept();
        return;
    }

    QString text = event->text();
    if (const int editing = EditingCharacter(event))
        text = QString(QChar(editing));
    // Keys with no text, such as arrows and function keys, go to QLineEdit unchanged.
    if (text.isEmpty() || IsNavigationCharacter(text.at(0).unicode())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!IsTextAllowed(text)) {
        Beep();
        event->accept();
        return;
    }
    // The signal follows the base handler, so a receiver already sees the updated text.
    QLineEdit::keyPressEvent(event);
    for (char32_t ch : text.toStdU32String())
        emit characterAccepted(static_cast<int>(ch));
}

void FilteredEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // The handler returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FilteredEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!IsTextAllowed(commit)) {
        Beep();
        // The preedit string and attributes are still passed on, so the composition display stays
        // current, but the committed text is dropped.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QLineEdit::inputMethodEvent(event);
    for (char32_t ch : commit.toStdU32String())
        emit characterAccepted(static_cast<int>(ch));
}

void FilteredEdit::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    // A drop with no text also beeps and is refused.
    if (!mime || !mime->hasText() || !IsTextAllowed(mime->text())) {
        Beep();
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}
