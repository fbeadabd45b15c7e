/*
 * Maps a locale name to a SystemLanguage value. The name is cut down to its language code and the
 * subtags after it; the code is then looked up in a table, ignoring case. Chinese bypasses the
 * table, because its result depends on the subtags. Anything unmatched, including an empty name,
 * gives Unknown.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>

namespace sw {

namespace {

struct LanguageCode {
    std::string_view code;  // ISO 639-1, with the older and alternative codes some systems use
    SystemLanguage language;
};

// Several codes may share a language, as "no", "nb" and "nn" do. Chinese has no entry, since "zh"
// is handled before the search.
constexpr std::array kCodes = {
    LanguageCode{"af", SystemLanguage::Afrikaans},
    LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},
    LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},
    LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"cs", SystemLanguage::Czech},
    LanguageCode{"da", SystemLanguage::Danish},
    LanguageCode{"nl", SystemLanguage::Dutch},
    LanguageCode{"en", SystemLanguage::English},
    LanguageCode{"et", SystemLanguage::Estonian},
    LanguageCode{"fo", SystemLanguage::Faroese},
    LanguageCode{"fi", SystemLanguage::Finnish},
    LanguageCode{"fr", SystemLanguage::French},
    LanguageCode{"de", SystemLanguage::German},
    LanguageCode{"el", SystemLanguage::Greek},
    LanguageCode{"he", SystemLanguage::Hebrew},
    LanguageCode{"iw", SystemLanguage::Hebrew},
    LanguageCode{"hu", SystemLanguage::Hungarian},
    LanguageCode{"is", SystemLanguage::Icelandic},
    LanguageCode{"id", SystemLanguage::Indonesian},
    LanguageCode{"in", SystemLanguage::Indonesian},
    LanguageCode{"it", SystemLanguage::Italian},
    LanguageCode{"ja", SystemLanguage::Japanese},
    LanguageCode{"ko", SystemLanguage::Korean},
    LanguageCode{"lv", SystemLanguage::Latvian},
    LanguageCode{"lt", SystemLanguage::Lithuanian},
    LanguageCode{"no", SystemLanguage::Norwegian},
    LanguageCode{"nb", SystemLanguage::Norwegian},
    LanguageCode{"nn", SystemLanguage::Norwegian},
    LanguageCode{"pl", SystemLanguage::Polish},
    LanguageCode{"pt", SystemLanguage::Portuguese},
    LanguageCode{"ro", SystemLanguage::Romanian},
    LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"sh", SystemLanguage::SerboCroatian},
    LanguageCode{"sr", SystemLanguage::SerboCroatian},
    LanguageCode{"hr", SystemLanguage::SerboCroatian},
    LanguageCode{"bs", SystemLanguage::SerboCroatian},
    LanguageCode{"sk", SystemLanguage::Slovak},
    LanguageCode{"sl", SystemLanguage::Slovenian},
    LanguageCode{"es", SystemLanguage::Spanish},
    LanguageCode{"sv", SystemLanguage::Swedish},
    LanguageCode{"th", SystemLanguage::Thai},
    LanguageCode{"tr", SystemLanguage::Turkish},
    LanguageCode{"uk", SystemLanguage::Ukrainian},
    LanguageCode{"vi", SystemLanguage::Vietnamese},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values other than EOF, which a
        // plain char above 127 can become.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Chinese is split by script: an explicit script subtag wins, else the region decides.
SystemLanguage ChineseVariant(std::string_view rest) {
    // Only remembered, not returned at once, because a later script subtag may overrule the
    // region: "HK-Hans" sets this and still ends as simplified.
    bool traditional = false;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("_-");
        // Without a further separator, end is npos and substr takes all that remains.
        const std::string_view part = rest.substr(0, end);
        if (EqualsIgnoreCase(part, "hant")) return SystemLanguage::ChineseTraditional;
        if (EqualsIgnoreCase(part, "hans")) return SystemLanguage::ChineseSimplified;
        if (EqualsIgnoreCase(part, "tw") || EqualsIgnoreCase(part, "hk") ||
            EqualsIgnoreCase(part, "mo"))
            traditional = true;
        if (end == std::string_view::npos) break;
        // Skips the subtag and its separator; end is a valid index here, so the count never
        // exceeds the size.
        rest.remove_prefix(end + 1);
    }
    // With no script and none of the three regions, as in plain "zh" or "zh_CN", the result is
    // simplified.
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

}  // namespace

// For example, "pt-BR" gives code "pt" and rest "BR", and returns Portuguese; the rest counts only
// for Chinese. The whole code must match, so "eng" finds nothing.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "ll_CC.codeset@modifier": the codeset and modifier do not name a language.
    const size_t tail = locale.find_first_of(".@");
    // This must come before splitting: uncut, "zh_TW.UTF-8" would yield the subtags "TW.UTF" and
    // "8", miss the region and come out as simplified.
    if (tail != std::string_view::npos) locale = locale.substr(0, tail);
    const size_t sep = locale.find_first_of("_-");
    const std::string_view code = locale.substr(0, sep);
    // The npos case needs its own branch, as npos + 1 wraps to 0 and would return the whole name
    // as the rest.
    const std::string_view rest =
        sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
    if (EqualsIgnoreCase(code, "zh")) return ChineseVariant(rest);
    for (const LanguageCode& entry : kCodes)
        if (EqualsIgnoreCase(code, entry.code)) return entry.language;
    return SystemLanguage::Unknown;
}

}  // namespace sw
