/*
 * Applies bulk edits to many channels at once: one column value set on every selected channel, a
 * series of frequencies and names filled over them, and a channel list turned into text. Every
 * value is first checked and brought to its list or display spelling by CanonicalValue. Each
 * channel is then decoded into a scratch ViewModel, changed and encoded back by EditChannel, which
 * compares the whole record store before and after. Indices outside 0..98 are skipped without a
 * note, other channels that cannot take the edit land in Result.refused with a reason, and the
 * changed channels come back sorted.
 */
#include "core/document/BulkEdit.h"

#include "core/codec/CharacterFilter.h"
#include "core/codec/FieldCodec.h"
#include "core/codec/FieldTables.h"
#include "core/codec/RadioData.h"
#include "core/codec/ViewModel.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace bulkedit {

namespace {

// Case-insensitive comparison, byte by byte through toupper; texts of different lengths never
// match.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Columns are numbered from 1, so column 1 is kChannelColumns[0]; anything outside
// 1..kChannelColumnCount answers null.
const fields::ChannelColumn* ColumnInfo(int column) {
    if (column < 1 || column > fields::kChannelColumnCount)
        return nullptr;
    return &fields::kChannelColumns[column - 1];
}

std::string UpperName(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// strchr also finds the terminating '\0' of the character set, so that byte is excluded
// explicitly. An empty name passes, since all_of over nothing is true.
bool IsName(const std::string& name) {
    if (name.size() > static_cast<std::size_t>(kNameLength))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c != '\0' && std::strchr(charfilter::kChannelNameCharacters, c);
    });
}

// The new RX frequency of a channel as typing it in its cell stores it.
void SetRx(ViewRecord& rec, std::uint32_t rx, const freqrules::Bands& bands) {
    // An empty channel gets TX equal to the new RX. Otherwise FollowRx derives TX from the old RX,
    // old TX and new RX, so RX may only be overwritten afterwards.
    if (rec.rxFreq == kNoFrequency)
        rec.txFreq = rx;
    else
        rec.txFreq = freqrules::FollowRx(rec.rxFreq, rec.txFreq, rx, bands).tx;
    rec.rxFreq = rx;
}

// One channel decoded, changed and encoded back; true when a byte changed.
template <class Change>
bool EditChannel(CRadioData& data, ViewModel& model, int channel, Change change) {
    // The whole store is copied so any changed byte counts. EncodeChannel stores only fields whose
    // view value differs from what the bytes decode to, so writing back a value the channel
    // already shows reports no change.
    const RadioStore before = data.GetStore();
    data.DecodeChannel(channel, model);
    change(model.Channel(channel), model.names[channel]);
    data.EncodeChannel(channel, model);
    return std::memcmp(&before, &data.GetStore(), sizeof before) != 0;
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < ViewModel::kChannelCount;
}

} // namespace

// Answers false for an unknown column or a value the column cannot take. RX must not be empty but
// TX may, and both must be frequency text with the settings' decimal point before Normalise
// formats them. Tones and flags match their list case-insensitively and out takes the list's own
// spelling; flag items are those of values 0 and 1, skipping empty ones. Names are uppercased
// first.
bool CanonicalValue(const CRadioData& data, const CSettings& settings, int column,
                    const std::string& value, const freqrules::Bands& bands, std::string& out) {
    const fields::ChannelColumn* info = ColumnInfo(column);
    if (!info)
        return false;
    switch (info->kind) {
    case fields::ColumnKind::RxFreq:
    case fields::ColumnKind::TxFreq: {
        const bool emptyAllowed = info->kind == fields::ColumnKind::TxFreq;
        if (!value.empty() && !freqrules::IsFrequencyText(value, settings.m_chDecimalPoint))
            return false;
        if (value.empty() && !emptyAllowed)
            return false;
        out = freqrules::Normalise(value, bands, emptyAllowed).text;
        return true;
    }
    case fields::ColumnKind::DecodeTone:
    case fields::ColumnKind::EncodeTone:
        for (const std::string& tone : data.ToneList())
            if (SameText(tone, value)) {
                out = tone;
                return true;
            }
        return false;
    case fields::ColumnKind::Flag:
        for (int v : {0, 1}) {
            const std::string item =
                settings.ValueToText(fields::kFlags[info->flag].channelList, v);
            if (!item.empty() && SameText(item, value)) {
                out = item;
                return true;
            }
        }
        return false;
    case fields::ColumnKind::Name:
        out = UpperName(value);
        return IsName(out);
    }
    return false;
}

