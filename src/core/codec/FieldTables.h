#pragma once

#include "core/codec/ViewModel.h"

#include <cstdint>

// The fields that the codec moves between the record store and the view model,
// as tables: one loop over a table encodes or decodes them all.
namespace fields {

// The six on/off fields of a channel or VFO record: a bit of the flags byte
// (record byte 12), shown as an item of a language list.
struct FlagField {
    const char* key; // field name of the command-line tool
    std::uint8_t bit;
    int channelList;
    int vfoList;
    std::string ViewRecord::*text;
};

constexpr int kFlagCount = 6;
extern const FlagField kFlags[kFlagCount];

// Flags bits 6 and 7 and the step byte of a VFO record.
constexpr int kListStepDir = 1845;
constexpr int kListStep = 1835;

// The columns of the channel grid after the row number, in order: what each
// shows of a channel's view record, the column id (its header text) and the
// field name of the command-line tool.
enum class ColumnKind { RxFreq, TxFreq, DecodeTone, EncodeTone, Flag, Name };

struct ChannelColumn {
    const char* key;
    int columnId;
    ColumnKind kind;
    int flag; // index into kFlags for a flag column, else -1
};

constexpr int kChannelColumnCount = 11;
extern const ChannelColumn kChannelColumns[kChannelColumnCount];

// Option fields of the bytes at 0x08A0 and the ANI group at 0x08B0.
enum class OptionKind {
    Check,         // the bit is the check state
    InvertedCheck, // the bit is 0 when checked
    List,          // a bit group or byte holding a value of a language list
};

struct OptionField {
    const char* name;      // caption of the control's label
    std::uint16_t address; // image address
    std::uint8_t shift;    // lowest bit of the field
    std::uint8_t width;    // 1, 2 or 8 bits
    OptionKind kind;
    int control;                  // control id in form 101 = list number of a list field
    std::string ViewModel::*text; // list fields
    int ViewModel::*check;        // check fields
};

extern const OptionField kOptions[];
extern const int kOptionCount;

// The option bytes (0x08A0 to 0x08AF) and the ANI identity (0x08B0 to 0x08B2)
// of a new image.
extern const std::uint8_t kNewOptionBytes[16];
extern const std::uint8_t kNewAniIdentity[3];

} // namespace fields
