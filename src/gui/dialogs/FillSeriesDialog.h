#pragma once

#include "core/document/BulkEdit.h"
#include "gui/dialogs/ShownHookDialog.h"

#include <functional>
#include <vector>

class CSettings;
class FrequencyEdit;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Edit > Fill Series...: RX frequencies from a first one in steps, names from
// a pattern with the sequence number ("PMR %d"), or both, for the channels
// selected. The dialog only asks; the caller fills (bulkedit::FillSeries).
// OK stays closed while neither part is chosen (message 2384).
class CFillSeriesDialog : public CShownHookDialog {
    Q_OBJECT

public:
    // The first frequency starts as the first selected channel's, given as
    // firstMhz ("" for none); the bands are the active range's.
    CFillSeriesDialog(const CSettings& settings, const std::vector<int>& channels,
                      const std::string& firstMhz, QWidget* parent = nullptr);

    bulkedit::Series Series() const;

    QCheckBox* FrequenciesBox() const { return m_pFrequencies; }
    FrequencyEdit* FirstField() const { return m_pFirst; }
    QLineEdit* StepField() const { return m_pStep; }
    QCheckBox* NamesBox() const { return m_pNames; }
    QLineEdit* PatternField() const { return m_pPattern; }
    QSpinBox* FirstNumberField() const { return m_pFirstNumber; }
    QPushButton* OkButton() const;

    // What the message service says when neither part is chosen; set by the caller.
    using Notice = std::function<void(const QString&)>;
    void SetNotice(Notice notice) { m_notice = std::move(notice); }

public slots:
    void accept() override;

private:
    void EnableFields();

    const CSettings& m_settings;
    QCheckBox* m_pFrequencies = nullptr;
    FrequencyEdit* m_pFirst = nullptr;
    QLineEdit* m_pStep = nullptr;
    QCheckBox* m_pNames = nullptr;
    QLineEdit* m_pPattern = nullptr;
    QSpinBox* m_pFirstNumber = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    Notice m_notice;
};
