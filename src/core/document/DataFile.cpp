/*
 * Reads and writes the program's data file, a fixed header followed by the radio's memory image.
 * Read checks the length and the leading header text, keeps the file's whole header in m_header
 * and fills the image. Write starts from that kept header so its other bytes survive a round trip,
 * and sets the text, version and model name. It adopts the new header only after the atomic write
 * succeeds. Each result maps to a message number, then to settings text, with built-in English as
 * the fallback.
 */
#include "core/document/DataFile.h"

#include "core/platform/Files.h"
#include "core/settings/Settings.h"
#include "core/settings/TextIds.h"

#include <cstdio>
#include <cstring>
#include <vector>

const char CDataFile::kHeaderText[] = "PC Program for KV240. Tessaline 20100117.";
const char CDataFile::kVersion[] = "1.01.01";

namespace {

// The header text's field is zero-filled over 60 bytes, and the version starts right after it.
constexpr std::size_t kHeaderTextField = 60;
constexpr std::size_t kVersionOffset = 60;

static_assert(sizeof CDataFile::kHeaderText - 1 == CDataFile::kHeaderTextSize,
              "the header text has 41 characters");

} // namespace

CDataFile::CDataFile() {
    // Because the header starts zeroed, a Write before any Read has zero padding around the fields
    // it sets.
    m_header.fill(0);
}

DataFileResult CDataFile::Read(const std::string& path, MemoryImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return DataFileResult::CannotOpen;
    std::vector<unsigned char> bytes(kFileSize);
    // A single read of exactly kFileSize bytes: shorter files are refused, and any bytes past that
    // length are not read.
    std::size_t got = std::fread(bytes.data(), 1, kFileSize, f);
    // ferror is read before fclose, since the stream cannot be queried once closed; a read error
    // is reported as CannotOpen.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return DataFileResult::CannotOpen;
    if (got < kFileSize)
        return DataFileResult::TooShort;
    // Only the header text is compared; the version and model bytes are not checked.
    if (std::memcmp(bytes.data(), kHeaderText, kHeaderTextSize) != 0)
        return DataFileResult::NotDataFile;
    std::memcpy(m_header.data(), bytes.data(), kHeaderSize);
    std::memcpy(image.data(), bytes.data() + kHeaderSize, memmap::kImageSize);
    return DataFileResult::Ok;
}

DataFileResult CDataFile::Write(const std::string& path, const MemoryImage& image,
                                const std::string& modelName) {
    std::array<unsigned char, kHeaderSize> header = m_header;
    std::memset(header.data(), 0, kHeaderTextField);
    std::memcpy(header.data(), kHeaderText, kHeaderTextSize);
    // sizeof kVersion counts its terminator, so the version is written with its trailing zero.
    std::memcpy(header.data() + kVersionOffset, kVersion, sizeof kVersion);
    // The name field ends with the header: 47 characters and the terminator.
    std::size_t nameLength = modelName.size() < kModelMax ? modelName.size() : kModelMax;
    std::memcpy(header.data() + kModelOffset, modelName.data(), nameLength);
    // nameLength is capped at kModelMax, so this terminator stays inside the header.
    header[kModelOffset + nameLength] = 0;

    std::vector<unsigned char> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), image.begin(), image.end());
    if (!files::WriteFileAtomically(path, bytes.data(), bytes.size()))
        return DataFileResult::CannotWrite;
    // m_header changes only on success, so after a failed write the next Write starts from the
    // previous header.
    m_header = header;
    return DataFileResult::Ok;
}

// Ok maps to 0, which MessageText treats as no message at all.
int CDataFile::MessageNumber(DataFileResult result) {
    switch (result) {
    case DataFileResult::Ok:
        return 0;
    case DataFileResult::CannotOpen:
        return textid::kMsgFileCannotOpen;
    case DataFileResult::TooShort:
        return textid::kMsgFileTooShort;
    case DataFileResult::NotDataFile:
        return textid::kMsgNotDataFile;
    case DataFileResult::CannotWrite:
        return textid::kMsgFileCannotWrite;
    }
    return 0;
}

std::string CDataFile::MessageText(DataFileResult result, const CSettings& settings) {
    int number = MessageNumber(result);
    if (number == 0)
        return std::string();
    // An empty settings text falls back to the English strings below.
    std::string text = settings.GetMessage(number);
    if (!text.empty())
        return text;
    switch (result) {
    case DataFileResult::CannotOpen:
        return "The file cannot be opened.";
    case DataFileResult::TooShort:
        return "The file is too short to be a data file of this program and was not opened.";
    case DataFileResult::NotDataFile:
        return "This file is not a data file of this program and was not opened.";
    case DataFileResult::CannotWrite:
        return "The file cannot be written.";
    case DataFileResult::Ok:
        break;
    }
    return std::string();
}
