#pragma once

#include <QLineEdit>

#include <string>

class QMenu;

// An edit field that takes only the characters of its allowed set. A typed
// character outside the set is dropped with a beep; a paste (keyboard or
// context menu), a drop or an input-method commit goes in only when every one
// of its characters is allowed. Each accepted keystroke is reported with
// characterAccepted after the field has taken it (notification 1258).
// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z keep their editing meaning; any
// other Ctrl+letter types a control character, which no field takes, so it
// beeps.
class FilteredEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kCharacterAccepted = 1258; // the notification's number

    explicit FilteredEdit(QWidget* parent = nullptr);

    // The allowed set becomes exactly these characters.
    void SetAllowed(const char* chars, int length);
    void SetAllowed(const std::string& chars);
    void AddAllowed(char ch);
    const std::string& Allowed() const { return m_strAllowed; }

    // Inserts the clipboard's text when every character is allowed; otherwise
    // beeps and leaves the field as it was. True when something was pasted.
    bool PasteFiltered();

    // The standard edit menu with its Paste (object name "edit-paste") routed
    // through PasteFiltered. The caller owns the menu.
    QMenu* CreateContextMenu();

    // Every beep of the family goes through here; tests replace the hook to
    // count beeps. SetBeepHook(nullptr) restores the system beep. Answers the
    // previous hook.
    using BeepHook = void (*)();
    static BeepHook SetBeepHook(BeepHook hook);
    static void Beep();

    // The decimal point of the C library's numeric locale, which the program
    // sets to the user's locale at start-up.
    static char LocaleDecimalPoint();

signals:
    void characterAccepted(int ch);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    bool IsTextAllowed(const QString& text) const;

private:
    std::string m_strAllowed;
    static BeepHook s_pfnBeep;
};
