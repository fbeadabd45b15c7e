#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace sw {

// An on/off switch. A click flips it; onValueChanged reports every change of isOn with
// the new value. Its checkmark `graphic` is shown exactly while it is on. In a group at
// most one toggle is on, and unless the group allows switching off, a click on the one
// that is on leaves it on.
class Toggle : public Selectable {
    SW_COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    // Changes the value (and the group) without calling the listeners.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Toggle>& f);

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace sw
