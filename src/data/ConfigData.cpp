#include "data/ConfigData.h"

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"

SW_REGISTER_COMPONENT(ConfigData)

namespace {

using Value = ConfigData::Value;

constexpr const char* kUnsupportedDefault = "The type of the default value is an unsupported type.";
// The analytics controller's registered type name.
constexpr std::string_view kFirebaseControllerType = "FirebaseController";

// The values a tuning key can take and keep the game playable, from what each one means.
struct Range {
    double min;
    double max;
    bool openMin = false;  // min itself is outside
};

const Range* RangeOf(Config config) {
    static const Range kCount{0, 1e6};
    static const Range kPercent{0, 100};
    static const Range kSpeed{0, 1000, true};
    static const Range kFood{0, 17};
    // Large ones are fine: the reward under the needle saturates.
    static const Range kMultiplier{1, 2147483647.0};
    static const Range kFraction{0, 1};
    switch (config) {
        case Config::AdInterval:
        case Config::ShowAppReviewMission:
        case Config::MysteriousLatterRateNum:
            return &kCount;
        case Config::PlayerSpeedZ:
        case Config::PlayerSpeedX:
        case Config::RouletteSpeed:
            return &kSpeed;
        case Config::HotFaceRate:
        case Config::Star0BadFoodRate:
        case Config::Star2GoodFoodRate:
        case Config::Star3GoodFoodRate:
        case Config::MysteriousFastRate:
        case Config::MysteriousLatterRate:
            return &kPercent;
        case Config::Star0BadFoodNum: {
            static const Range kBadFood{1, 1e6};
            return &kBadFood;
        }
        case Config::ReplacePoopFood:
        case Config::ReplaceBadFood:
            return &kFood;
        case Config::RouletteAppearTime: {
            static const Range kSeconds{0, 60};
            return &kSeconds;
        }
        case Config::RouletteNumCenter:
        case Config::RouletteNumSemiCenter:
        case Config::RouletteNumEdge:
            return &kMultiplier;
        case Config::RouletteRangeCenter:
        case Config::RouletteRangeSemiCenter:
            return &kFraction;
        default:
            return nullptr;  // switches, texts, and banks (their tables report a bad index)
    }
}

// `value` when the key's range holds it; else the default, with a warning.
Value Checked(Config config, const std::string& name, const Value& value,
              const Value& defaultValue) {
    const Range* range = RangeOf(config);
    double number = 0;
    if (const int* i = std::get_if<int>(&value))
        number = *i;
    else if (const float* f = std::get_if<float>(&value))
        number = static_cast<double>(*f);
    else
        return value;
    const bool inside = range && std::isfinite(number) &&
                        (range->openMin ? number > range->min : number >= range->min) &&
                        number <= range->max;
    if (!range || inside) return value;
    sw::Log::Warning("Tuning value " + name + " = " + ValueConversion::ToText(value) +
                     " is outside " + (range->openMin ? "(" : "[") +
                     ValueConversion::ToText(Value(static_cast<float>(range->min))) + ", " +
                     ValueConversion::ToText(Value(static_cast<float>(range->max))) +
                     "]; using the default " + ValueConversion::ToText(defaultValue));
    return defaultValue;
}

}  // namespace

// --- one entry ---

ConfigData::Data::Data(Config config) : config(config) {
    const std::optional<Value> declared = DefaultValueAttribute::GetDefaultValue(config);
    const std::string declaredName = DefaultValueAttribute::GetDisplayName(config);
    // A member without metadata has no default at all.
    if (!declared) throw std::logic_error(kUnsupportedDefault);
    defaultValue = *declared;
    // Until the preferences are read, a Local read gives the default.
    localValue = defaultValue;
    name = DefaultValueAttribute::KeyText(config);
    // The two names differ in use: is_gdpr_countries appears on the panel as "GDPR" but is stored
    // under is_gdpr_countries. ShowAppReviewMission has an empty display name, so its key name is
    // shown.
    displayName = declaredName.empty() ? name : declaredName;
}

const Value& ConfigData::Data::Chosen(ConfigMode mode) const {
    switch (mode) {
        case ConfigMode::Local:
            return localValue;
        case ConfigMode::Remote:
            // Nothing fills the remote layer; its reads answer with the default.
            return remoteValue ? *remoteValue : defaultValue;
    }
    // A ConfigMode cast from a number such as 2 matches neither case and ends here.
    return defaultValue;
}

void ConfigData::Data::SetRemoteValue(const ConfigValue& configValue) {
    (void)configValue;
}

