/*
 * Tests how a label gets its words, font, colours and picture in the right language. Localization
 * holds one list of entries, authored ones followed by the rows that the language tables have for
 * its key, and picks one by language; SetLocalization applies that entry to the text layers and
 * the image. The helpers build a label inactive, wire it up and wake it, and most tests then step
 * the engine one frame before reading the layers. Later tests cover the language override, tables
 * read from files, and the shipped tables against the option menu.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataTestEnvironment.h"
#include "data/Data.h"
#include "data/DataType.h"
#include "data/LanguageOverride.h"
#include "data/Localization.h"
#include "data/LocalizationData.h"
#include "data/LocalizationTable.h"
#include "data/SetLocalization.h"
#include "data/StaticValues.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AssetFolder.h"

namespace {

using Lang = sw::SystemLanguage;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kShadow = 6.0f;
// The insets are not zero, so a shift added to them can be told from an offset that was simply
// overwritten.
const glm::vec2 kInsetMin{10.0f, 5.0f};
const glm::vec2 kInsetMax{-10.0f, -5.0f};

// The material's colour is what a text layer is expected to show once the entry is applied.
std::shared_ptr<sw::Material> FontMaterial(const char* name, sw::Color color) {
    auto material = std::make_shared<sw::Material>(name, "Text");
    material->SetColor(color);
    return material;
}

// Leaves the materials and the image unset. An empty font means that the entry names none, and the
// label then keeps its own.
std::shared_ptr<const LocalizationDataBase> Entry(Lang language, std::string text,
                                                  std::string font = {}) {
    auto entry = std::make_shared<LocalizationData>();
    entry->language = language;
    entry->uiText.text = std::move(text);
    entry->uiText.font = std::move(font);
    return entry;
}

// A label of three stacked layers and a picture, as an authored banner has them.
struct Label {
    // These pointers do not own anything: they refer to scene objects and dangle once root is
    // destroyed.
    sw::GameObject* root = nullptr;
    Localization* table = nullptr;
    SetLocalization* setter = nullptr;
    sw::Text* main = nullptr;
    sw::Text* outline = nullptr;
    sw::Text* shadow = nullptr;
    sw::Image* image = nullptr;

    static sw::RectTransform* Rect(const sw::Text* t) {
        return t->GetComponent<sw::RectTransform>();
    }
};

// MakeLabel is enough for a test that looks only at the table, whose rows are there once the label
// has woken. StartLabel also runs a frame, so that the entry has been applied before the layers
// are read.
class LocalizationTest : public DataTestEnvironment {
protected:
    // Built inactive so the table and the references are in place when it wakes.
    Label MakeLabel(std::vector<std::shared_ptr<const LocalizationDataBase>> data,
                    const std::string& key = {}) {
        Label l;
        l.root = sw::GameObject::Create("Banner");
        l.root->SetActive(false);
        l.root->AddComponent<sw::RectTransform>();
        // Each layer gets the same stretched rectangle and recognisable authored text, font and
        // colour, so a test can see which of them an entry replaced.
        auto layer = [&](const char* name) {
            sw::GameObject* go = sw::GameObject::Create(name, l.root->transform());
            auto* rect = go->AddComponent<sw::RectTransform>();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetOffsetMin(kInsetMin);
            rect->SetOffsetMax(kInsetMax);
            auto* text = go->AddComponent<sw::Text>();
            text->SetText("Authored");
            text->SetFont("AuthoredFont");
            text->SetColor(sw::Color{0.1f, 0.2f, 0.3f, 1.0f});
            return text;
        };
        l.shadow = layer("Shadow");
        l.outline = layer("Outline");
        l.main = layer("Main");
        l.image = sw::GameObject::Create("Picture", l.root->transform())->AddComponent<sw::Image>();
        l.image->SetSprite("AuthoredPicture");
        l.table = l.root->AddComponent<Localization>();
        l.table->data = std::move(data);
        l.table->key = key;
        l.setter = l.root->AddComponent<SetLocalization>();
        l.setter->mainText.Reset(l.main);
        l.setter->outlineText.Reset(l.outline);
        l.setter->castShadowText.Reset(l.shadow);
        l.setter->image.Reset(l.image);
        l.setter->castShadowDistance = kShadow;
        // Waking adds the key's rows behind the authored entries, so data and key both have to be
        // set by now.
        l.root->SetActive(true);
        return l;
    }
    Label StartLabel(std::vector<std::shared_ptr<const LocalizationDataBase>> data,
                     const std::string& key = {}) {
        Label l = MakeLabel(std::move(data), key);
        engine.Step(kFrame);
        return l;
    }
};

TEST_F(LocalizationTest, TheEntryIsTheDeviceLanguagesElseTheDefaultsElseNone) {
    struct Case {
        std::vector<Lang> entries;
        Lang defaultLanguage;
        Lang asked;
        int expected;  // index into entries, -1 for none
    };
    // The order is the asked language, then the table's default, then none. French asked of
    // English and Japanese gives entry 0 when the default is English and entry 1 when it is
    // Japanese. Among equal languages the first wins: Korean falls to the English at index 1, not
    // the one at 2. A lone Chinese entry is not used as a last resort for French.
    const std::vector<Case> cases = {
        {{Lang::English, Lang::Japanese}, Lang::English, Lang::Japanese, 1},
        {{Lang::English, Lang::Japanese}, Lang::English, Lang::French, 0},
        {{Lang::Japanese, Lang::English, Lang::English}, Lang::English, Lang::Korean, 1},
        {{Lang::Japanese, Lang::Japanese}, Lang::English, Lang::Japanese, 0},
        {{Lang::ChineseSimplified}, Lang::English, Lang::French, -1},
        {{Lang::English, Lang::Japanese}, Lang::Japanese, Lang::French, 1},
        {{}, Lang::English, Lang::English, -1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto* table = sw::GameObject::Create("Table")->AddComponent<Localization>();
        for (Lang lang : cases[i].entries) table->data.push_back(Entry(lang, "x"));
        // Appended last, so the indices in the cases still match the list.
        table->data.push_back(nullptr);  // an unset slot is passed over
        table->defaultLanguage = cases[i].defaultLanguage;
        // Pointers are compared because all the entries carry the same text "x", and duplicates of
        // a language could not be told apart otherwise.
        const LocalizationDataBase* expected =
            cases[i].expected < 0 ? nullptr
                                  : table->data[static_cast<size_t>(cases[i].expected)].get();
        EXPECT_EQ(table->GetLocalizationData(cases[i].asked), expected) << "case " << i;
    }
}

TEST_F(LocalizationTest, EveryLayerTakesTheEntryAndTheShadowIsShiftedRightAndDown) {
    // The library is reached through static calls and outlives the test, so the sprite is
    // unregistered again at the end.
    sw::SpriteLibrary::Register(std::make_shared<sw::Sprite>(
        "JapaneseBanner", 2, 2, [](int, int) { return sw::Color::White(); }));
    auto japanese = std::make_shared<LocalizationData>();
    japanese->language = Lang::Japanese;
    japanese->uiText.text = "設定";
    japanese->uiText.font = "JapaneseFont";
    japanese->uiText.mainMaterial = FontMaterial("Face", sw::Color{1, 1, 1, 1});
    japanese->uiText.outlineMaterial = FontMaterial("Outline", sw::Color{0, 0, 0, 1});
    japanese->uiText.castShadowMaterial = FontMaterial("Shadow", sw::Color{0, 0, 0, 0.5f});
    japanese->uiImage = sw::SpriteLibrary::Load("JapaneseBanner");
    // The Japanese entry stands second, so it has to be chosen by language and not by position.
    const Label l = StartLabel({Entry(Lang::English, "SETTINGS"), japanese});

    EXPECT_EQ(l.main->text(), "設定");
    EXPECT_EQ(l.outline->text(), "設定");
    EXPECT_EQ(l.shadow->text(), "設定");
    for (const sw::Text* t : {l.main, l.outline, l.shadow}) EXPECT_EQ(t->font(), "JapaneseFont");
    EXPECT_EQ(l.main->color(), (sw::Color{1, 1, 1, 1}));
    EXPECT_EQ(l.outline->color(), (sw::Color{0, 0, 0, 1}));
    EXPECT_EQ(l.shadow->color(), (sw::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(l.image->sprite(), "JapaneseBanner");

    // The single distance of 6 becomes (6, -6): right, and down because y grows upwards.
    const glm::vec2 shift{kShadow, -kShadow};
    EXPECT_EQ(l.setter->offsetCastShadow, shift);
    // Round 0 checks what the start applied, then applies the entry again; round 1 checks that
    // second application. A shift that added up would put the lower corner at (22, -7) by then.
    for (int round = 0; round < 2; ++round) {
        // A second application starts from the creation insets again.
        EXPECT_EQ(Label::Rect(l.main)->offsetMin(), kInsetMin) << round;
        EXPECT_EQ(Label::Rect(l.outline)->offsetMax(), kInsetMax) << round;
        // In numbers, (10, 5) becomes (16, -1) and (-10, -5) becomes (-4, -11). Both corners move
        // by the same amount, so the shadow keeps its size.
        EXPECT_EQ(Label::Rect(l.shadow)->offsetMin(), kInsetMin + shift) << round;
        EXPECT_EQ(Label::Rect(l.shadow)->offsetMax(), kInsetMax + shift) << round;
        l.setter->SetLocalize(Lang::Japanese);
    }
    sw::SpriteLibrary::Unregister("JapaneseBanner");
}

TEST_F(LocalizationTest, WhatTheEntryLeavesOutStaysAsAuthored) {
    // This entry has no font, material or image. Its text is empty too, but text is applied even
    // so, unlike an empty font name.
    const Label l = StartLabel({Entry(Lang::Japanese, "")});
    EXPECT_EQ(l.main->text(), "") << "an empty entry text gives an empty label";
    EXPECT_EQ(l.main->font(), "AuthoredFont");
    EXPECT_EQ(l.outline->color(), (sw::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(l.image->sprite(), "AuthoredPicture");
}

TEST_F(LocalizationTest, WithoutAnEntryForTheDeviceOrEnglishTheLabelKeepsItsContent) {
    // Set before the label starts, because the language is looked up then. The list has neither
    // French nor the default English, so the lookup finds nothing and no layer is touched.
    device().SetLanguage(Lang::French);
    const Label l = StartLabel(
        {Entry(Lang::Japanese, "設定", "JapaneseFont"), Entry(Lang::ChineseSimplified, "设置")});
    for (const sw::Text* t : {l.main, l.outline, l.shadow}) {
        EXPECT_EQ(t->text(), "Authored");
        EXPECT_EQ(t->font(), "AuthoredFont");
    }
    EXPECT_EQ(Label::Rect(l.shadow)->offsetMin(), kInsetMin) << "nothing applied, nothing moved";
}

// Sets a locale variable for one case and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name has to outlive the object; a string
    // literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, because the text that getenv returns may be changed or freed by
        // the setenv that follows.
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // An empty old_ means that the variable did not exist. It is then removed rather than set to
    // an empty text, which a reader could treat differently.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(LocalizationTest, LabelsFollowTheDeviceOrTheOverrideButNeverTheStoredChoice) {
    struct Case {
        const char* locale;          // what the device reads from LC_ALL
        std::optional<Lang> stored;  // the player's stored choice
        const char* override;        // --language, or null
        const char* label;           // "option.title" as shown
        Lang currentLanguage;        // StaticValues::CurrentLanguage()
    };
    // The label and CurrentLanguage() may differ. On an English device with Japanese stored, the
    // label says SETTINGS while CurrentLanguage() is Japanese. With English stored and zh-Hans as
    // the override, the label is Chinese and CurrentLanguage() stays English. For zh_TW there is
    // no table in Traditional Chinese, so the label falls back to English although
    // CurrentLanguage() reports the device's language.
    const std::vector<Case> cases = {
        {"en_US.UTF-8", std::nullopt, nullptr, "SETTINGS", Lang::English},
        {"ja_JP.UTF-8", std::nullopt, nullptr, "設定", Lang::Japanese},
        {"zh_CN.UTF-8", std::nullopt, nullptr, "设置", Lang::ChineseSimplified},
        {"en_US.UTF-8", Lang::Japanese, nullptr, "SETTINGS", Lang::Japanese},
        {"en_US.UTF-8", std::nullopt, "ja", "設定", Lang::Japanese},
        {"ja_JP.UTF-8", Lang::English, "zh-Hans", "设置", Lang::English},
        {"ja_JP.UTF-8", std::nullopt, "ChineseSimplified", "设置", Lang::ChineseSimplified},
        {"fr_FR.UTF-8", std::nullopt, nullptr, "SETTINGS", Lang::French},
        {"zh_TW.UTF-8", std::nullopt, nullptr, "SETTINGS", Lang::ChineseTraditional},
        {"ja_JP.UTF-8", std::nullopt, "Klingon", "設定", Lang::Japanese},
    };
    for (const Case& c : cases) {
        ScopedEnv env("LC_ALL", c.locale);
        // Drops the Japanese set by the environment and any override from the case before; while
        // one is in place, LC_ALL has no say.
        device().ClearLanguageOverride();
        // The store lasts through the whole loop, so a case without a choice has to write -1 to
        // undo the one an earlier case stored.
        if (c.stored)
            StaticValues::SetCurrentLanguage(*c.stored);
        else
            Data::SetValue(DataType::CurrentLanguage, -1);
        if (c.override) {
            sw::LogCapture log;
            // Klingon is the one name here that is no language: Apply refuses it with a warning,
            // and the label follows the device as if no override were given.
            const bool known = std::string(c.override) != "Klingon";
            EXPECT_EQ(LanguageOverride::Apply(c.override), known) << c.override;
            EXPECT_EQ(log.Count(sw::LogLevel::Warning), known ? 0u : 1u) << c.override;
        }
        // There are no authored entries, so the text can only come from the tables' rows for this
        // key.
        const Label l = StartLabel({}, "option.title");
        EXPECT_EQ(l.main->text(), c.label) << c.locale << " / " << (c.override ? c.override : "-");
        EXPECT_EQ(StaticValues::CurrentLanguage(), c.currentLanguage) << c.locale;
        // Removes the label before the next case steps the engine. The pointers in l are invalid
        // from here on.
        sw::DestroyImmediate(l.root);
    }
}

TEST_F(LocalizationTest, TheOverrideNamesLanguagesByNameOrLocale) {
    struct Case {
        const char* text;
        std::optional<Lang> language;
    };
    // A language name matches in either case, and a locale may carry a region and an encoding.
    // Chinese is told apart by script in zh-Hans and by region in zh_TW. "C" is a valid locale but
    // names no language, so it gives nothing, as the empty text does.
    const std::vector<Case> cases = {
        {"Japanese", Lang::Japanese},
        {"japanese", Lang::Japanese},
        {"ja", Lang::Japanese},
        {"ja_JP.UTF-8", Lang::Japanese},
        {"zh-Hans", Lang::ChineseSimplified},
        {"zh_TW", Lang::ChineseTraditional},
        {"en", Lang::English},
        {"Unknown", std::nullopt},
        {"", std::nullopt},
        {"C", std::nullopt},
        {"xx", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageOverride::Parse(c.text), c.language) << c.text;
}

TEST_F(LocalizationTest, AKeyTakesItsRowsFromEveryLanguageTableInOrder) {
    const Label l = MakeLabel({Entry(Lang::Korean, "설정")}, "option.sound");
    // One authored entry plus one row from each of three tables. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(l.table->data.size(), 4u);
    EXPECT_EQ(l.table->data[0]->Language(), Lang::Korean) << "authored entries come first";
    EXPECT_EQ(l.table->data[1]->Language(), Lang::English);
    EXPECT_EQ(l.table->data[2]->Language(), Lang::ChineseSimplified);
    EXPECT_EQ(l.table->data[3]->Language(), Lang::Japanese);
    EXPECT_EQ(l.table->data[3]->UIText().Text(), "サウンド");

    // A new key replaces the table rows, not the authored entry.
    l.table->SetKey("option.vibration");
    // Still four: had the new rows been added to the old ones, there would be seven.
    ASSERT_EQ(l.table->data.size(), 4u);
    EXPECT_EQ(l.table->data[0]->UIText().Text(), "설정");
    EXPECT_EQ(l.table->data[1]->UIText().Text(), "VIBRATION");
}

TEST_F(LocalizationTest, AKeyNoTableKnowsIsToldAndTheLabelKeepsItsText) {
    // Starts before the label is built, because the missing key is reported while StartLabel runs.
    sw::LogCapture log;
    const Label l = StartLabel({}, "no.such.key");
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning,
                             "Localization: no language table has the key \"no.such.key\""));
    EXPECT_EQ(l.main->text(), "Authored");
}

TEST_F(LocalizationTest, TablesFromContentFallBackToEnglishRowByRow) {
    // Tables read earlier may still be cached, and the files written below would then be ignored.
    // The second call at the end drops these temporary tables again, after the inner block has
    // removed their folder.
    sw::Content::ClearCaches();
    {
        sw::test::AssetFolder assets;
        // Broken and Missing are listed on purpose between and after the good tables: each has to
        // be reported without stopping the others from loading.
        assets.Write(
            "settings/Localization/Tables.json",
            R"({"tables": ["Localization/English", "Localization/Broken", "Localization/Japanese", "Localization/Missing"]})");
        // A row is either a plain text, as for "a", or an object that can also name a font, as for
        // "b".
        assets.Write(
            "settings/Localization/English.json",
            R"({"language": "English", "entries": {"a": "A", "b": {"uiText": {"text": "B", "font": "Wide"}}}})");
        // Has no row for "b", so that key has to fall back to English while "a" does not.
        assets.Write("settings/Localization/Japanese.json",
                     R"({"language": "Japanese", "entries": {"a": "エー"}})");
        // A row may not name a language of its own, so this one is refused and never competes with
        // the Japanese "a".
        assets.Write("settings/Localization/Broken.json",
                     R"({"language": "Japanese", "entries": {"a": {"language": "English"}}})");
        assets.Write("settings/Hello.json",
                     R"({"language": "Japanese", "uiText": {"text": "やあ"}})");
        // The data list mixes the three accepted forms: an empty slot, the name of an entry asset,
        // here settings/Hello.json, and an entry written inline. The "." makes mainText the Text
        // on the same object.
        assets.Write("prefabs/Hello.json", R"({"name": "Hello", "components": [
            {"type": "Text", "text": "Authored"},
            {"type": "Localization", "data": [null, "Hello", {"uiText": {"text": "Hi"}}]},
            {"type": "SetLocalization", "mainText": "."}]})");

        sw::LogCapture log;
        // The device is still Japanese, so "a" takes the Japanese row and "b" the English one,
        // font included.
        const Label a = StartLabel({}, "a");
        const Label b = StartLabel({}, "b");
        EXPECT_EQ(a.main->text(), "エー");
        EXPECT_EQ(b.main->text(), "B");
        EXPECT_EQ(b.main->font(), "Wide");
        EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "a row takes the table's language"));
        EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "Localization/Missing"));

        // Entries written in the label's own file: inline, or an entry asset by name.
        sw::GameObject* hello = sw::Instantiate("Hello");
        ASSERT_NE(hello, nullptr);
        engine.Step(kFrame);
        EXPECT_EQ(hello->GetComponent<sw::Text>()->text(), "やあ");
        // Neither entry is German, so the default language decides. The inline entry names no
        // language and is found this way, which shows that it counts as English.
        device().SetLanguage(Lang::German);
        hello->GetComponent<SetLocalization>()->SetLocalize(SetLocalization::DeviceLanguage());
        EXPECT_EQ(hello->GetComponent<sw::Text>()->text(), "Hi");
    }
    sw::Content::ClearCaches();
}

TEST_F(LocalizationTest, TheShippedTablesCoverTheSameKeysAndEveryKeyTheMenuUses) {
    const std::vector<const LocalizationTable*> tables = LocalizationTable::All();
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->language, Lang::English) << "English first: the fallback";
    EXPECT_EQ(tables[1]->language, Lang::ChineseSimplified);
    EXPECT_EQ(tables[2]->language, Lang::Japanese);
    // The English keys are the yardstick: each table has to have exactly this set, and the menu's
    // keys have to be in it.
    std::set<std::string> englishKeys;
    for (const auto& [key, row] : tables[0]->entries) englishKeys.insert(key);
    for (const LocalizationTable* table : tables) {
        std::set<std::string> keys;
        for (const auto& [key, row] : table->entries) {
            // Besides having the key, a row needs a text that is not empty, since an empty one
            // would be applied and blank the label.
            keys.insert(key);
            EXPECT_FALSE(row->UIText().Text().empty()) << key;
            EXPECT_EQ(row->Language(), table->language) << key;
        }
        EXPECT_EQ(keys, englishKeys) << sw::EnumToString(table->language);
        // The consent dialog puts the product name where English has {0}.
        for (const auto& [key, row] : tables[0]->entries) {
            // Only English rows with the placeholder matter here; a translation that lost it would
            // show the dialog without the name.
            if (row->UIText().Text().find("{0}") == std::string::npos) continue;
            const auto translated = table->Find(key);
            ASSERT_NE(translated, nullptr) << key;
            EXPECT_NE(translated->UIText().Text().find("{0}"), std::string::npos) << key;
        }
    }

    sw::GameObject* menu = sw::Instantiate("UI/OptionMenu");
    ASSERT_NE(menu, nullptr);
    const std::vector<Localization*> labels = menu->GetComponentsInChildren<Localization>(true);
    // The fixed count keeps the loop below from passing on a menu in which no labels were found.
    EXPECT_EQ(labels.size(), 5u) << "title, two switch labels, two links";
    for (const Localization* label : labels)
        EXPECT_TRUE(englishKeys.count(label->key)) << label->key;
}

}  // namespace
