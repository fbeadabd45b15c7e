#pragma once

#include <string_view>

#include "game/stage/SceneList.h"
#include "game/stage/SceneName.h"

namespace scene_no_detail {
constexpr int IndexOf(std::string_view name) {
    for (size_t i = 0; i < SceneName::All.size(); ++i)
        if (SceneName::All[i] == name) return static_cast<int>(i);
    return -1;
}
}  // namespace scene_no_detail

// The build index of every scene: SceneNo::STAGE01 is 2, SceneNo::STAGE_BLANK is 94.
class SceneNo {
public:
#define STACKWICH_SCENE_NO(id, text) static constexpr int id = scene_no_detail::IndexOf(text);
    STACKWICH_SCENES(STACKWICH_SCENE_NO)
#undef STACKWICH_SCENE_NO

    static constexpr int Count = static_cast<int>(SceneName::All.size());

    // The build index of a scene name; -1 for a name outside the build.
    static constexpr int IndexOf(std::string_view name) {
        return scene_no_detail::IndexOf(name);
    }
};
