// Replays a corpus through a harness without libFuzzer: each argument is a
// file or a folder of files, every file one input. The normal test run uses
// this to replay the seeds and every crash or hang the fuzzer ever found.
#include "FuzzSupport.h"

#include "core/platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        struct stat st {};
        if (::stat(argv[i], &st) != 0)
            continue; // an empty corpus folder may not be in the tree
        if (!S_ISDIR(st.st_mode)) {
            inputs.push_back(argv[i]);
            continue;
        }
        if (DIR* dir = ::opendir(argv[i])) {
            while (dirent* e = ::readdir(dir))
                if (e->d_name[0] != '.')
                    inputs.push_back(std::string(argv[i]) + "/" + e->d_name);
            ::closedir(dir);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const std::string& path : inputs) {
        std::vector<unsigned char> bytes;
        if (!files::ReadWholeFile(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s\n", path.c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