Result SetField(CRadioData& data, const CSettings& settings, const std::vector<int>& channels,
                int column, const std::string& value, const freqrules::Bands& bands) {
    Result result;
    std::string canonical;
    // The value is judged once; when it is invalid, every valid channel is refused as BadValue.
    const bool valid = CanonicalValue(data, settings, column, value, bands, canonical);
    const fields::ChannelColumn* info = ColumnInfo(column);
    auto model = std::make_unique<ViewModel>();
    for (int channel : channels) {
        if (!ValidChannel(channel))
            continue;
        if (!valid || !info) {
            result.refused.push_back({channel, Refusal::BadValue});
            continue;
        }
        data.DecodeChannel(channel, *model);
        const bool empty = model->Channel(channel).rxFreq == kNoFrequency;
        // A channel without RX frequency takes only an RX value, which programs it; every other
        // column is refused for it.
        if (empty && info->kind != fields::ColumnKind::RxFreq) {
            result.refused.push_back({channel, Refusal::EmptyChannel});
            continue;
        }
        const bool changed =
            EditChannel(data, *model, channel, [&](ViewRecord& rec, std::string& name) {
                switch (info->kind) {
                case fields::ColumnKind::RxFreq:
                    SetRx(rec, codec::FrequencyTextToBcd(canonical), bands);
                    break;
                case fields::ColumnKind::TxFreq:
                    rec.txFreq = codec::FrequencyTextToBcd(canonical);
                    break;
                case fields::ColumnKind::DecodeTone:
                    rec.decodeTone = canonical;
                    break;
                case fields::ColumnKind::EncodeTone:
                    rec.encodeTone = canonical;
                    break;
                case fields::ColumnKind::Flag:
                    rec.*fields::kFlags[info->flag].text = canonical;
                    break;
                case fields::ColumnKind::Name:
                    name = canonical;
                    break;
                }
            });
        if (changed)
            result.changed.push_back(channel);
    }
    std::sort(result.changed.begin(), result.changed.end());
    return result;
}

// Replaces the first %d or %0Nd (one width digit) with number and turns %% into %. Any other % and
// every later placeholder stay as typed, as does a trailing %. For example "CH%02d" with 7 gives
// "CH07", and "A%%%d" with 3 gives "A%3".
std::string NameFromPattern(const std::string& pattern, int number) {
    std::string name;
    bool replaced = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            name += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            name += '%';
            ++i;
            continue;
        }
        // %d, or %0Nd with a width of one digit.
        std::size_t end = i + 1;
        int width = 0;
        if (end + 1 < pattern.size() && pattern[end] == '0' &&
            std::isdigit(static_cast<unsigned char>(pattern[end + 1]))) {
            width = pattern[end + 1] - '0';
            end += 2;
        }
        // Only the '%' is copied here; the characters after it are copied as plain text on the
        // following passes.
        if (replaced || end >= pattern.size() || pattern[end] != 'd') {
            name += pattern[i];
            continue;
        }
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*d", width, number);
        name += digits;
        replaced = true;
        i = end;
    }
    return name;
}

