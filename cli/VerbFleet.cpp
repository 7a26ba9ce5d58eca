/*
 * Implements the fleet verb: it writes one data file into several radios in parallel, or reads
 * several radios into a folder, through fleet::FleetTransfer. Both subcommands first take the
 * pacing, option and --device arguments out of the list and reject leftover or duplicate
 * arguments. Only then do they build the transfer from the settings, so a --pacing override
 * reaches every worker. RunWorkers starts the transfer, prints each radio's line as its worker
 * finishes and waits; PrintSummary then totals the statuses. Reading writes the images to files
 * only after every worker is done, and can list each radio's differences from a master file.
 */
#include "Interrupt.h"
#include "Verb.h"

#include "core/codec/MemoryMap.h"
#include "core/document/DataFile.h"
#include "core/exchange/ConfigText.h"
#include "core/link/FleetTransfer.h"
#include "core/link/RadioIdentity.h"
#include "core/link/TransferEngine.h"
#include "core/platform/Files.h"
#include "core/settings/Settings.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Declared ahead because kVerb below takes its address before the definition at the end of the
// file.
int RunFleet(CliContext& context);

void PrintFleetDetails(const CSettings& /*settings*/) {
    std::printf("\nfleet write FILE.dat --device A --device B ... [options]\n"
                "  writes the file into every radio at once, one worker per device, and\n"
                "  verifies each. Every radio keeps its own tuning values (0x08E0-0x08EF).\n"
                "  --ani-ids FIRST-LAST  give the radios the ANI IDs FIRST, FIRST+1, ... in\n"
                "                        the order of the devices (01 to 80; enough for all)\n"
                "  --no-verify           do not read the radios back and compare\n"
                "  --force               write even into radios that name another model\n"
                "fleet read --device A --device B ... -o DIR [--compare MASTER.dat]\n"
                "  reads every radio into DIR, one file per radio named by its device and\n"
                "  the time; with --compare, lists for each radio the settings that\n"
                "  differ from MASTER.dat, as diff --fields names them (the tuning\n"
                "  values, each radio's own, left out); status 1 when one differs.\n"
                "Both take --json (one JSON object per radio, one per line) and\n"
                "--pacing answer|documented (default: [Link] Pacing, else answer).\n"
                "Results: verified, written (--no-verify), read, refused (another model,\n"
                "nothing written), failed (at an address; partly written when blocks\n"
                "went in), cancelled (Ctrl+C). Status 0 only when every radio succeeded,\n"
                "4 otherwise.\n");
}

// Name, usage line, one-line description, runner and help printer of the verb; reg hands this
// table on at static initialization, before main runs.
const VerbInfo kVerb = {
    "fleet",
    "fleet write|read ... --device A --device B ...",
    "write one file into several radios at once, or read several radios",
    &RunFleet,
    &PrintFleetDetails,
};
VerbRegistrar reg(kVerb);

// Runs the text through Escaped first, then puts a backslash before each quote and backslash, so a
// device path such as a"b comes out as "a\"b".
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : Escaped(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += static_cast<char>(c);
    }
    return out + "\"";
}

// At least four upper-case hex digits after 0x, e.g. 255 gives "0x00FF".
std::string Hex(long address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04lX", address);
    return text;
}

// One radio's result: "DEVICE: verified (KV240, ANI ID 11)", or as JSON.
std::string ResultLine(const fleet::RadioStatus& s, bool json) {
    // JSON keys are added only when they carry something, so consumers must treat ani_id, address,
    // pacing, partly_written and detail as optional.
    const std::string outcome = fleet::OutcomeName(s.outcome);
    if (json) {
        std::string line = "{\"device\":" + JsonString(s.device) + ",\"result\":\"" + outcome +
                           "\",\"identity\":" + JsonString(s.identity);
        // An ANI ID is reported only where it may have reached the radio: on success, or when some
        // blocks went in before a failure.
        if (s.aniId > 0 && (s.Succeeded() || s.partlyWritten))
            line += ",\"ani_id\":" + std::to_string(s.aniId);
        if (s.failedAddress >= 0)
            line += ",\"address\":\"" + Hex(s.failedAddress) + "\"";
        if (!s.pacing.empty())
            line += ",\"pacing\":" + JsonString(s.pacing);
        // Only unsuccessful radios get partly_written and detail.
        if (!s.Succeeded())
            line += std::string(",\"partly_written\":") + (s.partlyWritten ? "true" : "false") +
                    ",\"detail\":" + JsonString(s.detail);
        return line + "}";
    }
    std::string line = Escaped(s.device) + ": " + outcome;
    // The address is named in text only for a failure; JSON names it whenever it is set.
    if (s.outcome == fleet::RadioStatus::kFailed && s.failedAddress >= 0)
        line += " at " + Hex(s.failedAddress);
    std::string notes = s.identity.empty() ? std::string() : Escaped(s.identity);
    // Padded to two digits, so ANI ID 7 reads "ANI ID 07", matching the 01 to 80 form of
    // --ani-ids.
    if (s.aniId > 0 && (s.Succeeded() || s.partlyWritten))
        notes += (notes.empty() ? "" : ", ") + std::string("ANI ID ") + (s.aniId < 10 ? "0" : "") +
                 std::to_string(s.aniId);
    if (s.partlyWritten)
        notes += (notes.empty() ? "" : ", ") + std::string("partly written");
    if (!notes.empty())
        line += " (" + notes + ")";
    // The detail of a successful radio is not shown in text.
    if (!s.Succeeded() && !s.detail.empty())
        line += ": " + Escaped(s.detail);
    if (!s.pacing.empty())
        line += "; " + Escaped(s.pacing);
    return line;
}

