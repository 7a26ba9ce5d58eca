// The configuration's text form: arbitrary text loaded over a new document.
// Nothing may crash or throw; a refused text leaves the image as it was; an
// accepted one dumps to a text that loads to the same image.
#include "FuzzSupport.h"

#include "core/document/RadioImage.h"
#include "core/exchange/ConfigText.h"
#include "core/settings/Settings.h"

#include <memory>
#include <vector>

namespace {

struct Setup {
    std::string dir;
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<config::ConfigText> text;
    MemoryImage base{};
    Setup()
        : dir(fuzzsupport::ScratchDir() + "config/"), settings(fuzzsupport::ShippedSettings(dir)) {
        CRadioImage radio(*settings);
        radio.NewDocument();
        radio.PackImage();
        base = radio.Image();
        text = std::make_unique<config::ConfigText>(*settings);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryImage out = setup.base;
    out[0x0640] ^= 0x5A; // a marker: a refused text must leave out as it was
    const MemoryImage before = out;
    std::vector<config::ConfigError> errors;
    if (!setup.text->Load(input, setup.base, out, errors)) {
        FUZZ_CHECK(!errors.empty());
        FUZZ_CHECK(out == before);
        return 0;
    }
    FUZZ_CHECK(errors.empty());
    const std::string dumped = setup.text->Dump(out);
    MemoryImage again{};
    std::vector<config::ConfigError> againErrors;
    FUZZ_CHECK(setup.text->Load(dumped, setup.base, again, againErrors));
    FUZZ_CHECK(again == out);
    return 0;
}
