/*
 * Moves data between the image, the record store and the data file. Open reads and then unpacks,
 * and Save packs and then writes, so the file carries the record store's latest values.
 */
#include "core/document/RadioImage.h"

#include "core/codec/DisplayLists.h"
#include "core/settings/Settings.h"

// m_toneList is declared before m_radioData, so it is built before the record store that takes it.
CRadioImage::CRadioImage(CSettings& settings)
    : m_settings(settings), m_toneList(displaylists::BuildToneList(settings)),
      m_radioData(settings, m_toneList) {
    m_image.fill(0xFF);
    m_radioData.SetDefaults();
}

void CRadioImage::NewDocument() {
    m_radioData.SetDefaults();
}

DataFileResult CRadioImage::Open(const std::string& path) {
    // Read touches the image only once the file was accepted.
    DataFileResult result = m_dataFile.Read(path, m_image);
    if (result != DataFileResult::Ok)
        return result;
    UnpackImage();
    return DataFileResult::Ok;
}

DataFileResult CRadioImage::Save(const std::string& path) {
    PackImage();
    return m_dataFile.Write(path, m_image, m_settings.m_strModelName);
}
