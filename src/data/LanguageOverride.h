#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

// The --language option of the desktop builds: the device reports the given language instead
// of the one its locale variables name, so labels (and the stored language while it follows
// the device) change with it.
class LanguageOverride {
public:
    // A member name of the language list in any case ("Japanese", "chinesesimplified") or a
    // locale or language tag ("ja", "zh_CN.UTF-8", "zh-Hant"); none for anything else.
    static std::optional<sw::SystemLanguage> Parse(std::string_view text);
    // False, with a warning, when the text names no language or the device cannot be told
    // (a phone reports its own); the device's language then stays.
    static bool Apply(std::string_view text);
};
