#include "gui/dialogs/EepromMapDialog.h"

#include "core/settings/Settings.h"
#include "gui/controls/DialogBuilder.h"
#include "gui/controls/Relabel.h"
#include "gui/controls/TextTable.h"
#include "gui/controls/Utf8.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace {

constexpr int kIdClose = 1;
constexpr int kIdCancel = 2;
constexpr int kIdGrid = 1082;
constexpr int kIdValue = 2066;
constexpr int kIdAddress = 2067;
constexpr int kIdChangeList = 2068;
constexpr int kTextChangeData = 2067; // also heads the change list

// The table as it was at the last opening in this run.
std::optional<MemoryImage> g_snapshot;

QString Hex2(int value) {
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

EepromMapDialog::EepromMapDialog(RadioDocument& document, const CSettings& settings,
                                 QWidget* parent)
    : EepromMapDialog(document.Image(), settings, parent) {
    m_pDocument = &document;
    m_pDocument->AddObserver(this);
}

EepromMapDialog::~EepromMapDialog() {
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
}

EepromMapDialog::EepromMapDialog(const MemoryImage& image, const CSettings& settings,
                                 QWidget* parent)
    // The first opening of a run compares with the image it opens on, so
    // that it lists nothing until the document changes under it.
    : CShownHookDialog(parent), m_baseline(g_snapshot ? *g_snapshot : image) {
    CDialogBuilder::Build(this, kTemplateId, [](const DialogControl& c, QWidget* page) {
        return c.id == kIdGrid ? static_cast<QWidget*>(new CTextTable(page)) : nullptr;
    });
    relabel::RelabelDialog(this, kTemplateId, settings);
    // The heading of the change list has no id of its own: it takes the text
    // of the other "Change Data:" label.
    const QString heading = Utf8(settings.GetText(kTextChangeData));
    if (!heading.isEmpty())
        for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (CDialogBuilder::ControlId(label) == -1)
                label->setText(heading);

    m_pGrid = CDialogBuilder::Item<CTextTable>(this, kIdGrid);
    m_pAddress = CDialogBuilder::Item<QLabel>(this, kIdAddress);
    m_pValue = CDialogBuilder::Item<QLineEdit>(this, kIdValue);
    m_pChanges = CDialogBuilder::Item<QListWidget>(this, kIdChangeList);
    // Lines of one height lay out at once, however many bytes changed.
    if (m_pChanges)
        m_pChanges->setUniformItemSizes(true);
    // The map is as large as its template and the character column make it.
    if (!m_pGrid)
        setFixedSize(size());
    if (QPushButton* close = CloseButton())
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (auto* cancel = CDialogBuilder::Item<QPushButton>(this, kIdCancel))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (m_pGrid) {
        WidenForCharacters();
        SetUpGrid();
        connect(m_pGrid, &CTextTable::EnterCell, this, &EepromMapDialog::OnEnterCell);
    }
    if (m_pChanges) {
        // A line of the change list leads to its byte in the table.
        connect(m_pChanges, &QListWidget::currentRowChanged, this,
                &EepromMapDialog::SelectChangedByte);
        connect(m_pChanges, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { SelectChangedByte(m_pChanges->row(item)); });
    }
    Show(image);
}

void EepromMapDialog::Show(const MemoryImage& image) {
    if (m_pGrid) {
        m_pGrid->SetRedraw(false);
        FillGrid(image);
    }
    ListChanges(image);
    if (m_pGrid)
        m_pGrid->SetRedraw(true);
    g_snapshot = image;
}

void EepromMapDialog::DocumentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::State || !m_pDocument)
        return;
    Show(m_pDocument->Image());
    // The address and value shown follow the byte they name.
    if (m_pGrid && m_pAddress && !m_pAddress->text().isEmpty())
        OnEnterCell();
}

void EepromMapDialog::RunCommand(QWidget* parent, RadioDocument& document,
                                 const CSettings& settings) {
    EepromMapDialog map(document, settings, parent);
    map.exec();
}

void EepromMapDialog::TakeSnapshot(const MemoryImage& image) {
    g_snapshot = image;
}

void EepromMapDialog::ForgetSnapshot() {
    g_snapshot.reset();
}

QPushButton* EepromMapDialog::CloseButton() const {
    return CDialogBuilder::Item<QPushButton>(this, kIdClose);
}

