// Where the program finds its data files and its Settings.ini: the build
// folder (everything beside the executable), an installed tree (share/tev and
// the user's configuration folder) and a settings file named by the user.
#include "core/platform/DataPaths.h"

#include "TestSupport.h"
#include "core/settings/Settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// The shipped default. Tests compare files with it byte for byte to show it was copied unchanged
// or left untouched.
const char* const kDefaultIni = "[Setting]\nCompany=Shipped\nComPort=3\nLanguage=1\n";

// Creates missing parent folders first, so a test can place a file anywhere in the tree with one
// call.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteText(path, text);
}

// <root>/usr/bin/tev with <root>/usr/share/tev/ holding the shipped files,
// and an empty home folder.
class InstalledTree : public TempDir {
public:
    // The executable is an empty file, because Resolve works from its path and the files around
    // it.
    InstalledTree() {
        Write(File("usr/bin/tev"), "");
        Write(File("usr/share/tev/QLB_EN.lng"), "[Setting]\nS0200128=Shipped EN\n");
        Write(File("usr/share/tev/QLB_CN.lng"), "[Setting]\nS0200128=Shipped CN\n");
        Write(File("usr/share/tev/Settings.ini"), kDefaultIni);
        std::filesystem::create_directories(File("home"));
    }
    std::string Exe() const { return File("usr/bin/tev"); }
    std::string Data() const { return File("usr/share/tev/"); }
    // Gives the XDG config value passed (empty by default) and the tree's own home folder as HOME.
    datapaths::Environment Env(const std::string& xdg = std::string()) const {
        return {xdg, File("home")};
    }
};

// The build folder: executable, language files and Settings.ini side by side.
class BuildTree : public TempDir {
public:
    BuildTree() {
        Write(File("bin/tev"), "");
        Write(File("bin/QLB_EN.lng"), "[Setting]\n");
        Write(File("bin/Settings.ini"), "[Setting]\nComPort=2\n");
    }
};

} // namespace

TEST(DataPaths, BuildTreeKeepsEverythingBesideTheProgram) {
    BuildTree tree;
    InstalledTree other; // a home folder that must not be used
    const datapaths::Locations where =
        datapaths::Resolve(tree.File("bin/tev"), other.Env(other.File("cfg")));
    EXPECT_EQ(where.exeDir, tree.File("bin/"));
    EXPECT_EQ(where.dataDir, tree.File("bin/"));
    EXPECT_EQ(where.iniPath, tree.File("bin/Settings.ini"));
    EXPECT_EQ(where.userDir, tree.File("bin/"));
    EXPECT_EQ(where.defaultIni, "");
    EXPECT_FALSE(std::filesystem::exists(other.File("cfg")));
}

struct UserFolderCase {
    const char* name;
    const char* xdg;      // relative to the tree; "" unset, "!" a relative path
    bool home;            // HOME set
    const char* expected; // the settings file, relative to the tree ("" beside the program)
};

class DataPathsUserFolder : public ::testing::TestWithParam<UserFolderCase> {};

TEST_P(DataPathsUserFolder, InstalledTreeUsesTheUsersConfigFolder) {
    const UserFolderCase& c = GetParam();
    InstalledTree tree;
    datapaths::Environment env;
    env.home = c.home ? tree.File("home") : std::string();
    // "!" stands for a relative path, which Resolve must ignore in favour of HOME.
    env.xdgConfigHome = std::string(c.xdg) == "!"    ? std::string("relative/cfg")
                        : std::string(c.xdg).empty() ? std::string()
                                                     : tree.File(c.xdg);
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), env);
    EXPECT_EQ(where.dataDir, tree.Data());
    // An empty expectation means neither variable gave a usable folder, so the settings file stays
    // beside the program and no default is named.
    if (std::string(c.expected).empty()) {
        EXPECT_EQ(where.iniPath, tree.File("usr/bin/Settings.ini"));
        EXPECT_EQ(where.defaultIni, "");
    } else {
        EXPECT_EQ(where.iniPath, tree.File(c.expected));
        // The user folder and the settings file must agree, and the default to copy is the
        // Settings.ini in share/tev.
        EXPECT_EQ(where.userDir + "Settings.ini", where.iniPath);
        EXPECT_EQ(where.defaultIni, tree.Data() + "Settings.ini");
    }
}

