#pragma once

#include <cstdint>
#include <string>

// The form's copy of the radio data: every value as the control that shows it
// holds it (item texts of language lists, tone-list texts, packed frequencies).
// CRadioData fills it from the record store and writes it back.

constexpr std::uint32_t kNoFrequency = 0xFFFFFFFFu; // packed BCD of an empty field

// One channel or VFO as the editors see it.
struct ViewRecord {
    std::uint32_t rxFreq = kNoFrequency; // 8 packed BCD digits, 10 Hz units
    std::uint32_t txFreq = kNoFrequency;
    std::string decodeTone;                // tone-list text of the RX tone
    std::string encodeTone;                // tone-list text of the TX tone
    std::string power;                     // list 1721 (channel) / 1827 (VFO)
    std::string wide;                      // list 1723 / 1829
    std::string scrambler;                 // list 1733 / 1843
    std::string txEnd;                     // list 1745 / 1839
    std::string bcl;                       // list 1727 / 1841
    std::string stepDir;                   // list 1845, VFOs only
    std::string beatShift;                 // list 1729 / 1847
    std::string step;                      // list 1835, VFOs only
    std::uint32_t freqStep = kNoFrequency; // VFO offset, VFOs only
};

struct ViewModel {
    static constexpr int kVfoCount = 2;
    static constexpr int kChannelCount = 99;

    // VFO A, VFO B, then channels 1 to 99.
    ViewRecord records[kVfoCount + kChannelCount];
    std::string names[kChannelCount];

    // Option texts: item texts of the list named in the comment.
    std::string sysWorkMode;      // 1465
    std::string selFreq;          // 1493
    std::string radioWorkMode;    // 1495
    std::string emergencyChannel; // 1511
    std::string scanMode;         // 1340
    std::string channelDisp;      // 1491
    std::string prio;             // 1336
    std::string scanTxMode;       // 1338
    std::string rcvDelayTime;     // 1332
    std::string scanTxDelay;      // 1334
    std::string voxDelay;         // 1313
    std::string voxLevel;         // 1315
    std::string sqlA;             // 1474
    std::string totA;             // 1323
    std::string sqlB;             // 1476
    std::string totB;             // 1325
    std::string aniGroup;         // 1253
    std::string aniId;            // two digits, "01" to "80"

    // Check states, 0 or 1, as the check boxes show them.
    int battSave = 0;  // 1466
    int keyTone = 0;   // 1470
    int blt = 0;       // 1471
    int pairsMode = 0; // 1481
    int repCode = 0;   // 1479
    int ani = 0;       // 1478
    int prioScan = 0;  // 1341
    int apo = 0;       // 1480
    int radio = 0;     // 1472

    // vfo 0 is A, 1 is B; index 0 to 98 is channel 1 to 99.
    ViewRecord& Vfo(int vfo) { return records[vfo]; }
    const ViewRecord& Vfo(int vfo) const { return records[vfo]; }
    ViewRecord& Channel(int index) { return records[kVfoCount + index]; }
    const ViewRecord& Channel(int index) const { return records[kVfoCount + index]; }
};