// Reads a step in MHz with an optional leading '-' and either ',' or '.' as decimal point. The
// result is in 10 Hz units, so one MHz is 100000, with at most four whole digits and the fraction
// padded or cut to five digits. For example "-0,0125" becomes "0.0125", the fraction "01250", and
// units is -1250.
bool ParseStep(const std::string& text, long long& units) {
    std::string digits = text;
    const bool down = !digits.empty() && digits[0] == '-';
    if (down)
        digits.erase(0, 1);
    if (digits.empty())
        return false;
    // Either decimal point: a step is typed by hand.
    for (char& c : digits)
        if (c == ',')
            c = '.';
    if (!freqrules::IsFrequencyText(digits, '.'))
        return false;
    // The codec reads the locale's decimal point; work in 10 Hz units here.
    const std::size_t dot = digits.find('.');
    const std::string whole = digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    if (whole.size() > 4)
        return false;
    fraction.resize(5, '0');
    const long long value =
        (whole.empty() ? 0 : std::stoll(whole)) * 100000LL + std::stoll(fraction.substr(0, 5));
    units = down ? -value : value;
    return true;
}

Result FillSeries(CRadioData& data, const CSettings& settings, const std::vector<int>& channels,
                  const Series& series, const freqrules::Bands& bands) {
    Result result;
    long long first = 0;
    long long step = 0;
    bool frequenciesValid = false;
    if (series.frequencies) {
        std::string canonical;
        constexpr int kRxColumn = 1;
        frequenciesValid =
            CanonicalValue(data, settings, kRxColumn, series.firstMhz, bands, canonical) &&
            ParseStep(series.stepMhz, step);
        if (frequenciesValid)
            first = codec::FrequencyTextToUnits(series.firstMhz);
    }
    auto model = std::make_unique<ViewModel>();
    int k = -1;
    for (int channel : channels) {
        if (!ValidChannel(channel))
            continue;
        // k advances before any refusal, so a refused channel still takes its place in the series
        // and the channels after it keep their frequencies and numbers.
        ++k;
        if (series.frequencies && !frequenciesValid) {
            result.refused.push_back({channel, Refusal::BadValue});
            continue;
        }
        data.DecodeChannel(channel, *model);
        bool empty = model->Channel(channel).rxFreq == kNoFrequency;
        std::uint32_t rx = kNoFrequency;
        if (series.frequencies) {
            const long long units = first + step * k;
            // A frequency outside 1..kMaxFrequencyUnits or outside every band is refused as
            // OutOfBands; the rest are put on the raster before being packed to BCD.
            if (units <= 0 || units > codec::kMaxFrequencyUnits ||
                !freqrules::InBands(static_cast<std::uint32_t>(units), bands)) {
                result.refused.push_back({channel, Refusal::OutOfBands});
                continue;
            }
            std::uint8_t raster = 0;
            rx = codec::UnitsToBcd(
                freqrules::ApplyRaster(static_cast<std::uint32_t>(units), raster));
            empty = false;
        }
        std::string name;
        if (series.names) {
            if (empty) {
                result.refused.push_back({channel, Refusal::EmptyChannel});
                continue;
            }
            name = UpperName(NameFromPattern(series.pattern, series.firstNumber + k));
            // Names with characters outside the channel-name set are refused here as NameTooLong
            // too.
            if (!IsName(name)) {
                result.refused.push_back({channel, Refusal::NameTooLong});
                continue;
            }
        }
        const bool changed =
            EditChannel(data, *model, channel, [&](ViewRecord& rec, std::string& shownName) {
                if (series.frequencies)
                    SetRx(rec, rx, bands);
                if (series.names)
                    shownName = name;
            });
        if (changed)
            result.changed.push_back(channel);
    }
    std::sort(result.changed.begin(), result.changed.end());
    return result;
}

// Takes 0-based indices, sorts them and drops duplicates, then writes runs of consecutive channels
// as 1-based ranges. For example {4, 0, 1, 2, 2} gives "1-3, 5".
std::string ChannelList(std::vector<int> channels) {
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    std::string text;
    for (std::size_t i = 0; i < channels.size();) {
        std::size_t j = i;
        while (j + 1 < channels.size() && channels[j + 1] == channels[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(channels[i] + 1);
        if (j > i)
            text += "-" + std::to_string(channels[j] + 1);
        i = j + 1;
    }
    return text;
}

} // namespace bulkedit
