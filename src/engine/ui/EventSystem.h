#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IPointerHandler.h"

namespace sw {

class Component;
class Graphic;
class InputField;
class InputState;

// Routes the pointers of each frame to the UI. At the Input phase, right after the input
// state took this frame's events, every finger and mouse button 0 (unless the mouse is only
// a copy of the first finger) is hit-tested against the canvases: top canvas first, in each
// the last-drawn raycast target under the pointer that no canvas group stops. The press
// goes to the first pointer handler on that object or above it; the release goes to the
// handler that was pressed, and a click follows when it is released over that same handler.
// A press anywhere else ends text editing; the focused text field gets the typed text.
class EventSystem : public EngineService {
public:
    // The pointer id of the mouse; fingers use their finger ids.
    static constexpr int kMousePointerId = -1;

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current engine's event system (created on first use).
    static EventSystem& Current();

    struct RaycastResult {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        // The handler the pointer would press (null when the graphic has none above it).
        Component* handler = nullptr;
    };
    // The topmost UI element under a screen point; false when the point is over no UI.
    bool Raycast(glm::vec2 screenPoint, RaycastResult& result);
    bool IsPointerOverUI(glm::vec2 screenPoint);

    // Off: pointers pass through the UI untouched.
    bool enabled = true;

    // Canvases in draw order (back to front).
    const std::vector<Ref<Canvas>>& canvases();
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

    InputField* focused() const;
    void SetFocused(InputField* field);
    void ClearFocus(InputField* field);

    // One frame of pointer dispatch (run by the Input phase hook).
    void Process();
    // Writes every canvas's layout into the Transforms (run at the end of each frame).
    void UpdateLayout();

private:
    struct Pointer {
        int id = 0;
        bool active = false;
        Ref<Component> pressed;
        glm::vec2 pressPosition{0.0f};
    };
    static constexpr size_t kMaxPointers = 16;

    void HandlePointer(int id, bool down, bool up, bool canceled, glm::vec2 position);
    Pointer* FindPointer(int id);
    void SortCanvases();
    static Component* FindHandler(Graphic* graphic);

    InputState* input_ = nullptr;
    Engine::HookToken inputHook_ = 0;
    Engine::HookToken layoutHook_ = 0;
    // What the layout was last walked for (RectTransform::LayoutVersion, the hierarchy).
    uint64_t layoutSeen_ = ~uint64_t{0};
    uint64_t hierarchySeen_ = ~uint64_t{0};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas::DrawItem> scratch_;
    std::array<Pointer, kMaxPointers> pointers_{};
    Ref<InputField> focused_;
};

}  // namespace sw
