/*
 * Binds form 101 to the radio data: the view decodes the data into m_model, shows it in the type
 * panel, the option controls, the VFO group and the channel grid, and encodes it back when the
 * user changes something. OnInitialUpdate fetches the radio data, does the one-time relabel and
 * list set-up on the first call, then refreshes from the data. Option clicks and list choices go
 * through OnControlCommand into StoreToRadioData, while the VFO buttons swap the shown VFO, with
 * m_bVfoAShown tracking which record the VFO group shows. Device reads and writes run a
 * TransferDialog over the application's memory image and reload or pack the model around it.
 */
#include "view/TEVView.h"

#include "app/Settings.h"
#include "app/TEVApp.h"
#include "codec/FieldCodec.h"
#include "codec/RadioData.h"
#include "link/ReadBackup.h"
#include "link/TransferDialog.h"
#include "shell/MainFrame.h"
#include "shell/Relabel.h"
#include "shell/TextIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Controls of form 101 the view reaches by id.
enum : int {
    kIdModel = 1555,
    kIdFreqRange = 1554,
    kIdUhfMin = 1563,
    kIdUhfMax = 1564,
    kIdVhfMin = 1566,
    kIdVhfMax = 1567,
    // These VFO-group ids carry the same values as the constants of CVfoGroup.
    kIdVfoA = 1820,
    kIdVfoB = 1821,
    kIdRxFreq = 1831,
    kIdTxFreq = 1833,
    kIdRxTone = 1823,
    kIdTxTone = 1825,
    kIdFreqStep = 1837,
    kIdSqlb = 1476,
    kIdTotb = 1325,
    kIdPrioScan = 1341,
    kIdPrio = 1336,
    kIdAni = 1478,
    kIdAniGroup = 1253,
    kIdAniId = 1255,
    kIdGrid = 1703,
};

// Option controls and their view-model values, in the order the panel is
// refreshed and stored.
struct OptionControl {
    int id;
    std::string ViewModel::*text; // list controls
    int ViewModel::*check;        // check boxes
};

// Each entry sets exactly one of text and check, and OptionRefresh and OptionStore choose by
// whether text is non-null. The entries for SQLB, TOTB, PRIOSCAN, PRIO, ANI and the two ANI lists
// are the same controls that TypeRefresh and OptionRefresh enable or disable.
const OptionControl kOptions[] = {
    {1315, &ViewModel::voxLevel, nullptr},    {1313, &ViewModel::voxDelay, nullptr},
    {1474, &ViewModel::sqlA, nullptr},        {1323, &ViewModel::totA, nullptr},
    {1476, &ViewModel::sqlB, nullptr},        {1325, &ViewModel::totB, nullptr},
    {1466, nullptr, &ViewModel::battSave},    {1340, &ViewModel::scanMode, nullptr},
    {1338, &ViewModel::scanTxMode, nullptr},  {1341, nullptr, &ViewModel::prioScan},
    {1336, &ViewModel::prio, nullptr},        {1332, &ViewModel::rcvDelayTime, nullptr},
    {1334, &ViewModel::scanTxDelay, nullptr}, {1479, nullptr, &ViewModel::repCode},
    {1470, nullptr, &ViewModel::keyTone},     {1465, &ViewModel::sysWorkMode, nullptr},
    {1493, &ViewModel::selFreq, nullptr},     {1511, &ViewModel::emergencyChannel, nullptr},
    {1491, &ViewModel::channelDisp, nullptr}, {1495, &ViewModel::radioWorkMode, nullptr},
    {1481, nullptr, &ViewModel::pairsMode},   {1480, nullptr, &ViewModel::apo},
    {1472, nullptr, &ViewModel::radio},       {1478, nullptr, &ViewModel::ani},
    {1471, nullptr, &ViewModel::blt},         {1253, &ViewModel::aniGroup, nullptr},
    {1255, &ViewModel::aniId, nullptr},
};

// VFO group lists and the view-record field each shows.
struct VfoList {
    int id;
    std::string ViewRecord::*field;
};

