/*
 * Finds the running program and the folder of a path, reads whole files under a size limit, and
 * replaces files through a temporary copy in the same folder that is synced and then renamed. The
 * atomic write reads the process umask from /proc so it never has to change it.
 */
#include "core/platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

std::string ExecutablePath() {
    char buf[PATH_MAX + 1];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // The slash is kept: "a/b" gives "a/", "/x" gives "/".
    return path.substr(0, slash + 1);
}

template <typename Container>
static bool ReadInto(const std::string& path, Container& out, std::size_t maxBytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return false;
    }
    // Bytes collect in a local container and are swapped into out only on success, so any failure
    // leaves out as it was.
    Container data;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        // Checked before appending, so a file of exactly maxBytes is accepted and one byte more is
        // refused.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            close(fd);
            return false;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    close(fd);
    out.swap(data);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                   std::size_t maxBytes) {
    return ReadInto(path, bytes, maxBytes);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::size_t maxBytes) {
    return ReadInto(path, text, maxBytes);
}

// The process's file-creation mask, read without changing it: umask() can only
// be read by setting it, which for a moment would give files that another
// thread creates the wrong permissions.
static mode_t CurrentUmask() {
    std::string status;
    // The line reads like "Umask:\t0022"; the 7 skips "\nUmask:", and strtoul skips the tab and
    // parses base 8.
    if (ReadInto("/proc/self/status", status, 1u << 20)) {
        std::size_t at = status.find("\nUmask:");
        if (at != std::string::npos)
            return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
    }
    // Fallback when /proc is unavailable: briefly sets the mask to 0 and restores it.
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    // A link is followed: the file it names is replaced, the link stays.
    std::string target = path;
    // realpath fails for a file that does not exist yet, and the path is then used as given.
    if (char* real = realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }

    struct stat old;
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
        // A file the user made read-only is not replaced behind its back.
        if ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
            return false;
        mode = old.st_mode & 07777;
    } else {
        // Umask 022 gives 0644; umask 077 gives 0600.
        mode = 0644 & ~CurrentUmask();
    }

    // Same folder as the target, so the rename stays on one filesystem.
    std::string tmpl = FolderOf(target) + ".tev-save-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file with mode 0600; the final mode is set before any data is written.
    bool ok = fchmod(fd, mode) == 0;

    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the new name never points at unwritten data.
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(name.data(), target.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(name.data());
    return ok;
}

bool FileExists(const std::string& path) {
    struct stat st;
    // Directories and devices answer false; a link to a regular file answers true.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace files
