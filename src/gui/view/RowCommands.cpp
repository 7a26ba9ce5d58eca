#include "gui/view/RowCommands.h"

#include "core/codec/MemoryMap.h"
#include "core/codec/RadioData.h"
#include "core/document/EditTexts.h"
#include "core/document/RadioDocument.h"
#include "core/exchange/ChannelCsv.h"
#include "core/settings/Settings.h"
#include "gui/controls/MessageService.h"
#include "gui/controls/Utf8.h"
#include "gui/view/ChannelGrid.h"
#include "gui/view/TEVView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <functional>
#include <string>
#include <vector>

namespace rowcommands {

namespace {

QString Text(const CSettings& settings, int number) {
    return Utf8(settings.GetText(number));
}

// What a command works on: the document, the selected channels and the
// bank shown, and whom it tells why it did less.
struct Target {
    RadioDocument* document = nullptr;
    const CRadioData* data = nullptr;
    MessageService* messages = nullptr;
    CSettings* settings = nullptr;
    std::vector<int> channels;
    channelrows::Bank bank;
};

// The form's edits so far go into the document (and their own step) before
// a command moves channels. False when there is no form to work on.
bool Begin(CTEVView& view, Target& target) {
    if (!view.Document() || !view.Host() || !view.ChannelGrid())
        return false;
    view.CommitEdits();
    // The commands act on the grid's rows: the keyboard stays with it.
    view.ChannelGrid()->Grid()->setFocus(Qt::OtherFocusReason);
    target.document = view.Document();
    target.data = &target.document->Data();
    target.messages = &view.Host()->Messages();
    target.settings = &view.Settings();
    target.channels = view.ChannelGrid()->SelectedChannels();
    target.bank = ShownBank(view);
    return true;
}

// The command on the document as one edit; the form hears of it from the
// document and shows it.
channelrows::Result Apply(const Target& t, int descriptionId,
                          const std::function<channelrows::Result(CRadioData&)>& command) {
    channelrows::Result result = channelrows::Result::Unchanged;
    t.document->Edit(ToStd(Text(*t.settings, descriptionId)),
                     [&result, &command](CRadioData& data) { result = command(data); });
    return result;
}

// The rows selected and the grid ready for the next key (Alt+Down again
// moves the rows on).
void Finish(CTEVView& view, int first, int count) {
    if (count > 0)
        view.ChannelGrid()->SelectChannels(first, count);
    view.ChannelGrid()->Grid()->setFocus(Qt::OtherFocusReason);
}

// Why a command changed nothing (or not everything); silent for Unchanged.
void Explain(const Target& t, channelrows::Result result, int channel) {
    const channelrows::Bank& bank = t.bank;
    MessageService& messages = *t.messages;
    switch (result) {
    case channelrows::Result::FirstKept:
        messages.Show(Text(*t.settings, edittext::kMsgFirstKept).arg(bank.first + 1),
                      messages::kOk | messages::kIconInformation);
        break;
    case channelrows::Result::FirstEmpty:
        messages.Show(Text(*t.settings, edittext::kMsgFirstEmpty).arg(bank.first + 1));
        break;
    case channelrows::Result::LastFallsOff:
        messages.Show(
            Text(*t.settings, edittext::kMsgLastFallsOff).arg(channel + 1).arg(bank.Last() + 1));
        break;
    default:
        break;
    }
}

bool Changed(channelrows::Result result) {
    return result == channelrows::Result::Done || result == channelrows::Result::FirstKept;
}

int Span(const std::vector<int>& channels) {
    return channels.empty() ? 0 : channels.back() - channels.front() + 1;
}

// The selected rows onto the clipboard: our own form and CSV text.
void CopyToClipboard(const Target& t) {
    const std::string own = channelrows::EncodeRows(channelrows::CopyRows(*t.data, t.channels));
    const std::string csv = channelrows::RowsAsCsv(*t.data, *t.settings, t.channels);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(channelrows::kMimeType),
                  QByteArray(own.data(), static_cast<qsizetype>(own.size())));
    mime->setText(Utf8(csv));
    QApplication::clipboard()->setMimeData(mime);
}

void DeleteAs(CTEVView& view, const Target& t, int descriptionId) {
    channelrows::Result result = Apply(t, descriptionId, [&t](CRadioData& data) {
        return channelrows::Delete(data, t.bank, t.channels);
    });
    // The first channel alone: nothing was emptied beside it.
    if (result == channelrows::Result::FirstKept && t.channels.size() == 1)
        result = channelrows::Result::FirstEmpty;
    if (Changed(result))
        Finish(view, t.channels.front(), Span(t.channels));
    Explain(t, result, t.channels.empty() ? 0 : t.channels.front());
}

// Our own rows go through the import rules of the document they land in
// (its band limits above all), as the CSV text of the same rows would: a row
// the rules skip stays out, a row they adapt takes the adapted values, and
// every other row arrives with the bytes it was copied with. plan reports what
// happened, with the lines of the clipboard's text. False when the rows could
// not be planned (error says why).
bool FitOwnRows(std::vector<channelrows::Row>& rows, const Target& t, int first,
                exchange::ImportPlan& plan, std::string& error) {
    // More rows than channels never fit: the paste refuses them as it is.
    if (rows.size() > static_cast<std::size_t>(memmap::kChannelCount))
        return true;
    CRadioData scratch(*t.settings, t.data->ToneList());
    scratch.GetStore() = t.data->GetStore();
    std::vector<int> indexes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        channelrows::SetRow(scratch, static_cast<int>(i), rows[i]);
        indexes.push_back(static_cast<int>(i));
    }
    const std::string text = channelrows::RowsAsCsv(scratch, *t.settings, indexes);
    if (!channelrows::PlanCsvPaste(
            text, *t.data, exchange::ImportOptions::FromSettings(*t.settings), first, plan, error))
        return false;
    plan.locationsFromZero = false;
    std::vector<channelrows::Row> kept;
    std::size_t report = 0;
    std::size_t planned = 0;
    for (const channelrows::Row& row : rows) {
        if (row.IsEmpty()) {
            kept.push_back(row);
            continue;
        }
        // One report per channel the text holds, in the order of the rows.
        if (report >= plan.rows.size())
            return false;
        exchange::RowReport& outcome = plan.rows[report++];
        if (outcome.outcome == exchange::Outcome::Skipped)
            continue;
        if (planned >= plan.channels.size())
            return false;
        exchange::ChannelValues values = plan.channels[planned++];
        outcome.channel = first + static_cast<int>(kept.size()) + 1;
        if (outcome.outcome == exchange::Outcome::Adapted) {
            channelrows::SetRow(scratch, 0, row);
            exchange::ImportPlan one;
            values.index = 0;
            one.channels.push_back(values);
            exchange::ApplyImport(scratch, one);
            kept.push_back(channelrows::GetRow(scratch, 0));
        } else {
            kept.push_back(row);
        }
    }
    rows = kept;
    return true;
}