void ConfigData::Data::SetLocalValueFromPreferences() {
    if (const bool* b = std::get_if<bool>(&defaultValue))
        localValue = sw::Prefs::GetInt(name, *b ? 1 : 0) != 0;
    else if (const int* i = std::get_if<int>(&defaultValue))
        localValue = sw::Prefs::GetInt(name, *i);
    else if (const float* f = std::get_if<float>(&defaultValue))
        localValue = sw::Prefs::GetFloat(name, *f);
    else
        localValue = sw::Prefs::GetString(name, std::get<std::string>(defaultValue));
    sw::Log::Info(name + " : " + ValueConversion::ToText(localValue));
    localValue = Checked(config, name, localValue, defaultValue);
}

void ConfigData::Data::SetLocalValue(const Value& value) {
    // Kept in the default's kind, so every read converts from the kind the key declares.
    localValue = ValueConversion::ToKindOf(defaultValue, value);
    // A value the game cannot play with is not stored either.
    const Value checked = Checked(config, name, localValue, defaultValue);
    if (checked != localValue) {
        localValue = checked;
        return;
    }
    if (const bool* b = std::get_if<bool>(&localValue))
        sw::Prefs::SetInt(name, *b ? 1 : 0);
    else if (const int* i = std::get_if<int>(&localValue))
        sw::Prefs::SetInt(name, *i);
    else if (const float* f = std::get_if<float>(&localValue))
        sw::Prefs::SetFloat(name, *f);
    else
        sw::Prefs::SetString(name, std::get<std::string>(localValue));
    sw::Prefs::Save();
}

// The entry's own address is the owner token that RemoveDebugOption hands back, so an entry must
// not move while its option exists; std::map keeps its nodes in place. The callbacks capture the
// key instead and look the entry up again on each call.
void ConfigData::Data::AddDebugOption() {
    const Config key = config;
    sw::DebugOptionInfo info{displayName, kDebugCategory,
                             DefaultValueAttribute::GetSortPriority(key)};
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    // Edits reach the store only in Local mode; in Remote mode they are ignored.
    const auto setter = [key](auto value) {
        // The generic parameter lets one lambda serve the bool, int, float and text options.
        if (ConfigData::Mode() == ConfigMode::Local) ConfigData::SetLocalValue(key, Value(value));
    };
    // The getters pass no mode, so the panel shows the layer of the current mode: in Remote mode a
    // local override is not displayed.
    if (std::holds_alternative<bool>(defaultValue))
        panel.AddBool(
            this, std::move(info), [key] { return ConfigData::GetValue<bool>(key); }, setter);
    else if (std::holds_alternative<int>(defaultValue))
        panel.AddInt(
            this, std::move(info), [key] { return ConfigData::GetValue<int>(key); }, setter);
    else if (std::holds_alternative<float>(defaultValue))
        panel.AddFloat(
            this, std::move(info), [key] { return ConfigData::GetValue<float>(key); }, setter);
    else
        panel.AddText(
            this, std::move(info), [key] { return ConfigData::GetValue<std::string>(key); },
            setter);
}

void ConfigData::Data::RemoveDebugOption() {
    // By owner: a token means nothing to a panel installed after this one.
    sw::Platform::DebugPanel().RemoveOwner(this);
}

// --- the component ---

void ConfigData::Awake() {
    // Set before the options are added, because their getters find the entries through Instance().
    s_instance.Reset(this);
    // Cleared first, so that a scene object without a controller does not keep one found by an
    // earlier Awake.
    s_firebaseController.Reset();
    for (const auto& component : gameObject()->components())
        if (component->TypeName() == kFirebaseControllerType) {
            s_firebaseController.Reset(component.get());
            break;
        }
    // The platform's debug panel needs no set-up of its own.
    for (auto& [config, entry] : store) entry.RemoveDebugOption();
    // The entries may go only after their options are removed, since the panel identifies those
    // options by entry address.
    store.clear();
    for (const Config config : GetConfigs()) {
        // try_emplace builds the entry inside the map, so the address later given to the panel is
        // final. The constructor's exception for a key without a default leaves Awake and skips
        // the remaining keys.
        Data& entry = store.try_emplace(config, config).first->second;
        entry.SetLocalValueFromPreferences();
        // Added after the override is read, so the panel's first read already gives the stored
        // value.
        entry.AddDebugOption();
    }
}

void ConfigData::OnDestroy() {
    for (auto& [config, entry] : store) entry.RemoveDebugOption();
    // Another component may have replaced s_instance in its own Awake; the check keeps this one
    // from clearing it.
    if (s_instance.Get() == this) s_instance.Reset();
}

