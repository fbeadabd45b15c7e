/*
 * Turns raw events injected between frames into one frame's pointer, touch, key and text state.
 * The Inject methods only queue; BeginFrame, run by the Input phase hook, clears last frame's
 * edges and then feeds the queue in order to Apply. A handler that returns false ends the pass,
 * leaving that event and those behind it for the next frame. Mouse and touch handlers share the
 * mouse edge flags, since a finger can drive the button too.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sw {

namespace {
// Enough for a burst of events between two frames; the queue only grows past it once.
constexpr size_t kQueueReserve = 256;
constexpr size_t kTextReserve = 256;
}  // namespace

InputState::InputState() {
    queue_.reserve(kQueueReserve);
    pendingText_.reserve(kTextReserve);
    inputString_.reserve(kTextReserve);
    hook_ = Engine::Current().AddHook(
        FramePhase::Input, [this] { BeginFrame(); }, HookOrder::InputRead);
}

InputState::~InputState() {
    // The hook captures this, so it must go before the object does.
    Engine::Current().RemoveHook(hook_);
}

void InputState::Queue(const RawEvent& e) {
    queue_.push_back(e);
}

void InputState::InjectMouseButton(bool down, glm::vec2 position) {
    Queue({Kind::MouseButton, down, KeyCode::None, TouchPhase::Began, 0, position, 0, 0});
}

void InputState::InjectMouseMove(glm::vec2 position) {
    Queue({Kind::MouseMove, false, KeyCode::None, TouchPhase::Began, 0, position, 0, 0});
}

void InputState::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Queue({Kind::Touch, false, KeyCode::None, phase, fingerId, position, 0, 0});
}

void InputState::InjectKey(KeyCode key, bool down) {
    // Keeps None and out-of-range codes out of the queue, because ApplyKey indexes keys_ without
    // checking again.
    if (!Valid(key)) return;
    Queue({Kind::Key, down, key, TouchPhase::Began, 0, glm::vec2(0.0f), 0, 0});
}

void InputState::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    // The event stores an offset, not a view, as the caller's text may be gone and pendingText_
    // may reallocate before the event is applied. Injecting "ab" then "c" queues offsets 0 and 2.
    const auto begin = static_cast<uint32_t>(pendingText_.size());
    pendingText_.append(utf8);
    Queue({Kind::Text, false, KeyCode::None, TouchPhase::Began, 0, glm::vec2(0.0f), begin,
           static_cast<uint32_t>(utf8.size())});
}

void InputState::InjectReleaseAll() {
    Queue({Kind::ReleaseAll, false, KeyCode::None, TouchPhase::Canceled, 0, glm::vec2(0.0f), 0, 0});
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount_) {
        Log::Error("Input: no touch at index " + std::to_string(index));
        return Touch{};
    }
    return touches_[static_cast<size_t>(index)].touch;
}

// Also finds fingers lifted this frame, which keep their slot until the next BeginFrame, so
// ApplyTouch has to check the phase of what it gets.
int InputState::FindTouch(int fingerId) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].touch.fingerId == fingerId) return i;
    return -1;
}

void InputState::BeginFrame() {
    mouseDown_ = false;
    mouseUp_ = false;
    for (auto& k : keys_) k.down = k.up = false;
    inputString_.clear();

    // Fingers lifted last frame are gone; the others rest until an event moves them.
    int kept = 0;
    // Compacts in place: kept never passes i, so no unread slot is overwritten. Later fingers
    // shift down, so an index can change between frames while fingerId does not.
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot slot = touches_[static_cast<size_t>(i)];
        if (slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled)
            continue;
        slot.touch.phase = TouchPhase::Stationary;
        slot.touch.deltaPosition = glm::vec2(0.0f);
        // Baseline for the frame's delta, so several moves add up: from x 10, moves to 14 and 17
        // give 7, not 3.
        slot.frameStart = slot.touch.position;
        touches_[static_cast<size_t>(kept++)] = slot;
    }
    touchCount_ = kept;
    // Read before the queue runs, so the flag still holds on the frame in which the primary finger
    // lifts.
    mouseFromTouch_ = primaryFinger_ >= 0;

    size_t consumed = 0;
    uint32_t textConsumed = 0;
    while (consumed < queue_.size()) {
        const RawEvent& e = queue_[consumed];
        // Stopping here rather than skipping the event keeps the order: a key release that must
        // wait also holds back text queued after it.
        if (!Apply(e)) break;
        if (e.kind == Kind::Text) textConsumed = e.textBegin + e.textLength;
        ++consumed;
    }
    // What is left keeps its order and its text for the next frame.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(consumed));
    // Text events lie in pendingText_ in queue order, so the consumed text is a prefix. With "ab"
    // consumed and "c" waiting at offset 2, two bytes go and the offset becomes 0.
    if (textConsumed > 0) {
        pendingText_.erase(0, textConsumed);
        for (auto& e : queue_)
            if (e.kind == Kind::Text) e.textBegin -= textConsumed;
    }
}

bool InputState::Apply(const RawEvent& e) {
    switch (e.kind) {
        case Kind::MouseButton:
            return ApplyMouseButton(e.down, e.position, false);
        case Kind::MouseMove:
            mousePosition_ = e.position;
            return true;
        case Kind::Touch:
            return ApplyTouch(e.id, e.phase, e.position);
        case Kind::Key:
            return ApplyKey(e.key, e.down);
        case Kind::Text:
            inputString_.append(pendingText_, e.textBegin, e.textLength);
            return true;
        case Kind::ReleaseAll:
            return ApplyReleaseAll();
    }
    return true;
}

bool InputState::ApplyMouseButton(bool down, glm::vec2 position, bool fromTouch) {
    if (down == mouseHeld_) {
        // No change of the button (a repeated press): only the position counts.
        mousePosition_ = position;
        return true;
    }
    // One edge per frame: with a press and release both queued, the press applies now and the
    // release next frame.
    if (mouseDown_ || mouseUp_) return false;
    mouseHeld_ = down;
    mouseDown_ = down;
    mouseUp_ = !down;
    mousePosition_ = position;
    if (fromTouch) mouseFromTouch_ = true;
    return true;
}

bool InputState::ApplyTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    const int index = FindTouch(fingerId);
    Touch* t = index >= 0 ? &touches_[static_cast<size_t>(index)].touch : nullptr;
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // A finger that took the mouse keeps it until lifted, even if simulation is switched off.
    const bool isPrimary = primaryFinger_ >= 0 && fingerId == primaryFinger_;

    if (ending) {
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
        if (t->phase == TouchPhase::Began) return false;  // seen down for a frame first
        // Checked before the touch changes, because the result of ApplyMouseButton below is
        // ignored; a refusal there would end the touch with the button still held.
        if (isPrimary && (mouseDown_ || mouseUp_)) return false;
        t->phase = phase;
        t->deltaPosition = position - touches_[static_cast<size_t>(index)].frameStart;
        t->position = position;
        if (isPrimary) {
            ApplyMouseButton(false, position, true);
            primaryFinger_ = -1;
        }
        return true;
    }

    if (t) {
        // A finger lifted this frame and put down again is a new touch next frame.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        t->position = position;
        // A touch that began this frame stays Began with a zero delta, though its position follows
        // the move.
        if (t->phase != TouchPhase::Began) {
            t->deltaPosition = position - touches_[static_cast<size_t>(index)].frameStart;
            t->phase =
                t->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        if (isPrimary) mousePosition_ = position;
        return true;
    }

    // A new finger; a move of a finger we never saw go down counts as going down.
    if (touchCount_ >= kMaxTouches) {
        // An untracked finger comes back here with each move, so the warning is given once.
        // Fingers lifted this frame still count towards the limit.
        if (!touchOverflowLogged_) {
            Log::Warning("Input: more than " + std::to_string(kMaxTouches) +
                         " fingers; extra touches ignored");
            touchOverflowLogged_ = true;
        }
        return true;
    }
    // Only a new finger gets this far, so one already down does not inherit the mouse when the
    // primary finger lifts.
    const bool takesMouse = simulateMouseWithTouches && primaryFinger_ < 0;
    // Waits before a slot is taken, so the retry next frame still sees a new finger.
    if (takesMouse && (mouseDown_ || mouseUp_)) return false;
    TouchSlot& slot = touches_[static_cast<size_t>(touchCount_++)];
    slot.touch = Touch{fingerId, TouchPhase::Began, position, glm::vec2(0.0f)};
    slot.frameStart = position;
    if (takesMouse) {
        primaryFinger_ = fingerId;
        ApplyMouseButton(true, position, true);
    }
    return true;
}

bool InputState::ApplyKey(KeyCode key, bool down) {
    KeyState& k = keys_[Index(key)];
    // Repeated presses of a held key end here, giving no new down edge and no further '\b' or
    // '\n'.
    if (down == k.held) return true;
    if (k.down || k.up) return false;
    k.held = down;
    k.down = down;
    k.up = !down;
    if (down && key == KeyCode::Backspace) inputString_.push_back('\b');
    if (down && key == KeyCode::Return) inputString_.push_back('\n');
    return true;
}

// All checks come before the first change, so a release that has to wait leaves nothing half
// released.
bool InputState::ApplyReleaseAll() {
    // Whatever changed this frame is seen first; the release follows next frame.
    if (mouseHeld_ && (mouseDown_ || mouseUp_)) return false;
    for (const auto& k : keys_)
        if (k.held && k.down) return false;
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].touch.phase == TouchPhase::Began) return false;

    // Must run before primaryFinger_ is cleared, which tells whether a finger held the button. The
    // checks above ensure the release is accepted.
    if (mouseHeld_) ApplyMouseButton(false, mousePosition_, primaryFinger_ >= 0);
    primaryFinger_ = -1;
    for (auto& k : keys_) {
        if (!k.held) continue;
        k.held = false;
        k.up = true;
    }
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)].touch;
        // Canceled touches stay readable for this frame; the next BeginFrame drops them.
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
    return true;
}

}  // namespace sw