// SelectText and SelectedText walk this table in order, so a list missing from the page is skipped
// without affecting the others.
const VfoList kVfoLists[] = {
    {1823, &ViewRecord::decodeTone}, {1825, &ViewRecord::encodeTone}, {1827, &ViewRecord::power},
    {1829, &ViewRecord::wide},       {1839, &ViewRecord::txEnd},      {1841, &ViewRecord::bcl},
    {1843, &ViewRecord::scrambler},  {1835, &ViewRecord::step},       {1845, &ViewRecord::stepDir},
    {1847, &ViewRecord::beatShift},
};

// Channel grid columns: header text, width in twips and the view-record text
// shown (frequencies, row number and name are handled apart).
struct GridColumn {
    int id;
    int widthTwips;
    std::string ViewRecord::*field;
};

// Columns with a null field (channel number, RX, TX, name) are handled by index in FillGrid and
// StoreGrid, and the field pointer is only followed for the columns in between. Widths become
// pixels by integer division: 1250 twips at 15 twips per pixel gives 83 pixels.
const GridColumn kColumns[] = {
    {textid::kColChannel, 700, nullptr},
    {textid::kColRxFreq, 1250, nullptr},
    {textid::kColTxFreq, 1250, nullptr},
    {textid::kColDecode, 1200, &ViewRecord::decodeTone},
    {textid::kColEncode, 1200, &ViewRecord::encodeTone},
    {textid::kColPower, 850, &ViewRecord::power},
    {textid::kColWide, 1000, &ViewRecord::wide},
    {textid::kColBcl, 850, &ViewRecord::bcl},
    {textid::kColTxEnd, 850, &ViewRecord::txEnd},
    {textid::kColScrambler, 1000, &ViewRecord::scrambler},
    {textid::kColBeatShift, 850, &ViewRecord::beatShift},
    {textid::kColName, 850, nullptr},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr int kColRx = 1;
constexpr int kColTx = 2;
// With the twelve columns above this is 11, the last column.
constexpr int kColName = kColumnCount - 1;
constexpr int kHeaderRowTwips = 500;
// Frequency-range setting under which both VFOs are usable and the channels are split into one
// bank per VFO.
constexpr int kRangeBoth = 2;
// Rows shown per VFO when the range is kRangeBoth; ChannelOfRow maps VFO B's rows past VFO A's
// bank.
constexpr int kBankSize = 49;
constexpr const char* kGridSnapshotFile = "TempSaveGridData.tmp";

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.c_str());
}
std::string ToStd(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

// The factory builds only the Grid control, as a read-only, single-selection table without row
// headers. ConnectCommands runs after Create because it connects the children that exist on the
// page at that moment.
CTEVView::CTEVView(CMainFrame* frame) : CCustomFormView(kTemplateId, frame), m_pFrame(frame) {
    setObjectName(QStringLiteral("TEVView"));
    Create([](const DialogControl& c, QWidget* parent) -> QWidget* {
        if (c.kind != ControlKind::Grid)
            return nullptr;
        auto* grid = new QTableWidget(parent);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->hide();
        grid->setAlternatingRowColors(false);
        return grid;
    });
    ConnectCommands();
}

// The EEPROM map leaves its snapshot in the current folder; it lives no longer
// than the view.
CTEVView::~CTEVView() {
    // Removes the file from whatever the current folder is when the view is destroyed; a missing
    // file makes QFile::remove return false and nothing else.
    QFile::remove(QDir::current().filePath(QString::fromLatin1(kGridSnapshotFile)));
}

QTableWidget* CTEVView::Grid() const {
    return Item<QTableWidget>(kIdGrid);
}

// The radio data pointer is fetched again on every initial update. Relabelling comes before
// SetUpLists, and SetUpLists clears and refills the range, model, tone and ANI ID lists, so those
// end up with the entries set there rather than the relabelled ones.
void CTEVView::OnInitialUpdate() {
    CCustomFormView::OnInitialUpdate();
    m_pRadioData = CTEVApp::Get()->GetRadioData();
    if (m_bFirstUpdate) {
        m_pFrame->SetPortPane(CSettings::Instance().m_nComPort);
        relabel::RelabelDialog(Page(), kTemplateId, CSettings::Instance());
        SetUpGrid();
        SetUpLists();
        m_bFirstUpdate = false;
    }
    RefreshFromRadioData();
}

// --- Set-up -------------------------------------------------------------------

void CTEVView::SetUpGrid() {
    QTableWidget* grid = Grid();
    if (!grid)
        return;
    const CTEVApp* app = CTEVApp::Get();
    grid->setColumnCount(kColumnCount);
    grid->setRowCount(ViewModel::kChannelCount);
    // Twips per pixel are clamped to at least 1 so the width and height divisions below can never
    // divide by zero.
    const int twipsX = std::max(1, app->m_nTwipsPerPixelX);
    const int twipsY = std::max(1, app->m_nTwipsPerPixelY);
    for (int col = 0; col < kColumnCount; ++col) {
        // Row 0 in SetCell is the header row, so this sets the header texts from the language
        // file.
        SetCell(0, col, CSettings::Instance().GetText(kColumns[col].id));
        grid->setColumnWidth(col, kColumns[col].widthTwips / twipsX);
    }
    grid->horizontalHeader()->setFixedHeight(kHeaderRowTwips / twipsY);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Row height is the font height plus 6 pixels of padding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    for (int row = 1; row <= ViewModel::kChannelCount; ++row)
        SetCell(row, 0, std::to_string(row));
}

void CTEVView::SetUpLists() {
    CSettings& settings = CSettings::Instance();
    if (auto* range = Item<QComboBox>(kIdFreqRange)) {
        range->clear();
        // The range tag is kept as the item's data next to its display name.
        for (const FreqRangeEntry& e : settings.m_pRanges)
            range->addItem(Utf8(e.name), e.tag);
    }
    if (auto* model = Item<QComboBox>(kIdModel)) {
        model->clear();
        for (const std::string& name : settings.ModelNames())
            model->addItem(Utf8(name));
        SelectText(kIdModel, settings.m_strModelName);
    }
    for (int id : {kIdRxTone, kIdTxTone}) {
        if (auto* tones = Item<QComboBox>(id)) {
            tones->clear();
            for (const std::string& tone : CTEVApp::Get()->m_toneList)
                tones->addItem(Utf8(tone));
        }
    }
    if (auto* aniId = Item<QComboBox>(kIdAniId)) {
        aniId->clear();
        // ANI ID offers 01 to 80, zero-padded to two digits.
        for (int i = 1; i <= 80; ++i)
            aniId->addItem(QString::asprintf("%02d", i));
    }
    if (auto* step = Item<QLineEdit>(kIdFreqStep))
        step->setMaxLength(8);
    for (int id : {kIdUhfMin, kIdUhfMax, kIdVhfMin, kIdVhfMax})
        if (auto* edit = Item<QLineEdit>(id))
            edit->setMaxLength(3);
}

// Every click and selection change of an option control stores the panel into
// the record store before the control's own handler runs.
void CTEVView::ConnectCommands() {
    // Only direct children of the page that have a control id of zero or more are connected.
    // Buttons report on clicked and combo boxes on activated; neither signal is sent by setChecked
    // or setCurrentIndex, so the refresh code can set controls without triggering a store.
    const QList<QWidget*> controls =
        Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        const int id = CDialogBuilder::ControlId(w);
        if (id < 0)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { OnControlCommand(id, true); });
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            connect(combo, &QComboBox::activated, this,
                    [this, id] { OnControlCommand(id, false); });
    }
}

