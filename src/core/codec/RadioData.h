#pragma once

#include "core/codec/MemoryMap.h"
#include "core/codec/ViewModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSettings;

// Band limits as the view and printing read them (GetBandLimits).
struct BandLimits {
    std::string modelName;
    std::uint8_t band = 0;
    std::uint16_t uhfLow = 0; // whole megahertz
    std::uint16_t uhfHigh = 0;
    std::uint16_t vhfLow = 0;
    std::uint16_t vhfHigh = 0;
};

// Kind of a tone-list text (ParseTone).
enum ToneKind { kToneCtcss = 0, kToneDcs = 1, kToneNone = 2 };

// The record store (the working copy of the image's known regions) with every
// codec operation between it, the memory image and the view model.
//
// It reads the settings object for the model name, the range index, the active
// frequency range and the language lists, and changes the model name, the range
// index and the active range's limits where an image brings its own (unpack,
// GetBandLimits). The tone list is the application's list of 259 texts.
class CRadioData {
public:
    CRadioData(CSettings& settings, const std::vector<std::string>& toneList);
    virtual ~CRadioData() = default;

    CRadioData(const CRadioData&) = delete;
    CRadioData& operator=(const CRadioData&) = delete;

    RadioStore& GetStore() { return m_store; }
    const RadioStore& GetStore() const { return m_store; }
    void SetToneList(const std::vector<std::string>& toneList) { m_toneList = toneList; }
    const std::vector<std::string>& ToneList() const { return m_toneList; }

    // --- Image -----------------------------------------------------------
    // Record store to image: the image is cleared to 0x00 and the known
    // regions are copied in; a band byte above 2 is first replaced by the
    // range index.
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
    // Fills out and moves the band byte and the limits into the settings'
    // range index and active range.
    void GetBandLimits(BandLimits& out);

    // --- FM presets and ANI codes ------------------------------------------
    void GetFmPresets(std::array<int, memmap::kFmBytes>& out) const;
    void SetFmPresets(const std::array<int, memmap::kFmBytes>& in);
    // group: only its low byte counts; a group beyond 9 is ignored.
    void GetAniCodes(int group, std::vector<std::string>& out) const;
    void SetAniCodes(int group, const std::vector<std::string>& in);

    // --- Channels and VFOs ---------------------------------------------------
    void DecodeChannel(int index, ViewModel& model) const;
    void EncodeChannel(int index, const ViewModel& model);
    void DecodeVfo(int vfo, ViewModel& model) const;
    void EncodeVfo(int vfo, const ViewModel& model);
    std::string GetChannelName(int index) const;
    // Answers true when the stored name is empty (first position 0xFF).
    bool SetChannelName(int index, const std::string& text);
    // Number of channels with an RX frequency.
    int ProgrammedChannelCount() const;

    // --- Tones --------------------------------------------------------------
    // Tone-list text of a tone code. A code whose index lies beyond its table
    // shows as the no-tone entry, which is also what it becomes when stored back.
    std::string ToneText(std::uint16_t code) const;
    // Kind of a tone-list text and its table index (exact comparison).
    int ParseTone(const std::string& text, bool& isDcs, bool& inverted, int& tableIndex) const;
    // A tone text stored over a tone code: bits 11 to 15 keep their old value.
    std::uint16_t ToneCode(const std::string& text, std::uint16_t previous) const;

    // --- Whole model ----------------------------------------------------------
    void DecodeAll(ViewModel& model) const;
    void EncodeAll(const ViewModel& model);

private:
    std::uint32_t ActiveLowFrequency() const;

    CSettings& m_settings;
    std::vector<std::string> m_toneList;
    RadioStore m_store;
};
