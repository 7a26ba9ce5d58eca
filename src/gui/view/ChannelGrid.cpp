#include "gui/view/ChannelGrid.h"

#include "core/codec/CharacterFilter.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/DropDownList.h"
#include "gui/controls/FrequencyEdit.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"
#include "gui/view/StatusNote.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// Column widths in pixels, by grid column; column 0 holds the row labels and
// columns 1 to 11 are fields::kChannelColumns in order.
constexpr int kWidthPixels[CChannelGrid::kColumnCount] = {46, 83, 83, 80, 80, 56,
                                                          66, 56, 56, 66, 56, 56};
constexpr int kHeaderRowPixels = 33;
constexpr int kRangeBoth = 2;
constexpr int kBankSize = 49;
constexpr int kSecondBankFirst = 50; // channel index of channel 51
constexpr int kKeySpace = 32;
constexpr int kNameLength = 6;
// Room beside a text so that no cell or header cuts it.
constexpr int kTextMarginPixels = 12;

const fields::ChannelColumn& ColumnInfo(int col) {
    return fields::kChannelColumns[col - 1];
}

int ColumnId(int col) {
    return col == 0 ? textid::kColChannel : ColumnInfo(col).columnId;
}

} // namespace

const std::vector<std::string>& CChannelGrid::Tones() const {
    static const std::vector<std::string> none;
    return m_pRadioData ? m_pRadioData->ToneList() : none;
}

CChannelGrid::CChannelGrid(CTextTable* grid, ViewModel& model, const CSettings& settings,
                           QObject* parent)
    : QObject(parent), m_pGrid(grid), m_model(model), m_settings(settings) {
    connect(m_pGrid, &CTextTable::Click, this, [this] { Activate(Start::Click); });
    connect(m_pGrid, &CTextTable::KeyPress, this, [this](int ch) {
        if (ch == kKeySpace)
            Activate(Start::Space);
        else
            TypeIntoCell(ch);
    });
    // The cells move under an open editor: it commits where it was opened.
    connect(m_pGrid, &CTextTable::Scroll, this, &CChannelGrid::CommitEditors);
    m_pGrid->installEventFilter(this);
    // The form page deletes the grid before the editors: from then on an
    // editor losing the focus has no cell to commit into.
    connect(m_pGrid, &QObject::destroyed, this, &CChannelGrid::DetachEditors);
}

CChannelGrid::~CChannelGrid() {
    DetachEditors();
    if (m_pGrid)
        m_pGrid->removeEventFilter(this);
}

// The editors stay on the form page: from now on they commit nowhere.
void CChannelGrid::DetachEditors() {
    for (QWidget* editor : {static_cast<QWidget*>(m_pFrequencyEdit),
                            static_cast<QWidget*>(m_pToneEdit), static_cast<QWidget*>(m_pNameEdit)})
        if (editor)
            editor->removeEventFilter(this);
}

int CChannelGrid::ColumnOfId(int id) {
    for (int col = 0; col < kColumnCount; ++col)
        if (ColumnId(col) == id)
            return col;
    return 0;
}

int CChannelGrid::ShownVfo() const {
    return m_shownVfo ? m_shownVfo() : 0;
}

int CChannelGrid::ShownChannelCount() const {
    return m_settings.m_nFreqRange == kRangeBoth ? kBankSize : ViewModel::kChannelCount;
}

int CChannelGrid::ChannelOfRow(int row, int vfo) const {
    if (m_settings.m_nFreqRange == kRangeBoth && vfo == 1)
        return row - 1 + kSecondBankFirst;
    return row - 1;
}

std::string CChannelGrid::Cell(int row, int col) const {
    return ToStd(m_pGrid->TextMatrix(row, col));
}

void CChannelGrid::SetCell(int row, int col, const std::string& text) {
    m_pGrid->SetTextMatrix(row, col, Utf8(text));
}

// --- Set-up ---------------------------------------------------------------------

void CChannelGrid::SetUp() {
    m_pGrid->SetRows(ViewModel::kChannelCount + 1);
    m_pGrid->SetCols(kColumnCount);
    m_pGrid->SetCellAlignment(CTextTable::kCenterCenter);
    m_pGrid->SetRowHeight(0, kHeaderRowPixels);
    // The name column takes what the form leaves over, so no blank strip
    // stands right of the last column.
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    for (int col = 0; col < kColumnCount; ++col) {
        m_pGrid->SetColAlignment(col, CTextTable::kCenterCenter);
        m_pGrid->SetTextMatrix(0, col, Utf8(m_settings.GetText(ColumnId(col))));
        m_pGrid->SetColWidth(col, kWidthPixels[col]);
    }
    for (int row = 1; row <= ViewModel::kChannelCount; ++row)
        SetCell(row, 0, std::to_string(row));
    m_pGrid->SetRowSelectionEnabled(true);
    CreateEditors();
    FitColumnWidths();
}