// The lambda names each instance after its case, so a failure reports, for example,
// XdgWithoutHome. "cfg" and "cfg/" must give the same path.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataPathsUserFolder,
    ::testing::Values(UserFolderCase{"XdgConfigHome", "cfg", true, "cfg/TEV/Settings.ini"},
                      UserFolderCase{"XdgWithSlash", "cfg/", true, "cfg/TEV/Settings.ini"},
                      UserFolderCase{"HomeConfig", "", true, "home/.config/TEV/Settings.ini"},
                      UserFolderCase{"RelativeXdgIgnored", "!", true,
                                     "home/.config/TEV/Settings.ini"},
                      UserFolderCase{"XdgWithoutHome", "cfg", false, "cfg/TEV/Settings.ini"},
                      UserFolderCase{"NeitherBesideProgram", "", false, ""}),
    [](const ::testing::TestParamInfo<UserFolderCase>& info) { return info.param.name; });

TEST(DataPaths, WritableSettingsBesideAnInstalledProgramMeanPortableMode) {
    InstalledTree tree;
    // A writable Settings.ini beside an installed executable wins over the config folder, while
    // data files still come from share/tev.
    Write(tree.File("usr/bin/Settings.ini"), "[Setting]\n");
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    EXPECT_EQ(where.iniPath, tree.File("usr/bin/Settings.ini"));
    EXPECT_EQ(where.dataDir, tree.Data());
    EXPECT_EQ(where.defaultIni, "");
}

// Read-only means without write bits, as for the atomic save: root, who may
// write every file, gets the user's copy too instead of a portable file that
// would never be written back.
TEST(DataPaths, ReadOnlySettingsBesideTheProgramGiveWayToTheUsersCopy) {
    // 0555 shows that execute bits alone do not make the file writable, and 0000 covers a file
    // only root could still write.
    for (mode_t mode : {0444, 0400, 0555, 0000}) {
        InstalledTree tree;
        const std::string beside = tree.File("usr/bin/Settings.ini");
        Write(beside, "[Setting]\n");
        ASSERT_EQ(chmod(beside.c_str(), mode), 0);
        const datapaths::Locations where =
            datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
        EXPECT_EQ(where.iniPath, tree.File("cfg/TEV/Settings.ini")) << std::oct << mode;
        EXPECT_EQ(where.defaultIni, tree.Data() + "Settings.ini") << std::oct << mode;
        // The settings object writes its changes into the user's copy only.
        {
            // The inner scope ends the settings object, whose write-back must go to the user's
            // copy and leave the file beside the program as it was.
            CSettings settings(where);
            settings.m_nComPort = 7;
        }
        // Restored to 0600 so the file can be read back even after mode 0000.
        chmod(beside.c_str(), 0600);
        EXPECT_EQ(ReadText(beside), "[Setting]\n") << std::oct << mode;
        EXPECT_NE(ReadText(where.iniPath).find("ComPort=7"), std::string::npos) << std::oct << mode;
    }
}

TEST(DataPaths, NamedSettingsFileIsUsedAsItIs) {
    InstalledTree tree;
    const std::string named = tree.File("elsewhere/dealer.ini");
    const datapaths::Locations where =
        datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")), named);
    EXPECT_EQ(where.iniPath, named);
    EXPECT_EQ(where.userDir, tree.File("elsewhere/"));
    EXPECT_EQ(where.dataDir, tree.Data());
    EXPECT_EQ(where.defaultIni, "");
    // For a named file no default is set, so CreateUserSettings reports success yet creates
    // nothing.
    EXPECT_TRUE(datapaths::CreateUserSettings(where));
    EXPECT_FALSE(std::filesystem::exists(named));
}

TEST(DataPaths, SettingsFolderCopiesOfDataFilesWin) {
    InstalledTree tree;
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    // With no copy in the settings folder, lookups give the share/tev path, even for
    // templates/101.dlg, which the tree does not hold.
    EXPECT_EQ(datapaths::FindDataFile(where, "QLB_CN.lng"), tree.Data() + "QLB_CN.lng");
    EXPECT_EQ(datapaths::FindDataFile(where, "templates/101.dlg"),
              tree.Data() + "templates/101.dlg");
    // Once the settings folder holds its own QLB_CN.lng, that copy wins, while QLB_EN.lng still
    // comes from share/tev.
    Write(tree.File("cfg/TEV/QLB_CN.lng"), "[Setting]\nS0200128=Own CN\n");
    EXPECT_EQ(datapaths::FindDataFile(where, "QLB_CN.lng"), tree.File("cfg/TEV/QLB_CN.lng"));
    EXPECT_EQ(datapaths::FindDataFile(where, "QLB_EN.lng"), tree.Data() + "QLB_EN.lng");
}