// What the import rules changed or left out, by kind with the lines of the
// pasted text; nothing when every row came as it was.
void Report(const Target& t, const exchange::ImportPlan& plan, int count) {
    const std::vector<std::string> notes = exchange::NoteLines(plan, t.settings);
    if (notes.empty())
        return;
    QString report = Text(*t.settings, edittext::kMsgPasteReport)
                         .arg(count)
                         .arg(plan.Count(exchange::Outcome::Adapted))
                         .arg(plan.Count(exchange::Outcome::Skipped));
    for (const std::string& line : notes)
        report += QStringLiteral("\n") + Utf8(line);
    t.messages->Show(report, messages::kOk | messages::kIconInformation);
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
    Target t;
    if (Begin(view, t) && !t.channels.empty())
        CopyToClipboard(t);
}

void Cut(CTEVView& view) {
    Target t;
    if (!Begin(view, t))
        return;
    if (!t.channels.empty())
        CopyToClipboard(t);
    DeleteAs(view, t, edittext::kCut);
}

void Delete(CTEVView& view) {
    Target t;
    if (Begin(view, t))
        DeleteAs(view, t, edittext::kDelete);
}

void Paste(CTEVView& view) {
    Target t;
    if (!Begin(view, t) || t.channels.empty())
        return;
    const CRadioData* data = t.data;
    const channelrows::Bank& bank = t.bank;
    const int first = t.channels.front();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString ownType = QString::fromLatin1(channelrows::kMimeType);
    std::vector<channelrows::Row> rows;
    exchange::ImportPlan plan;
    bool own = false;
    bool fromText = false;
    std::string error;
    if (mime && mime->hasFormat(ownType)) {
        const QByteArray bytes = mime->data(ownType);
        own = channelrows::DecodeRows(
                  std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), rows) &&
              !rows.empty();
        if (own && !FitOwnRows(rows, t, first, plan, error))
            rows.clear();
    }
    if (!own && mime && mime->hasText()) {
        fromText = channelrows::PlanCsvPaste(ToStd(mime->text()), *data,
                                             exchange::ImportOptions::FromSettings(*t.settings),
                                             first, plan, error);
        // Pasted rows go from the selected channel on: their Locations play
        // no part, so a shift of them is nothing to report.
        plan.locationsFromZero = false;
    }
    const int count =
        fromText ? static_cast<int>(plan.channels.size()) : static_cast<int>(rows.size());
    if (count == 0) {
        // Rows the rules left out: which and why.
        if (own && plan.Count(exchange::Outcome::Skipped) > 0) {
            Report(t, plan, 0);
            return;
        }
        // Text that is no channel list: why (the separators tried, the
        // columns a header names).
        t.messages->Show(Text(*t.settings, edittext::kMsgNothingToPaste) +
                         (error.empty() ? QString() : QStringLiteral("\n") + Utf8(error)));
        return;
    }
    const channelrows::Result result = Apply(t, edittext::kPaste, [&](CRadioData& target) {
        return fromText ? channelrows::PasteCsv(target, bank, plan)
                        : channelrows::Paste(target, bank, first, rows);
    });
    if (result == channelrows::Result::NoRoom) {
        t.messages->Show(Text(*t.settings, edittext::kMsgNoRoom)
                             .arg(count)
                             .arg(bank.Last() - first + 1)
                             .arg(first + 1));
        return;
    }
    Explain(t, result, first);
    if (Changed(result) || result == channelrows::Result::Unchanged)
        Finish(view, first, count);
    Report(t, plan, count);
}