// PRIOSCAN enables PRIO and ANI enables its group and ID lists before the store. The VFO buttons
// return without StoreToRadioData, and clicking the VFO already shown does nothing. For lists, a
// model choice only updates the setting name, a range choice is ignored, and every other list
// stores the panel.
void CTEVView::OnControlCommand(int id, bool isButton) {
    if (isButton) {
        if (id == kIdPrioScan) {
            if (QWidget* prio = GetDlgItem(kIdPrio))
                prio->setEnabled(GetCheck(kIdPrioScan) != 0);
        } else if (id == kIdAni) {
            const bool on = GetCheck(kIdAni) != 0;
            for (int dep : {kIdAniGroup, kIdAniId})
                if (QWidget* w = GetDlgItem(dep))
                    w->setEnabled(on);
        }
        if (id == kIdVfoA || id == kIdVfoB) {
            // The shown VFO's values go back to its record before the other is shown.
            const int wanted = id == kIdVfoA ? 0 : 1;
            const int shown = m_bVfoAShown ? 0 : 1;
            if (wanted != shown) {
                // The shown VFO's edits are stored before ShowVfo decodes the other VFO over them;
                // reversing these two calls would lose the user's edits.
                StoreVfo(shown);
                ShowVfo(wanted);
                m_bVfoAShown = wanted == 0;
            }
            return;
        }
        StoreToRadioData();
        return;
    }
    if (id == kIdModel) {
        CSettings::Instance().m_strModelName = SelectedText(kIdModel);
        return;
    }
    if (id == kIdFreqRange)
        return;
    StoreToRadioData();
}

