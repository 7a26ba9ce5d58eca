#include "gui/view/RowCommands.h"

#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/settings/Settings.h"
#include "gui/app/TEVApp.h"
#include "gui/frame/Utf8.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace rowcommands {

namespace {

QString Text(int number) {
    return Utf8(CSettings::Instance().GetText(number));
}

std::string Std(const QString& text) {
    return text.toUtf8().toStdString();
}

// The form's edits so far go into the record store (and their own step)
// before a command moves channels.
CRadioData* Begin(CTEVView& view) {
    CTEVApp* app = CTEVApp::Get();
    if (!app || !app->GetRadioData() || !view.ChannelGrid())
        return nullptr;
    view.CommitEditors();
    view.NoteEdit(std::string());
    // The commands act on the grid's rows: the keyboard stays with it.
    view.ChannelGrid()->Grid()->setFocus(Qt::OtherFocusReason);
    return app->GetRadioData();
}

// The store shown again, one step noted, the rows selected and the grid
// ready for the next key (Alt+Down again moves the rows on).
void Finish(CTEVView& view, int descriptionId, int first, int count) {
    view.ShowRecordStore();
    view.NoteEdit(Std(Text(descriptionId)));
    if (count > 0)
        view.ChannelGrid()->SelectChannels(first, count);
    view.ChannelGrid()->Grid()->setFocus(Qt::OtherFocusReason);
}

// Why a command changed nothing (or not everything); silent for Unchanged.
void Explain(channelrows::Result result, const channelrows::Bank& bank, int channel) {
    switch (result) {
    case channelrows::Result::FirstKept:
        CTEVApp::DoMessageBox(Text(edittext::kMsgFirstKept).arg(bank.first + 1),
                              messages::kOk | messages::kIconInformation);
        break;
    case channelrows::Result::FirstEmpty:
        CTEVApp::DoMessageBox(Text(edittext::kMsgFirstEmpty).arg(bank.first + 1));
        break;
    case channelrows::Result::LastFallsOff:
        CTEVApp::DoMessageBox(
            Text(edittext::kMsgLastFallsOff).arg(channel + 1).arg(bank.Last() + 1));
        break;
    default:
        break;
    }
}

bool Changed(channelrows::Result result) {
    return result == channelrows::Result::Done || result == channelrows::Result::FirstKept;
}

std::vector<int> Selected(const CTEVView& view) {
    return view.ChannelGrid()->SelectedChannels();
}

int Span(const std::vector<int>& channels) {
    return channels.empty() ? 0 : channels.back() - channels.front() + 1;
}

void DeleteAs(CTEVView& view, int descriptionId) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    const std::vector<int> channels = Selected(view);
    const channelrows::Bank bank = ShownBank(view);
    channelrows::Result result = channelrows::Delete(*data, bank, channels);
    // The first channel alone: nothing was emptied beside it.
    if (result == channelrows::Result::FirstKept && channels.size() == 1)
        result = channelrows::Result::FirstEmpty;
    if (Changed(result))
        Finish(view, descriptionId, channels.front(), Span(channels));
    Explain(result, bank, channels.empty() ? 0 : channels.front());
}

} // namespace

channelrows::Bank ShownBank(const CTEVView& view) {
    channelrows::Bank bank;
    const CChannelGrid* grid = view.ChannelGrid();
    if (!grid)
        return bank;
    bank.first = grid->ChannelOfRow(1, view.IsVfoAShown() ? 0 : 1);
    bank.count = grid->ShownChannelCount();
    return bank;
}

void Copy(CTEVView& view) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    const std::vector<int> channels = Selected(view);
    if (channels.empty())
        return;
    const std::string own = channelrows::EncodeRows(channelrows::CopyRows(*data, channels));
    const std::string csv = channelrows::RowsAsCsv(*data, CSettings::Instance(), channels);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(channelrows::kMimeType),
                  QByteArray(own.data(), static_cast<qsizetype>(own.size())));
    mime->setText(Utf8(csv));
    QApplication::clipboard()->setMimeData(mime);
}