ConfigData* ConfigData::Instance() {
    return s_instance.Get();
}

sw::Component* ConfigData::FirebaseControllerInstance() {
    return s_firebaseController.Get();
}

// The pointer stays valid until the store is cleared or the component is destroyed, so callers use
// it at once and do not keep it. GetValue turns null into the declared default.
const ConfigData::Data* ConfigData::Find(Config config) {
    const ConfigData* instance = Instance();
    if (!instance) {
        sw::Log::Warning("Config Data not initialized.");
        return nullptr;
    }
    const auto it = instance->store.find(config);
    if (it == instance->store.end()) {
        sw::Log::Warning("Config Data<" + DefaultValueAttribute::KeyText(config) +
                         "> not initialized.");
        return nullptr;
    }
    return &it->second;
}

void ConfigData::SetLocalValue(Config config, const Value& value) {
    ConfigData* instance = Instance();
    if (!instance) return;
    const auto it = instance->store.find(config);
    if (it == instance->store.end()) return;
    it->second.SetLocalValue(value);
    // Published last, so a subscriber that reads the key back in Local mode gets the new value. It
    // is also sent when the value did not change or the mode is Remote.
    UpdateConfig().OnNext(config);
}

void ConfigData::SetRemoteValue(Config config, const ConfigValue& value) {
    ConfigData* instance = Instance();
    if (!instance) return;
    const auto it = instance->store.find(config);
    if (it != instance->store.end()) it->second.SetRemoteValue(value);
}

ConfigData::ConfigMode ConfigData::Mode() {
    const ConfigData* instance = Instance();
    return instance ? instance->mode : ConfigMode::Local;
}

void ConfigData::SetMode(ConfigMode value) {
    ConfigData* instance = Instance();
    if (!instance) return;
    instance->mode = value;
    // The mode is already switched here, so reads made by subscribers use the new layer. Setting
    // the same mode again publishes too.
    ChangeConfigMode().OnNext(value);
}

void ConfigData::ChangeModeFromDebugPanel(ConfigMode value) {
    SetMode(value);
    if (value == ConfigMode::Local) ReloadPreferences();
    // Comes after the reload, so that values the panel reads again are the reloaded ones.
    sw::Platform::DebugPanel().NotifyValuesChanged();
}

sw::Subject<ConfigData::ConfigMode>& ConfigData::ChangeConfigMode() {
    // A function-local static belongs to no component, so code can subscribe before Awake and
    // stays subscribed when the component is replaced.
    static sw::Subject<ConfigMode> stream;
    return stream;
}

sw::Subject<Config>& ConfigData::UpdateConfig() {
    static sw::Subject<Config> stream;
    return stream;
}

std::vector<Config> ConfigData::GetConfigs() {
    std::vector<Config> configs;
    configs.reserve(kConfigCount);
    for (int i = 0; i < kConfigCount; ++i) configs.push_back(static_cast<Config>(i));
    return configs;
}

std::vector<std::string> ConfigData::GetConfigKeys() {
    std::vector<std::string> keys;
    keys.reserve(kConfigCount);
    for (const Config config : GetConfigs()) keys.push_back(DefaultValueAttribute::KeyText(config));
    return keys;
}

// A key without a declared default is left out here, whereas building its entry would throw. The
// map orders the result by key name, not by enum value.
std::map<std::string, Value> ConfigData::GetDefaults() {
    std::map<std::string, Value> defaults;
    for (const Config config : GetConfigs())
        if (auto declared = DefaultValueAttribute::GetDefaultValue(config))
            defaults.emplace(DefaultValueAttribute::KeyText(config), std::move(*declared));
    return defaults;
}

// Changes the local values without publishing on UpdateConfig.
void ConfigData::ReloadPreferences() {
    ConfigData* instance = Instance();
    if (!instance) return;
    for (auto& [config, entry] : instance->store) entry.SetLocalValueFromPreferences();
}

void ConfigData::CopyRemoteToLocal() {
    ConfigData* instance = Instance();
    if (!instance) return;
    for (auto& [config, entry] : instance->store) {
        if (!DefaultValueAttribute::GetDefaultValue(config)) continue;
        // A key without a remote value keeps its local one (copying the stand-in default
        // would wipe the player's overrides).
        if (!entry.remoteValue) continue;
        // Calls the entry directly, so the value is converted and stored but UpdateConfig stays
        // silent.
        entry.SetLocalValue(*entry.remoteValue);
    }
}

void ConfigData::CloseDebugPanel() {
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    if (panel.IsOpen()) panel.Close();
}
