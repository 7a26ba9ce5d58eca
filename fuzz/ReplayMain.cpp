// Replays a corpus through a harness without libFuzzer: each argument is a
// file or a folder of files, every file one input (names starting with '.',
// such as the .keep of an empty regressions folder, are not inputs). The
// normal test run uses this to replay the seeds and every crash or hang the
// fuzzer ever found. A path that is missing or cannot be listed fails the
// run, as does a run with nothing to replay: a replay that checks nothing
// must not pass.
#include "FuzzSupport.h"

#include "core/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Adds the inputs of one argument; false, with the reason on stderr, when it
// cannot be read.
bool CollectInputs(const char* path, std::vector<std::string>& inputs) {
    struct stat st {};
    if (::stat(path, &st) != 0) {
        std::fprintf(stderr, "replay: corpus %s is missing: %s\n", path, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        inputs.push_back(path);
        return true;
    }
    DIR* dir = ::opendir(path);
    if (!dir) {
        std::fprintf(stderr, "replay: cannot list corpus folder %s: %s\n", path,
                     std::strerror(errno));
        return false;
    }
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.')
            inputs.push_back(std::string(path) + "/" + e->d_name);
    ::closedir(dir);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> inputs;
    bool complete = true;
    for (int i = 1; i < argc; ++i)
        complete = CollectInputs(argv[i], inputs) && complete;
    if (!complete)
        return 1;
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no input in any corpus given\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const std::string& path : inputs) {
        std::vector<unsigned char> bytes;
        if (!files::ReadWholeFile(path, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s\n", path.c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
