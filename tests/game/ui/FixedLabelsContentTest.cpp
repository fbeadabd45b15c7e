/*
 * Builds the game's UI from its content files and reports each text with letters that would read
 * the same in every language, and each localisation key that a language table lacks. The first
 * test builds two scenes, hands every root to CheckLabels, and collects the template names found
 * in the scene JSON. It then builds and checks those templates too, following the names they hold
 * in turn. The second test pins down HasLetters, the filter that decides which unlocalised texts
 * count as words.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/Localization.h"
#include "data/LocalizationTable.h"
#include "data/SetLocalization.h"
#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace {

// Developer screens and stand-ins for the publisher's own views, by object name wherever
// they sit: the player never reads them.
const std::set<std::string> kDeveloperObjects = {
    "DebugWindow", "EnableProdDebug",    "CheckRemoteConfigItem", "debugBtn",
    "debugpenl",   "SimulatedAdOverlay", "SimulatedNativeAd"};

bool ForDevelopers(const sw::GameObject* go) {
    // The walk starts at the object itself, so a text is exempt when it or any ancestor has a
    // listed name.
    for (const sw::Transform* t = go->transform(); t; t = t->parent())
        if (kDeveloperObjects.count(t->gameObject()->name())) return true;
    return false;
}

// Texts that read the same in every language: the logo, multipliers and food counts.
const std::regex kSameInEveryLanguage(R"(STACKWICH|(x|×) ?[0-9]+)");

// Letters of any script: ASCII ones, and every character outside ASCII (CJK, kana).
bool HasLetters(const std::string& text) {
    const std::string plain = std::regex_replace(text, std::regex("<[^>]*>"), "");
    // The whole text has to fit: "x5" is exempt, "x5 coins" is not. Without this step "×2" would
    // count as words, because its sign lies outside ASCII.
    if (std::regex_match(plain, kSameInEveryLanguage)) return false;
    // Bytes are read as unsigned: a signed char could never reach 0x80, and isalpha is undefined
    // for negative values other than EOF.
    for (const unsigned char c : plain)
        if (c >= 0x80 || std::isalpha(c)) return true;
    return false;
}

std::string PathOf(const sw::GameObject* go) {
    std::string path = go->name();
    for (const sw::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Every template a content file names: instances, and template fields of its components.
void CollectTemplates(const sw::Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Any string that resolves to a template counts, whatever field it stands in. Names may be
        // added twice; the caller filters repeats.
        if (!s.empty() && s.find(' ') == std::string::npos && sw::Content::TemplateExists(s))
            out.push_back(s);
    } else if (j.is_array() || j.is_object()) {
        for (const auto& item : j) CollectTemplates(item, out);
    }
}

// Checks every text of one built file; `file` names it in failures.
void CheckLabels(const std::string& file, const sw::GameObject& root,
                 const std::vector<const LocalizationTable*>& tables) {
    // Collects the texts that a setter drives, so that the second loop can report the rest. A
    // setter without a table adds none, so its texts can be reported there as well.
    std::set<const sw::Text*> localised;
    for (const SetLocalization* setter : root.GetComponentsInChildren<SetLocalization>(true)) {
        const std::string where = file + ": " + PathOf(setter->gameObject());
        const sw::Text* layers[] = {setter->mainText.Get(), setter->outlineText.Get(),
                                    setter->castShadowText.Get()};
        EXPECT_TRUE(layers[0] || layers[1] || layers[2] || setter->image.Get())
            << where << ": SetLocalization points at no label";
        // Not woken yet: an unset table is the one on the setter's object.
        const auto* table = dynamic_cast<const Localization*>(
            setter->localization ? setter->localization.Get()
                                 : setter->GetComponent<LocalizationBase>());
        // The cast gives null for a missing component as well as for one of another type, so both
        // end up here.
        if (!table || (table->key.empty() && table->data.empty())) {
            ADD_FAILURE() << where << ": SetLocalization without a table";
            continue;
        }
        for (const LocalizationTable* language : tables)
            EXPECT_NE(language->Find(table->key), nullptr)
                << where << ": \"" << table->key << "\" missing in the "
                << sw::EnumToString(language->language) << " table";
        for (const sw::Text* layer : layers)
            if (layer) localised.insert(layer);
    }
    for (const sw::Text* text : root.GetComponentsInChildren<sw::Text>(true)) {
        if (ForDevelopers(text->gameObject()) || localised.count(text) || !HasLetters(text->text()))
            continue;
        ADD_FAILURE() << file << ": " << PathOf(text->gameObject()) << " shows \"" << text->text()
                      << "\" in every language";
    }
}

TEST(FixedLabelsContentTest, EveryWordOnScreenIsLocalisedInEveryTable) {
    sw::Engine engine;
    const std::vector<const LocalizationTable*> tables = LocalizationTable::All();
    // With no tables the loop over languages in CheckLabels would pass without checking a key.
    ASSERT_EQ(tables.size(), 3u) << "English, Simplified Chinese, Japanese";

    std::vector<std::string> templates;
    std::set<std::string> seen;
    for (const char* scene : {"Loading", "Main"}) {
        std::vector<std::unique_ptr<sw::GameObject>> roots;
        std::string error;
        ASSERT_TRUE(sw::Content::BuildScene(scene, roots, error)) << error;
        for (const auto& root : roots) CheckLabels(scene, *root, tables);
        CollectTemplates(*sw::Content::LoadJson(std::string("scenes/") + scene), templates);
    }
    // Templates may name each other in a circle; `seen` ends the walk because a name is expanded
    // only the first time.
    while (!templates.empty()) {
        // Copied, since pop_back destroys the element.
        const std::string name = templates.back();
        templates.pop_back();
        if (!seen.insert(name).second) continue;
        std::string error;
        const std::unique_ptr<sw::GameObject> root = sw::Content::BuildTemplate(name, error);
        ASSERT_NE(root, nullptr) << error;
        CheckLabels(name, *root, tables);
        CollectTemplates(*sw::Content::LoadJson("prefabs/" + name), templates);
    }
    // Catches a walk that finds too little, which would otherwise pass quietly.
    EXPECT_TRUE(seen.count("UI/GDPR_UI") && seen.count("UI/SDKUseUI"))
        << "the templates the scenes name are walked";
}

TEST(FixedLabelsContentTest, TheCheckSeesLettersOfEveryScriptButNotNumbersOrTheLogo) {
    struct Case {
        const char* text;
        bool words;
    };
    const Case cases[] = {
        {"PLAY", true},    {"<b>FAILED</b>", true},      {"开始", true},     {"スタート", true},
        {"12 345", false}, {"<size=40>0</size>", false}, {"x5", false},      {"x 1", false},
        {"×2", false},     {"<b>STACKWICH</b>", false},  {"x5 coins", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HasLetters(c.text), c.words) << c.text;
}

}  // namespace
