#pragma once

#include "core/codec/MemoryMap.h"

#include <array>
#include <cstddef>
#include <string>

class CSettings;

// The data file (.dat): a 128-byte header and the 8192-byte memory image.
//
//   offset  size  content
//   0       60    "PC Program for KV240. Tessaline 20100117.", zero-padded
//   60      8     "1.01.01" and its terminator
//   68      12    no meaning: whatever the header buffer holds
//   80      <=48  model name (at most 47 characters) and its terminator
//   ...           no meaning, up to byte 127
//   128     8192  the memory image
//
// A reader checks only the first 41 bytes. The bytes without meaning are the
// previous content of the header buffer, which lives from one read or write to
// the next.
enum class DataFileResult {
    Ok,
    CannotOpen,  // missing, unreadable, a folder
    TooShort,    // empty or shorter than 8320 bytes
    NotDataFile, // header text differs
    CannotWrite,
};

class CDataFile {
public:
    static constexpr std::size_t kHeaderSize = 128;
    static constexpr std::size_t kFileSize = kHeaderSize + memmap::kImageSize;
    static constexpr std::size_t kHeaderTextSize = 41;
    static constexpr std::size_t kModelOffset = 80;
    static constexpr std::size_t kModelMax = 47;
    static const char kHeaderText[];
    static const char kVersion[];

    CDataFile();

    // Reads a data file. Only the first 8320 bytes count: anything after them
    // is not read. On any failure the image and the header buffer stay as
    // they were.
    DataFileResult Read(const std::string& path, MemoryImage& image);
    // Writes header and image through a temporary file renamed over the
    // target, so a failed save leaves the previous file intact. A model name
    // longer than 47 characters is cut to 47.
    DataFileResult Write(const std::string& path, const MemoryImage& image,
                         const std::string& modelName);

    const std::array<unsigned char, kHeaderSize>& Header() const { return m_header; }

    // Language message of a failure (0 for Ok), and its text with an English
    // stand-in while the language file has none.
    static int MessageNumber(DataFileResult result);
    static std::string MessageText(DataFileResult result, const CSettings& settings);

private:
    std::array<unsigned char, kHeaderSize> m_header;
};
