#pragma once

#include <optional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/platform/LocalDateTime.h"
#include "services/TenjinConfig.h"

class FacebookController;

// Install attribution of the services root; no such service is attached. It keeps a session
// counter and a session expiry in the preference store, which nothing in the game reads.
class TenjinController : public sw::Component {
    SW_COMPONENT(TenjinController)
public:
    static constexpr const char* kSessionExpireDatetimeKey = "TenjinSessionExpireDatetime";
    static constexpr const char* kSessionCountKey = "TenjinSessionCount";
    static constexpr int ConversionValueMax = 63;

    TenjinConfig devConfig;
    TenjinConfig prodConfig;
    // devConfig in a development build, else prodConfig; chosen when the component is created.
    TenjinConfig config;

    void Awake() override;
    void Initialize(FacebookController* facebook) { (void)facebook; }

    // Stored under "TenjinSessionCount", 1 when nothing is stored. Values above
    // ConversionValueMax are not stored.
    int sessionCount() const;
    void SetsessionCount(int value);
    // Stored under "TenjinSessionExpireDatetime" as text ("5/1/2024 7:00:00 PM"); the first
    // read stores now plus one day. A stored text that does not read as a date is replaced the
    // same way.
    sw::LocalDateTime sessionExpireDateTime() const;

    static bool IsDevelopmentBuild();
    static std::string DateTimeText(const sw::LocalDateTime& value);
    static std::optional<sw::LocalDateTime> ParseDateTime(const std::string& text);

    static void Reflect(sw::Fields<TenjinController>& f) {
        f.Field("devConfig", &TenjinController::devConfig)
            .Field("prodConfig", &TenjinController::prodConfig);
    }
};
