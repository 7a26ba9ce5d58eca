#pragma once

#include <string>
#include <vector>

// Dialog and form templates as data: one control per line, positions in dialog
// units of the form's font. The text format (res/templates/<id>.dlg):
//
//   # comment
//   dialog <id> <width> <height> "<caption>"
//   <id> <kind> <x> <y> <width> <height> "<caption>" [flag ...]
//
// Kinds: group label button check radio combo list edit grid progress hscroll
// spin icon. Flags: hidden disabled default password readonly center right
// sort notify. In a caption \" is a quote, \\ a backslash and \t a tab.
// Controls without an id of their own use -1. A line that cannot be read is
// skipped and counted; the rest of the template still loads.

enum class ControlKind {
    Group,
    Label,
    Button,
    Check,
    Radio,
    Combo,
    List,
    Edit,
    Grid,
    Progress,
    HScroll,
    Spin,
    Icon,
};

struct DialogControl {
    int id = -1;
    ControlKind kind = ControlKind::Label;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    std::vector<std::string> flags;

    bool HasFlag(const char* flag) const;
};

class CDialogTemplate {
public:
    // Reads a template text. Answers false when no "dialog" line was found;
    // broken control lines are skipped (SkippedLines counts them).
    bool Parse(const std::string& text);

    const DialogControl* Find(int id) const;
    int SkippedLines() const { return m_nSkipped; }

    static const char* KindName(ControlKind kind);
    static bool KindFromName(const std::string& name, ControlKind& kind);

    int m_nId = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strCaption;
    std::vector<DialogControl> m_controls;

private:
    int m_nSkipped = 0;
};
