// Importing a channel list: any text is refused or planned, and applying the
// plan changes the records of the channels it names and no other byte. The
// first byte picks the placement (first empty, from a channel, replace).
#include "FuzzSupport.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ChannelCsv.h"
#include "core/settings/Settings.h"

#include <memory>
#include <set>
#include <vector>

namespace {

struct Setup {
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<CRadioImage> radio;
    MemoryImage base{};
    Setup() {
        settings = fuzzsupport::ShippedSettings(fuzzsupport::ScratchDir() + "csv/");
        radio = std::make_unique<CRadioImage>(*settings);
        radio->NewDocument();
        // A few programmed channels, so that every placement meets taken
        // slots: channel 1 (a new document's), 2, 50 and 51.
        RadioStore& store = radio->RadioData().GetStore();
        for (int index : {1, 49, 50})
            std::copy(store.channels[0], store.channels[0] + memmap::kRecordSize,
                      store.channels[index]);
        radio->PackImage();
        base = radio->Image();
    }
};

// Where a byte of the image belongs to channel index's record or name.
bool InChannel(std::size_t address, int index) {
    const std::size_t record =
        memmap::kChannels + static_cast<std::size_t>(index) * memmap::kRecordSize;
    const std::size_t name = memmap::kNames + static_cast<std::size_t>(index) * memmap::kNameSize;
    return (address >= record && address < record + memmap::kRecordSize) ||
           (address >= name && address < name + memmap::kNameSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    CRadioData& radioData = setup.radio->RadioData();
    radioData.UnpackImage(setup.base);

    exchange::ImportOptions options = exchange::ImportOptions::FromSettings(*setup.settings);
    options.mode = static_cast<exchange::ImportMode>(data[0] % 3);
    options.startChannel = 1 + (data[0] / 3) % 99;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    exchange::ImportPlan plan;
    std::string error;
    if (!exchange::PlanImport(text, radioData, options, plan, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(plan.channels.empty());
        return 0;
    }
    // Every planned channel is a real slot, taken once.
    std::set<int> touched;
    for (const exchange::ChannelValues& values : plan.channels) {
        FUZZ_CHECK(values.index >= 0 && values.index < memmap::kChannelCount);
        FUZZ_CHECK(touched.insert(values.index).second);
    }
    for (int index : plan.emptied) {
        FUZZ_CHECK(index >= 0 && index < memmap::kChannelCount);
        FUZZ_CHECK(touched.insert(index).second);
    }
    if (options.mode != exchange::ImportMode::Replace)
        FUZZ_CHECK(plan.emptied.empty());
    FUZZ_CHECK(static_cast<std::size_t>(plan.Count(exchange::Outcome::Imported) +
                                        plan.Count(exchange::Outcome::Adapted)) ==
               plan.channels.size());

    exchange::ApplyImport(radioData, plan);
    MemoryImage after{};
    radioData.PackImage(after);
    for (std::size_t address = 0; address < after.size(); ++address) {
        if (after[address] == setup.base[address])
            continue;
        bool planned = false;
        for (int index : touched)
            planned = planned || InChannel(address, index);
        FUZZ_CHECK(planned);
    }
    return 0;
}
