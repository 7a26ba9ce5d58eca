#pragma once

#include "core/codec/MemoryMap.h"
#include "core/codec/RadioData.h"
#include "core/document/DataFile.h"

#include <string>
#include <vector>

class CSettings;

// The radio data of one running program: the memory image, the record store
// and the data-file header, with the moves between them. The desktop
// application object and the command-line tool both work through it, so a new
// document, an opened file and a saved file are the same in both.
class CRadioImage {
public:
    // Builds the tone list from the settings' language file; the image starts
    // as 0xFF bytes, the record store as a new image.
    explicit CRadioImage(CSettings& settings);
    virtual ~CRadioImage() = default;

    CRadioImage(const CRadioImage&) = delete;
    CRadioImage& operator=(const CRadioImage&) = delete;

    MemoryImage& Image() { return m_image; }
    const MemoryImage& Image() const { return m_image; }
    CRadioData& RadioData() { return m_radioData; }
    const CRadioData& RadioData() const { return m_radioData; }
    CDataFile& DataFile() { return m_dataFile; }
    const CDataFile& DataFile() const { return m_dataFile; }
    const std::vector<std::string>& ToneList() const { return m_toneList; }

    // What a new document holds: the record store gets the new-image defaults
    // (model, range index and active range of the settings); the image stays.
    void NewDocument();
    void PackImage() { m_radioData.PackImage(m_image); }
    void UnpackImage() { m_radioData.UnpackImage(m_image); }

    // Reads a data file into the image and spreads it into the record store.
    // On failure nothing changes: not the image, the record store or the header.
    DataFileResult Open(const std::string& path);
    // Packs the record store into the image and writes the data file with the
    // settings' model name.
    DataFileResult Save(const std::string& path);

private:
    CSettings& m_settings;
    std::vector<std::string> m_toneList;
    MemoryImage m_image;
    CRadioData m_radioData;
    CDataFile m_dataFile;
};
