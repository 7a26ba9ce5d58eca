#include "core/settings/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The Settings.ini that ships with the program, loaded from a copy.
std::unique_ptr<CSettings> LoadShipped(const testsupport::TempDir& dir) {
    testsupport::WriteText(dir.File("Settings.ini"),
                           testsupport::ReadText(std::string(TEV_RES_DIR) + "/Settings.ini"));
    auto settings = std::make_unique<CSettings>(dir.File("tev"));
    settings->m_bWriteBackAtExit = false;
    return settings;
}

} // namespace

// The login's password edit takes at most six digits, so a shipped password
// of any other shape could never unlock the service functions.
TEST(ShippedSettings, ServicePasswordCanBeTypedInTheLogin) {
    testsupport::TempDir dir;
    auto settings = LoadShipped(dir);
    const std::string& password = settings->m_strTPassword;
    EXPECT_LE(password.size(), 6u);
    EXPECT_EQ(password.find_first_not_of("0123456789"), std::string::npos) << password;
}
