#include "core/settings/NumberFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// strchr() finds the terminating NUL of the set too: a NUL byte inside the
// text would count as a flag and end the conversion handed to snprintf.
bool OneOf(const char* set, char c) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

std::string FormatWithNumber(const std::string& format, long value) {
    std::string out;
    bool used = false;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion
        std::size_t j = i + 1;
        while (j < format.size() && OneOf("-+ #0", format[j]))
            ++j;
        std::size_t widthStart = j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        std::size_t specEnd = j;
        while (j < format.size() && OneOf("hlLqjzt", format[j]))
            ++j;
        bool numeric = j < format.size() && OneOf("diuxXo", format[j]);
        // Widths beyond a few digits are nonsense in a message; refuse them.
        if (!used && numeric && specEnd - widthStart <= 6) {
            std::string conversion = format.substr(i, specEnd - i) + "l" + format[j];
            char buffer[64];
            int n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
            if (n > 0)
                out.append(buffer, static_cast<std::size_t>(n) < sizeof buffer
                                       ? static_cast<std::size_t>(n)
                                       : sizeof buffer - 1);
            used = true;
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}
