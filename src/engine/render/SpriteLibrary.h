#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace sw {

// Sprites by name: those registered from code first, then sprites/<Name>.json assets
// (loaded once). Sprites never change after creation, so one set serves every engine.
class SpriteLibrary {
public:
    // Throws ContentError naming the file and JSON path.
    static std::shared_ptr<const Sprite> Load(const std::string& name);
    // As Load, but logs the error and returns nullptr.
    static std::shared_ptr<const Sprite> Find(const std::string& name);
    static bool Exists(const std::string& name);

    static void Register(std::shared_ptr<const Sprite> sprite);
    static void Unregister(const std::string& name);
    // Forgets loaded assets (registered sprites stay); Content::ClearCaches calls it.
    static void ClearLoaded();
};

}  // namespace sw
