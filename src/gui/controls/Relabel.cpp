/*
 * Applies language texts to a built dialog: the caption from the template number, then each
 * descendant under its own control id. The widget's kind decides whether the text becomes a
 * caption, entries appended to a combo or list box, or a RangeSpec for a numeric field. A widget
 * is skipped when its id is negative, when the dialog's lookup of that id yields another widget,
 * or when its text is empty.
 */
#include "gui/controls/Relabel.h"

#include "core/settings/Settings.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/NumericRangeEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace relabel {

namespace {

void AddEntries(QComboBox* combo, const std::string& list) {
    for (const ListEntry& e : itemlist::BoxEntries(list, false))
        combo->addItem(QString::fromUtf8(e.text.c_str()), e.value);
}

void AddEntries(QListWidget* box, const std::string& list) {
    for (const ListEntry& e : itemlist::BoxEntries(list, true)) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.text.c_str()));
        item->setData(Qt::UserRole, e.value);
        box->addItem(item);
    }
}

} // namespace

void RelabelDialog(QWidget* dialog, int templateId, const CSettings& settings) {
    if (!dialog)
        return;
    const std::string caption = settings.GetText(templateId);
    if (!caption.empty())
        dialog->setWindowTitle(QString::fromUtf8(caption.c_str()));
    // Collected first: relabelling adds item views to combo boxes.
    const QList<QWidget*> descendants = dialog->findChildren<QWidget*>();
    for (QWidget* w : descendants)
        RelabelControl(dialog, w, settings);
}

void RelabelControl(QWidget* dialog, QWidget* control, const CSettings& settings) {
    const int id = CDialogBuilder::ControlId(control);
    // Find must return this very widget. A descendant whose id lookup lands on a different widget
    // is left as it is.
    if (id < 0 || CDialogBuilder::Find(dialog, id) != control)
        return;
    const std::string text = settings.GetText(id);
    if (text.empty())
        return;
    const QString qtext = QString::fromUtf8(text.c_str());

    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(qtext);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(qtext);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label showing a picture keeps it: setting text on a QLabel would replace its pixmap.
        if (label->pixmap().isNull())
            label->setText(qtext);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Entries are added after the items the combo already holds, so they do not replace them.
        AddEntries(combo, text);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        AddEntries(list, text);
    } else if (auto* edit = qobject_cast<NumericRangeEdit*>(control)) {
        RangeSpec rangeSpec;
        // A malformed rangeSpec (not seven integers, a zero step or divisor) is
        // ignored: the edit keeps its range rather than dividing by zero.
        if (RangeSpec::Parse(text, rangeSpec))
            edit->SetRangeSpec(rangeSpec);
    }
}

} // namespace relabel