void CChannelGrid::CreateEditors() {
    QWidget* host = m_pGrid->parentWidget();
    if (m_pFrequencyEdit || !host)
        return;
    m_pFrequencyEdit = new FrequencyEdit(host);
    m_pToneEdit = new QComboBox(host);
    m_pNameEdit = new FilteredEdit(host);
    m_pNameEdit->SetAllowed(charfilter::kChannelNameTyped);
    m_pNameEdit->setMaxLength(kNameLength);
    m_pToneEdit->resize(90, 250);
    DropDownList::Limit(m_pToneEdit);
    // Typed text stands where the cell shows it.
    m_pFrequencyEdit->setAlignment(Qt::AlignCenter);
    m_pNameEdit->setAlignment(Qt::AlignCenter);
    const struct {
        QWidget* editor;
        int id;
        const char* name;
    } editors[] = {
        {m_pFrequencyEdit, kIdFrequencyEditor, "FrequencyEditor"},
        {m_pToneEdit, kIdToneEditor, "ToneEditor"},
        {m_pNameEdit, kIdNameEditor, "NameEditor"},
    };
    for (const auto& e : editors) {
        e.editor->setObjectName(QString::fromLatin1(e.name));
        e.editor->setProperty(CDialogBuilder::kIdProperty, e.id);
        e.editor->setFont(host->font());
        e.editor->hide();
        e.editor->installEventFilter(this);
    }
    // Rows tall enough for the editors laid over them.
    const int editorHeight =
        std::max(m_pFrequencyEdit->sizeHint().height(), m_pToneEdit->minimumSizeHint().height());
    m_pGrid->verticalHeader()->setDefaultSectionSize(
        std::max(m_pGrid->fontMetrics().height() + 6, editorHeight - 2));
}

// The table's widths are the least a column gets: a header or a value text
// wider than that at the form's font widens its column instead of being cut.
void CChannelGrid::FitColumnWidths() {
    const QFontMetrics cellFont(m_pGrid->font());
    const QFontMetrics headerFont(m_pGrid->horizontalHeader()->font());
    const CSettings& settings = m_settings;
    for (int col = 0; col < kColumnCount; ++col) {
        int needed = headerFont.horizontalAdvance(m_pGrid->TextMatrix(0, col));
        QStringList values;
        if (col == 0) {
            values << QString::number(ViewModel::kChannelCount);
        } else {
            switch (ColumnInfo(col).kind) {
            case fields::ColumnKind::RxFreq:
            case fields::ColumnKind::TxFreq:
                values << Utf8(codec::UnitsToFrequencyText(codec::kMaxFrequencyUnits));
                break;
            case fields::ColumnKind::DecodeTone:
            case fields::ColumnKind::EncodeTone:
                for (const std::string& tone : Tones())
                    values << Utf8(tone);
                break;
            case fields::ColumnKind::Flag:
                for (int value : {0, 1})
                    values << Utf8(settings.ValueToText(
                        fields::kFlags[ColumnInfo(col).flag].channelList, value));
                break;
            case fields::ColumnKind::Name:
                values << QString(kNameLength, QLatin1Char('W'));
                break;
            }
        }
        for (const QString& value : values)
            needed = std::max(needed, cellFont.horizontalAdvance(value));
        needed += kTextMarginPixels;
        if (m_pGrid->columnWidth(col) < needed)
            m_pGrid->setColumnWidth(col, needed);
    }
}

// --- Fill and store -------------------------------------------------------------

void CChannelGrid::SetBandsFromRange() {
    const FreqRangeEntry& range = m_settings.ActiveRange();
    if (m_pFrequencyEdit)
        m_pFrequencyEdit->SetBands(range.lo1, range.hi1, range.lo2, range.hi2);
}

