/*
 * Carries out the Edit menu's row commands on the record store. Each channel is read and written
 * whole as a Row, its record bytes plus its name bytes, through GetRow and SetRow. The reordering
 * commands first build a permutation of the bank's indexes and then copy every row through
 * Rearrange. A channel is empty exactly when its RX word reads all ones. Rows also travel as a
 * tagged byte string for the program's own clipboard, and as CSV through the exchange layer, whose
 * plans are moved to consecutive channels before ApplyImport runs them.
 */
#include "core/document/ChannelRows.h"

#include "core/codec/FieldCodec.h"
#include "core/codec/RadioData.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace channelrows {

namespace {

// An RX word of all ones marks a channel as empty; the IsEmpty checks test for it and RowsAsCsv
// writes it.
constexpr std::uint32_t kNoFrequency = 0xFFFFFFFFu;
constexpr char kTag[] = "TEVCH1";
constexpr std::size_t kTagSize = sizeof kTag - 1;
// An encoded row is the record followed directly by the name with no padding, so DecodeRows can
// check the exact total length.
constexpr std::size_t kRowBytes = memmap::kRecordSize + memmap::kNameSize;

std::uint32_t RxOf(const unsigned char* record) {
    return codec::Get32(record + memmap::kRecRx);
}

// The bank's channels in a new order: slot k gets the row that was at order[k].
void Rearrange(CRadioData& data, const Bank& bank, const std::vector<int>& order) {
    // All rows are copied out before any is written, because order names slots that an earlier
    // SetRow may already have overwritten. Swapping slots 3 and 4, for instance, needs both
    // original rows.
    std::vector<Row> rows;
    for (int channel : order)
        rows.push_back(GetRow(data, channel));
    // order must hold exactly bank.count indexes; the k-th one lands at bank.first + k.
    for (int k = 0; k < bank.count; ++k)
        SetRow(data, bank.first + k, rows[static_cast<std::size_t>(k)]);
}

} // namespace

const char* const kMimeType = "application/x-tev-channels";

bool Row::IsEmpty() const {
    return RxOf(record.data()) == kNoFrequency;
}

bool IsEmpty(const CRadioData& data, int channel) {
    return RxOf(data.GetStore().channels[channel]) == kNoFrequency;
}

Row GetRow(const CRadioData& data, int channel) {
    Row row;
    const RadioStore& store = data.GetStore();
    std::memcpy(row.record.data(), store.channels[channel], row.record.size());
    std::memcpy(row.name.data(), store.names[channel], row.name.size());
    return row;
}

void SetRow(CRadioData& data, int channel, const Row& row) {
    RadioStore& store = data.GetStore();
    std::memcpy(store.channels[channel], row.record.data(), row.record.size());
    std::memcpy(store.names[channel], row.name.data(), row.name.size());
}

std::vector<Row> CopyRows(const CRadioData& data, const std::vector<int>& channels) {
    std::vector<Row> rows;
    // Indexes outside the store are dropped, so the result can be shorter than channels and
    // positions need not line up.
    for (int channel : channels)
        if (channel >= 0 && channel < memmap::kChannelCount)
            rows.push_back(GetRow(data, channel));
    return rows;
}

Result Delete(CRadioData& data, const Bank& bank, const std::vector<int>& channels) {
    // FirstKept wins whenever the first channel is named, even if Done was already set. Done is
    // reported only when some slot's bytes actually changed, and channels outside the bank are
    // ignored.
    Result result = Result::Unchanged;
    for (int channel : channels) {
        if (!bank.Holds(channel))
            continue;
        if (channel == bank.first) {
            result = Result::FirstKept;
            continue;
        }
        const Row before = GetRow(data, channel);
        data.DefaultChannel(channel);
        // The whole row is compared before and after, so a slot that already holds the default
        // bytes counts as unchanged.
        if (!(GetRow(data, channel) == before) && result == Result::Unchanged)
            result = Result::Done;
    }
    return result;
}

