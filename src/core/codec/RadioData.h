#pragma once

#include "core/codec/MemoryMap.h"
#include "core/codec/ViewModel.h"
#include "core/settings/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Band limits as the editors and printing read them (ShownBandLimits).
struct BandLimits {
    std::string modelName;
    std::uint8_t band = 0;
    std::uint16_t uhfLow = 0; // whole megahertz
    std::uint16_t uhfHigh = 0;
    std::uint16_t vhfLow = 0;
    std::uint16_t vhfHigh = 0;
};

// The band limit words as the record store holds them (4 BCD digits of
// 0.1 MHz each) and whether each pair makes a usable band (GetStoredBandLimits).
struct StoredBandLimits {
    std::uint16_t uhfLow = 0;
    std::uint16_t uhfHigh = 0;
    std::uint16_t vhfLow = 0;
    std::uint16_t vhfHigh = 0;
    bool uhfUsable = false;
    bool vhfUsable = false;
};

// Kind of a tone-list text (ParseTone).
enum ToneKind { kToneCtcss = 0, kToneDcs = 1, kToneNone = 2 };

// The record store (the working copy of the image's known regions) with every
// codec operation between it, the memory image and the view model.
//
// It reads the settings object for the model name, the range index, the active
// frequency range and the language lists, and changes the model name, the range
// index and the active range's limits where an image brings its own (unpack,
// ApplyBandLimits). The tone list is the application's list of 259 texts.
class CRadioData {
public:
    // Settings without a range table get the default ranges (VHF 136-174, UHF
    // 400-470, both), so that no frequency is ever limited into an empty band.
    CRadioData(CSettings& settings, const std::vector<std::string>& toneList);
    // The same for a tool that looks at the ranges before it has a record store.
    static void EnsureRanges(CSettings& settings);
    virtual ~CRadioData() = default;

    CRadioData(const CRadioData&) = delete;
    CRadioData& operator=(const CRadioData&) = delete;

    RadioStore& GetStore() { return m_store; }
    const RadioStore& GetStore() const { return m_store; }
    void SetToneList(const std::vector<std::string>& toneList) { m_toneList = toneList; }
    const std::vector<std::string>& ToneList() const { return m_toneList; }

    // --- Image -----------------------------------------------------------
    // Record store to image: the known regions are copied in and every other
    // byte keeps what the image holds (what the radio or the file brought).
    // Only a new image (SetDefaults, no unpack since) clears the bytes outside
    // the known regions to 0x00.
    void PackImage(MemoryImage& image);
    // Image to record store; takes the model name and the range index from it.
    void UnpackImage(const MemoryImage& image);

    // --- New image -------------------------------------------------------
    void SetDefaults();
    void DefaultAllChannels();
    void DefaultChannel(int index); // 0 to 98
    void DefaultVfo(int vfo);       // 0 A, 1 B; clears both VFO offsets
    void SetBandLimits(int vhfLo, int vhfHi, int uhfLo, int uhfHi); // whole MHz
    void DefaultBandLimits();
    // The band byte and limits as the editors use them. Limits that make no
    // usable band (not decimal, 0, MIN above MAX, outside every band of the
    // configured ranges) read as the default band instead, and *defaulted
    // then answers true; the stored bytes stay. A store that was never filled
    // (no defaults, no unpack) answers the active range. Changes nothing.
    BandLimits ShownBandLimits(bool* defaulted = nullptr) const;
    // Moves the band byte and the shown limits into the settings' range index
    // and active range (that entry alone), and remembers whether they were
    // defaulted (LimitsDefaulted). A store never filled changes nothing.
    void ApplyBandLimits();
    bool LimitsDefaulted() const { return m_bLimitsDefaulted; }
    // The stored limit words and whether each band is usable, judged as
    // ShownBandLimits judges them; changes nothing. False for a store that was
    // never filled.
    bool GetStoredBandLimits(StoredBandLimits& out) const;

    // --- FM presets and ANI codes ------------------------------------------
    void GetFmPresets(std::array<int, memmap::kFmBytes>& out) const;
    void SetFmPresets(const std::array<int, memmap::kFmBytes>& in);
    // group: only its low byte counts; a group beyond 9 is ignored.
    void GetAniCodes(int group, std::vector<std::string>& out) const;
    // Stores the codes whose text differs from what their bytes show.
    void SetAniCodes(int group, const std::vector<std::string>& in);

    // --- Channels and VFOs ---------------------------------------------------
    // Every Encode stores a field only where the view model differs from what
    // the stored bytes decode to, and then that field alone: a value the
    // program cannot show (a list value no item carries, a tone beyond its
    // table, a name with a gap, unused bits) keeps its bytes until the user
    // picks another, and a text that names no item of its list keeps them too.
    void DecodeChannel(int index, ViewModel& model) const;
    // The channel's record and its name (with the name flag).
    void EncodeChannel(int index, const ViewModel& model);
    void DecodeVfo(int vfo, ViewModel& model) const;
    void EncodeVfo(int vfo, const ViewModel& model);
    // The step direction bits (0 none, 1 up, 2 down) the VFO holds once
    // model is encoded; changes nothing.
    int VfoStepDirection(int vfo, const ViewModel& model) const;
    std::string GetChannelName(int index) const;
    // Answers true when the stored name is empty (first position 0xFF).
    bool SetChannelName(int index, const std::string& text);
    // Number of channels with an RX frequency.
    int ProgrammedChannelCount() const;

    // --- Tones --------------------------------------------------------------
    // Tone-list text of a tone code. A code whose index lies beyond its table
    // shows as the no-tone entry; the code stays until another tone is chosen.
    std::string ToneText(std::uint16_t code) const;
    // Kind of a tone-list text and its table index (exact comparison).
    int ParseTone(const std::string& text, bool& isDcs, bool& inverted, int& tableIndex) const;
    // A tone text stored over a tone code: bits 11 to 15 keep their old value.
    std::uint16_t ToneCode(const std::string& text, std::uint16_t previous) const;

    // --- Whole model ----------------------------------------------------------
    void DecodeAll(ViewModel& model) const;
    void EncodeAll(const ViewModel& model);

    // The ANI ID as the ID list shows it ("01" to "80" for stored digits).
    std::string AniIdText() const;

private:
    std::uint32_t ActiveLowFrequency() const;
    bool UsableBand(std::uint16_t low, std::uint16_t high) const;

    CSettings& m_settings;
    std::vector<std::string> m_toneList;
    RadioStore m_store;
    // The ranges of the settings as they were loaded: band limits of an image
    // must fall inside one of their bands.
    std::vector<FreqRangeEntry> m_configuredRanges;
    bool m_bFilled = false;   // the store holds defaults or an unpacked image
    bool m_bNewImage = false; // defaults, not unpacked since: pack clears the gaps
    bool m_bLimitsDefaulted = false;
};
