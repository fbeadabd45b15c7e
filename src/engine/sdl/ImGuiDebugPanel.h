#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/HeadlessDebugPanel.h"

namespace sw {

// The debug options panel of the windowed game, drawn with Dear ImGui: one window with a
// collapsible section per category in the panel's order; a check box, number or text field
// per value (read-only values as plain text) and a button per operation. Numbers and text
// apply on Return; check boxes and buttons at once. Registration, order and visibility
// listeners are the headless panel's.
class ImGuiDebugPanel : public HeadlessDebugPanel {
public:
    static constexpr const char* kWindowTitle = "Debug options";
    // The section of options registered without a category.
    static constexpr const char* kGeneralCategory = "General";

    // Builds the panel's widgets into the current ImGui frame (nothing while closed), then
    // applies what the player changed. Closing the window closes the panel.
    void Draw();

    // Screen rectangle (window coordinates: min x, min y, max x, max y, y down) where an
    // option's widget was drawn last; empty when it was not drawn. For tests and tools.
    std::optional<glm::vec4> ItemRect(DebugOptionToken token) const;

private:
    struct Change {
        DebugOptionToken token = 0;
        std::variant<std::monostate, bool, int, float, std::string> value;
    };

    void DrawOption(const DebugOption& option);
    void Apply();

    std::vector<Change> changes_;
    std::unordered_map<DebugOptionToken, std::string> textEdits_;
    DebugOptionToken editingText_ = 0;
    struct DrawnRect {
        glm::vec4 rect{0.0f};
        uint64_t frame = 0;
    };
    std::unordered_map<DebugOptionToken, DrawnRect> rects_;
    uint64_t drawn_ = 0;  // frames drawn, to tell this frame's rectangles from stale ones
};

}  // namespace sw
