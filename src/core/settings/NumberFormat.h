#pragma once

#include <string>

// Fills the one integer conversion of a printf-style text from the language
// file ("%d", "%04X", "%3d%%", ...) with value. The text is outside input, so
// it is never handed to printf: "%%" becomes "%", the first d, i, u, x, X or o
// conversion (with flags, width and precision) takes the value, and any other
// conversion, or a second one, is copied as it stands.
std::string FormatWithNumber(const std::string& format, long value);