// --- Refresh ------------------------------------------------------------------

void CTEVView::RefreshFromRadioData() {
    // Without radio data the controls stay as they are. TypeRefresh comes first because it may
    // disable and uncheck VFO B before VFO A is checked here.
    if (!m_pRadioData)
        return;
    m_pRadioData->DecodeAll(m_model);
    TypeRefresh();
    OptionRefresh();
    ShowVfo(0);
    SetCheck(kIdVfoA, 1);
    SetCheck(kIdVfoB, 0);
    m_bVfoAShown = true;
}

void CTEVView::ReloadAfterTransfer() {
    m_pFrame->UpdatePanes();
    RefreshFromRadioData();
}

void CTEVView::TypeRefresh() {
    CSettings& settings = CSettings::Instance();
    BandLimits limits;
    m_pRadioData->GetBandLimits(limits);
    // The range index selects the combo entry directly; an index outside the list leaves the combo
    // without a selection.
    const int range = settings.m_nFreqRange;
    if (auto* combo = Item<QComboBox>(kIdFreqRange))
        combo->setCurrentIndex(range >= 0 && range < combo->count() ? range : -1);

    struct LimitEdit {
        int id;
        int mhz;
        bool enabled;
    };
    // Range 0 disables the UHF limit edits and range 1 the VHF ones; any other value leaves all
    // four enabled.
    const LimitEdit edits[] = {
        {kIdUhfMin, limits.uhfLow, range != 0},
        {kIdUhfMax, limits.uhfHigh, range != 0},
        {kIdVhfMin, limits.vhfLow, range != 1},
        {kIdVhfMax, limits.vhfHigh, range != 1},
    };
    for (const LimitEdit& e : edits) {
        SetEditText(e.id, std::to_string(e.mhz));
        if (QWidget* w = GetDlgItem(e.id))
            w->setEnabled(e.enabled);
    }

    if (auto* model = Item<QComboBox>(kIdModel)) {
        const QString name = Utf8(settings.m_strModelName);
        // When the stored model name is empty or matches no entry, the model list is replaced by a
        // single entry holding that name, which discards the names SetUpLists added.
        const int index = model->findText(name, Qt::MatchStartsWith);
        if (index >= 0 && !name.isEmpty()) {
            model->setCurrentIndex(index);
        } else {
            model->clear();
            model->addItem(name);
            model->setCurrentIndex(0);
        }
    }

    // VFO B and its squelch and timeout lists are usable only in kRangeBoth; otherwise VFO B is
    // unchecked as well.
    const bool both = range == kRangeBoth;
    for (int id : {kIdVfoB, kIdSqlb, kIdTotb})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(both);
    if (!both)
        SetCheck(kIdVfoB, 0);
}

