#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {

class Toggle;

// Keeps at most one of its active toggles on.
class ToggleGroup : public Component {
    SW_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    bool AnyTogglesOn() const;
    // Switches every other member off, notifying their listeners when `notify`.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    void SetAllTogglesOff(bool notify = true);

    // Called by toggles as they become active and inactive.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

    static void Reflect(Fields<ToggleGroup>& f) {
        f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
    }

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace sw
