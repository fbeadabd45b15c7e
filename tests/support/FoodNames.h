/*
 * Reads the food names out of the main scene's JSON under the current asset root, so a test that
 * swaps the root gets that root's list.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"

namespace sw::test {

// The food templates' names in FoodType order ("Tomato", ...), as the game scene's
// controller lists them ("Food/Tomato").
inline std::vector<std::string> FoodNames() {
    std::ifstream in(Content::AssetRoot() / "scenes/Main.json");
    // With exceptions off, a missing or malformed file parses to a discarded value, which is no
    // object, so the result is empty.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (!scene.is_object()) return names;
    // The prefix is cut by length, 5 characters, without being compared: "Food/Tomato" gives
    // "Tomato".
    for (const nlohmann::json& object : scene.value("objects", nlohmann::json::array()))
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameManager")
                for (const nlohmann::json& ref :
                     component.value("FoodPrefabList", nlohmann::json::array()))
                    names.push_back(ref.get<std::string>().substr(sizeof("Food/") - 1));
    return names;
}

}  // namespace sw::test