void InsertEmpty(CTEVView& view) {
    Target t;
    if (!Begin(view, t) || t.channels.empty())
        return;
    const int first = t.channels.front();
    const channelrows::Result result = Apply(t, edittext::kInsert, [&t, first](CRadioData& data) {
        return channelrows::InsertEmpty(data, t.bank, first);
    });
    if (Changed(result))
        Finish(view, first, 1);
    Explain(t, result, first);
}

void Move(CTEVView& view, int direction) {
    Target t;
    if (!Begin(view, t))
        return;
    const channelrows::Result result =
        Apply(t, direction < 0 ? edittext::kMoveUp : edittext::kMoveDown,
              [&t, direction](CRadioData& data) {
                  return channelrows::Move(data, t.bank, t.channels, direction);
              });
    if (Changed(result))
        Finish(view, t.channels.front(), Span(t.channels));
    Explain(t, result, t.channels.empty() ? 0 : t.channels.front());
}

void Sort(CTEVView& view, channelrows::SortKey key) {
    Target t;
    if (!Begin(view, t))
        return;
    const channelrows::Result result =
        Apply(t, key == channelrows::SortKey::Name ? edittext::kSortName : edittext::kSortRx,
              [&t, key](CRadioData& data) { return channelrows::Sort(data, t.bank, key); });
    if (Changed(result))
        Finish(view, t.bank.first, 1);
}

} // namespace rowcommands
