/*
 * Draws a widget for each option in an open section and queues the player's edits, which take
 * effect once the window is complete. Draw walks the options, DrawOption adds to changes_, and
 * Apply finds each option again by token before calling Set or Invoke. Text being typed is carried
 * from frame to frame in textEdits_, with editingText_ naming the field in use. Draw has to run
 * inside an ImGui frame, between NewFrame and Render.
 */
#include "engine/sdl/ImGuiDebugPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace sw {

namespace {

constexpr float kMargin = 8.0f;
constexpr float kPreferredWidth = 440.0f;
constexpr float kHeightShare = 0.7f;

}  // namespace

void ImGuiDebugPanel::Draw() {
    if (!IsOpen()) return;
    ++drawn_;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    // Narrow displays shrink the window to leave both margins: a width of 400 gives 384. Position
    // and size apply on first use only, so the player's own layout is kept.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(kPreferredWidth, display.x - 2 * kMargin), display.y * kHeightShare),
        ImGuiCond_FirstUseEver);
    bool open = true;
    // Begin returns false when the window is collapsed, yet End must still be called to match it.
    if (ImGui::Begin(kWindowTitle, &open)) {
        const std::vector<DebugOption>& options = Options();
        if (options.empty()) ImGui::TextDisabled("No options registered");
        bool sectionOpen = false;
        for (size_t i = 0; i < options.size(); ++i) {
            const DebugOption& option = options[i];
            // A header is drawn wherever the category differs from the previous option's, so
            // options of one category must be adjacent to share a section.
            if (i == 0 || options[i - 1].info.category != option.info.category) {
                const std::string& name = option.info.category;
                sectionOpen = ImGui::CollapsingHeader(
                    name.empty() ? kGeneralCategory : name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (sectionOpen) DrawOption(option);
        }
    }
    ImGui::End();
    // Applied after drawing: an operation may add or remove options (even its own).
    Apply();
    if (!open) Close();
}

void ImGuiDebugPanel::DrawOption(const DebugOption& option) {
    // ImGui identifies widgets by label within the ID stack; pushing the token keeps options with
    // equal labels apart.
    ImGui::PushID(static_cast<int>(option.token));
    const char* label = option.info.label.c_str();
    const bool readOnly = option.readOnly();
    // The empty state means the widget was not changed.
    Change change{option.token, std::monostate{}};
    switch (option.kind()) {
        case DebugOptionKind::Bool: {
            bool v = option.Get<bool>().value_or(false);
            if (readOnly) ImGui::BeginDisabled();
            if (ImGui::Checkbox(label, &v)) change.value = v;
            if (readOnly) ImGui::EndDisabled();
            break;
        }
        case DebugOptionKind::Int: {
            int v = option.Get<int>().value_or(0);
            if (readOnly) {
                ImGui::LabelText(label, "%d", v);
            } else if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
                change.value = v;
            }
            break;
        }
        case DebugOptionKind::Float: {
            float v = option.Get<float>().value_or(0.0f);
            if (readOnly) {
                ImGui::LabelText(label, "%g", static_cast<double>(v));
            } else if (ImGui::InputFloat(label, &v, 0.0f, 0.0f, "%g",
                                         ImGuiInputTextFlags_EnterReturnsTrue)) {
                change.value = v;
            }
            break;
        }
        case DebugOptionKind::Text: {
            // The buffer outlives the frame because typed text is not applied until Return.
            std::string& text = textEdits_[option.token];
            // What the player is typing stays; otherwise the field follows the value.
            if (editingText_ != option.token) text = option.Get<std::string>().value_or("");
            if (readOnly) {
                ImGui::LabelText(label, "%s", text.c_str());
            } else {
                if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue))
                    change.value = text;
                // Asks about the field just drawn, so it must directly follow InputText. Once the
                // field loses focus the token is cleared, and the next frame shows the option's
                // real value again.
                if (ImGui::IsItemActive())
                    editingText_ = option.token;
                else if (editingText_ == option.token)
                    editingText_ = 0;
            }
            break;
        }
        case DebugOptionKind::Operation:
            // The true only marks the press; Apply goes by the option's kind and ignores the
            // value.
            if (ImGui::Button(label)) change.value = true;
            break;
    }
    // These calls refer to the last widget submitted, so nothing else may be drawn between it and
    // here.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    rects_[option.token] = {{min.x, min.y, max.x, max.y}, drawn_};
    if (change.value.index() != 0) changes_.push_back(std::move(change));
    ImGui::PopID();
}

void ImGuiDebugPanel::Apply() {
    for (Change& c : changes_) {
        const DebugOption* option = Find(c.token);
        if (!option) continue;  // removed by an earlier change of this frame
        // Tested before the value types, since an operation's change also holds a bool.
        if (option->kind() == DebugOptionKind::Operation) {
            Invoke(c.token);
        } else if (auto* b = std::get_if<bool>(&c.value)) {
            Set<bool>(c.token, *b);
        } else if (auto* i = std::get_if<int>(&c.value)) {
            Set<int>(c.token, *i);
        } else if (auto* f = std::get_if<float>(&c.value)) {
            Set<float>(c.token, *f);
        } else if (auto* s = std::get_if<std::string>(&c.value)) {
            Set<std::string>(c.token, std::move(*s));
        }
    }
    changes_.clear();
}

std::optional<glm::vec4> ImGuiDebugPanel::ItemRect(DebugOptionToken token) const {
    const auto it = rects_.find(token);
    // A rectangle counts only if its stamp equals the latest drawn frame: one stamped 41 is stale
    // when drawn_ is 42, as happens after its section is collapsed. The lookup also rejects
    // options removed since they were drawn.
    if (it == rects_.end() || it->second.frame != drawn_ || !Find(token)) return std::nullopt;
    return it->second.rect;
}

}  // namespace sw