Result InsertEmpty(CRadioData& data, const Bank& bank, int channel) {
    if (!bank.Holds(channel))
        return Result::Unchanged;
    if (channel == bank.first)
        return Result::FirstEmpty;
    // Shifting down pushes the bank's last row out, so that row must already be empty.
    if (!IsEmpty(data, bank.Last()))
        return Result::LastFallsOff;
    // The walk runs from the last slot upward, so each source row c - 1 is read before it is
    // overwritten. Inserting at 5 in a bank ending at 9 copies 8 to 9, then 7 to 8, then 6 to 7,
    // then 5 to 6.
    for (int c = bank.Last(); c > channel; --c)
        SetRow(data, c, GetRow(data, c - 1));
    // The slot a new document would have there: no frequency, no tones, the
    // flags' defaults and the slot's default name.
    data.DefaultChannel(channel);
    return Result::Done;
}

Result Move(CRadioData& data, const Bank& bank, std::vector<int>& channels, int direction) {
    std::vector<int> moving;
    for (int channel : channels)
        if (bank.Holds(channel))
            moving.push_back(channel);
    // Sorting and deduplicating the selection lets each channel swap once, in a fixed order.
    std::sort(moving.begin(), moving.end());
    moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    if (moving.empty() || (direction != -1 && direction != 1))
        return Result::Unchanged;
    // When any selected channel already sits at the edge in the direction of travel, the whole
    // move is skipped rather than moving only the others.
    if ((direction < 0 && moving.front() == bank.first) ||
        (direction > 0 && moving.back() == bank.Last()))
        return Result::Unchanged;
    // Each selected channel trades places with the unselected one it passes.
    std::vector<int> order(static_cast<std::size_t>(bank.count));
    std::iota(order.begin(), order.end(), bank.first);
    auto slot = [&bank](int channel) { return static_cast<std::size_t>(channel - bank.first); };
    // Moving up, the swaps run in ascending order so a block moves together. With 3 and 4 selected
    // in a bank starting at 0, [0,1,2,3,4,5] becomes [0,1,3,2,4,5] and then [0,1,3,4,2,5]. Moving
    // down mirrors this in reverse order.
    if (direction < 0) {
        for (int channel : moving)
            std::swap(order[slot(channel)], order[slot(channel) - 1]);
    } else {
        for (auto it = moving.rbegin(); it != moving.rend(); ++it)
            std::swap(order[slot(*it)], order[slot(*it) + 1]);
    }
    // order.front() is the channel that would land in the bank's first slot; if it is empty, the
    // move is refused before the store changes.
    if (IsEmpty(data, order.front()))
        return Result::FirstEmpty;
    Rearrange(data, bank, order);
    // Each moved channel now sits one slot further in direction, so the caller's selection follows
    // its rows.
    for (int& channel : moving)
        channel += direction;
    channels = moving;
    return Result::Done;
}

Result Sort(CRadioData& data, const Bank& bank, SortKey key) {
    std::vector<int> order(static_cast<std::size_t>(bank.count));
    std::iota(order.begin(), order.end(), bank.first);
    // Names are indexed by absolute channel so the comparator can look them up directly; only the
    // bank's entries are filled.
    std::vector<std::string> names(memmap::kChannelCount);
    if (key == SortKey::Name)
        for (int channel : order)
            names[static_cast<std::size_t>(channel)] = data.GetChannelName(channel);
    const RadioStore& store = data.GetStore();
    // BCD digits compare as the frequency does; an empty channel (all ones)
    // comes last by its RX word alone.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool emptyA = IsEmpty(data, a);
        const bool emptyB = IsEmpty(data, b);
        // If either side is empty, a programmed channel sorts before an empty one. Two empty
        // channels compare equal, so stable_sort keeps their order.
        if (emptyA || emptyB)
            return !emptyA && emptyB;
        if (key == SortKey::Name)
            return names[static_cast<std::size_t>(a)] < names[static_cast<std::size_t>(b)];
        return RxOf(store.channels[a]) < RxOf(store.channels[b]);
    });
    // An identity permutation means the bank is already in order, so the rows are not rewritten.
    bool same = true;
    for (int k = 0; k < bank.count && same; ++k)
        same = order[static_cast<std::size_t>(k)] == bank.first + k;
    if (same)
        return Result::Unchanged;
    Rearrange(data, bank, order);
    return Result::Done;
}

Result Paste(CRadioData& data, const Bank& bank, int first, const std::vector<Row>& rows) {
    if (rows.empty() || !bank.Holds(first))
        return Result::Unchanged;
    // The last row lands at first + size - 1; for example, 3 rows pasted at 48 in a bank ending at
    // 49 would reach 50, so they are refused.
    if (first + static_cast<int>(rows.size()) - 1 > bank.Last())
        return Result::NoRoom;
    if (first == bank.first && rows.front().IsEmpty())
        return Result::FirstEmpty;
    bool changed = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int channel = first + static_cast<int>(k);
        // The slot's old row is compared before it is overwritten.
        changed = changed || !(GetRow(data, channel) == rows[k]);
        SetRow(data, channel, rows[k]);
    }
    return changed ? Result::Done : Result::Unchanged;
}

