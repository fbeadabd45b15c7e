/*
 * Checks that a config row shows a key's name and its current value as text, for bool, int, float
 * and string keys. Each case builds a row by hand with its two text children, initialises it for
 * one key and compares both labels with fixed strings. The values come from the ConfigData
 * component, which is therefore started first.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataTestEnvironment.h"
#include "data/CheckRemoteConfigItem.h"
#include "engine/ui/Text.h"

namespace {

class CheckRemoteConfigItemTest : public DataTestEnvironment {
protected:
    // Both text references are set before the row is returned, because the caller runs Init on it
    // straight away and then reads the labels through them.
    CheckRemoteConfigItem* Row() {
        sw::GameObject* row = sw::GameObject::Create("Row");
        auto* item = row->AddComponent<CheckRemoteConfigItem>();
        item->key = sw::GameObject::Create("Key", row->transform())->AddComponent<sw::Text>();
        item->value = sw::GameObject::Create("Value", row->transform())->AddComponent<sw::Text>();
        return item;
    }
};

TEST_F(CheckRemoteConfigItemTest, ShowsTheKeyNameAndItsCurrentValueInText) {
    StartConfig();
    // Moves the value off its default of 7, so the row has to show the current 7.25 and not the
    // declared default.
    ConfigData::SetLocalValue(Config::PlayerSpeedX, 7.25f);
    struct Case {
        Config config;
        const char* kind;
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{Config::EnableProdDebug, "bool", "EnableProdDebug", "False"},
                          Case{Config::is_rock_body_shake, "bool", "is_rock_body_shake", "True"},
                          Case{Config::StageOrderBank, "int", "StageOrderBank", "34"},
                          Case{Config::PlayerSpeedX, "float", "PlayerSpeedX", "7.25"},
                          Case{Config::RouletteRangeCenter, "float", "RouletteRangeCenter", "0.2"},
                          Case{Config::NotificationTime, "string", "NotificationTime", "19:00"}}) {
        CheckRemoteConfigItem* row = Row();
        // Init takes the value's kind as a template argument, so the kind named in the table is
        // turned into a type here.
        const std::string kind = c.kind;
        if (kind == "bool")
            row->Init<bool>(c.config);
        else if (kind == "int")
            row->Init<int>(c.config);
        else if (kind == "float")
            row->Init<float>(c.config);
        else
            row->Init<std::string>(c.config);
        EXPECT_EQ(row->key->text(), c.key);
        EXPECT_EQ(row->value->text(), c.value) << c.key;
    }
}

}  // namespace