void CTEVView::OptionRefresh() {
    for (const OptionControl& o : kOptions) {
        // PRIO and the ANI lists are skipped here and set below, once ANI and PRIOSCAN have their
        // checks and the PRIO list has been rebuilt.
        if (o.id == kIdPrio || o.id == kIdAniGroup || o.id == kIdAniId)
            continue;
        if (o.text)
            SelectText(o.id, m_model.*o.text);
        else
            SetCheck(o.id, m_model.*o.check);
    }
    const bool ani = GetCheck(kIdAni) != 0;
    for (int id : {kIdAniGroup, kIdAniId}) {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(ani);
    }
    SelectText(kIdAniGroup, m_model.aniGroup);
    SelectText(kIdAniId, m_model.aniId);
    if (QWidget* prio = GetDlgItem(kIdPrio))
        prio->setEnabled(GetCheck(kIdPrioScan) != 0);
    // The list is rebuilt before the selection because SelectText can only select an existing
    // item; a PRIO channel without a frequency leaves PRIO with no selection.
    RebuildPrioList();
    SelectText(kIdPrio, m_model.prio);
}

// The PRIO list offers the numbers of the channels that hold a frequency.
void CTEVView::RebuildPrioList() {
    // Channel c is listed as c + 1 when the first 32-bit word of its stored record is not
    // kNoFrequency, so the list follows the store rather than the view model.
    auto* prio = Item<QComboBox>(kIdPrio);
    if (!prio || !m_pRadioData)
        return;
    prio->clear();
    const RadioStore& store = m_pRadioData->GetStore();
    for (int c = 0; c < ViewModel::kChannelCount; ++c) {
        if (codec::Get32(store.channels[c]) != kNoFrequency)
            prio->addItem(QString::number(c + 1));
    }
}

void CTEVView::OptionStore() {
    // Unlike the refresh, every entry is stored in table order, and a list with no selection
    // stores an empty string.
    for (const OptionControl& o : kOptions) {
        if (o.text)
            m_model.*o.text = SelectedText(o.id);
        else
            m_model.*o.check = GetCheck(o.id);
    }
}

// --- VFO group and grid -------------------------------------------------------

int CTEVView::CheckedVfo() const {
    // Follows the VFO B button state, which may differ from m_bVfoAShown while a switch is in
    // progress.
    return GetCheck(kIdVfoB) ? 1 : 0;
}

// Expects m_pRadioData to be set; the record is decoded afresh before it is shown, and the grid
// then shows that VFO's bank.
void CTEVView::ShowVfo(int vfo) {
    m_pRadioData->DecodeVfo(vfo, m_model);
    const ViewRecord& rec = m_model.Vfo(vfo);
    SetEditText(kIdRxFreq, codec::BcdToFrequencyText(rec.rxFreq));
    SetEditText(kIdTxFreq, codec::BcdToFrequencyText(rec.txFreq));
    for (const VfoList& l : kVfoLists)
        SelectText(l.id, rec.*l.field);
    SetEditText(kIdFreqStep, codec::BcdToFrequencyText(rec.freqStep));
    FillGrid(vfo);
}

// Order matters: the record goes to EncodeVfo first, then the bank's grid rows are written into
// the model, and EncodeAll encodes the whole model including those rows.
void CTEVView::StoreVfo(int vfo) {
    ViewRecord& rec = m_model.Vfo(vfo);
    rec.rxFreq = codec::FrequencyTextToBcd(EditText(kIdRxFreq));
    rec.txFreq = codec::FrequencyTextToBcd(EditText(kIdTxFreq));
    for (const VfoList& l : kVfoLists)
        rec.*l.field = SelectedText(l.id);
    rec.freqStep = codec::FrequencyTextToBcd(EditText(kIdFreqStep));
    m_pRadioData->EncodeVfo(vfo, m_model);
    StoreGrid(vfo);
    m_pRadioData->EncodeAll(m_model);
}

int CTEVView::ShownChannelCount() const {
    return CSettings::Instance().m_nFreqRange == kRangeBoth ? kBankSize : ViewModel::kChannelCount;
}

// In kRangeBoth, VFO B's row 1 maps to channel index 50 and row 49 to index 98; VFO A and every
// other range map row r to index r - 1.
int CTEVView::ChannelOfRow(int row, int vfo) const {
    if (CSettings::Instance().m_nFreqRange == kRangeBoth && vfo == 1)
        return row + 50 - 1;
    return row - 1;
}