QString EepromMapDialog::AddressLabel(int address) {
    return QStringLiteral("$%1:").arg(address & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

QString EepromMapDialog::ChangeLine(int address, int oldByte, int newByte) {
    return AddressLabel(address) + QStringLiteral("0x") + Hex2(oldByte) + QStringLiteral(" -> 0x") +
           Hex2(newByte);
}

// The character column comes beside the template's table: the table, and the
// controls right of it, make room for it, so the byte columns keep their width.
void EepromMapDialog::WidenForCharacters() {
    const QFontMetrics metrics(CharacterFont());
    // The cell's own padding on both sides as well.
    m_nCharsWidth = metrics.horizontalAdvance(QString(kBytesPerRow, QLatin1Char('W'))) + 20;
    const int gridRight = m_pGrid->geometry().right();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != m_pGrid && w->x() > gridRight)
            w->move(w->x() + m_nCharsWidth, w->y());
    m_pGrid->resize(m_pGrid->width() + m_nCharsWidth, m_pGrid->height());
    setFixedSize(width() + m_nCharsWidth, height());
}

QFont EepromMapDialog::CharacterFont() const {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    return fixed;
}

QString EepromMapDialog::CharacterText(const unsigned char* bytes, int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(bytes[i] >= 0x20 && bytes[i] < 0x7F ? QLatin1Char(static_cast<char>(bytes[i]))
                                                        : QLatin1Char('.'));
    return text;
}

void EepromMapDialog::SelectChangedByte(int line) {
    if (!m_pGrid || line < 0 || line >= static_cast<int>(m_coloured.size()))
        return;
    const int address = m_coloured[static_cast<std::size_t>(line)];
    m_pGrid->SetCurrentCell(address / kBytesPerRow + 1, address % kBytesPerRow + 1);
    if (QTableWidgetItem* item = m_pGrid->currentItem())
        m_pGrid->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    OnEnterCell();
}

// Sixteen byte columns and a label column 1.4 times as wide share the grid's
// width beside the character column, leaving room for the scroll bar; the
// header row is twice a row.
void EepromMapDialog::SetUpGrid() {
    // Rows as tight as their text allows, so that many show at once.
    const int rowHeight = m_pGrid->fontMetrics().height() + 6;
    m_pGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_pGrid->SetRows(kRows + 1);
    m_pGrid->SetCols(kCharsCol + 1);
    // 18 shares: 1.4 for the labels, 16 for the bytes, the rest for the bar.
    const int width = m_pGrid->width() - m_nCharsWidth;
    m_pGrid->SetColWidth(0, width * 14 / 180);
    for (int c = 0; c <= kBytesPerRow; ++c) {
        if (c > 0)
            m_pGrid->SetColWidth(c, width / 18);
        m_pGrid->SetColAlignment(c, CTextTable::kCenterCenter);
    }
    m_pGrid->SetColWidth(kCharsCol, m_nCharsWidth);
    m_pGrid->SetColAlignment(kCharsCol, CTextTable::kLeftCenter);
    m_pGrid->SetRowHeight(0, 2 * m_pGrid->verticalHeader()->defaultSectionSize());
}

void EepromMapDialog::FillGrid(const MemoryImage& image) {
    m_pGrid->SetTextMatrix(0, 0, QStringLiteral("Addr."));
    for (int c = 1; c <= kBytesPerRow; ++c)
        m_pGrid->SetTextMatrix(0, c, QStringLiteral("__%1").arg(c - 1, 1, 16).toUpper());
    m_pGrid->SetTextMatrix(0, kCharsCol, QStringLiteral("0123456789ABCDEF"));
    for (int r = 1; r <= kRows; ++r) {
        m_pGrid->SetTextMatrix(r, 0,
                               QStringLiteral("%1_").arg(r - 1, 3, 16, QLatin1Char('0')).toUpper());
        for (int c = 1; c <= kBytesPerRow; ++c)
            m_pGrid->SetTextMatrix(r, c, Hex2(image[(r - 1) * kBytesPerRow + (c - 1)]));
        m_pGrid->SetTextMatrix(r, kCharsCol,
                               CharacterText(image.data() + (r - 1) * kBytesPerRow, kBytesPerRow));
    }
    if (!m_bCharsFontSet) {
        const QFont fixed = CharacterFont();
        for (int r = 1; r <= kRows; ++r)
            if (QTableWidgetItem* item = m_pGrid->item(r - 1, kCharsCol))
                item->setFont(fixed);
        if (QTableWidgetItem* header = m_pGrid->horizontalHeaderItem(kCharsCol))
            header->setFont(fixed);
        m_bCharsFontSet = true;
    }
}

// Every byte that differs from the last opening's snapshot, in address order,
// its cell in the change colour.
void EepromMapDialog::ListChanges(const MemoryImage& image) {
    if (m_pChanges)
        m_pChanges->clear();
    // A byte changed back since the last drawing loses its colour.
    if (m_pGrid)
        for (int address : m_coloured)
            if (QTableWidgetItem* cell =
                    m_pGrid->item(address / kBytesPerRow, 1 + address % kBytesPerRow))
                cell->setBackground(QBrush());
    m_coloured.clear();
    if (!m_baseline)
        return;
    const QBrush colour(QColor::fromRgb(kChangeColour));
    QStringList lines;
    for (int address = 0; address < static_cast<int>(image.size()); ++address) {
        const int before = (*m_baseline)[address];
        const int now = image[address];
        if (before == now)
            continue;
        lines.append(ChangeLine(address, before, now));
        m_coloured.push_back(address);
        if (m_pGrid)
            if (QTableWidgetItem* cell =
                    m_pGrid->item(address / kBytesPerRow, 1 + address % kBytesPerRow))
                cell->setBackground(colour);
    }
    if (m_pChanges)
        m_pChanges->addItems(lines);
}

void EepromMapDialog::OnEnterCell() {
    const int row = m_pGrid->Row();
    const int col = m_pGrid->Col();
    if (row < 1 || col < 1 || col > kBytesPerRow)
        return;
    const int address = (row - 1) * kBytesPerRow + (col - 1);
    if (m_pAddress)
        m_pAddress->setText(AddressLabel(address));
    if (m_pValue)
        m_pValue->setText(QStringLiteral("0x") + m_pGrid->TextMatrix(row, col));
}
