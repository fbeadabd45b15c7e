#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sw {

// Clips by name: those registered from code first, then synth recipes
// (audio/<Name>.json, see SynthRecipe), synthesised once. Clips never change, so one set
// serves every engine.
class AudioClipLibrary {
public:
    // Throws ContentError naming the file and JSON path.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // As Load, but logs the error and returns nullptr.
    static std::shared_ptr<const AudioClip> Find(const std::string& name);

    static void Register(std::shared_ptr<const AudioClip> clip);
    // Registers a clip made by code on its first Load, so start-up pays for no synthesis.
    static void RegisterGenerator(const std::string& name,
                                  std::function<std::shared_ptr<const AudioClip>()> make);
    static void Unregister(const std::string& name);
    // Forgets clips made from recipes (registered ones stay); Content::ClearCaches calls it.
    static void ClearLoaded();
};

}  // namespace sw
