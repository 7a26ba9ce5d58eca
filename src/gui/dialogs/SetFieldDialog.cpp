/*
 * Builds the Edit > Set Field dialog, which asks for one channel column and one value for the
 * selected channels. A column list whose item data are column numbers drives a stacked widget with
 * a frequency page, a list page and a name page. ShowValueField picks the page for the column's
 * kind and refills the list. Value reads the page on show and returns text only; the caller
 * applies it.
 */
#include "gui/dialogs/SetFieldDialog.h"

#include "core/codec/CharacterFilter.h"
#include "core/codec/FieldTables.h"
#include "core/document/BulkEdit.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DropDownList.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/controls/Utf8.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The pages are inserted in this order, so each enumerator equals its page index in m_pValue.
enum ValuePage { kFrequencyPage, kListPage, kNamePage };

// Falls back to the English text when settings has an empty text for number.
QString Text(const CSettings& settings, int number, const char* english) {
    const std::string text = settings.GetText(number);
    return text.empty() ? QString::fromLatin1(english) : Utf8(text);
}

// A header as a list item: no line break.
QString ColumnName(const CSettings& settings, int column) {
    // column is 1-based; the table is read at column - 1.
    return Utf8(settings.GetText(fields::kChannelColumns[column - 1].columnId)).simplified();
}

} // namespace

CSetFieldDialog::CSetFieldDialog(const CSettings& settings,
                                 const std::vector<std::string>& toneList,
                                 const std::vector<int>& channels, QWidget* parent)
    : CShownHookDialog(parent), m_settings(settings), m_toneList(toneList) {
    setObjectName(QStringLiteral("SetFieldDialog"));
    setWindowTitle(Text(settings, textid::kSetFieldCaption, "Set Field"));

    m_pChannels = new QLabel(this);
    m_pChannels->setObjectName(QStringLiteral("BulkChannels"));
    m_pChannels->setWordWrap(true);
    // Example: channels {0, 4} gives "2 channels: " followed by bulkedit::ChannelList's text for
    // them.
    m_pChannels->setText(Text(settings, textid::kBulkChannels, "%1 channels: %2")
                             .arg(channels.size())
                             .arg(Utf8(bulkedit::ChannelList(channels))));

    m_pColumn = new QComboBox(this);
    m_pColumn->setObjectName(QStringLiteral("SetFieldColumn"));
    // Each item carries its column number as data. Column and SelectColumn go by that number, not
    // by the list position.
    for (int column = 1; column <= fields::kChannelColumnCount; ++column)
        m_pColumn->addItem(ColumnName(settings, column), column);

    m_pValue = new QStackedWidget(this);
    m_pFrequency = new FrequencyEdit(m_pValue);
    m_pFrequency->setObjectName(QStringLiteral("SetFieldFrequency"));
    const FreqRangeEntry& range = settings.ActiveRange();
    m_pFrequency->SetBands(range.lo1, range.hi1, range.lo2, range.hi2);
    m_pList = new QComboBox(m_pValue);
    m_pList->setObjectName(QStringLiteral("SetFieldList"));
    DropDownList::Limit(m_pList);
    m_pName = new FilteredEdit(m_pValue);
    m_pName->setObjectName(QStringLiteral("SetFieldName"));
    m_pName->SetAllowed(charfilter::kChannelNameTyped);
    // Typing is limited to the characters of charfilter::kChannelNameTyped and to
    // bulkedit::kNameLength characters.
    m_pName->setMaxLength(bulkedit::kNameLength);
    m_pValue->insertWidget(kFrequencyPage, m_pFrequency);
    m_pValue->insertWidget(kListPage, m_pList);
    m_pValue->insertWidget(kNamePage, m_pName);

    auto* form = new QFormLayout;
    auto* columnLabel = new QLabel(Text(settings, textid::kSetFieldColumn, "&Column:"), this);
    columnLabel->setBuddy(m_pColumn);
    auto* valueLabel = new QLabel(Text(settings, textid::kSetFieldValue, "&Value:"), this);
    valueLabel->setBuddy(m_pValue);
    form->addRow(columnLabel, m_pColumn);
    form->addRow(valueLabel, m_pValue);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pChannels);
    layout->addLayout(form);
    layout->addWidget(m_pButtons);

    // Connected after the list is filled, so the explicit call below shows the first column's
    // field.
    connect(m_pColumn, &QComboBox::currentIndexChanged, this, [this] { ShowValueField(); });
    ShowValueField();
    setMinimumWidth(360);
}

QPushButton* CSetFieldDialog::OkButton() const {
    return m_pButtons->button(QDialogButtonBox::Ok);
}

int CSetFieldDialog::Column() const {
    // The current item's column number. With no current item, currentData is invalid and this
    // gives 0.
    return m_pColumn->currentData().toInt();
}

void CSetFieldDialog::SelectColumn(int column) {
    const int index = m_pColumn->findData(column);
    // A column that is not in the list leaves the current choice unchanged.
    if (index >= 0)
        m_pColumn->setCurrentIndex(index);
}

std::string CSetFieldDialog::Value() const {
    switch (m_pValue->currentIndex()) {
    case kFrequencyPage:
        return ToStd(m_pFrequency->text());
    case kListPage:
        // An empty string when the list has no current item.
        return m_pList->currentIndex() >= 0 ? ToStd(m_pList->currentText()) : std::string();
    default:
        // The name is returned in upper case, whatever case was typed.
        return ToStd(m_pName->text().toUpper());
    }
}

// The value field of the column: the list of a tone or flag column holds its
// items, as the grid's cell offers them.
void CSetFieldDialog::ShowValueField() {
    const int column = Column();
    // For example, Column() returns 0 while the list has no current item; the shown page is then
    // left as it is.
    if (column < 1 || column > fields::kChannelColumnCount)
        return;
    const fields::ChannelColumn& info = fields::kChannelColumns[column - 1];
    switch (info.kind) {
    case fields::ColumnKind::RxFreq:
    case fields::ColumnKind::TxFreq:
        m_pValue->setCurrentIndex(kFrequencyPage);
        break;
    case fields::ColumnKind::DecodeTone:
    case fields::ColumnKind::EncodeTone:
        // Refilled each time a tone column is chosen, so an earlier list choice does not carry
        // over.
        m_pList->clear();
        for (const std::string& tone : m_toneList)
            m_pList->addItem(Utf8(tone));
        m_pValue->setCurrentIndex(kListPage);
        break;
    case fields::ColumnKind::Flag:
        m_pList->clear();
        // Two items, the texts of values 0 and 1, so the list index matches the flag value.
        for (int value : {0, 1})
            m_pList->addItem(
                Utf8(m_settings.ValueToText(fields::kFlags[info.flag].channelList, value)));
        m_pValue->setCurrentIndex(kListPage);
        break;
    case fields::ColumnKind::Name:
        m_pValue->setCurrentIndex(kNamePage);
        break;
    }
    // The value label's mnemonic reaches the field shown.
    m_pValue->setFocusProxy(m_pValue->currentWidget());
}
