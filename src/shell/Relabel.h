#pragma once

#include "shell/ItemList.h"

class CSettings;
class QWidget;

// An edit that takes its value range from the language file: the numeric range
// edit of the tuning dialog implements this, and relabelling hands it the
// RangeSpec of the text numbered by its control id.
class IRangeSpecEdit {
public:
    virtual ~IRangeSpecEdit() = default;
    virtual void SetRangeSpec(const RangeSpec& spec) = 0;
};

// Relabelling of a dialog built by CDialogBuilder from the language file: the
// caption under the template number, every control under its control id.
namespace relabel {

// The caption (when its text is not empty), then RelabelControl for every
// descendant of dialog in creation order.
void RelabelDialog(QWidget* dialog, int templateId, const CSettings& settings);

// One control, by its kind:
// - buttons, check boxes, radio buttons, group boxes and labels take a
//   non-empty text as their caption;
// - combo boxes add the entries of the list (range and keyed items, the stored
//   value as item data) to what they hold;
// - list boxes add the keyed items;
// - an edit that is an IRangeSpecEdit gets the range of "%d:%d:%d:%d:%d:%d:%d";
// - anything else, and a widget that is not a control of dialog found by its
//   id among dialog's direct children, stays as it is.
void RelabelControl(QWidget* dialog, QWidget* control, const CSettings& settings);

} // namespace relabel
