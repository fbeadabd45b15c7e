#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/platform/SystemLanguage.h"

// One reminder's texts (settings asset): a title and the message in each authored language.
// In a component's field a message is written as its asset's name ("LocalPushMessage_01")
// or as the record itself.
class LocalPushMessage {
public:
    struct NotificationConfig {
        sw::SystemLanguage language = sw::SystemLanguage::English;
        std::string message;

        static void Reflect(sw::Fields<NotificationConfig>& f) {
            f.Field("language", &NotificationConfig::language)
                .Field("message", &NotificationConfig::message);
        }
    };

    std::string title;
    sw::SystemLanguage defaultLanguage = sw::SystemLanguage::English;
    std::vector<NotificationConfig> configs;

    // The message in StaticValues::CurrentLanguage(), else in defaultLanguage; empty (with a
    // warning) when the asset has neither.
    std::string Message() const;
    // The message for `language`, else for defaultLanguage; empty when neither is authored.
    const std::string* MessageFor(sw::SystemLanguage language) const;
    const std::string& Title() const { return title; }

    static void Reflect(sw::Fields<LocalPushMessage>& f) {
        f.Field("title", &LocalPushMessage::title)
            .Field("defaultLanguage", &LocalPushMessage::defaultLanguage)
            .Field("configs", &LocalPushMessage::configs);
    }
};

// A record inline, or the name of a settings asset holding one (copied when read).
template <>
struct sw::JsonReader<LocalPushMessage> {
    static void Read(LocalPushMessage& out, const sw::Json& j, sw::ReadContext& ctx);
};
