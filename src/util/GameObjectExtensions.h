#pragma once

namespace sw {
class GameObject;
}

class GameObjectExtensions {
public:
    // Destroys, at the end of the frame, every object below `self` at any depth, never `self`.
    // Without `includeInactive` only objects active in the hierarchy are destroyed directly
    // (an inactive object still goes with a destroyed parent).
    static void DestroyChild(sw::GameObject* self, bool includeInactive);
};
