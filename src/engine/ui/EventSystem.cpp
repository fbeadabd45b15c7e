/*
 * Drives UI input and layout from two engine hooks, one in the Input phase and one at the end of
 * the frame. Input passes touches and the mouse through a small table of pointer slots, which
 * remembers the pressed handler between frames, and then hands typed text to the focused field.
 * Hit tests and layout share one canvas list, pruned of destroyed canvases and sorted just before
 * use. Handlers run in the middle of dispatch and may destroy objects, so canvases, pressed
 * handlers and the focused field are held as Ref and checked again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace sw {

namespace {
// Room for a busy screen's graphics and canvases before the lists ever grow.
constexpr size_t kDrawListReserve = 512;
constexpr size_t kCanvasReserve = 16;
}  // namespace

EventSystem::EventSystem() {
    // The input state first, so its Input hook runs before ours.
    input_ = &Engine::Current().Service<InputState>();
    scratch_.reserve(kDrawListReserve);
    canvases_.reserve(kCanvasReserve);
    inputHook_ = Engine::Current().AddHook(
        FramePhase::Input, [this] { Process(); }, HookOrder::InputDispatch);
    layoutHook_ = Engine::Current().AddHook(
        FramePhase::EndOfFrame, [this] { UpdateLayout(); }, HookOrder::Layout);
}

// Both hooks capture this, so they have to go before the object does.
EventSystem::~EventSystem() {
    Engine::Current().RemoveHook(inputHook_);
    Engine::Current().RemoveHook(layoutHook_);
}

EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

// Registering a canvas twice changes nothing. A new one goes to the end; SortCanvases puts it in
// place at the next use.
void EventSystem::RegisterCanvas(Canvas* canvas) {
    for (const auto& c : canvases_)
        if (c.Get() == canvas) return;
    canvases_.emplace_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

// After this no entry is null, so callers dereference the canvases unchecked. Only a strictly
// greater order shifts, so equal orders keep their sequence: with orders 0, 5, 5, 2 the 2 moves
// past both fives and lands at index 1.
void EventSystem::SortCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Insertion sort: stable, allocation-free, and the list is short and nearly sorted.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Ref<Canvas> item = canvases_[i];
        const int order = item->sortingOrder();
        size_t j = i;
        while (j > 0 && canvases_[j - 1]->sortingOrder() > order) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = item;
    }
}

const std::vector<Ref<Canvas>>& EventSystem::canvases() {
    SortCanvases();
    return canvases_;
}

// Within one object the first matching component in list order wins. A disabled handler is skipped
// rather than ending the search, so a handler further up can still get the event.
Component* EventSystem::FindHandler(Graphic* graphic) {
    for (const GameObject* o = graphic->gameObject(); o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (dynamic_cast<IPointerHandler*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

// Both loops run backwards because the lists are in draw order, back to front. A graphic without a
// handler still counts as a hit: the result is true with a null handler, and nothing behind it is
// reached.
bool EventSystem::Raycast(glm::vec2 screenPoint, RaycastResult& result) {
    result = RaycastResult{};
    SortCanvases();
    for (size_t ci = canvases_.size(); ci-- > 0;) {
        Canvas* canvas = canvases_[ci].Get();
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        scratch_.clear();
        canvas->CollectDrawList(scratch_);
        for (size_t i = scratch_.size(); i-- > 0;) {
            const Canvas::DrawItem& item = scratch_[i];
            if (!item.blocksRaycasts || !item.graphic->raycastTarget()) continue;
            if (!item.graphic->Raycast(screenPoint, item.localToScreen, item.rect)) continue;
            result.graphic = item.graphic;
            result.canvas = canvas;
            result.handler = FindHandler(item.graphic);
            return true;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) {
    RaycastResult result;
    return Raycast(screenPoint, result);
}

InputField* EventSystem::focused() const {
    return focused_.Get();
}

// The new field is stored before the old one is deactivated, so a ClearFocus(old) made during
// deactivation no longer matches and leaves the new focus alone.
void EventSystem::SetFocused(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_.Reset(field);
    if (old) old->DeactivateInputField();
}

void EventSystem::ClearFocus(InputField* field) {
    if (focused_.Get() == field) focused_.Reset();
}

// Free slots keep the id they last had, so the active flag has to be tested as well.
EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (auto& p : pointers_)
        if (p.active && p.id == id) return &p;
    return nullptr;
}

void EventSystem::Process() {
    if (!enabled) return;
    for (int i = 0; i < input_->touchCount(); ++i) {
        const Touch t = input_->GetTouch(i);
        const bool canceled = t.phase == TouchPhase::Canceled;
        HandlePointer(t.fingerId, t.phase == TouchPhase::Began,
                      t.phase == TouchPhase::Ended || canceled, canceled, t.position);
    }
    if (!input_->mouseDrivenByTouch())
        HandlePointer(kMousePointerId, input_->mouseButtonDown(), input_->mouseButtonUp(), false,
                      input_->mousePosition());

    // Text follows the pointers, so it goes to whichever field holds the focus after this frame's
    // presses and clicks.
    if (InputField* f = focused_.Get()) {
        if (!f->isActiveAndEnabled())
            focused_.Reset();
        else if (!input_->inputString().empty())
            f->ProcessTextInput(input_->inputString());
    }
}

// The press is handled before the release, so a mouse button that goes down and up within one
// frame can still click.
void EventSystem::HandlePointer(int id, bool down, bool up, bool canceled, glm::vec2 position) {
    if (down) {
        Pointer* p = FindPointer(id);
        if (p) {
            // A press we never saw released: let its handler go without a click.
            if (auto* h = dynamic_cast<IPointerHandler*>(p->pressed.Get()))
                h->OnPointerUp({id, position, p->pressPosition});
        } else {
            for (auto& slot : pointers_)
                if (!slot.active) {
                    p = &slot;
                    break;
                }
            // With all slots taken the press is dropped; its release then finds no slot and is
            // ignored too.
            if (!p) return;
        }
        p->active = true;
        p->id = id;
        p->pressPosition = position;
        RaycastResult hit;
        Raycast(position, hit);
        // A press on the focused field itself keeps the focus; one on empty space has a null
        // handler and ends editing.
        if (InputField* f = focused_.Get(); f && hit.handler != f) f->DeactivateInputField();
        p->pressed.Reset(hit.handler);
        if (auto* h = dynamic_cast<IPointerHandler*>(hit.handler))
            h->OnPointerDown({id, position, position});
    }
    if (up) {
        Pointer* p = FindPointer(id);
        if (!p) return;
        // The slot is copied and freed before any handler runs, so a handler sees the pointer as
        // already released.
        const Ref<Component> pressed = p->pressed;
        const glm::vec2 pressPosition = p->pressPosition;
        p->active = false;
        p->pressed.Reset();
        const PointerEventData data{id, position, pressPosition};
        if (auto* h = dynamic_cast<IPointerHandler*>(pressed.Get())) h->OnPointerUp(data);
        // The Ref is also null here if OnPointerUp destroyed the handler. A canceled touch gets
        // its release but no click.
        if (canceled || !pressed) return;
        // The hit test is repeated after OnPointerUp, which may have moved or hidden what was
        // under the pointer.
        RaycastResult hit;
        Raycast(position, hit);
        if (hit.handler && hit.handler == pressed.Get())
            if (auto* h = dynamic_cast<IPointerHandler*>(hit.handler)) h->OnPointerClick(data);
    }
}

void EventSystem::UpdateLayout() {
    SortCanvases();
    // With nothing that places an element changed, the walk would write what is there.
    const bool changed = RectTransform::LayoutVersion() != layoutSeen_ ||
                         GameObject::HierarchyVersion() != hierarchySeen_ ||
                         RectTransform::AnyMovedSinceLayout();
    for (const auto& c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayoutIfChanged(changed);
    // The versions are recorded after the walk, so bumps made during it do not cause another full
    // walk next frame.
    layoutSeen_ = RectTransform::LayoutVersion();
    hierarchySeen_ = GameObject::HierarchyVersion();
}

}  // namespace sw
