/*
 * Fills the field tables that the header declares: the six record flags, each with its bit and the
 * language lists for channel and VFO records, the columns of the channel grid, the option fields,
 * and the bytes of a new image. RadioData walks kFlags and kOptions in loops to decode and encode
 * records and options. SetDefaults copies the two byte arrays into a new store unchanged.
 */
#include "core/codec/FieldTables.h"

namespace fields {

// The bits 0 to 5 here are the six bits that RadioData's new-record flags byte 0x3F sets.
// kChannelColumns refers to these rows by index, so the rows must keep their order.
const FlagField kFlags[kFlagCount] = {
    {"bcl", 0, 1727, 1841, &ViewRecord::bcl},
    {"beatshift", 1, 1729, 1847, &ViewRecord::beatShift},
    {"txend", 2, 1745, 1839, &ViewRecord::txEnd},
    {"wide", 3, 1723, 1829, &ViewRecord::wide},
    {"power", 4, 1721, 1827, &ViewRecord::power},
    {"scrambler", 5, 1733, 1843, &ViewRecord::scrambler},
};

// The flag field of each Flag column is an index into kFlags, and each one names the row with the
// same key: power 4, wide 3, bcl 0, txend 2, scrambler 5, beatshift 1.
const ChannelColumn kChannelColumns[kChannelColumnCount] = {
    {"rx", 1712, ColumnKind::RxFreq, -1},         {"tx", 1716, ColumnKind::TxFreq, -1},
    {"rxtone", 1714, ColumnKind::DecodeTone, -1}, {"txtone", 1718, ColumnKind::EncodeTone, -1},
    {"power", 1720, ColumnKind::Flag, 4},         {"wide", 1722, ColumnKind::Flag, 3},
    {"bcl", 1726, ColumnKind::Flag, 0},           {"txend", 1744, ColumnKind::Flag, 2},
    {"scrambler", 1732, ColumnKind::Flag, 5},     {"beatshift", 1728, ColumnKind::Flag, 1},
    {"name", 1746, ColumnKind::Name, -1},
};

// A CHECK row is always one bit wide and fills only the check member. A LIST row fills only the
// text member, so a loop can pick the member from the kind alone.
#define CHECK(name, addr, bit, kind, control, member)                                              \
    { name, addr, bit, 1, OptionKind::kind, control, nullptr, &ViewModel::member }
#define LIST(name, addr, shift, width, control, member)                                            \
    { name, addr, shift, width, OptionKind::List, control, &ViewModel::member, nullptr }

// The Manual Tune flag (0x08A1 bit 0) belongs to the service login and is not
// here; neither are the bits and bytes the radio does not use.
const OptionField kOptions[] = {
    CHECK("BATT SAVE", 0x08A0, 0, Check, 1466, battSave),
    CHECK("BLT", 0x08A0, 2, Check, 1471, blt),
    CHECK("KEY TONE", 0x08A0, 4, Check, 1470, keyTone),
    LIST("SYS WORK MODE", 0x08A0, 5, 1, 1465, sysWorkMode),
    CHECK("PAIRSMODE", 0x08A0, 6, Check, 1481, pairsMode),
    LIST("SEL FREQ", 0x08A0, 7, 1, 1493, selFreq),
    CHECK("rep code", 0x08A1, 1, InvertedCheck, 1479, repCode),
    CHECK("ANI", 0x08A1, 2, InvertedCheck, 1478, ani),
    CHECK("PRIO SCAN", 0x08A1, 3, InvertedCheck, 1341, prioScan),
    CHECK("APO", 0x08A1, 4, InvertedCheck, 1480, apo),
    CHECK("RADIO", 0x08A1, 5, InvertedCheck, 1472, radio),
    LIST("RADIO WORK MODE", 0x08A1, 6, 1, 1495, radioWorkMode),
    LIST("EMERGENCY CHANNEL", 0x08A1, 7, 1, 1511, emergencyChannel),
    LIST("SCAN MODE", 0x08A2, 0, 2, 1340, scanMode),
    LIST("ChannelDisp", 0x08A2, 4, 2, 1491, channelDisp),
    LIST("PRIO", 0x08A3, 0, 8, 1336, prio),
    LIST("SCAN TX MODE", 0x08A4, 0, 8, 1338, scanTxMode),
    LIST("RCV DELAY TIME", 0x08A5, 0, 8, 1332, rcvDelayTime),
    LIST("SCAN TX DELAY", 0x08A6, 0, 8, 1334, scanTxDelay),
    LIST("VOX DELAY", 0x08A7, 0, 8, 1313, voxDelay),
    LIST("VOX Level", 0x08A9, 0, 8, 1315, voxLevel),
    LIST("SQLA", 0x08AA, 0, 8, 1474, sqlA),
    LIST("TOTA", 0x08AB, 0, 8, 1323, totA),
    LIST("SQLB", 0x08AD, 0, 8, 1476, sqlB),
    LIST("TOTB", 0x08AE, 0, 8, 1325, totB),
    LIST("GROUP", 0x08B0, 0, 8, 1253, aniGroup),
};
// The count comes from the array's size, so rows added above change it with no other edit.
const int kOptionCount = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);

#undef CHECK
#undef LIST

const std::uint8_t kNewOptionBytes[16] = {0x15, 0xB7, 0x00, 0x01, 0x00, 0x32, 0x32, 0x1E,
                                          0x01, 0x02, 0x01, 0x02, 0x01, 0x01, 0x02, 0x01};
const std::uint8_t kNewAniIdentity[3] = {0x01, 0x00, 0x01};

} // namespace fields
