#pragma once

#include <array>
#include <string_view>

#include "game/stage/SceneList.h"

// The scene names of the build: SceneName::STAGE01 is "Stage01".
class SceneName {
public:
#define STACKWICH_SCENE_NAME(id, text) static constexpr const char* id = text;
    STACKWICH_SCENES(STACKWICH_SCENE_NAME)
#undef STACKWICH_SCENE_NAME

    // Every name, in build order (the index is the scene's SceneNo).
    static constexpr std::array All = {
#define STACKWICH_SCENE_ENTRY(id, text) std::string_view(text),
        STACKWICH_SCENES(STACKWICH_SCENE_ENTRY)
#undef STACKWICH_SCENE_ENTRY
    };
};
