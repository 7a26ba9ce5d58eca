#pragma once

class CSettings;
class QWidget;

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
// - a NumericRangeEdit gets the RangeSpec "first:step:last:divisor:codeFirst:
//   codeStep:decimals" (a malformed one is ignored); other edits stay as they are;
// - anything else, and a widget that is not a control of dialog found by its
//   id among dialog's direct children, stays as it is.
void RelabelControl(QWidget* dialog, QWidget* control, const CSettings& settings);

} // namespace relabel
