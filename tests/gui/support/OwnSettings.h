#pragma once

// Settings a test makes for the objects it builds by hand: a program folder of
// its own with the language files and the Settings.ini given, loaded as the
// program loads them at start (language file, title) and never written back.
// Neither the application object nor the settings instance takes part.
#include "TestSupport.h"
#include "core/settings/Settings.h"

#include <string>

struct OwnSettings {
    // The shipped Settings.ini, as a program folder gets it.
    static std::string ShippedIni() {
        return testsupport::ReadText(std::string(TEV_RES_DIR) + "/Settings.ini");
    }

    explicit OwnSettings(const std::string& ini = ShippedIni())
        : text(ini), dir(text.c_str()), settings(dir.ExePath()) {
        settings.m_bWriteBackAtExit = false;
        settings.LoadLanguage();
        settings.m_strTitle = settings.ComposeTitle();
    }

    std::string Text(int number) const { return settings.GetText(number); }
    std::string Message(int number) const { return settings.GetMessage(number); }

    std::string text;
    testsupport::ProgramDir dir;
    CSettings settings;
};
