/*
 * Checks a radio's handshake identity against the accepted model names, and words the question
 * shown when the check fails. AcceptedModels joins the model list from the settings with the model
 * that ModelOfImage reads from the image. Matches tests the identity against those names, and
 * Printable supplies the readable identity that MismatchQuestion uses. No state is kept between
 * calls.
 */
#include "core/link/RadioIdentity.h"

#include "core/link/TransferTexts.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace radioidentity {

namespace {

constexpr std::size_t kModelLength = 6;

// Casts to unsigned char before std::tolower, because a negative char such as 0xE9 would be
// outside the range tolower accepts.
unsigned char Lower(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

std::string ModelOfImage(const unsigned char* image, std::size_t size) {
    std::string model;
    for (std::size_t i = 0; image && i < kModelLength && i < size; ++i) {
        // A zero or erased byte ends the name, so bytes 'A','B',0x00 give "AB". A null image gives
        // an empty name.
        if (image[i] == 0 || image[i] == 0xFF)
            break;
        model += static_cast<char>(image[i]);
    }
    return model;
}

bool Matches(const std::string& identityText, const std::vector<std::string>& models) {
    for (const std::string& model : models) {
        // An empty name has to be skipped: its compare length would be 0, and it would then match
        // every identity.
        if (model.empty())
            continue;
        // The compare runs over the shorter length, so identity "AB" against model "ABCDEF" checks
        // two characters and matches.
        const std::size_t n = std::min(model.size(), identityText.size());
        if (n == 0)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = Lower(identityText[i]) == Lower(model[i]);
        if (same)
            return true;
    }
    return false;
}

std::vector<std::string> AcceptedModels(const CSettings& settings, const unsigned char* image,
                                        std::size_t size) {
    std::vector<std::string> models = settings.ModelNames();
    models.push_back(ModelOfImage(image, size));
    return models;
}

std::string Printable(const std::string& identityText) {
    std::size_t end = identityText.size();
    // Trims from the end, so "AB \xFF\0" leaves end at 2.
    while (end > 0) {
        const unsigned char c = static_cast<unsigned char>(identityText[end - 1]);
        if (c != 0 && c != 0xFF && c != ' ')
            break;
        --end;
    }
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(identityText[i]);
        if (std::isprint(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.empty() ? std::string("?") : out;
}

std::string MismatchQuestion(const CSettings& settings, const std::string& identityText,
                             const std::string& model) {
    // The names on lines of their own, after their labels: the message
    // itself stays free of conversions.
    return settings.GetMessage(transfertext::kMsgIdentityMismatch) + "\n\n" +
           settings.GetText(transfertext::kIdentityRadio) + " " + Printable(identityText) + "\n" +
           settings.GetText(transfertext::kIdentityModel) + " " +
           (model.empty() ? std::string("?") : model);
}

} // namespace radioidentity
