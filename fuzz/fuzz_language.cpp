// A language file: every lookup, list conversion and message format on
// arbitrary bytes. Texts never hold more than their buffers allow; the
// sanitizers watch the conversions.
#include "FuzzSupport.h"

#include "core/settings/ItemList.h"
#include "core/settings/NumberFormat.h"
#include "core/settings/Settings.h"

namespace {

const int kNumbers[] = {1, 7, 128, 901, 1142, 1604, 1138, 1139, 57600};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dir = fuzzsupport::FreshDir();
    const std::string ini = "[Setting]\nLanguage=0\n";
    fuzzsupport::WriteFile(dir + "Settings.ini", reinterpret_cast<const std::uint8_t*>(ini.data()),
                           ini.size());
    fuzzsupport::WriteFile(dir + "QLB_EN.lng", data, size);
    CSettings settings(dir + "tev");
    settings.m_bWriteBackAtExit = false;
    settings.LoadLanguage();
    for (int number : kNumbers) {
        const std::string text = settings.GetText(number);
        const std::string message = settings.GetMessage(number);
        FUZZ_CHECK(text.size() < CSettings::kLangTextBuffer);
        FUZZ_CHECK(message.size() < CSettings::kLangMessageBuffer);
        FormatWithNumber(message, 0x0130);
        FormatWithNumber(text, -1);
        std::vector<std::string> items;
        settings.SplitText(number, items);
        for (int value = -1; value < 4; ++value) {
            const std::string shown = settings.ValueToText(number, value);
            settings.TextToValue(number, shown);
        }
        // In a list of keyed items alone, an item's text converts to a value
        // (that of the first item with this text).
        const bool keyedOnly = text.find(':') == std::string::npos;
        for (const std::string& item : itemlist::Split(text)) {
            int value = 0;
            std::string shown;
            if (!keyedOnly || !itemlist::ParseKeyed(item, value, shown) || value == -1)
                continue;
            const int back = settings.TextToValue(number, shown);
            FUZZ_CHECK(back != -1 || shown.size() > 25000);
        }
    }
    return 0;
}