TEST(DataPaths, UsersSettingsAreCreatedOnceFromTheShippedDefault) {
    InstalledTree tree;
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    ASSERT_TRUE(datapaths::CreateUserSettings(where));
    EXPECT_EQ(ReadText(where.iniPath), kDefaultIni);
    struct stat st;
    ASSERT_EQ(stat(tree.File("cfg/TEV").c_str(), &st), 0);
    // 0077 masks the group and other bits, and every one of them must be clear on the created TEV
    // folder.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the user's folders are private";

    // A second call must keep an existing user file rather than copy the default over it.
    WriteText(where.iniPath, "[Setting]\nComPort=9\n");
    ASSERT_TRUE(datapaths::CreateUserSettings(where));
    EXPECT_EQ(ReadText(where.iniPath), "[Setting]\nComPort=9\n");
}

// Without a shipped default, the user file is still created, empty, so later writes have a file to
// update.
TEST(DataPaths, MissingDefaultGivesAnEmptyUserFile) {
    InstalledTree tree;
    std::filesystem::remove(tree.Data() + "Settings.ini");
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    ASSERT_TRUE(datapaths::CreateUserSettings(where));
    EXPECT_TRUE(std::filesystem::exists(where.iniPath));
    EXPECT_EQ(ReadText(where.iniPath), "");
}

TEST(DataPaths, UnwritableConfigFolderFailsWithoutCreatingAnything) {
    InstalledTree tree;
    // A plain file at cfg makes cfg/TEV impossible to create; the call fails and the file keeps
    // its text.
    Write(tree.File("cfg"), "a file where the folder should be");
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    EXPECT_FALSE(datapaths::CreateUserSettings(where));
    EXPECT_EQ(ReadText(tree.File("cfg")), "a file where the folder should be");
}

TEST(DataPaths, SettingsObjectWithoutAUserCopyReadsTheDefaultAndKeepsIt) {
    InstalledTree tree;
    Write(tree.File("cfg"), "a file where the folder should be");
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    {
        CSettings settings(where);
        EXPECT_EQ(settings.m_strCompany, "Shipped");
        // No user copy could be made, so the settings come from the shipped default with
        // write-back off, and the change to ComPort never reaches the shipped file.
        EXPECT_FALSE(settings.m_bWriteBackAtExit);
        settings.m_nComPort = 5;
    }
    EXPECT_EQ(ReadText(tree.Data() + "Settings.ini"), kDefaultIni);
}

// The settings object on an installed tree: it reads the user's new copy,
// takes the language file from share/tev, and writes back into the user's
// copy only.
TEST(DataPaths, SettingsObjectOnAnInstalledTree) {
    InstalledTree tree;
    const datapaths::Locations where = datapaths::Resolve(tree.Exe(), tree.Env(tree.File("cfg")));
    {
        CSettings settings(where);
        settings.LoadLanguage();
        EXPECT_EQ(settings.m_strIniPath, tree.File("cfg/TEV/Settings.ini"));
        EXPECT_EQ(settings.m_strCompany, "Shipped");
        EXPECT_EQ(settings.m_nComPort, 3);
        // QLB_CN.lng is chosen because the default sets Language=1, and text 128 is read from its
        // S0200128 entry.
        EXPECT_EQ(settings.m_strLangPath, tree.Data() + "QLB_CN.lng");
        EXPECT_EQ(settings.GetText(128), "Shipped CN");
        EXPECT_EQ(settings.m_strHelpPath, tree.Data() + "help/");
        settings.m_nComPort = 5;
    } // the write-back at the end
    // The new ComPort lands in the user's copy, while the shipped default stays byte for byte as
    // it was.
    EXPECT_NE(ReadText(tree.File("cfg/TEV/Settings.ini")).find("ComPort=5"), std::string::npos);
    EXPECT_EQ(ReadText(tree.Data() + "Settings.ini"), kDefaultIni);
}