void CTEVView::FillGrid(int vfo) {
    QTableWidget* grid = Grid();
    if (!grid)
        return;
    const int count = ShownChannelCount();
    // Repaints are suspended while the rows are rewritten and resumed at the end, so the table is
    // repainted once.
    grid->setUpdatesEnabled(false);
    // The row count is set before filling because SetCell ignores rows past the current count.
    grid->setRowCount(count);
    for (int row = 1; row <= count; ++row) {
        SetCell(row, 0, std::to_string(row));
        const int c = ChannelOfRow(row, vfo);
        const ViewRecord& rec = m_model.Channel(c);
        const std::string rx = codec::BcdToFrequencyText(rec.rxFreq);
        SetCell(row, kColRx, rx);
        for (int col = kColTx; col < kColumnCount; ++col) {
            std::string text;
            // A channel without an RX frequency shows only its row number; every other cell is
            // blanked.
            if (!rx.empty()) {
                if (col == kColTx)
                    text = codec::BcdToFrequencyText(rec.txFreq);
                else if (col == kColName)
                    text = m_model.names[c];
                else
                    text = rec.*kColumns[col].field;
            }
            SetCell(row, col, text);
        }
    }
    grid->setUpdatesEnabled(true);
}

void CTEVView::StoreGrid(int vfo) {
    const int count = ShownChannelCount();
    for (int row = 1; row <= count; ++row) {
        const int c = ChannelOfRow(row, vfo);
        ViewRecord& rec = m_model.Channel(c);
        const std::string rx = CellText(row, kColRx);
        // The RX frequency is always written back, but a row with empty RX text leaves the
        // channel's other fields and name as they were.
        rec.rxFreq = codec::FrequencyTextToBcd(rx);
        if (rx.empty())
            continue;
        rec.txFreq = codec::FrequencyTextToBcd(CellText(row, kColTx));
        // Only the columns between TX and name are followed by field pointer; the name goes to the
        // model's name table.
        for (int col = kColTx + 1; col < kColName; ++col)
            rec.*kColumns[col].field = CellText(row, col);
        m_model.names[c] = CellText(row, kColName);
    }
}

// --- Store --------------------------------------------------------------------

void CTEVView::StoreToRadioData() {
    if (!m_pRadioData)
        return;
    // Stores the checked VFO's bank and the options but not the VFO edits; StoreVfoToRadioData
    // covers those.
    StoreGrid(CheckedVfo());
    OptionStore();
    m_pRadioData->EncodeAll(m_model);
}

void CTEVView::StoreVfoToRadioData() {
    if (!m_pRadioData)
        return;
    StoreVfo(CheckedVfo());
}

// Giving focus to the window takes it off any focused field, which receives a focus-out, so
// handlers that finish a field's text on focus-out run before the values are read.
void CTEVView::CommitEditors() {
    if (QWidget* active = QApplication::activeWindow())
        active->setFocus(Qt::OtherFocusReason);
    else
        window()->setFocus(Qt::OtherFocusReason);
}

// --- Device commands ------------------------------------------------------------

namespace {

// The frame's model check, asked after the handshake of every transfer.
TransferEngine::ModelCheck FrameModelCheck(CMainFrame* frame) {
    // The lambda keeps the frame pointer, so the frame must outlive the dialog that calls it.
    return [frame](int mode, const std::string& identity, int reserved, unsigned char byte) {
        return frame->CheckModel(mode, identity, reserved, byte);
    };
}

} // namespace

void CTEVView::OnDeviceRead() {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->m_pImage)
        return;
    // The read goes into a local buffer, and the application image is overwritten only after the
    // dialog is accepted, so a failed or cancelled read leaves the image and the view unchanged.
    MemoryImage buffer{};
    TransferDialog dialog(TransferEngine::kRead, buffer.data(), window());
    dialog.SetModelCheck(FrameModelCheck(m_pFrame));
    if (dialog.exec() != QDialog::Accepted) {
        // The port that opened is kept even when the radio failed.
        m_pFrame->SetPortPane(CSettings::Instance().m_nComPort);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    *app->m_pImage = buffer;
    app->UnpackImage();
    ReloadAfterTransfer();
    QApplication::restoreOverrideCursor();
    // An empty path from the backup writer means it failed, which is reported after the view has
    // already been reloaded.
    if (ReadBackup::Write(buffer).empty())
        CTEVApp::DoMessageBox(Utf8(ReadBackup::FailureMessage(CSettings::Instance())));
}