// The devices of every --device, in order; false after a usage error.
bool TakeDevices(std::vector<std::string>& args, std::vector<std::string>& devices) {
    // Takes --device repeatedly until none is left; a present option with no value, or an empty
    // value, is a usage error.
    for (;;) {
        std::string device;
        bool bad = false;
        if (!TakeOption(args, "--device", device, bad)) {
            if (bad)
                return false;
            break;
        }
        if (device.empty())
            return false;
        devices.push_back(device);
    }
    return true;
}

// --pacing answer|documented: the pacing of every radio, for this run only;
// false after a usage error.
bool TakePacing(std::vector<std::string>& args, CSettings& settings) {
    std::string pacing;
    bool bad = false;
    // No --pacing at all is fine and leaves the configured pacing; only a malformed option fails.
    if (!TakeOption(args, "--pacing", pacing, bad))
        return !bad;
    // The parsed value goes into settings.m_pacing, which is why pacing must be taken before the
    // transfer is built from the settings.
    if (!ParsePacing(pacing, settings.m_pacing)) {
        Fail("--pacing takes answer or documented, not '" + Escaped(pacing) + "'", kExitUsage);
        return false;
    }
    return true;
}

// Runs the workers, printing each radio's line as it ends; true when every
// radio succeeded.
bool RunWorkers(fleet::FleetTransfer& transfer, bool json) {
    // Each worker reports on its own, so the mutex keeps the lines of two radios from
    // interleaving. The handler holds it and the printing by reference, so it relies on no update
    // arriving after Wait returns.
    std::mutex printing;
    transfer.SetUpdateHandler([&](std::size_t, const fleet::RadioStatus& s) {
        // Intermediate progress updates are ignored; only a radio's final status prints a line.
        if (!s.Finished())
            return;
        std::lock_guard<std::mutex> lock(printing);
        std::printf("%s\n", ResultLine(s, json).c_str());
        std::fflush(stdout);
    });
    // Ctrl+C stops every radio between two blocks.
    InterruptGuard<fleet::FleetTransfer> interrupt(transfer);
    // The interrupt guard is in place before Start, so a Ctrl+C at any point of the run reaches
    // the transfer.
    transfer.Start();
    const bool all = transfer.Wait();
    return all;
}

void PrintSummary(const fleet::FleetTransfer& transfer, bool json, const char* done) {
    // JSON output already has one object per radio, so no summary line is added.
    if (json)
        return;
    int good = 0;
    std::vector<std::string> partly;
    // E.g. three radios, two succeeded and B partly written: "2 of 3 radios verified; partly
    // written: B".
    for (const fleet::RadioStatus& s : transfer.Statuses()) {
        good += s.Succeeded() ? 1 : 0;
        if (s.partlyWritten)
            partly.push_back(Escaped(s.device));
    }
    std::printf("%d of %zu radios %s", good, transfer.Count(), done);
    if (!partly.empty()) {
        std::printf("; partly written:");
        for (const std::string& p : partly)
            std::printf(" %s", p.c_str());
    }
    std::printf("\n");
}

