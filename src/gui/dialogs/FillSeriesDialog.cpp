/*
 * Builds and checks the Fill Series form. Every caption comes from the settings' texts, with an
 * English fallback. The two tick boxes each enable their own fields, and Series() copies all
 * fields, as typed, into a bulkedit::Series for the caller. accept() holds OK back until at least
 * one part is ticked, and reports the refusal through the caller's notice. The fields of an
 * unticked part are disabled but are still copied.
 */
#include "gui/dialogs/FillSeriesDialog.h"

#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/controls/Utf8.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Looks up the translated text by its number; an empty lookup falls back to the English literal,
// so a missing entry still gives a usable caption.
QString Text(const CSettings& settings, int number, const char* english) {
    const std::string text = settings.GetText(number);
    return text.empty() ? QString::fromLatin1(english) : Utf8(text);
}

// These are the starting texts of the step and pattern fields, and the upper bound of the
// first-number spin box, whose range is 0 to kLastNumber.
constexpr const char* kDefaultStep = "0.0125";
constexpr const char* kDefaultPattern = "CH %d";
constexpr int kLastNumber = 9999;

} // namespace

CFillSeriesDialog::CFillSeriesDialog(const CSettings& settings, const std::vector<int>& channels,
                                     const std::string& firstMhz, QWidget* parent)
    : CShownHookDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("FillSeriesDialog"));
    setWindowTitle(Text(settings, textid::kFillCaption, "Fill Series"));

    // %1 is the count of selected channels and %2 the list bulkedit::ChannelList makes of them;
    // word wrap keeps a long list inside the dialog's width.
    auto* channelsText = new QLabel(Text(settings, textid::kBulkChannels, "%1 channels: %2")
                                        .arg(channels.size())
                                        .arg(Utf8(bulkedit::ChannelList(channels))),
                                    this);
    channelsText->setObjectName(QStringLiteral("BulkChannels"));
    channelsText->setWordWrap(true);

    m_pFrequencies =
        new QCheckBox(Text(settings, textid::kFillFrequencies, "RX &frequencies"), this);
    m_pFrequencies->setObjectName(QStringLiteral("FillFrequencies"));
    // Frequencies start ticked and Names unticked, so OK on an unchanged dialog fills frequencies
    // only.
    m_pFrequencies->setChecked(true);
    m_pFirst = new FrequencyEdit(this);
    m_pFirst->setObjectName(QStringLiteral("FillFirst"));
    const FreqRangeEntry& range = settings.ActiveRange();
    // The first-frequency edit takes its two bands from the active range; firstMhz, possibly
    // empty, becomes its starting text.
    m_pFirst->SetBands(range.lo1, range.hi1, range.lo2, range.hi2);
    m_pFirst->setText(Utf8(firstMhz));
    // The validator allows up to four integer digits and five decimals: "-0,025" can be typed,
    // while "12345" cannot, because a fifth digit may only follow a separator.
    m_pStep = new QLineEdit(QString::fromLatin1(kDefaultStep), this);
    m_pStep->setObjectName(QStringLiteral("FillStep"));
    // Digits with one decimal point or comma, a leading '-' to go down.
    m_pStep->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,4}([.,][0-9]{0,5})?")), m_pStep));

    m_pNames = new QCheckBox(Text(settings, textid::kFillNames, "&Names"), this);
    m_pNames->setObjectName(QStringLiteral("FillNames"));
    m_pPattern = new QLineEdit(QString::fromLatin1(kDefaultPattern), this);
    m_pPattern->setObjectName(QStringLiteral("FillPattern"));
    m_pFirstNumber = new QSpinBox(this);
    m_pFirstNumber->setObjectName(QStringLiteral("FillFirstNumber"));
    m_pFirstNumber->setRange(0, kLastNumber);
    m_pFirstNumber->setValue(1);

    auto* frequencies = new QFormLayout;
    auto* firstLabel = new QLabel(Text(settings, textid::kFillFirst, "F&irst (MHz):"), this);
    firstLabel->setBuddy(m_pFirst);
    auto* stepLabel = new QLabel(Text(settings, textid::kFillStep, "S&tep (MHz):"), this);
    stepLabel->setBuddy(m_pStep);
    frequencies->addRow(firstLabel, m_pFirst);
    frequencies->addRow(stepLabel, m_pStep);
    auto* names = new QFormLayout;
    auto* patternLabel =
        new QLabel(Text(settings, textid::kFillPattern, "&Pattern (%d is the number):"), this);
    patternLabel->setBuddy(m_pPattern);
    auto* numberLabel =
        new QLabel(Text(settings, textid::kFillFirstNumber, "First n&umber:"), this);
    numberLabel->setBuddy(m_pFirstNumber);
    names->addRow(patternLabel, m_pPattern);
    names->addRow(numberLabel, m_pFirstNumber);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Accepted goes to the overridden accept, so the nothing-ticked check runs before the dialog
    // can close.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CFillSeriesDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(channelsText);
    layout->addWidget(m_pFrequencies);
    layout->addLayout(frequencies);
    layout->addWidget(m_pNames);
    layout->addLayout(names);
    layout->addWidget(m_pButtons);

    connect(m_pFrequencies, &QCheckBox::toggled, this, [this] { EnableFields(); });
    connect(m_pNames, &QCheckBox::toggled, this, [this] { EnableFields(); });
    // The first call disables the pattern and first-number fields, since Names starts unticked;
    // after that, each toggle keeps its fields in step.
    EnableFields();
    setMinimumWidth(360);
}

QPushButton* CFillSeriesDialog::OkButton() const {
    return m_pButtons->button(QDialogButtonBox::Ok);
}

void CFillSeriesDialog::EnableFields() {
    m_pFirst->setEnabled(m_pFrequencies->isChecked());
    m_pStep->setEnabled(m_pFrequencies->isChecked());
    m_pPattern->setEnabled(m_pNames->isChecked());
    m_pFirstNumber->setEnabled(m_pNames->isChecked());
}

// Copies the fields as they stand, enabled or not; first and step stay text, a comma decimal
// included, so parsing and range checks fall to the caller.
bulkedit::Series CFillSeriesDialog::Series() const {
    bulkedit::Series series;
    series.frequencies = m_pFrequencies->isChecked();
    series.firstMhz = ToStd(m_pFirst->text());
    series.stepMhz = ToStd(m_pStep->text());
    series.names = m_pNames->isChecked();
    series.pattern = ToStd(m_pPattern->text());
    series.firstNumber = m_pFirstNumber->value();
    return series;
}

void CFillSeriesDialog::accept() {
    // With neither box ticked the dialog stays open; the message appears only if the caller set a
    // notice, and otherwise OK visibly does nothing.
    if (!m_pFrequencies->isChecked() && !m_pNames->isChecked()) {
        if (m_notice)
            m_notice(Utf8(m_settings.GetMessage(textid::kMsgFillNothing)));
        return;
    }
    CShownHookDialog::accept();
}
