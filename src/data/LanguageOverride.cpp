/*
 * Turns the text of --language into a language and gives it to the desktop device. Parse tries the
 * member names first and reads the text as a locale only when no name matches. Apply touches the
 * device only after both the parse and the device check have succeeded.
 */
#include "data/LanguageOverride.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can have
    // for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<sw::SystemLanguage> LanguageOverride::Parse(std::string_view text) {
    // The name "Unknown" ends the search with no language instead of going on to the locale
    // reading.
    for (const auto& [name, language] : sw::EnumNames<sw::SystemLanguage>::Values())
        if (EqualsIgnoreCase(text, name))
            return language == sw::SystemLanguage::Unknown
                       ? std::nullopt
                       : std::optional<sw::SystemLanguage>(language);
    const sw::SystemLanguage fromLocale = sw::SystemLanguageFromLocale(text);
    if (fromLocale == sw::SystemLanguage::Unknown) return std::nullopt;
    return fromLocale;
}

bool LanguageOverride::Apply(std::string_view text) {
    const std::optional<sw::SystemLanguage> language = Parse(text);
    if (!language) {
        sw::Log::Warning("--language: \"" + std::string(text) +
                         "\" names no language; the device's language stays");
        return false;
    }
    // The pointer form of the cast gives null for another kind of device, where a reference cast
    // would throw.
    auto* device = dynamic_cast<sw::DesktopDevice*>(&sw::Platform::Device());
    if (!device) {
        sw::Log::Warning("--language: this device reports its own language");
        return false;
    }
    device->SetLanguage(*language);
    return true;
}
