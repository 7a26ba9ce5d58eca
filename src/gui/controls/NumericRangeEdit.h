#pragma once

#include "core/settings/ItemList.h"
#include "gui/controls/FilteredEdit.h"

#include <string>

// An integer field (digits only) kept on the step raster between first and
// last of its RangeSpec when it loses the focus, and stepped up and down by
// its spin button or the Up and Down keys. The relabelling of a dialog fills
// the RangeSpec from the language text numbered by the field's id; until then
// all seven numbers are 0 and both rules leave the text as typed.
class NumericRangeEdit : public FilteredEdit {
    Q_OBJECT
public:
    explicit NumericRangeEdit(QWidget* parent = nullptr);

    void SetRangeSpec(const RangeSpec& rangeSpec) { m_range = rangeSpec; }
    const RangeSpec& GetRangeSpec() const { return m_range; }

    // Focus-loss rule. A text without a number goes back to the text the
    // field held before the user began to edit it, so an emptied field loses
    // nothing.
    void Normalise();
    // One spin step, the whole text selected afterwards.
    void Spin(bool up);

    // The text the focus-loss rule last produced.
    const std::string& CanonicalText() const { return m_strText; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RangeSpec m_range{0, 0, 0, 0, 0, 0, 0};
    std::string m_strText;
    std::string m_strBeforeEdit; // the text before the user's edit began
    bool m_bEditing = false;
};
