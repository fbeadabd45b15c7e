/*
 * Exercises the daily reminder and the one-minute test notification, from the tuning text down to
 * the platform calls. A recording service takes the place of the platform's notification service,
 * so tests can read the order of calls as well as the scheduled and displayed lists; captured log
 * records are the other output they check. The Android scheduler hands its daily trigger to an
 * extension component on the same object, while its test notification goes through the platform
 * service. The iOS scheduler only logs. Most tests build a scheduler by hand, and the last one
 * goes through the services root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/StaticValues.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/ApplicationFocus.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Platform.h"
#include "services/CheckThridParty.h"
#include "services/LocalPushMessage.h"
#include "services/LocalPushNotificationAndroid.h"
#include "services/LocalPushNotificationIos.h"
#include "services/TamselNotificationsExtension.h"
#include "services/ThirdPartyManager.h"
#include "support/AssetFolder.h"

// The desktop service, with the order of the calls it was given.
class RecordingNotifications : public sw::DesktopLocalNotifications {
public:
    // Each entry is the method name, followed by the channel id or the title where the call has
    // one. Tests clear the list once their set-up calls are done.
    std::vector<std::string> calls;
    void RegisterChannel(const sw::NotificationChannel& channel) override {
        calls.push_back("RegisterChannel " + channel.id);
        DesktopLocalNotifications::RegisterChannel(channel);
    }
    int Schedule(const sw::LocalNotification& notification) override {
        // The call is noted before it is forwarded, so a refused notification would still appear
        // here, while the scheduled list shows only what the base class accepted.
        calls.push_back("Schedule " + notification.title);
        return DesktopLocalNotifications::Schedule(notification);
    }
    void CancelAllScheduled() override {
        calls.push_back("CancelAllScheduled");
        DesktopLocalNotifications::CancelAllScheduled();
    }
    void CancelAllDisplayed() override {
        calls.push_back("CancelAllDisplayed");
        DesktopLocalNotifications::CancelAllDisplayed();
    }
};

// The base behaviour with the focus handler's calls written down.
class FocusProbeScheduler : public LocalPushNotificationIos {
public:
    std::vector<std::string> calls;
    // Neither override calls its base, so the list holds just what the focus handler asked for, in
    // order.
    void RemoveAllDeliveredNotifications() override { calls.push_back("RemoveDelivered"); }
    void SetApplicationBadge(int badge) override {
        calls.push_back("Badge " + std::to_string(badge));
    }
};

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// English is added first, and Japanese only when a text is given. The default language is left at
// its initial value, which the language test below relies on being English.
LocalPushMessage Message(std::string title, std::string english, std::string japanese = {}) {
    LocalPushMessage message;
    message.title = std::move(title);
    message.configs.push_back({sw::SystemLanguage::English, std::move(english)});
    if (!japanese.empty())
        message.configs.push_back({sw::SystemLanguage::Japanese, std::move(japanese)});
    return message;
}

// Must stay equal to the scheduler's own log line, character for character, or the checks that use
// it fail. The time is passed in already padded, as in "07:05".
std::string ReminderLine(const std::string& title, const std::string& message,
                         const std::string& time) {
    return "push notification: titie = " + title + ", message = " + message + ", time = " + time;
}

class LocalPushNotificationTest : public DataTestEnvironment {
protected:
    LocalPushNotificationTest() : notificationsScope_(notifications) {
        // Fixes the language so that the expected texts do not depend on what was current before
        // the test.
        StaticValues::SetCurrentLanguage(sw::SystemLanguage::English);
    }

    // An Android scheduler beside its extension, with the given messages.
    LocalPushNotificationAndroid* Android(std::vector<LocalPushMessage> messages,
                                          bool withExtension = true) {
        sw::GameObject* go = sw::GameObject::Create("NotificationAndroid");
        // The object stays inactive while its components are added and their fields filled in.
        // Activating it last means the scheduler comes alive with its messages, channel and
        // extension already in place.
        go->SetActive(false);
        auto* scheduler = go->AddComponent<LocalPushNotificationAndroid>();
        scheduler->messages = std::move(messages);
        scheduler->notificationChannelId = "daily";
        scheduler->notificationChannelTitle = "Daily";
        scheduler->notificationChannelDiscription = "Every day";
        if (withExtension) extension = go->AddComponent<TamselNotificationsExtension>();
        go->SetActive(true);
        return scheduler;
    }

    RecordingNotifications notifications;
    // Set by Android() when it adds the extension, and null otherwise. Tests that pass false must
    // not dereference it.
    TamselNotificationsExtension* extension = nullptr;

private:
    // Declared after the recorder because members are built in order and destroyed in reverse: the
    // recorder exists before it is installed and outlives its time as the current service.
    sw::ScopedPlatformService<sw::ILocalNotifications> notificationsScope_;
};

TEST_F(LocalPushNotificationTest, ReminderTimeIsParsedClampedAndLoggedFromTheTuning) {
    struct Case {
        const char* tuning;
        int hour;
        int minute;
        const char* logged;
    };
    // The text is split at the colon and each part is read alone. Surrounding spaces and a plus
    // sign are accepted, and a missing part is zero. A number out of range is clamped, so "25:70"
    // gives 23:59 and "-3:-1" gives 00:00. A part that cannot be read as a number is zero: "7h:5m"
    // gives 00:00, and the hour in "99999999999:30" becomes 0 instead of 23. A third part, as in
    // "19:00:30", is ignored.
    const Case cases[] = {
        {"19:00", 19, 0, "19:00"},
        {"7:5", 7, 5, "07:05"},
        {"25:70", 23, 59, "23:59"},
        {"evening", 0, 0, "00:00"},
        {"19", 19, 0, "19:00"},
        {"-3:-1", 0, 0, "00:00"},
        {" 8 : 30 ", 8, 30, "08:30"},
        {"+9:+05", 9, 5, "09:05"},
        {"12:", 12, 0, "12:00"},
        {":45", 0, 45, "00:45"},
        {"99999999999:30", 0, 30, "00:30"},
        {"19:00:30", 19, 0, "19:00"},
        {"7h:5m", 0, 0, "00:00"},
    };
    StartConfig();
    // With a single message in the list, the text that will be sent is known whichever way the
    // scheduler chooses.
    LocalPushNotificationAndroid* scheduler = Android({Message("Stackwich", "Come back")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuning);
        // One scheduler serves all cases, so the time has to be read from the tuning again on each
        // call and not kept from the first.
        ConfigData::SetLocalValue(Config::NotificationTime, c.tuning);
        EXPECT_EQ(LocalPushNotificationBase::notificationHour(), c.hour);
        EXPECT_EQ(LocalPushNotificationBase::notificationMinute(), c.minute);
        // A new capture for each case: "19:00" is the expected time three times, and a record left
        // from an earlier case would otherwise satisfy the check.
        sw::LogCapture cap;
        scheduler->AddCalenderTrigger();
        EXPECT_TRUE(
            cap.Contains(sw::LogLevel::Info, ReminderLine("Stackwich", "Come back", c.logged)));
        ASSERT_TRUE(extension->requestedTrigger().has_value());
        EXPECT_EQ(extension->requestedTrigger()->hour, c.hour);
        EXPECT_EQ(extension->requestedTrigger()->minute, c.minute);
        EXPECT_EQ(extension->requestedTrigger()->messages, std::vector<std::string>{"Come back"});
    }
    EXPECT_TRUE(notifications.calls.empty()) << "the daily reminder is not delivered";
}

TEST_F(LocalPushNotificationTest, NextTriggerIsTodayBeforeTheTimeAndTomorrowFromIt) {
    struct Case {
        sw::LocalDateTime now;
        int hour;
        int minute;
        sw::LocalDateTime next;
    };
    // The trigger must lie strictly after now. At 18:59:59 a 19:00 reminder is still today's, but
    // at 19:00:00 exactly it moves to tomorrow. The later rows carry the added day over the end of
    // a month and a year, and through February: from the 28th it goes to the 29th in 2024 and to 1
    // March in 2023.
    const Case cases[] = {
        {{2024, 5, 1, 18, 59, 59}, 19, 0, {2024, 5, 1, 19, 0, 0}},
        {{2024, 5, 1, 19, 0, 0}, 19, 0, {2024, 5, 2, 19, 0, 0}},
        {{2024, 5, 1, 23, 30, 0}, 19, 0, {2024, 5, 2, 19, 0, 0}},
        {{2024, 5, 1, 6, 0, 0}, 7, 5, {2024, 5, 1, 7, 5, 0}},
        {{2024, 5, 1, 8, 0, 0}, 7, 5, {2024, 5, 2, 7, 5, 0}},
        {{2024, 5, 31, 20, 0, 0}, 19, 0, {2024, 6, 1, 19, 0, 0}},
        {{2024, 12, 31, 20, 0, 0}, 19, 0, {2025, 1, 1, 19, 0, 0}},
        {{2024, 2, 28, 21, 0, 0}, 19, 0, {2024, 2, 29, 19, 0, 0}},
        {{2023, 2, 28, 21, 0, 0}, 19, 0, {2023, 3, 1, 19, 0, 0}},
        {{2024, 5, 1, 23, 59, 59}, 0, 0, {2024, 5, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        // The current time is an argument, so these cases depend neither on the clock nor on a
        // live extension.
        EXPECT_EQ(TamselNotificationsExtension::NextTriggerTime(c.now, c.hour, c.minute), c.next);
    }
}

TEST_F(LocalPushNotificationTest, MessageFollowsTheLanguageElseTheDefaultLanguage) {
    LocalPushMessage message = Message("T", "Hello", "こんにちは");
    message.configs.push_back({sw::SystemLanguage::ChineseSimplified, "你好"});
    // Copied after the Chinese text is added, so both messages hold the same three texts and
    // differ only in their default language.
    LocalPushMessage japaneseDefault = message;
    japaneseDefault.defaultLanguage = sw::SystemLanguage::Japanese;
    LocalPushMessage noDefault;
    noDefault.title = "T";
    // The default language has no text of its own here, so the fallback fails too, and only
    // Japanese finds a message.
    noDefault.defaultLanguage = sw::SystemLanguage::German;
    noDefault.configs.push_back({sw::SystemLanguage::Japanese, "こんにちは"});
    struct Case {
        const LocalPushMessage* message;
        sw::SystemLanguage language;
        const char* expected;
    };
    // A language with a text of its own gets it, and one without gets the default language's:
    // French yields "Hello". Traditional Chinese is not served by the simplified text but falls
    // back to Japanese. When the default has no text either, the result is empty.
    const Case cases[] = {
        {&message, sw::SystemLanguage::English, "Hello"},
        {&message, sw::SystemLanguage::Japanese, "こんにちは"},
        {&message, sw::SystemLanguage::ChineseSimplified, "你好"},
        {&message, sw::SystemLanguage::French, "Hello"},
        {&japaneseDefault, sw::SystemLanguage::ChineseTraditional, "こんにちは"},
        {&noDefault, sw::SystemLanguage::Japanese, "こんにちは"},
        {&noDefault, sw::SystemLanguage::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sw::EnumToString(c.language));
        StaticValues::SetCurrentLanguage(c.language);
        sw::LogCapture cap;
        EXPECT_EQ(c.message->Message(), c.expected);
        // Falling back to the default language is silent; a single warning is logged only when no
        // text is found at all.
        EXPECT_EQ(cap.Count(sw::LogLevel::Warning), std::string(c.expected).empty() ? 1u : 0u);
        EXPECT_EQ(c.message->Title(), "T");
    }
}

TEST_F(LocalPushNotificationTest, AuthoredMessagesHaveEveryGameLanguage) {
    const sw::SystemLanguage languages[] = {sw::SystemLanguage::English,
                                            sw::SystemLanguage::ChineseSimplified,
                                            sw::SystemLanguage::Japanese};
    for (const char* name : {"LocalPushMessage_01", "LocalPushMessage_02", "LocalPushMessage_03"}) {
        SCOPED_TRACE(name);
        const LocalPushMessage* message = sw::Content::Settings<LocalPushMessage>(name);
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->title.empty());
        ASSERT_NE(message->MessageFor(message->defaultLanguage), nullptr);
        std::vector<std::string> texts;
        for (sw::SystemLanguage language : languages) {
            // The configs are scanned directly because a text looked up by language may come from
            // the fallback, which would hide a missing translation.
            bool authored = false;
            for (const auto& config : message->configs) authored |= config.language == language;
            EXPECT_TRUE(authored) << sw::EnumToString(language);
            texts.push_back(*message->MessageFor(language));
            EXPECT_FALSE(texts.back().empty());
        }
        // The indices follow the order of the languages array, so English is compared with Chinese
        // and then with Japanese. An English text pasted into either would fail here.
        EXPECT_NE(texts[0], texts[1]);
        EXPECT_NE(texts[0], texts[2]);
    }
}

TEST_F(LocalPushNotificationTest, MessagesFieldTakesAssetNamesOrRecords) {
    sw::test::AssetFolder assets;
    assets.Write(
        "settings/Msg.json",
        R"({"title": "Named", "configs": [{"language": "English", "message": "From file"}]})");
    // This asset is a bare string that names itself. Following names without a limit would never
    // end, so the loader must reject a name that leads to another name.
    assets.Write("settings/Loop.json", R"("Loop")");
    // Wraps the given text, unquoted, as the value of the messages field. The argument must
    // therefore be valid JSON itself: "[3]" becomes an array holding a number.
    const auto scheduler = [](const std::string& messages) {
        return R"({"name": "S", "components": [{"type": "LocalPushNotificationIos", "messages": )" +
               messages + "}]}";
    };
    // One array mixes both forms, an asset name and an inline record. The checks below also expect
    // their order to be kept.
    assets.Write("prefabs/Good.json",
                 scheduler(R"(["Msg", {"title": "Inline", "defaultLanguage": "Japanese",
                     "configs": [{"language": "Japanese", "message": "中"}]}])"));
    assets.Write("prefabs/Missing.json", scheduler(R"(["Nope"])"));
    assets.Write("prefabs/Looping.json", scheduler(R"(["Loop"])"));
    assets.Write("prefabs/Number.json", scheduler("[3]"));

    sw::GameObject* good = sw::Instantiate("Good");
    ASSERT_NE(good, nullptr);
    const auto& messages = good->GetComponent<LocalPushNotificationIos>()->messages;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Named");
    EXPECT_EQ(messages[0].Message(), "From file");
    EXPECT_EQ(messages[1].title, "Inline");
    // The current language is English, but this record has only a Japanese text, so it is found
    // through the record's own default language.
    EXPECT_EQ(messages[1].Message(), "中");

    struct Case {
        const char* prefab;
        const char* error;
    };
    const Case cases[] = {
        {"Missing", "message asset \"Nope\" cannot be read"},
        {"Looping", "a message asset must be a record, not another name"},
        {"Number", "a message asset name or a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        sw::LogCapture cap;
        // A bad entry makes the whole instantiation fail; no object with a shortened message list
        // is returned.
        EXPECT_EQ(sw::Instantiate(c.prefab), nullptr);
        EXPECT_TRUE(cap.ContainsSubstring(sw::LogLevel::Error, c.error));
    }
}

TEST_F(LocalPushNotificationTest, WithoutMessagesNothingIsScheduledOrLogged) {
    LocalPushNotificationAndroid* scheduler = Android({});
    sw::LogCapture cap;
    scheduler->AddCalenderTrigger();
    scheduler->TestNotification();
    EXPECT_FALSE(extension->requestedTrigger().has_value());
    EXPECT_TRUE(notifications.calls.empty());
    // No record of any level: an empty list is an accepted state and not a reported error.
    EXPECT_EQ(cap.Records().size(), 0u);
}

TEST_F(LocalPushNotificationTest, TestNotificationClearsEverythingThenSendsOneAMinuteAhead) {
    // Seeds both kinds of leftover. Delivering at the start of 2024 displays the notification due
    // in 2000 and leaves the one for 2999 scheduled, so each of the two cancel calls has something
    // to remove.
    notifications.RegisterChannel({"old", "Old", "", sw::NotificationImportance::Default});
    notifications.Schedule({0, "Shown", "", "old", "", "", 0, {2000, 1, 1, 0, 0, 0}});
    notifications.Schedule({0, "Pending", "", "old", "", "", 0, {2999, 1, 1, 0, 0, 0}});
    notifications.DeliverDue({2024, 1, 1, 0, 0, 0});
    ASSERT_EQ(notifications.displayed().size(), 1u);
    // The set-up went through the recorder as well, so its entries are dropped before the order is
    // checked.
    notifications.calls.clear();

    LocalPushNotificationAndroid* scheduler = Android({Message("Stackwich", "One minute")});
    sw::LogCapture cap;
    // The fire time is taken from the clock inside the call, so it is bracketed by two readings
    // moved 60 seconds on. If the readings are 10:00:00 and 10:00:01, then 10:01:00 and 10:01:01
    // both pass.
    const sw::LocalDateTime before = sw::LocalDateTime::Now().AddSeconds(60);
    scheduler->TestNotification();
    const sw::LocalDateTime after = sw::LocalDateTime::Now().AddSeconds(60);

    // The order matters: cancelling after scheduling would remove the new notification, and
    // scheduling before the channel is registered would have it refused.
    EXPECT_EQ(notifications.calls,
              (std::vector<std::string>{"CancelAllScheduled", "CancelAllDisplayed",
                                        "RegisterChannel daily", "Schedule Stackwich"}));
    EXPECT_TRUE(notifications.displayed().empty());
    ASSERT_EQ(notifications.scheduled().size(), 1u);
    // Read this entry before the next TestNotification, which cancels everything scheduled and
    // puts a new entry in its place.
    const sw::LocalNotification& sent = notifications.scheduled()[0];
    EXPECT_EQ(sent.title, "Stackwich");
    EXPECT_EQ(sent.text, "One minute");
    EXPECT_EQ(sent.channelId, "daily");
    EXPECT_EQ(sent.smallIcon, "icon_small");
    EXPECT_EQ(sent.largeIcon, "icon_large");
    EXPECT_EQ(sent.number, 1);
    EXPECT_LE(before, sent.fireTime);
    EXPECT_LE(sent.fireTime, after);
    const sw::NotificationChannel* channel = notifications.FindChannel("daily");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Daily");
    EXPECT_EQ(channel->description, "Every day");
    EXPECT_EQ(channel->importance, sw::NotificationImportance::High);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "Set notification: 60"));

    // A second run cancels and schedules again but does not register the channel again. The count
    // stays at one because the first notification was cancelled, not added to.
    notifications.calls.clear();
    scheduler->TestNotification();
    EXPECT_EQ(notifications.calls,
              (std::vector<std::string>{"CancelAllScheduled", "CancelAllDisplayed",
                                        "Schedule Stackwich"}))
        << "the channel is registered once";
    EXPECT_EQ(notifications.scheduled().size(), 1u);
}

TEST_F(LocalPushNotificationTest, AnUnknownChannelIsReportedNotSilentlyDropped) {
    LocalPushNotificationAndroid* scheduler = Android({Message("Stackwich", "Hi")});
    sw::LogCapture cap;
    // Only the channel "daily" is set on this scheduler, so "elsewhere" is unknown to the service.
    // The refusal must reach the log with both the title and the channel.
    scheduler->AddSchedule("Stackwich", "Hi", 1, 60, "elsewhere");
    EXPECT_TRUE(notifications.scheduled().empty());
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Warning,
                             "LocalPushNotificationAndroid: the notification \"Stackwich\" was "
                             "refused on channel \"elsewhere\""));
}

TEST_F(LocalPushNotificationTest, IosVariantOnlyLogs) {
    auto* scheduler =
        sw::GameObject::Create("NotificationIos")->AddComponent<LocalPushNotificationIos>();
    scheduler->messages = {Message("Stackwich", "Hi")};
    sw::LogCapture cap;
    scheduler->AddCalenderTrigger();
    scheduler->TestNotification();
    EXPECT_TRUE(notifications.calls.empty());
    // This test sets no NotificationTime, so 19:00 is the default time.
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, ReminderLine("Stackwich", "Hi", "19:00")));
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "Set notification: 60"));
}

TEST_F(LocalPushNotificationTest, EveryFocusChangeClearsDeliveredNotificationsAndTheBadge) {
    auto* probe = sw::GameObject::Create("Probe")->AddComponent<FocusProbeScheduler>();
    // Reporting the state already held is no change and must not run the handler. The same holds
    // for the repeated false below, so the three later reports make two changes, each with one
    // removal and one badge reset to 0.
    sw::ApplicationFocus::Report(true);
    EXPECT_TRUE(probe->calls.empty()) << "no change";
    sw::ApplicationFocus::Report(false);
    sw::ApplicationFocus::Report(false);
    sw::ApplicationFocus::Report(true);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"RemoveDelivered", "Badge 0",
                                                      "RemoveDelivered", "Badge 0"}));
    // Destroyed at once, so the next report arrives when the component is gone. Nothing is
    // expected after it: a handler still subscribed would be called on a destroyed object.
    sw::DestroyImmediate(probe->gameObject());
    sw::ApplicationFocus::Report(false);
}

TEST_F(LocalPushNotificationTest, AndroidWithoutTheExtensionLogsAnErrorAndKeepsGoing) {
    LocalPushNotificationAndroid* scheduler = Android({Message("Stackwich", "Hi")}, false);
    // The instance is shared by the whole process, so this also makes sure that no extension was
    // left behind by an earlier test.
    ASSERT_EQ(TamselNotificationsExtension::instance(), nullptr);
    sw::LogCapture cap;
    scheduler->AddCalenderTrigger();
    // The focus change reaches the second path that needs the extension, so one capture holds the
    // errors of both. The reminder line is still logged although no trigger could be set.
    sw::ApplicationFocus::Report(false);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, ReminderLine("Stackwich", "Hi", "19:00")));
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Error,
                             "LocalPushNotificationAndroid.AddCalenderTrigger: no "
                             "TamselNotificationsExtension; place one with the services root"));
    EXPECT_TRUE(cap.ContainsSubstring(
        sw::LogLevel::Error, "LocalPushNotificationAndroid.RemoveAllDeliveredNotifications"));
}

TEST_F(LocalPushNotificationTest, ServicesRootSchedulesTheDailyReminderAndFollowsTheTuning) {
    // The seed keeps runs repeatable, while the check on the sent text accepts any of the authored
    // messages and so does not depend on which one is drawn.
    sw::Random::InitState(7);
    StaticValues::SetCurrentLanguage(sw::SystemLanguage::Japanese);
    auto* check = sw::GameObject::Create("Check")->AddComponent<CheckThridParty>();
    // Name the manager before the step: the root is looked up only once a frame has run.
    check->manager.name = "ThirdPartyManager";
    engine.Step(kFrame);
    ThirdPartyManager* root = StaticValues::ThirdPartyManager();
    ASSERT_NE(root, nullptr);
    sw::GameObject* android = root->transform()->Find("NotificationAndroid")->gameObject();
    EXPECT_EQ(root->Notification(), android->GetComponent<LocalPushNotificationAndroid>());
    TamselNotificationsExtension* live = TamselNotificationsExtension::instance();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->gameObject(), android);

    // Collects every Japanese text the scheduler could send, to compare with the one that was
    // sent.
    std::vector<std::string> japanese;
    for (const auto& message : android->GetComponent<LocalPushNotificationAndroid>()->messages)
        japanese.push_back(*message.MessageFor(sw::SystemLanguage::Japanese));
    ASSERT_EQ(japanese.size(), 3u);

    // A checker in a later scene schedules with the live root; a second root changes nothing.
    sw::LogCapture cap;
    sw::Instantiate("ThirdPartyManager");
    sw::GameObject::Create("Check2")->AddComponent<CheckThridParty>()->manager.name =
        "ThirdPartyManager";
    engine.Step(kFrame);
    // The extension from the first root must remain the current one, and the trigger checked next
    // is read from it.
    EXPECT_EQ(TamselNotificationsExtension::instance(), live);
    ASSERT_TRUE(live->requestedTrigger().has_value());
    EXPECT_EQ(live->requestedTrigger()->hour, 19);
    EXPECT_EQ(live->requestedTrigger()->minute, 0);
    const std::string sent = live->requestedTrigger()->messages.at(0);
    EXPECT_NE(std::find(japanese.begin(), japanese.end(), sent), japanese.end()) << sent;
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info,
                             ReminderLine(live->requestedTrigger()->title, sent, "19:00")));

    // Drops the 19:00 line so that the last check sees only what the tuning change causes.
    cap.Clear();
    ConfigData::SetLocalValue(Config::NotificationTime, "7:5");
    // No scheduler method is called here: a frame after the tuning change is enough to renew the
    // trigger. Only the hour and minute of the next fire time are compared, because its date
    // depends on when the test runs.
    engine.Step(kFrame);
    EXPECT_EQ(live->requestedTrigger()->hour, 7);
    EXPECT_EQ(live->requestedTrigger()->minute, 5);
    EXPECT_EQ(live->requestedTrigger()->nextFireTime.hour, 7);
    EXPECT_EQ(live->requestedTrigger()->nextFireTime.minute, 5);
    EXPECT_TRUE(cap.ContainsSubstring(sw::LogLevel::Info, ", time = 07:05"));
}

}  // namespace
