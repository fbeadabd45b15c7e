/*
 * Holds the scheduler logic that does not depend on a platform: reading the reminder time, drawing
 * a message and reacting to focus changes. The daily path goes from the parameterless
 * AddCalenderTrigger, which picks the message and time, to the virtual overload that a platform
 * variant extends. Awake and OnDestroy pair the focus listener, so an override of either must call
 * the base version to keep that working.
 */
#include "services/LocalPushNotificationBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DefaultValueAttribute.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/platform/ApplicationFocus.h"

namespace {

// An integer as the platform's number parser takes one: surrounding blanks and a leading
// sign allowed, nothing else; 0 when the text is not a number or does not fit.
int ParseIntOrZero(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values, which bytes outside
    // ASCII can be.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but not a plus, so the plus is stripped by hand. The next check
    // stops "+-5" from then being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return 0;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requires the whole text to be consumed: "12a" gives 0, not 12, and so does a number too
    // large for int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

std::string NotificationTime() {
    // Without a ConfigData instance the setting's declared default is used, so the time can be
    // read before the configuration exists.
    if (!ConfigData::Instance())
        return DefaultValueAttribute::GetDefaultValue<std::string>(Config::NotificationTime);
    return ConfigData::GetValue<std::string>(Config::NotificationTime);
}

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
LocalPushNotificationBase::~LocalPushNotificationBase() = default;

void LocalPushNotificationBase::Awake() {
    const sw::Ref<LocalPushNotificationBase> self(this);
    m_focusListener = sw::ApplicationFocus::AddListener([self](bool hasFocus) {
        if (LocalPushNotificationBase* scheduler = self.Get())
            scheduler->OnApplicationFocus(hasFocus);
    });
}

void LocalPushNotificationBase::OnDestroy() {
    // The token is cleared after removal so that it no longer names a listener.
    sw::ApplicationFocus::RemoveListener(m_focusListener);
    m_focusListener = 0;
}

int LocalPushNotificationBase::ParseHour(std::string_view notificationTime) {
    const std::string_view part = notificationTime.substr(0, notificationTime.find(':'));
    // "19:00" gives 19, "25:00" is clamped to 23 and "-3:00" to 0. Text without a colon is taken
    // whole as the hour.
    return std::clamp(ParseIntOrZero(part), 0, kMaxHour);
}

int LocalPushNotificationBase::ParseMinute(std::string_view notificationTime) {
    const size_t colon = notificationTime.find(':');
    if (colon == std::string_view::npos) return 0;
    // Everything after the first colon must be one number: "19:75" gives 59, but "19:30:15" gives
    // 0 because "30:15" does not parse.
    return std::clamp(ParseIntOrZero(notificationTime.substr(colon + 1)), 0, kMaxMinute);
}

int LocalPushNotificationBase::notificationHour() {
    return ParseHour(NotificationTime());
}

int LocalPushNotificationBase::notificationMinute() {
    return ParseMinute(NotificationTime());
}

// Runs on losing focus as well as gaining it, since the argument is ignored. Both calls are
// virtual, so a variant decides what is really cleared.
void LocalPushNotificationBase::OnApplicationFocus(bool) {
    RemoveAllDeliveredNotifications();
    SetApplicationBadge(0);
}

void LocalPushNotificationBase::RegisterChannel(const std::string&, const std::string&,
                                                const std::string&) {}

void LocalPushNotificationBase::AllClear() {}

void LocalPushNotificationBase::RemoveAllDeliveredNotifications() {}

void LocalPushNotificationBase::SetApplicationBadge(int) {}

void LocalPushNotificationBase::AddSchedule(const std::string&, const std::string&, int, int,
                                            const std::string&) {}

// Callers must check that messages is not empty. The index relies on Range leaving out its upper
// bound: three messages allow 0, 1 or 2. The returned reference points into messages.
const LocalPushMessage& LocalPushNotificationBase::PickMessage() const {
    const int index = sw::Random::Range(0, static_cast<int>(messages.size()));
    return messages[static_cast<size_t>(index)];
}

void LocalPushNotificationBase::AddCalenderTrigger() {
    if (messages.empty()) return;
    const LocalPushMessage& message = PickMessage();
    AddCalenderTrigger(message.Title(), message.Message(), kBadgeCount, notificationHour(),
                       notificationMinute());
}

void LocalPushNotificationBase::AddCalenderTrigger(const std::string& title,
                                                   const std::string& message, int, int hour,
                                                   int minute) {
    sw::Log::Info("push notification: titie = " + title + ", message = " + message +
                  ", time = " + TwoDigits(hour) + ":" + TwoDigits(minute));
}

void LocalPushNotificationBase::TestNotification() {
    if (messages.empty()) return;
    // Clearing must come before scheduling, or the test notification would be cancelled too. The
    // empty channel id leaves the choice of channel to the variant.
    AllClear();
    const LocalPushMessage& message = PickMessage();
    AddSchedule(message.Title(), message.Message(), kBadgeCount, kTestNotificationSeconds, "");
    sw::Log::Info("Set notification: " + std::to_string(kTestNotificationSeconds));
}