// Tones, flags and name of a channel as the grid shows them.
void CChannelGrid::FillRowFields(int row, int channel) {
    const ViewRecord& rec = m_model.Channel(channel);
    for (int col = kColTx + 1; col < kColumnCount; ++col) {
        const fields::ChannelColumn& info = ColumnInfo(col);
        switch (info.kind) {
        case fields::ColumnKind::DecodeTone:
            SetCell(row, col, rec.decodeTone);
            break;
        case fields::ColumnKind::EncodeTone:
            SetCell(row, col, rec.encodeTone);
            break;
        case fields::ColumnKind::Flag:
            SetCell(row, col, rec.*fields::kFlags[info.flag].text);
            break;
        case fields::ColumnKind::Name:
            SetCell(row, col, m_model.names[channel]);
            break;
        default:
            break;
        }
    }
}

void CChannelGrid::FillGrid(int vfo) {
    for (QWidget* editor : {static_cast<QWidget*>(m_pFrequencyEdit),
                            static_cast<QWidget*>(m_pToneEdit), static_cast<QWidget*>(m_pNameEdit)})
        CloseEditor(editor);
    const int count = ShownChannelCount();
    m_pGrid->SetRedraw(false);
    // Selected rows stand for channels: the other bank's rows are others.
    if (vfo != m_nFilledVfo)
        m_pGrid->ClearRowSelection();
    m_nFilledVfo = vfo;
    m_pGrid->SetRows(count + 1);
    SetBandsFromRange();
    for (int row = 1; row <= count; ++row) {
        const int c = ChannelOfRow(row, vfo);
        // The radio's own channel numbers: 51 to 99 in the second bank.
        SetCell(row, 0, std::to_string(c + 1));
        const ViewRecord& rec = m_model.Channel(c);
        // The stored frequencies as they are: the raster and the bands apply
        // to what the user types, not to what is shown.
        const std::string rx = codec::BcdToFrequencyText(rec.rxFreq);
        SetCell(row, kColRx, rx);
        if (rx.empty()) {
            for (int col = kColTx; col < kColumnCount; ++col)
                SetCell(row, col, std::string());
            continue;
        }
        SetCell(row, kColTx, codec::BcdToFrequencyText(rec.txFreq));
        FillRowFields(row, c);
    }
    m_pGrid->SetRedraw(true);
}

void CChannelGrid::ShowFirstChannel() {
    CommitEditors();
    // A note on an edit of the document before is no longer about this one.
    statusnote::Show(QString());
    m_pGrid->ClearRowSelection();
    m_pGrid->setCurrentCell(-1, -1);
    m_pGrid->clearSelection();
    m_pGrid->scrollToTop();
    m_pGrid->horizontalScrollBar()->setValue(0);
}

void CChannelGrid::StoreRow(int row, int vfo) {
    const int c = ChannelOfRow(row, vfo);
    if (c < 0 || c >= ViewModel::kChannelCount)
        return;
    ViewRecord& rec = m_model.Channel(c);
    // A cell still showing the stored frequency gives back the stored digits,
    // whatever text they make.
    const std::string rx = Cell(row, kColRx);
    if (rx != codec::BcdToFrequencyText(rec.rxFreq))
        rec.rxFreq = codec::FrequencyTextToBcd(rx);
    if (rx.empty())
        return;
    for (int col = kColTx; col < kColumnCount; ++col) {
        const fields::ChannelColumn& info = ColumnInfo(col);
        const std::string text = Cell(row, col);
        switch (info.kind) {
        case fields::ColumnKind::TxFreq:
            if (text != codec::BcdToFrequencyText(rec.txFreq))
                rec.txFreq = codec::FrequencyTextToBcd(text);
            break;
        case fields::ColumnKind::DecodeTone:
            rec.decodeTone = text;
            break;
        case fields::ColumnKind::EncodeTone:
            rec.encodeTone = text;
            break;
        case fields::ColumnKind::Flag:
            rec.*fields::kFlags[info.flag].text = text;
            break;
        case fields::ColumnKind::Name:
            m_model.names[c] = text;
            break;
        default:
            break;
        }
    }
}

void CChannelGrid::StoreRows(int vfo) {
    const int count = std::min(ShownChannelCount(), m_pGrid->Rows() - 1);
    for (int row = 1; row <= count; ++row)
        StoreRow(row, vfo);
}

void CChannelGrid::StoreGrid(int vfo) {
    CommitEditors();
    StoreRows(vfo);
}

// --- Activation -----------------------------------------------------------------

