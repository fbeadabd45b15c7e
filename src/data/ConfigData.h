#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/Config.h"
#include "data/DefaultValueAttribute.h"
#include "data/ValueConversion.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/platform/DebugOption.h"
#include "engine/reactive/Subject.h"

// The tuning store: one entry per Config key with its declared default, a local override kept
// in the preference store under the key's name, and a remote value (never filled: no remote
// configuration service is connected). The mode chooses which layer reads return. Every key
// is also an option of the debug panel.
class ConfigData : public sw::Component {
    SW_COMPONENT(ConfigData)
public:
    using Value = ValueConversion::Value;

    enum class ConfigMode : int32_t { Remote = 0, Local = 1 };

    // The carrier of one remote value; it holds nothing while no service is connected.
    struct ConfigValue {};

    // One key's layers.
    class Data {
    public:
        static constexpr const char* kDebugCategory = "RemoteConfig";

        // Throws std::logic_error when the key has no default of a supported kind.
        explicit Data(Config config);

        // Local: the local value; Remote: the remote value, or the default while there is
        // none; any other mode: the default.
        template <typename T>
        T GetValue(ConfigMode mode) const {
            return ValueConversion::To<T>(Chosen(mode));
        }
        // Remote values are not kept while no service is connected.
        void SetRemoteValue(const ConfigValue& configValue);
        // Reads the override stored under `name` (the default when none) and logs it.
        void SetLocalValueFromPreferences();
        // Takes `value` in the default's kind, stores it under `name` and flushes.
        void SetLocalValue(const Value& value);
        void AddDebugOption();
        void RemoveDebugOption();

        Value defaultValue;
        std::optional<Value> remoteValue;
        Value localValue;
        std::string name;
        std::string displayName;
        Config config;

    private:
        const Value& Chosen(ConfigMode mode) const;
    };

    void Awake() override;
    void OnDestroy() override;

    // The live component; null before one is created.
    static ConfigData* Instance();
    // The analytics controller on the same scene object, kept for the remote layer.
    static sw::Component* FirebaseControllerInstance();

    // The value of `config` in `mode` (default: the current mode) as T: bool, int, float or
    // std::string. Before the component exists: a warning and the declared default.
    template <typename T>
    static T GetValue(Config config, std::optional<ConfigMode> mode = std::nullopt) {
        const Data* entry = Find(config);
        if (!entry) return DefaultValueAttribute::GetDefaultValue<T>(config);
        return entry->GetValue<T>(mode.value_or(Instance()->mode));
    }

    // Sets the local value, stores it and publishes `config` on UpdateConfig; ignored without
    // a component.
    static void SetLocalValue(Config config, const Value& value);
    template <typename T>
    requires(std::is_arithmetic_v<T> &&
             !std::is_same_v<T, bool>) static void SetLocalValue(Config config, T value) {
        SetLocalValue(config, ValueConversion::Box(value));
    }
    static void SetLocalValue(Config config, const char* value) {
        SetLocalValue(config, Value(std::string(value ? value : "")));
    }
    static void SetRemoteValue(Config config, const ConfigValue& value);

    // Local without a component; setting it without one does nothing.
    static ConfigMode Mode();
    static void SetMode(ConfigMode value);
    // The mode option of the debug panel: sets the mode, reloads the local values when it is
    // Local, and tells the panel that every key's value may have changed.
    static void ChangeModeFromDebugPanel(ConfigMode value);

    // Each new mode.
    static sw::Subject<ConfigMode>& ChangeConfigMode();
    // Each key whose local value was set through SetLocalValue.
    static sw::Subject<Config>& UpdateConfig();

    static std::vector<Config> GetConfigs();
    static std::vector<std::string> GetConfigKeys();
    static std::map<std::string, Value> GetDefaults();

    static void ReloadPreferences();
    // Copies each remote value that exists into the local layer (and the store).
    static void CopyRemoteToLocal();
    static void CloseDebugPanel();

private:
    // The live entry, or null after logging why there is none.
    static const Data* Find(Config config);

    std::map<Config, Data> store;
    ConfigMode mode = ConfigMode::Local;

    static inline sw::Ref<ConfigData> s_instance;
    static inline sw::Ref<sw::Component> s_firebaseController;
};
