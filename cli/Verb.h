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

// A verb answers the process exit status: 0 for success, one of these after it
// printed a one-line message on standard error.
enum ExitStatus {
    kExitOk = 0,
    kExitRefused = 1, // a value or a file's content refused (diff: the files differ)
    kExitUsage = 2,   // wrong arguments or options
    kExitFile = 3,    // a file could not be read or written
    kExitLink = 4,    // the radio or its serial link failed
};

using VerbFunction = int (*)(CliContext& context);
// More lines for "tevcli VERB --help" (the fields and values a verb takes).
using VerbDetails = void (*)(const CSettings& settings);

struct VerbInfo {
    const char* name;
    const char* usage;   // "new -o FILE.dat [--model NAME] [--range N]"
    const char* summary; // one line for --help
    VerbFunction run;
    VerbDetails details = nullptr;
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

// Prints "tevcli: <text>" on standard error and answers the status;
// verbs end with "return Fail(...)".
int Fail(const std::string& text, int status = kExitRefused);
// Usage line of a verb as a failure (kExitUsage): "usage: tevcli <usage>".
int UsageError(const VerbInfo& verb);
// A data file that could not be opened or saved (kExitFile): "<path>: <the
// message the desktop program shows for it>".
int FailDataFile(const std::string& path, DataFileResult result, const CSettings& settings);

// A path that exists but is not a regular file (a FIFO, a folder, a device)
// would block a read or be replaced by a save: kExitFile after the message,
// 0 for a regular file or a path that does not exist yet.
int RefuseSpecialFile(const std::string& path);

// Text from a file made safe for a terminal: control characters, bytes that
// are not UTF-8 and the C1 controls as \xNN, a backslash doubled.
std::string Escaped(const std::string& text);

// Text broken at blanks into lines of at most width columns, each after
// indent blanks (a word longer than the room stands alone on its line).
std::vector<std::string> WrapText(const std::string& text, std::size_t indent,
                                  std::size_t width = 80);
// Prints WrapText's lines.
void PrintWrapped(const std::string& text, std::size_t indent, std::size_t width = 80);
// Columns a text takes on a terminal: a wide (CJK) character two, others one.
std::size_t DisplayWidth(const std::string& text);

// Small argument helpers: "--name VALUE" pairs. TakeOption removes the pair
// and answers true when found; a name without a value is an error (the
// answer false and bad set).
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value,
                bool& bad);
// Removes every "--name" from args; answers whether there was one.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);

// Reads a data file's image exactly as the file stores it, after refusing a
// path that is not a regular file: 0, or the exit status after the message.
int ReadImageFile(const std::string& path, MemoryImage& image, const CSettings& settings);

class CRadioImage;
// Opens a data file as the desktop program does, after refusing a path that is
// not a regular file: 0, or the exit status after the message.
int OpenDataFile(CRadioImage& radio, const std::string& path, const CSettings& settings);
