#pragma once

#include "gui/dialogs/ShownHookDialog.h"

#include <string>
#include <vector>

class CSettings;
class FilteredEdit;
class FrequencyEdit;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// Edit > Set Field...: one column of the channel grid and one value for it,
// for the channels selected. The value is asked for as the column's cell
// takes it: a frequency field for RX and TX FREQ, the list of a tone or flag
// column, a name field of six characters. The dialog only asks; the caller
// applies the value (bulkedit::SetField).
class CSetFieldDialog : public CShownHookDialog {
    Q_OBJECT

public:
    // toneList: the document's tone texts; channels: the selected channels
    // (0 to 98), which the dialog names; bands: the active range, whole MHz.
    CSetFieldDialog(const CSettings& settings, const std::vector<std::string>& toneList,
                    const std::vector<int>& channels, QWidget* parent = nullptr);

    // The grid column chosen, 1 (RX FREQ) to 11 (NAME).
    int Column() const;
    // The value as typed or chosen (a frequency as typed, not yet put on the raster).
    std::string Value() const;
    // Shows the column with its value field (as choosing it in the list does).
    void SelectColumn(int column);

    QComboBox* ColumnList() const { return m_pColumn; }
    FrequencyEdit* FrequencyField() const { return m_pFrequency; }
    QComboBox* ValueList() const { return m_pList; }
    FilteredEdit* NameField() const { return m_pName; }
    QLabel* ChannelsText() const { return m_pChannels; }
    QPushButton* OkButton() const;

private:
    void ShowValueField();

    const CSettings& m_settings;
    std::vector<std::string> m_toneList;
    QComboBox* m_pColumn = nullptr;
    QStackedWidget* m_pValue = nullptr;
    FrequencyEdit* m_pFrequency = nullptr;
    QComboBox* m_pList = nullptr;
    FilteredEdit* m_pName = nullptr;
    QLabel* m_pChannels = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