std::string EncodeRows(const std::vector<Row>& rows) {
    std::string bytes(kTag, kTagSize);
    // The count is stored in a single byte, the low eight bits of the size.
    bytes += static_cast<char>(rows.size() & 0xFF);
    for (const Row& row : rows) {
        bytes.append(reinterpret_cast<const char*>(row.record.data()), row.record.size());
        bytes.append(reinterpret_cast<const char*>(row.name.data()), row.name.size());
    }
    return bytes;
}

bool DecodeRows(const std::string& bytes, std::vector<Row>& rows) {
    // rows is cleared first, so every false answer leaves it empty.
    rows.clear();
    if (bytes.size() < kTagSize + 1 || bytes.compare(0, kTagSize, kTag) != 0)
        return false;
    const std::size_t count = static_cast<unsigned char>(bytes[kTagSize]);
    // The length must match the count exactly: a count of 2 needs the tag, one count byte and two
    // rows, with nothing after them.
    if (count == 0 || count > memmap::kChannelCount ||
        bytes.size() != kTagSize + 1 + count * kRowBytes)
        return false;
    const char* p = bytes.data() + kTagSize + 1;
    for (std::size_t k = 0; k < count; ++k) {
        Row row;
        std::memcpy(row.record.data(), p, row.record.size());
        std::memcpy(row.name.data(), p + row.record.size(), row.name.size());
        rows.push_back(row);
        p += kRowBytes;
    }
    return true;
}

std::string RowsAsCsv(const CRadioData& data, CSettings& settings,
                      const std::vector<int>& channels) {
    // The export of a store in which only these channels hold data.
    CRadioData selection(settings, data.ToneList());
    // The whole store is copied, then each unselected channel is marked empty by writing all ones
    // into its RX word. The selected channels keep their bytes unchanged.
    selection.GetStore() = data.GetStore();
    for (int c = 0; c < memmap::kChannelCount; ++c)
        if (std::find(channels.begin(), channels.end(), c) == channels.end())
            codec::Put32(selection.GetStore().channels[c] + memmap::kRecRx, kNoFrequency);
    return exchange::ExportChannels(selection);
}

bool PlanCsvPaste(const std::string& text, const CRadioData& data,
                  const exchange::ImportOptions& options, int first, exchange::ImportPlan& plan,
                  std::string& error) {
    // A replace plans every usable row; where the rows go is decided here.
    exchange::ImportOptions all = options;
    all.mode = exchange::ImportMode::Replace;
    if (!exchange::PlanImport(text, data, all, plan, error))
        return false;
    // The emptied list is cleared, so the plan carries only the channels placed from first on.
    plan.emptied.clear();
    int channel = first;
    // Planned channels are renumbered consecutively from first in the order of the text, whatever
    // index the plan gave them.
    for (exchange::ChannelValues& values : plan.channels)
        values.index = channel++;
    int number = first + 1; // channels counted from 1 in the report
    // Report rows that were not skipped get 1-based numbers in order; with first = 4 they read 5,
    // 6, and so on.
    for (exchange::RowReport& row : plan.rows)
        if (row.outcome != exchange::Outcome::Skipped)
            row.channel = number++;
    return true;
}

Result PasteCsv(CRadioData& data, const Bank& bank, const exchange::ImportPlan& plan) {
    // Indexes are consecutive from PlanCsvPaste, so the first and last entries bound the whole
    // run.
    if (plan.channels.empty() || !bank.Holds(plan.channels.front().index))
        return Result::Unchanged;
    if (plan.channels.back().index > bank.Last())
        return Result::NoRoom;
    std::vector<int> targets;
    for (const exchange::ChannelValues& values : plan.channels)
        targets.push_back(values.index);
    // The target rows are snapshotted so the result can tell whether the import changed any bytes.
    const std::vector<Row> before = CopyRows(data, targets);
    exchange::ApplyImport(data, plan);
    return CopyRows(data, targets) == before ? Result::Unchanged : Result::Done;
}

} // namespace channelrows
