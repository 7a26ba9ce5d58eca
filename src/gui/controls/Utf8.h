#pragma once

#include <QString>
#include <string>

// Texts of the language files, the settings and the core are UTF-8 bytes; this
// is the one place they become widget texts.
inline QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.c_str());
}

// A widget text back to the UTF-8 bytes of the core.
inline std::string ToStd(const QString& text) {
    return text.toUtf8().toStdString();
}