// A click, the space key, F2 or a typed character on a cell: frequency, tone
// and name cells open their editor; flag cells flip at a click or the space
// key. Any cell of an empty channel opens its RX editor. The row then goes
// into its channel record, so the record store holds what the row shows.
void CChannelGrid::Activate(Start how) {
    if (!m_pRadioData)
        return;
    int row = m_pGrid->Row();
    int col = m_pGrid->Col();
    // The keyboard works on the current cell wherever the mouse rests.
    if (how == Start::Click && (m_pGrid->MouseRow() == 0 || m_pGrid->MouseCol() == 0))
        return;
    if (row < 1 || col < 1 || col >= kColumnCount || row > ViewModel::kChannelCount ||
        row >= m_pGrid->Rows())
        return;
    const bool byKey = how == Start::Edit || how == Start::Type;
    // F2 and typing edit texts: a flag of a channel has none.
    if (byKey && ColumnInfo(col).kind == fields::ColumnKind::Flag && !Cell(row, kColRx).empty())
        return;
    // An editor still open (its window never lost the focus) commits first.
    CommitEditors();
    m_pGrid->ClearRowSelection();
    m_nCurrentRow = row - 1;
    if (col > kColRx && Cell(row, kColRx).empty()) {
        col = kColRx;
        m_pGrid->SetCurrentCell(row, col);
    }
    const int vfo = ShownVfo();
    StoreRow(row, vfo);
    switch (ColumnInfo(col).kind) {
    case fields::ColumnKind::RxFreq:
    case fields::ColumnKind::TxFreq:
        SetBandsFromRange();
        OpenLineEditor(m_pFrequencyEdit, row, col, how != Start::Edit);
        break;
    case fields::ColumnKind::Name:
        OpenLineEditor(m_pNameEdit, row, col, how != Start::Edit);
        break;
    case fields::ColumnKind::DecodeTone:
    case fields::ColumnKind::EncodeTone:
        OpenToneEditor(row, col);
        break;
    case fields::ColumnKind::Flag:
        FlipFlag(row, col);
        break;
    }
}

// A character typed on a cell opens its editor and goes into it as if typed
// there: it replaces the text (frequency, name) or picks the first item it
// begins (tone), and the editor's own filter refuses what it never takes.
void CChannelGrid::TypeIntoCell(int ch) {
    Activate(Start::Type);
    QWidget* editor = OpenEditor();
    if (!editor)
        return;
    const QChar character(ch);
    // Key codes of printable Latin-1 characters are their upper-case codes.
    QKeyEvent key(QEvent::KeyPress, character.toUpper().unicode(), Qt::NoModifier,
                  QString(character));
    QApplication::sendEvent(editor, &key);
}

void CChannelGrid::FlipFlag(int row, int col) {
    const int channel = ChannelOfRow(row, ShownVfo());
    const fields::FlagField& flag = fields::kFlags[ColumnInfo(col).flag];
    if (m_flagEdit)
        m_flagEdit(channel, col, [channel, &flag](CRadioData& data) {
            data.GetStore().channels[channel][memmap::kRecFlags] ^=
                static_cast<unsigned char>(1u << flag.bit);
        });
    m_pRadioData->DecodeChannel(channel, m_model);
    SetCell(row, col, m_model.Channel(channel).*flag.text);
    emit Edited(channel, col);
}

std::vector<int> CChannelGrid::SelectedChannels() const {
    const int vfo = ShownVfo();
    std::vector<int> channels;
    for (int row : m_pGrid->SelectedRows())
        if (row <= ShownChannelCount())
            channels.push_back(ChannelOfRow(row, vfo));
    if (!channels.empty())
        return channels;
    const int row = m_pGrid->Row();
    if (row < 1 || row > ShownChannelCount())
        return {};
    return {ChannelOfRow(row, vfo)};
}

void CChannelGrid::SelectChannels(int first, int count) {
    if (count < 1)
        return;
    const int row = first - ChannelOfRow(1, ShownVfo()) + 1;
    if (row < 1 || row > ShownChannelCount())
        return;
    m_pGrid->SetCurrentCell(row, std::max(m_pGrid->Col(), kColRx));
    m_pGrid->SelectRows(row, std::min(count, ShownChannelCount() - row + 1));
    ShowCurrentCell();
}

// The cell's rectangle on the form page, where the editors live.
QRect CChannelGrid::EditorRect(int row, int col) const {
    const QRect cell = m_pGrid->CellRect(row, col);
    const QWidget* host = m_pGrid->parentWidget();
    return cell.translated(host ? m_pGrid->mapTo(host, QPoint(0, 0)) : m_pGrid->pos());
}