void CTEVView::OnDeviceWrite() {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->m_pImage)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The panel, the grid and the VFO edits are committed and encoded before PackImage, so the
    // image sent holds what is on screen.
    CommitEditors();
    StoreToRadioData();
    StoreVfoToRadioData();
    app->PackImage();
    QApplication::restoreOverrideCursor();
    TransferDialog dialog(TransferEngine::kWrite, app->m_pImage->data(), window());
    dialog.SetModelCheck(FrameModelCheck(m_pFrame));
    if (dialog.exec() == QDialog::Accepted)
        m_pFrame->UpdatePanes();
    else
        m_pFrame->SetPortPane(CSettings::Instance().m_nComPort);
}

// --- Control access -------------------------------------------------------------

// A list shows the first item that begins with the text (case ignored). A
// text that matches nothing leaves the list without a selection, so a value a
// file brings that no item stands for never shows as another document's value.
void CTEVView::SelectText(int id, const std::string& text) {
    auto* combo = Item<QComboBox>(id);
    if (!combo)
        return;
    // An empty text selects nothing rather than the first item, since every item starts with an
    // empty string.
    const int index = text.empty() ? -1 : combo->findText(Utf8(text), Qt::MatchStartsWith);
    combo->setCurrentIndex(index);
}

std::string CTEVView::SelectedText(int id) const {
    auto* combo = Item<QComboBox>(id);
    // A missing control and a list with no selection both give an empty string.
    return combo && combo->currentIndex() >= 0 ? ToStd(combo->currentText()) : std::string();
}

void CTEVView::SetCheck(int id, int state) {
    if (auto* button = Item<QAbstractButton>(id)) {
        // Radio buttons are exclusive only while one of them is checked.
        const bool exclusive = button->autoExclusive();
        // Qt ignores unchecking a checked auto-exclusive button, so exclusivity is lifted for
        // state 0 and then restored; any non-zero state checks the button.
        if (state == 0)
            button->setAutoExclusive(false);
        button->setChecked(state != 0);
        button->setAutoExclusive(exclusive);
    }
}

int CTEVView::GetCheck(int id) const {
    auto* button = Item<QAbstractButton>(id);
    return button && button->isChecked() ? 1 : 0;
}

void CTEVView::SetEditText(int id, const std::string& text) {
    if (auto* edit = Item<QLineEdit>(id))
        edit->setText(Utf8(text));
}

std::string CTEVView::EditText(int id) const {
    auto* edit = Item<QLineEdit>(id);
    return edit ? ToStd(edit->text()) : std::string();
}

// Grid cells as the flex grid numbers them: row 0 is the header row.
void CTEVView::SetCell(int row, int col, const std::string& text) {
    QTableWidget* grid = Grid();
    if (!grid || col < 0 || col >= grid->columnCount())
        return;
    // The header row is replaced with a new item each time rather than edited in place.
    if (row == 0) {
        grid->setHorizontalHeaderItem(col, new QTableWidgetItem(Utf8(text)));
        return;
    }
    if (row > grid->rowCount())
        return;
    QTableWidgetItem* item = grid->item(row - 1, col);
    // Cells are created on first use, centred; column 0 cells take the button colour and are only
    // enabled, so the row numbers cannot be selected.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (col == 0) {
            item->setBackground(grid->palette().button());
            item->setFlags(Qt::ItemIsEnabled);
        }
        grid->setItem(row - 1, col, item);
    }
    item->setText(Utf8(text));
}

std::string CTEVView::CellText(int row, int col) const {
    QTableWidget* grid = Grid();
    // Row 0 and any cell outside the table read as empty, so the header texts cannot be read back
    // here.
    if (!grid || row < 1 || row > grid->rowCount() || col < 0 || col >= grid->columnCount())
        return std::string();
    const QTableWidgetItem* item = grid->item(row - 1, col);
    return item ? ToStd(item->text()) : std::string();
}