int FleetWrite(CliContext& context, std::vector<std::string> args) {
    // Pacing is taken first; every other option is removed before the positional check below.
    if (!TakePacing(args, context.settings))
        return kExitUsage;
    std::vector<std::string> devices;
    std::string aniRange;
    bool bad = false;
    const bool haveAni = TakeOption(args, "--ani-ids", aniRange, bad);
    const bool json = TakeFlag(args, "--json");
    fleet::Options options;
    // --no-verify always turns verification off; otherwise the settings decide.
    options.verify =
        !TakeFlag(args, "--no-verify") && TransferEngine::VerifyWanted(context.settings);
    options.force = TakeFlag(args, "--force");
    // After all options are removed exactly the input file must remain. A leftover starting with
    // '-' is an unknown or misplaced option, not a file name.
    if (bad || !TakeDevices(args, devices) || args.size() != 1 || args[0].empty() ||
        args[0][0] == '-' || devices.empty())
        return Fail("usage: tevcli fleet write FILE.dat --device A [--device B ...] "
                    "[--ani-ids FIRST-LAST] [--no-verify] [--force] [--json]",
                    kExitUsage);
    // Two workers on one device would collide, so a repeated --device is refused before anything
    // starts.
    if (std::set<std::string>(devices.begin(), devices.end()).size() != devices.size())
        return Fail("a device is named twice", kExitUsage);
    if (haveAni) {
        int first = 0;
        int last = 0;
        if (!fleet::ParseAniRange(aniRange, first, last))
            return Fail("--ani-ids takes FIRST-LAST within 01 to 80, not '" + Escaped(aniRange) +
                            "'",
                        kExitUsage);
        // The range must hold one ID per radio: 11-13 holds 3 IDs, so four devices fail with
        // "holds 3 IDs for 4 radios". A larger range is fine and its tail goes unused.
        if (last - first + 1 < static_cast<int>(devices.size()))
            return Fail("--ani-ids " + Escaped(aniRange) + " holds " +
                            std::to_string(last - first + 1) + " IDs for " +
                            std::to_string(devices.size()) + " radios",
                        kExitUsage);
        // Only the first ID is passed on; the radios take first, first+1, … in the order of the
        // --device options.
        options.firstAniId = first;
    }
    const std::string& input = args[0];
    MemoryImage image{};
    // The file is read before any radio is touched, so a bad file writes nothing.
    if (int status = ReadImageFile(input, image, context.settings))
        return status;

    // Every worker writes the same image.
    fleet::FleetTransfer transfer(TransferEngine::kWrite, context.settings, devices, image.data());
    transfer.SetOptions(options);
    const bool all = RunWorkers(transfer, json);
    PrintSummary(transfer, json, options.verify ? "verified" : "written");
    // Any radio that did not succeed makes the whole run a link failure, even when the others were
    // verified.
    return all ? kExitOk : kExitLink;
}

// "ttyUSB0-20261213-190501.dat" for /dev/ttyUSB0, unused in folder.
std::string ReadFileName(const std::string& folder, const std::string& device, std::time_t when) {
    // Keeps the part after the last '/', so /dev/ttyUSB0 gives ttyUSB0; without a '/' npos+1 wraps
    // to 0 and the whole name is kept.
    std::string base = device.substr(device.find_last_of('/') + 1);
    // Anything but letters, digits, '-', '_' and '.' becomes '_', so the name cannot leave folder
    // or hold separators.
    for (char& c : base)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    // A device ending in '/' leaves nothing, hence the fixed fallback.
    if (base.empty())
        base = "radio";
    char stamp[32];
    std::tm local{};
    // Local time, e.g. "20261213-190501". All radios of one run share the same time, passed in by
    // the caller.
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = folder + "/" + base + "-" + stamp + ".dat";
    // A taken name gets -2, -3, … before ".dat". Files are written one by one, so two devices with
    // the same last part, such as /dev/a/tty0 and /dev/b/tty0, get distinct names.
    for (int n = 2; files::FileExists(name); ++n)
        name = folder + "/" + base + "-" + stamp + "-" + std::to_string(n) + ".dat";
    return name;
}

// The settings of image that differ from master, as diff --fields names
// them; the tuning block is each radio's own and left out.
std::vector<std::string> Differences(const config::ConfigText& text,
                                     const std::vector<unsigned char>& image,
                                     const MemoryImage& master) {
    // The radio's bytes are copied into a full-size image so DiffFields can compare two images of
    // one size.
    MemoryImage radio{};
    std::copy(image.begin(), image.end(), radio.begin());
    // The master's tuning bytes are laid over the radio's, so that block can never show up as a
    // difference.
    std::copy_n(master.begin() + memmap::kTuning, memmap::kTuningRadioBytes,
                radio.begin() + memmap::kTuning);
    return text.DiffFields(master, radio);
}

