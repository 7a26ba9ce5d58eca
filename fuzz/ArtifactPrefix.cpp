// In a libFuzzer build: what a run finds (crash-, leak-, timeout-, oom- and
// slow-unit- files) lands in the harness's regressions folder unless the
// command line names another -artifact_prefix=, however the run is started.
// The normal test run replays that folder.
#include <cstring>
#include <string>
#include <vector>

#ifndef TEV_FUZZ_REGRESSIONS
#error "TEV_FUZZ_REGRESSIONS names the harness's regressions folder, with its trailing '/'"
#endif

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const char kFlag[] = "-artifact_prefix=";
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], kFlag, sizeof kFlag - 1) == 0)
            return 0;
    // libFuzzer reads its flags after this call, from the vector handed back.
    static std::string prefix = std::string(kFlag) + TEV_FUZZ_REGRESSIONS;
    static std::vector<char*> args(*argv, *argv + *argc);
    args.insert(args.begin() + 1, &prefix[0]);
    args.push_back(nullptr);
    *argv = args.data();
    *argc = static_cast<int>(args.size()) - 1;
    return 0;
}