// selectAll: the text selected, so that typing replaces it; otherwise the
// cursor stands after it.
void CChannelGrid::OpenLineEditor(QLineEdit* editor, int row, int col, bool selectAll) {
    if (!editor)
        return;
    const QRect rect = EditorRect(row, col);
    (editor == m_pNameEdit ? m_nameCell : m_frequencyCell) = QPoint(col, row);
    editor->setGeometry(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1);
    editor->setText(m_pGrid->TextMatrix(row, col));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
    if (selectAll)
        editor->selectAll();
    else
        editor->end(false);
}

void CChannelGrid::OpenToneEditor(int row, int col) {
    if (!m_pToneEdit)
        return;
    m_pToneEdit->clear();
    for (const std::string& tone : Tones())
        m_pToneEdit->addItem(Utf8(tone));
    m_toneCell = QPoint(col, row);
    const QRect rect = EditorRect(row, col);
    m_pToneEdit->setGeometry(rect.x() - 1, rect.y() - 1, rect.width() + 1, rect.height() + 1);
    const QString text = m_pGrid->TextMatrix(row, col);
    int index = m_pToneEdit->findText(text, Qt::MatchFixedString);
    if (index < 0 && !text.isEmpty())
        index = m_pToneEdit->findText(text, Qt::MatchStartsWith);
    m_pToneEdit->setCurrentIndex(index);
    m_pToneEdit->show();
    m_pToneEdit->raise();
    m_pToneEdit->setFocus(Qt::MouseFocusReason);
}

// --- Commits --------------------------------------------------------------------

bool CChannelGrid::IsOpen(const QWidget* editor) const {
    return editor && !editor->isHidden();
}

QWidget* CChannelGrid::OpenEditor() const {
    if (IsOpen(m_pToneEdit))
        return m_pToneEdit;
    if (IsOpen(m_pFrequencyEdit))
        return m_pFrequencyEdit;
    if (IsOpen(m_pNameEdit))
        return m_pNameEdit;
    return nullptr;
}

// Hides an editor without committing it; when it holds the focus the grid
// takes it, so the focus never wanders to another control of the form.
void CChannelGrid::CloseEditor(QWidget* editor) {
    if (!IsOpen(editor))
        return;
    // The focus moving away must not commit what is being closed.
    const bool committing = std::exchange(m_bCommitting, true);
    if (editor->hasFocus() || editor->window()->focusWidget() == editor)
        m_pGrid->setFocus(Qt::OtherFocusReason);
    editor->hide();
    m_bCommitting = committing;
}

void CChannelGrid::CommitEditors() {
    CommitFrequency();
    CommitTone();
    CommitName();
}

void CChannelGrid::CommitEditor(QWidget* editor) {
    if (editor == m_pFrequencyEdit)
        CommitFrequency();
    else if (editor == m_pToneEdit)
        CommitTone();
    else if (editor == m_pNameEdit)
        CommitName();
}

void CChannelGrid::CommitFrequency() {
    if (!IsOpen(m_pFrequencyEdit) || m_bCommitting)
        return;
    m_bCommitting = true;
    const int row = m_frequencyCell.y();
    const int col = m_frequencyCell.x();
    const bool empty = m_pFrequencyEdit->text().isEmpty();
    // An editor opened and left without typing leaves the cell as it is: the
    // raster and the bands apply to what the user types.
    const bool typed = m_pFrequencyEdit->isModified();
    const std::string typedText = ToStd(m_pFrequencyEdit->text());
    const std::string canonical = typed ? m_pFrequencyEdit->GetCanonicalText() : std::string();
    const freqrules::Bands& bands = m_pFrequencyEdit->Bands();
    const int channel = ChannelOfRow(row, ShownVfo());
    QString note;
    bool store = typed;
    if (!typed) {
        store = false;
    } else if (empty && row == 1) {
        // Channel 1 of a bank never loses its frequencies.
        store = false;
    } else if (col == kColRx && !empty && Cell(row, kColRx).empty()) {
        // A new channel: TX follows RX, the rest comes from the slot's values.
        SetCell(row, kColTx, canonical);
        FillRowFields(row, channel);
    } else if (col == kColRx && empty) {
        for (int c = kColRx; c < kColumnCount; ++c)
            SetCell(row, c, std::string());
    } else if (col == kColRx) {
        // A channel retuned: its TX goes along as far as the rules let it. The
        // row went into the view model when the editor opened.
        const ViewRecord& rec = m_model.Channel(channel);
        const freqrules::TxAfterRx after = freqrules::FollowRx(
            rec.rxFreq, rec.txFreq, codec::FrequencyTextToBcd(canonical), bands);
        if (after.tx != rec.txFreq)
            SetCell(row, kColTx, codec::BcdToFrequencyText(after.tx));
        note = statusnote::TxKept(after, bands);
    }
    if (store && !empty) {
        const QString typedNote = statusnote::TypedFrequency(typedText, bands);
        note = typedNote.isEmpty() || note.isEmpty() ? typedNote + note
                                                     : typedNote + QLatin1Char(' ') + note;
    }
    if (store)
        SetCell(row, col, canonical);
    CloseEditor(m_pFrequencyEdit);
    m_bCommitting = false;
    if (store) {
        StoreRows(ShownVfo());
        statusnote::Show(note);
        emit Edited(channel, col);
    }
}

