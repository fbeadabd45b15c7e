/*
 * Checks which addresses may reach the desktop's opener program, how its command is built, and how
 * an opener is swapped behind Platform. The address rule is tested as a table first, then through
 * BuildCommand and OpenUrl. The recording opener launches nothing and sorts addresses into opened
 * and refused lists, which also makes it the fake for the scope test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"

TEST(DesktopUrlOpener, AcceptsOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://Example.com", true},
        {"https://example.com/search?q=a&b=c#top", true},
        {"https://example.com/$(reboot)`id`;|&", true},  // harmless as one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"httpx://example.com", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(sw::DesktopUrlOpener::IsAllowedUrl(url), allowed) << url;
}

TEST(DesktopUrlOpener, PassesTheAddressAsOneArgumentOfTheOpener) {
    const std::string url = "https://example.com/x?a=1&b=$(rm -rf ~)";
    // Contains a space: refused outright.
    EXPECT_FALSE(sw::DesktopUrlOpener::BuildCommand("xdg-open", url));

    const std::string tricky = "https://example.com/x?a=1&b=$(id);echo'\"";
    const auto argv = sw::DesktopUrlOpener::BuildCommand("xdg-open", tricky);
    ASSERT_TRUE(argv);
    // The address stays one element of the argument list, so its quotes, semicolon and $() remain
    // plain text. Joining the list into a shell command line would let a shell act on them.
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", tricky}));
    EXPECT_FALSE(sw::DesktopUrlOpener::BuildCommand("", tricky));
}

TEST(DesktopUrlOpener, RefusedAddressesNeverStartAProgramAndAreLoggedSafely) {
    // A program that does not exist: reaching the spawn would log "Cannot start".
    sw::DesktopUrlOpener opener("sw-no-such-opener");
    sw::LogCapture log;
    // The newline is logged as '?', so one refused address cannot spread over two log lines.
    EXPECT_FALSE(opener.OpenUrl("file:///etc/passwd\nforged line"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning,
                             "Refused to open address: file:///etc/passwd?forged line"));
    EXPECT_FALSE(log.ContainsSubstring(sw::LogLevel::Warning, "Cannot start"));
}

TEST(RecordingUrlOpener, RecordsWhatTheDesktopWouldOpen) {
    sw::RecordingUrlOpener opener;
    EXPECT_TRUE(opener.OpenUrl("https://example.com/agreement"));
    EXPECT_FALSE(opener.OpenUrl("file:///tmp/x"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.com/agreement"}));
    EXPECT_EQ(opener.refused(), (std::vector<std::string>{"file:///tmp/x"}));
}

TEST(Platform, InstalledServicesReplaceTheDefaultsForAScope) {
    sw::Platform::ResetToDefaults();
    sw::IUrlOpener* defaultOpener = &sw::Platform::UrlOpener();
    // The default here is itself a recording opener, so the checks below compare addresses of
    // objects, not types.
    EXPECT_NE(dynamic_cast<sw::RecordingUrlOpener*>(defaultOpener), nullptr);
    {
        sw::RecordingUrlOpener fake;
        // Declared after the fake, so it is destroyed first and Platform is not left pointing at a
        // dead opener.
        sw::ScopedPlatformService<sw::IUrlOpener> scope(fake);
        EXPECT_EQ(&sw::Platform::UrlOpener(), &fake);
        {
            sw::RecordingUrlOpener inner;
            sw::ScopedPlatformService<sw::IUrlOpener> nested(inner);
            EXPECT_EQ(&sw::Platform::UrlOpener(), &inner);
        }
        // Ending the inner scope brings back the previous opener, not the default.
        EXPECT_EQ(&sw::Platform::UrlOpener(), &fake);
    }
    EXPECT_EQ(&sw::Platform::UrlOpener(), defaultOpener);
    sw::Platform::ResetToDefaults();
}
