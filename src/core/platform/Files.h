#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Small file helpers shared by the settings, the data file and the tools.
namespace files {

// Full path of the running executable ("/proc/self/exe"), empty when unknown.
std::string ExecutablePath();

// Folder part of a path including its trailing slash ("/opt/tev/" of
// "/opt/tev/tev"); "./" when the path has no folder.
std::string FolderOf(const std::string& path);

// Reads a whole file. Answers false (and leaves bytes untouched) when the file
// cannot be opened or read, or is larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes = 64u * 1024u * 1024u);
bool ReadWholeFile(const std::string& path, std::string& text,
                   std::size_t maxBytes = 64u * 1024u * 1024u);

// Writes bytes to a temporary file in the target's folder, flushes it to disk
// and renames it over the target, so that the target is either the old file or
// the complete new one. A new file gets mode 0644 less the umask; an existing
// target keeps its permission bits. A target that is read-only (no write bit,
// or not writable by us) is refused and stays as it is; a symbolic link is
// followed, so the file it names is replaced and the link stays. Answers false
// when anything failed; the temporary file is removed then.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

bool FileExists(const std::string& path);

} // namespace files
