#pragma once

#include "core/platform/DataPaths.h"
#include "core/settings/DialogTemplate.h"

#include <QObject>
#include <QRect>
#include <functional>

class QFont;
class QWidget;

// Builds the widgets of a dialog or form template. Every widget is a direct
// child of the page it is built on, placed by dialog units of the page's font
// (horizontal unit = average character width / 4, vertical unit = character
// height / 8) and tagged with its control id in the property "ctrlId"; the
// relabelling and every lookup by id use that tag.
class CDialogBuilder {
public:
    // Creates the widget for one control, or answers nullptr to let the builder
    // create its standard widget. Views and dialogs pass one to put their own
    // classes (the channel grid, filtered edits) in place of the standard ones.
    using Factory = std::function<QWidget*(const DialogControl& control, QWidget* parent)>;

    // The folders LoadTemplate looks in before its built-in copies: the
    // program's data folder and settings folder. The application sets them
    // once at start; until then only the built-in templates are read.
    static void SetDataLocations(const datapaths::Locations& where);

    // Reads template id: templates/<id>.dlg of the data folder (or of the
    // settings folder), else the built-in copy (":/templates/<id>.dlg").
    static bool LoadTemplate(int id, CDialogTemplate& tpl);

    // Creates the controls of tpl on page and gives page the template's size
    // and caption. Answers false when the template has no controls.
    static bool Build(QWidget* page, const CDialogTemplate& tpl, const Factory& factory = {});
    // LoadTemplate, then Build.
    static bool Build(QWidget* page, int templateId, const Factory& factory = {});

    // Dialog units of font in pixels.
    static QRect ToPixels(const QFont& font, int x, int y, int width, int height);

    // The control of page with this id, among its direct children; nullptr if none.
    static QWidget* Find(const QWidget* page, int id);
    // The same, as the widget class the caller expects; nullptr if it is another.
    template <class T> static T* Item(const QWidget* page, int id) {
        return qobject_cast<T*>(Find(page, id));
    }
    // The control id a widget was built with; -1 for any other widget.
    static int ControlId(const QWidget* widget);

    static constexpr const char* kIdProperty = "ctrlId";
    // The template number a page was built from (help finds its topic by it).
    static constexpr const char* kTemplateProperty = "templateId";
};