void Cut(CTEVView& view) {
    Copy(view);
    DeleteAs(view, edittext::kCut);
}

void Delete(CTEVView& view) {
    DeleteAs(view, edittext::kDelete);
}

void Paste(CTEVView& view) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    const std::vector<int> channels = Selected(view);
    if (channels.empty())
        return;
    const int first = channels.front();
    const channelrows::Bank bank = ShownBank(view);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString ownType = QString::fromLatin1(channelrows::kMimeType);
    std::vector<channelrows::Row> rows;
    exchange::ImportPlan plan;
    bool fromText = false;
    if (mime && mime->hasFormat(ownType)) {
        const QByteArray bytes = mime->data(ownType);
        channelrows::DecodeRows(
            std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), rows);
    }
    if (rows.empty() && mime && mime->hasText()) {
        std::string error;
        fromText = channelrows::PlanCsvPaste(
            Std(mime->text()), *data, exchange::ImportOptions::FromSettings(CSettings::Instance()),
            first, plan, error);
    }
    const int count =
        fromText ? static_cast<int>(plan.channels.size()) : static_cast<int>(rows.size());
    if (count == 0) {
        CTEVApp::DoMessageBox(Text(edittext::kMsgNothingToPaste));
        return;
    }
    const channelrows::Result result = fromText ? channelrows::PasteCsv(*data, bank, plan)
                                                : channelrows::Paste(*data, bank, first, rows);
    if (result == channelrows::Result::NoRoom) {
        CTEVApp::DoMessageBox(
            Text(edittext::kMsgNoRoom).arg(count).arg(bank.Last() - first + 1).arg(first + 1));
        return;
    }
    Explain(result, bank, first);
    if (Changed(result) || result == channelrows::Result::Unchanged)
        Finish(view, edittext::kPaste, first, count);
    // Rows of text the import rules changed or left out are reported.
    const int adapted = plan.Count(exchange::Outcome::Adapted);
    const int skipped = plan.Count(exchange::Outcome::Skipped);
    if (fromText && (adapted > 0 || skipped > 0)) {
        QString report = Text(edittext::kMsgPasteReport).arg(count).arg(adapted).arg(skipped);
        for (const exchange::RowReport& row : plan.rows)
            for (const exchange::Note& note : row.notes)
                report += QStringLiteral("\n%1: %2")
                              .arg(row.line)
                              .arg(Utf8(exchange::NoteText(note, &CSettings::Instance())));
        CTEVApp::DoMessageBox(report, messages::kOk | messages::kIconInformation);
    }
}

void InsertEmpty(CTEVView& view) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    const std::vector<int> channels = Selected(view);
    if (channels.empty())
        return;
    const channelrows::Bank bank = ShownBank(view);
    const channelrows::Result result = channelrows::InsertEmpty(*data, bank, channels.front());
    if (Changed(result))
        Finish(view, edittext::kInsert, channels.front(), 1);
    Explain(result, bank, channels.front());
}

void Move(CTEVView& view, int direction) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    std::vector<int> channels = Selected(view);
    const channelrows::Bank bank = ShownBank(view);
    const channelrows::Result result = channelrows::Move(*data, bank, channels, direction);
    if (Changed(result))
        Finish(view, direction < 0 ? edittext::kMoveUp : edittext::kMoveDown, channels.front(),
               Span(channels));
    Explain(result, bank, channels.empty() ? 0 : channels.front());
}

void Sort(CTEVView& view, channelrows::SortKey key) {
    CRadioData* data = Begin(view);
    if (!data)
        return;
    const channelrows::Bank bank = ShownBank(view);
    const channelrows::Result result = channelrows::Sort(*data, bank, key);
    if (Changed(result))
        Finish(view, key == channelrows::SortKey::Name ? edittext::kSortName : edittext::kSortRx,
               bank.first, 1);
}

} // namespace rowcommands