int FleetRead(CliContext& context, std::vector<std::string> args) {
    // Same option order as FleetWrite: pacing first, then -o, --compare and --json, then the
    // devices; no positional argument may remain.
    if (!TakePacing(args, context.settings))
        return kExitUsage;
    std::vector<std::string> devices;
    std::string folder;
    std::string masterPath;
    bool bad = false;
    const bool haveFolder = TakeOption(args, "-o", folder, bad);
    const bool haveMaster = TakeOption(args, "--compare", masterPath, bad);
    const bool json = TakeFlag(args, "--json");
    if (bad || !TakeDevices(args, devices) || !args.empty() || devices.empty() || !haveFolder ||
        folder.empty())
        return Fail("usage: tevcli fleet read --device A [--device B ...] -o DIR "
                    "[--compare MASTER.dat] [--json]",
                    kExitUsage);
    if (std::set<std::string>(devices.begin(), devices.end()).size() != devices.size())
        return Fail("a device is named twice", kExitUsage);
    // The master is read before the folder is made and before any transfer, so a bad master file
    // stops the run with no radio read.
    MemoryImage master{};
    if (haveMaster) {
        if (int status = ReadImageFile(masterPath, master, context.settings))
            return status;
    }
    struct stat st {};
    // A missing folder is created one level deep; mkdir's mode is reduced by the umask.
    if (::stat(folder.c_str(), &st) != 0 && ::mkdir(folder.c_str(), 0777) != 0)
        return Fail("cannot make the folder " + Escaped(folder), kExitFile);
    // Checked again after a possible mkdir: the path must exist, be a directory and be writable,
    // or reading the radios would be wasted.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::access(folder.c_str(), W_OK) != 0)
        return Fail("cannot write into the folder " + Escaped(folder), kExitFile);

    // No image is passed: each worker keeps its own, fetched below with ReadImage.
    fleet::FleetTransfer transfer(TransferEngine::kRead, context.settings, devices);
    bool all = RunWorkers(transfer, json);
    // One time stamp for the whole run, so all files of a run share it.
    const std::time_t now = std::time(nullptr);
    int differing = 0;
    const config::ConfigText fields(context.settings);
    // Files are written only after every worker ended, in device order, so the file lines follow
    // all the result lines.
    for (std::size_t i = 0; i < transfer.Count(); ++i) {
        const std::vector<unsigned char> image = transfer.ReadImage(i);
        // An empty image means that radio delivered nothing; its failure was already printed by
        // RunWorkers.
        if (image.empty())
            continue;
        MemoryImage copy{};
        std::copy(image.begin(), image.end(), copy.begin());
        const std::string path = ReadFileName(folder, devices[i], now);
        // The model name from the radio's own bytes, else the configured model, labels the data
        // file.
        std::string model = radioidentity::ModelOfImage(copy.data(), copy.size());
        CDataFile file;
        DataFileResult result =
            file.Write(path, copy, model.empty() ? context.settings.m_strModelName : model);
        // A radio that was read but could not be saved also makes the run fail, as a link failure
        // would.
        if (result != DataFileResult::Ok) {
            FailDataFile(path, result, context.settings);
            all = false;
            continue;
        }
        std::vector<std::string> lines;
        // Without --compare, lines stays empty and no radio counts as differing.
        if (haveMaster)
            lines = Differences(fields, image, master);
        differing += lines.empty() ? 0 : 1;
        // In JSON each saved radio gets a second object naming its file, after the result object
        // printed by RunWorkers.
        if (json) {
            std::string out =
                "{\"device\":" + JsonString(devices[i]) + ",\"file\":" + JsonString(path);
            if (haveMaster) {
                out += ",\"differences\":[";
                for (std::size_t k = 0; k < lines.size(); ++k)
                    out += (k ? "," : "") + JsonString(lines[k]);
                out += "]";
            }
            std::printf("%s}\n", out.c_str());
            continue;
        }
        std::printf("%s: %s", Escaped(devices[i]).c_str(), Escaped(path).c_str());
        if (haveMaster)
            std::printf(lines.empty() ? ", same as %s" : ", differs from %s:",
                        Escaped(masterPath).c_str());
        std::printf("\n");
        for (const std::string& line : lines)
            std::printf("  %s\n", line.c_str());
    }
    PrintSummary(transfer, json, "read");
    // A failed or unsaved radio outranks any difference in the status.
    if (!all)
        return kExitLink;
    // Differences give their own status only when --compare was given and at least one radio
    // differs.
    return haveMaster && differing > 0 ? kExitRefused : kExitOk;
}

int RunFleet(CliContext& context) {
    // The first word picks the subcommand; the rest goes on without it.
    std::vector<std::string> args = context.args;
    if (args.empty())
        return UsageError(kVerb);
    const std::string what = args[0];
    args.erase(args.begin());
    if (what == "write")
        return FleetWrite(context, args);
    if (what == "read")
        return FleetRead(context, args);
    return UsageError(kVerb);
}

} // namespace
