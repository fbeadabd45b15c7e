/*
 * Keeps a line of clean UTF-8 text and its focus state. Text from code, from content and from
 * typing passes through AppendClean, which drops bad bytes and control characters and applies the
 * limit; Show then updates the label and the placeholder. Focus is held both here and in the
 * EventSystem, and ActivateInputField and DeactivateInputField keep the two in step.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace sw {

SW_REGISTER_COMPONENT(InputField)

namespace {

// Length in bytes of the valid UTF-8 sequence at `s[i]`, 0 when it is not one.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
    // below the 0x80 a two-byte form must reach; E2 82 AC gives 0x20AC and passes.
    static constexpr uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsControl(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    return b < 0x20 || b == 0x7F;
}

// Counts the bytes that are not continuation bytes, that is, code points: a two-byte letter counts
// once.
size_t CountCharacters(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Removes continuation bytes up to and including the lead byte, so no half character is left.
// Empty text stays empty.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// Appends the valid, printable characters of `text` while the limit allows.
void AppendClean(std::string& out, std::string_view text, int limit) {
    // What `out` already holds counts towards the limit.
    size_t count = CountCharacters(out);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        if (n == 0) {
            // Skips one byte only, so a valid character right after a bad byte is still found.
            ++i;
            continue;
        }
        if (!(n == 1 && IsControl(text, i))) {
            if (limit > 0 && count >= static_cast<size_t>(limit)) return;
            out.append(text, i, n);
            ++count;
        }
        i += n;
    }
}

}  // namespace

void InputField::Reflect(Fields<InputField>& f) {
    ReflectSelectable(f);
    f.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_);
}

// The cleaned text is compared, so input that differs only in dropped characters neither redraws
// nor notifies.
void InputField::Assign(std::string_view text, bool notify) {
    std::string clean;
    AppendClean(clean, text, characterLimit_);
    if (clean == text_) return;
    text_ = std::move(clean);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) {
    Assign(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(text, false);
}

// Goes through Assign with notification: a limit that shortens the text fires onValueChanged, one
// that leaves it whole does not.
void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    const std::string current = text_;
    Assign(current, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_.Reset(t);
    Show();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_.Reset(g);
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

// Cleans the loaded text without firing onValueChanged.
void InputField::OnEnable() {
    Selectable::OnEnable();
    // Authored text is taken as it is written, within the limit.
    const std::string authored = text_;
    text_.clear();
    AppendClean(text_, authored, characterLimit_ < 0 ? 0 : characterLimit_);
    Show();
}

// Editing ends first, so onEndEdit is still sent when a focused field is disabled.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    EventSystem::Current().SetFocused(this);
}

// The flag is cleared before onEndEdit runs, so a listener that calls this again returns at once
// and the event fires once.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (auto* es = Engine::Current().FindService<EventSystem>()) es->ClearFocus(this);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

// Text between control keys is added in runs. On an empty field without a limit, "ab\bc\nd" gives
// "ab", "a", then "ac"; the newline ends editing and "d" is dropped.
void InputField::ProcessTextInput(std::string_view typed) {
    if (!focused_ || typed.empty()) return;
    std::string next = text_;
    bool submit = false;
    size_t start = 0;
    // Runs one step past the end so that the last run is added too.
    for (size_t i = 0; i <= typed.size(); ++i) {
        const bool atEnd = i == typed.size();
        const char c = atEnd ? '\0' : typed[i];
        if (!atEnd && c != '\b' && c != '\n' && c != '\r') continue;
        AppendClean(next, typed.substr(start, i - start), characterLimit_);
        start = i + 1;
        if (c == '\b') PopCharacter(next);
        if (c == '\n' || c == '\r') {
            submit = true;
            break;
        }
    }
    // All edits of the call are reported as one change; a letter typed and deleted in the same
    // call reports nothing.
    if (next != text_) {
        text_ = std::move(next);
        Show();
        onValueChanged.Invoke(text_);
    }
    // Comes last, so onEndEdit carries the final text, after onValueChanged.
    if (submit) DeactivateInputField();
}

}  // namespace sw
