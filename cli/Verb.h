#pragma once

#include "core/document/DataFile.h"

#include <string>
#include <vector>

class CSettings;

// What a verb gets: its own arguments (after the verb's name) and the settings
// object, found as the desktop program finds it (or named by --settings).
struct CliContext {
    std::vector<std::string> args;
    CSettings& settings;
};

// A verb answers the process exit status: 0 for success, non-zero after it
// printed a one-line message on standard error.
using VerbFunction = int (*)(CliContext& context);

struct VerbInfo {
    const char* name;
    const char* usage;   // "new -o FILE.dat [--model NAME] [--range N]"
    const char* summary; // one line for --help
    VerbFunction run;
};

// The verb table. Each verb file registers itself with a static VerbRegistrar.
class VerbTable {
public:
    static void Add(const VerbInfo& verb);
    static const std::vector<VerbInfo>& All();
    static const VerbInfo* Find(const std::string& name);
};

struct VerbRegistrar {
    explicit VerbRegistrar(const VerbInfo& verb) { VerbTable::Add(verb); }
};

// Prints "tevcli: <text>" on standard error and answers the failure status 1;
// verbs end with "return Fail(...)".
int Fail(const std::string& text);
// Usage line of a verb as a failure: "usage: tevcli <usage>".
int UsageError(const VerbInfo& verb);
// A data file that could not be opened or saved: "<path>: <the message the
// desktop program shows for it>".
int FailDataFile(const std::string& path, DataFileResult result, const CSettings& settings);

// Small argument helpers: "--name VALUE" pairs. TakeOption removes the pair
// and answers true when found; a name without a value is an error (the
// answer false and bad set).
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value,
                bool& bad);
