/*
 * Runs a small debug window whose buttons copy a toggle into SdkController::isAd, take a typed
 * level number, and hide the window. Start wires the buttons that are set, and OnClickLevel passes
 * its text through ParseLevel before it changes m_jumpLevel.
 */
#include "debug/DebugScript.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "publisher/SdkController.h"

SW_REGISTER_COMPONENT(DebugScript)

namespace {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

void DebugScript::Start() {
    const sw::Ref<DebugScript> self(this);
    // The inner lambda copies self and run, since the click handlers live on after Start and its
    // locals are gone.
    const auto wire = [&self](const sw::Ref<sw::Button>& button, void (DebugScript::*run)()) {
        if (sw::Button* b = button.Get())
            (void)b->onClick.Add([self, run] {
                if (DebugScript* script = self.Get()) (script->*run)();
            });
    };
    wire(setAd_OkBtn, &DebugScript::OnClickSetAd);
    wire(level_OkBtn, &DebugScript::OnClickLevel);
    wire(close_Button, &DebugScript::OnClickClose);
}

void DebugScript::OnClickSetAd() {
    if (sw::Toggle* toggle = IsADTogle.Get()) SdkController::isAd = toggle->isOn();
}

void DebugScript::OnClickLevel() {
    const std::string text = JumpLevelInput ? JumpLevelInput->text() : std::string();
    if (Trim(text).empty()) {
        m_jumpLevel = 0;
        return;
    }
    const std::optional<int> level = ParseLevel(text);
    if (!level) {
        sw::Log::Warning("DebugScript: \"" + text + "\" is no level number");
        return;
    }
    m_jumpLevel = *level;
    if (m_jumpLevel > 0) OnClickClose();
}

void DebugScript::OnClickClose() {
    gameObject()->SetActive(false);
}

std::optional<int> DebugScript::ParseLevel(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a leading minus but no plus, so one plus is removed by hand. The minus
    // check keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parse must use up the whole text, so "12a" is refused; a number too large for int sets
    // ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
