/*
 * Gives the device's interface language a fixed number and a fixed text name. A locale string goes
 * through SystemLanguageFromLocale to become one of the enum values, with Unknown as the answer
 * when nothing matches, so callers need no separate failure path. The name table at the end pairs
 * the same values with strings for the reflection code, and has to grow together with the enum.
 */
#pragma once

#include <string_view>

#include "engine/content/Reflection.h"

namespace sw {

// The device's user-interface language. The numbers are stored in save data: append only.
enum class SystemLanguage {
    // Zero is a real language here, so a value-initialised SystemLanguage{} reads as Afrikaans and
    // not as Unknown; set Unknown explicitly where no language has been determined.
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    // Chinese has three separate values: this one, 40 and 41. A switch or comparison that handles
    // only this one misses ChineseSimplified and ChineseTraditional.
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    // Out of alphabetical order because moving it up beside Chinese would shift the stored numbers
    // after it.
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    // Not a count or an end marker to keep last: the next language added takes 43 and goes after
    // it.
    Unknown = 42,
};

// The language of a POSIX locale name or a language tag ("de_DE.UTF-8", "zh-Hant", "pt");
// Unknown for "C", "POSIX", empty or unlisted languages.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace sw

// Every enumerator appears here once, spelled as in the enum. The table sits outside the
// namespace, hence the full qualification.
SW_ENUM_NAMES(
    sw::SystemLanguage, {"Afrikaans", sw::SystemLanguage::Afrikaans},
    {"Arabic", sw::SystemLanguage::Arabic}, {"Basque", sw::SystemLanguage::Basque},
    {"Belarusian", sw::SystemLanguage::Belarusian}, {"Bulgarian", sw::SystemLanguage::Bulgarian},
    {"Catalan", sw::SystemLanguage::Catalan}, {"Chinese", sw::SystemLanguage::Chinese},
    {"Czech", sw::SystemLanguage::Czech}, {"Danish", sw::SystemLanguage::Danish},
    {"Dutch", sw::SystemLanguage::Dutch}, {"English", sw::SystemLanguage::English},
    {"Estonian", sw::SystemLanguage::Estonian}, {"Faroese", sw::SystemLanguage::Faroese},
    {"Finnish", sw::SystemLanguage::Finnish}, {"French", sw::SystemLanguage::French},
    {"German", sw::SystemLanguage::German}, {"Greek", sw::SystemLanguage::Greek},
    {"Hebrew", sw::SystemLanguage::Hebrew}, {"Hungarian", sw::SystemLanguage::Hungarian},
    {"Icelandic", sw::SystemLanguage::Icelandic}, {"Indonesian", sw::SystemLanguage::Indonesian},
    {"Italian", sw::SystemLanguage::Italian}, {"Japanese", sw::SystemLanguage::Japanese},
    {"Korean", sw::SystemLanguage::Korean}, {"Latvian", sw::SystemLanguage::Latvian},
    {"Lithuanian", sw::SystemLanguage::Lithuanian}, {"Norwegian", sw::SystemLanguage::Norwegian},
    {"Polish", sw::SystemLanguage::Polish}, {"Portuguese", sw::SystemLanguage::Portuguese},
    {"Romanian", sw::SystemLanguage::Romanian}, {"Russian", sw::SystemLanguage::Russian},
    {"SerboCroatian", sw::SystemLanguage::SerboCroatian}, {"Slovak", sw::SystemLanguage::Slovak},
    {"Slovenian", sw::SystemLanguage::Slovenian}, {"Spanish", sw::SystemLanguage::Spanish},
    {"Swedish", sw::SystemLanguage::Swedish}, {"Thai", sw::SystemLanguage::Thai},
    {"Turkish", sw::SystemLanguage::Turkish}, {"Ukrainian", sw::SystemLanguage::Ukrainian},
    {"Vietnamese", sw::SystemLanguage::Vietnamese},
    {"ChineseSimplified", sw::SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", sw::SystemLanguage::ChineseTraditional},
    {"Unknown", sw::SystemLanguage::Unknown})