void CChannelGrid::CommitTone() {
    if (!IsOpen(m_pToneEdit) || m_bCommitting)
        return;
    m_bCommitting = true;
    const std::string text =
        m_pToneEdit->currentIndex() >= 0 ? ToStd(m_pToneEdit->currentText()) : std::string();
    const bool changed = text != Cell(m_toneCell.y(), m_toneCell.x());
    SetCell(m_toneCell.y(), m_toneCell.x(), text);
    CloseEditor(m_pToneEdit);
    m_bCommitting = false;
    if (changed)
        emit Edited(ChannelOfRow(m_toneCell.y(), ShownVfo()), m_toneCell.x());
}

void CChannelGrid::CommitName() {
    if (!IsOpen(m_pNameEdit) || m_bCommitting)
        return;
    m_bCommitting = true;
    const std::string text = ToStd(m_pNameEdit->text().toUpper());
    const bool changed = text != Cell(m_nameCell.y(), m_nameCell.x());
    SetCell(m_nameCell.y(), m_nameCell.x(), text);
    CloseEditor(m_pNameEdit);
    m_bCommitting = false;
    if (changed)
        emit Edited(ChannelOfRow(m_nameCell.y(), ShownVfo()), m_nameCell.x());
}

// --- Keyboard -------------------------------------------------------------------

bool CChannelGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    // A context menu or the tone list's drop-down takes the focus only for a
    // moment: the edit goes on.
    if (event->type() == QEvent::FocusOut && watched != m_pGrid &&
        !DropDownList::IsFocusInPopup(static_cast<QFocusEvent*>(event)))
        CommitEditor(qobject_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

// Tab and Enter commit an open editor and move to the next cell, scrolling
// only as far as it takes to show it; Escape closes an editor without taking
// its text and goes back to the grid; F2 on the grid opens the current cell's
// editor with its text kept. With no editor open, Tab and Enter move the
// grid's cursor, and at the last cell they are left to the form.
bool CChannelGrid::HandleKey(QObject* target, QKeyEvent* event) {
    // Ctrl+A on the grid selects every channel of the bank shown.
    if (target == m_pGrid && event->matches(QKeySequence::SelectAll) && !OpenEditor()) {
        SelectChannels(ChannelOfRow(1, ShownVfo()), ShownChannelCount());
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_F2 && target == m_pGrid && !OpenEditor()) {
        Activate(Start::Edit);
        return true;
    }
    const bool advanceKey = key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!advanceKey && key != Qt::Key_Escape)
        return false;
    if (target == m_pToneEdit && !IsOpen(m_pToneEdit))
        return advanceKey;
    const bool ours = target == m_pGrid || target == m_pFrequencyEdit || target == m_pToneEdit ||
                      target == m_pNameEdit;
    if (!ours)
        return false;
    QWidget* open = OpenEditor();
    if (key == Qt::Key_Escape) {
        if (!open)
            return false;
        CloseEditor(open);
        m_pGrid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (open)
        CommitEditor(open);
    const bool moved = Advance();
    if (moved)
        ShowCurrentCell();
    return open || moved;
}

bool CChannelGrid::Advance() {
    const int row = m_pGrid->Row();
    const int col = m_pGrid->Col();
    bool moved = false;
    if (col >= kColumnCount - 1)
        moved = row < m_pGrid->Rows() - 1 && m_pGrid->SetCurrentCell(row + 1, kColRx);
    else
        moved = m_pGrid->SetCurrentCell(row, std::max(col + 1, kColRx));
    m_pGrid->setFocus(Qt::TabFocusReason);
    return moved;
}

// The grid scrolls only when the current cell is not wholly in view.
void CChannelGrid::ShowCurrentCell() {
    if (QTableWidgetItem* item = m_pGrid->currentItem())
        m_pGrid->scrollToItem(item, QAbstractItemView::EnsureVisible);
}
