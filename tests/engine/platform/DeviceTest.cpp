/*
 * Checks the desktop device: the language taken from locale variables, the screen and network
 * state that can be set by hand, and the id that is made once and kept in a file. The tests point
 * environment variables and folders at values of their own and ask the device again after a
 * change. Whether the id is stable is tested by building a second device on the same file, which
 * stands for a later run of the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/SystemLanguage.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using sw::SystemLanguage;

using sw::test::ScopedEnv;
using sw::test::TempDir;

sw::DesktopDevice StoredIdDevice(const std::filesystem::path& file) {
    sw::DesktopDeviceOptions options;
    options.idSource = sw::DeviceIdSource::StoredFile;
    options.idFile = file;
    return sw::DesktopDevice(options);
}

}  // namespace

TEST(SystemLanguage, FromLocaleNames) {
    // An encoding after the dot and a modifier after the at sign do not count, nor does letter
    // case. For Chinese a script tag beats the region, so zh-Hans-HK is simplified though zh_HK is
    // traditional; zh alone is simplified.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE", SystemLanguage::German},
        {"ja_JP.eucJP@mod", SystemLanguage::Japanese},
        {"pt", SystemLanguage::Portuguese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"KO_kr", SystemLanguage::Korean},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(sw::SystemLanguageFromLocale(locale), expected) << locale;
}

TEST(DesktopDevice, LanguageFollowsPosixPrecedenceUnlessOverridden) {
    // LC_ALL beats LC_MESSAGES, which beats LANG. It is unset here so that the tester's own value
    // does not hide the other two.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    sw::DesktopDevice device;
    EXPECT_EQ(device.Language(), SystemLanguage::French);
    {
        // Set after the device was built: the variables are read at the call, not in the
        // constructor.
        ScopedEnv allSet("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(device.Language(), SystemLanguage::Japanese);
    }
    device.SetLanguage(SystemLanguage::Korean);
    EXPECT_EQ(device.Language(), SystemLanguage::Korean);
    device.ClearLanguageOverride();
    EXPECT_EQ(device.Language(), SystemLanguage::French);
}

TEST(DesktopDevice, SafeAreaIsTheFullScreenUntilANotchIsSimulated) {
    sw::DesktopDevice device;
    device.SetScreenSize(1080, 2340);
    EXPECT_EQ(device.SafeArea(), (sw::ScreenRect{0, 0, 1080, 2340}));
    // Leaves 90 rows free at both ends, since 90 + 2160 = 2250 of 2340.
    device.SetSafeArea({0, 90, 1080, 2160});
    EXPECT_EQ(device.SafeArea(), (sw::ScreenRect{0, 90, 1080, 2160}));
    device.ClearSafeArea();
    // With the simulated area cleared, the safe area follows the new size.
    device.SetScreenSize(540, 960);
    EXPECT_EQ(device.SafeArea(), (sw::ScreenRect{0, 0, 540, 960}));
}

TEST(DesktopDevice, ReachabilityAndVibrationAreObservable) {
    sw::DesktopDevice device;
    EXPECT_EQ(device.InternetReachability(), sw::NetworkReachability::ReachableViaLocalArea);
    device.SetInternetReachability(sw::NetworkReachability::NotReachable);
    EXPECT_EQ(device.InternetReachability(), sw::NetworkReachability::NotReachable);

    sw::LogCapture log;
    device.Vibrate();
    device.Vibrate();
    EXPECT_EQ(device.vibrateCount(), 2);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Info, "Vibrate"));
}

TEST(DesktopDevice, StoredIdIsCreatedOnceAndStableAcrossRuns) {
    TempDir dir;
    // The nested folder does not exist yet, so storing the id has to create it.
    const auto file = dir.path() / "nested" / "device_id";
    auto first = StoredIdDevice(file);
    const std::string id = first.DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first.DeviceUniqueIdentifier(), id);
    EXPECT_EQ(StoredIdDevice(file).DeviceUniqueIdentifier(), id);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(DesktopDevice, TheStoredIdLivesInTheDataFolderInUse) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto home = dir.path() / "home";
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    // HOME names a folder that is not there, so anything written under it would show up as a new
    // folder.
    ScopedEnv homeVar("HOME", home.c_str());
    sw::DataDirectory::SetCommandLineValue(data.string());
    const std::string id = sw::DesktopDevice().DeviceUniqueIdentifier();
    // Cleared before the checks, since the value is shared by the whole process.
    sw::DataDirectory::SetCommandLineValue("");
    EXPECT_EQ(id.size(), 32u);
    std::ifstream in(data / "device_id");
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, id);
    EXPECT_FALSE(std::filesystem::exists(home)) << "nothing is written outside the data folder";
}

TEST(DesktopDevice, MalformedStoredIdIsReplaced) {
    TempDir dir;
    const auto file = dir.path() / "device_id";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the device reads it.
    std::ofstream(file) << "not an id\n";
    sw::LogCapture log;
    const std::string id = StoredIdDevice(file).DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "Device id file is malformed"));
    // The replacement was written back, or this second device would make another id.
    EXPECT_EQ(StoredIdDevice(file).DeviceUniqueIdentifier(), id);
}

TEST(DesktopDevice, ReportsMinusOneWhenNoIdCanBeHad) {
    sw::DesktopDeviceOptions unavailable;
    unavailable.idSource = sw::DeviceIdSource::Unavailable;
    EXPECT_EQ(sw::DesktopDevice(unavailable).DeviceUniqueIdentifier(), "-1");

    sw::DesktopDeviceOptions fixed;
    fixed.idSource = sw::DeviceIdSource::Fixed;
    fixed.fixedId = "test-device";
    EXPECT_EQ(sw::DesktopDevice(fixed).DeviceUniqueIdentifier(), "test-device");

    // A file where the folder should be: no id can be stored (even for root).
    TempDir dir;
    std::ofstream(dir.path() / "blocker") << "x";
    sw::LogCapture log;
    EXPECT_EQ(StoredIdDevice(dir.path() / "blocker" / "device_id").DeviceUniqueIdentifier(), "-1");
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "Device id unavailable"));
}
