#include "data/DebugOptions.h"

#include "engine/platform/Platform.h"

namespace {

template <typename T>
sw::DebugValue<T> FieldAccess(T DebugOptions::*field) {
    return {[field] { return DebugOptions::Current().*field; },
            [field](T value) { DebugOptions::Current().*field = value; }};
}

}  // namespace

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

void DebugOptions::OnStartup() {
    Current().RegisterFields();
}

void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    (void)propertyName;
    sw::Platform::DebugPanel().NotifyValuesChanged();
}

void DebugOptions::RegisterFields() {
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    panel.RemoveOwner(this);
    int order = 0;
    const auto add = [&](const char* label, auto DebugOptions::*field) {
        panel.Add(this, {label, kDebugCategory, order++}, FieldAccess(field));
    };
    add("PlayerJumpPow", &DebugOptions::PlayerJumpPow);
    add("PlayerJumpGravity", &DebugOptions::PlayerJumpGravity);
    add("EnableDeadTrap", &DebugOptions::EnableDeadTrap);
    add("FoodPosDamping", &DebugOptions::FoodPosDamping);
    add("FoodRotDamping", &DebugOptions::FoodRotDamping);
    add("HapticWaitSecond", &DebugOptions::HapticWaitSecond);
    add("BadFoodShakeCameraPow", &DebugOptions::BadFoodShakeCameraPow);
    add("BadFoodShakeBodyPow", &DebugOptions::BadFoodShakeBodyPow);
    add("DummyLevelEnable", &DebugOptions::DummyLevelEnable);
    add("DummyLevel", &DebugOptions::DummyLevel);
    add("DisplayUI", &DebugOptions::DisplayUI);
    add("CameraPitchMin", &DebugOptions::CameraPitchMin);
    add("CameraPitchMax", &DebugOptions::CameraPitchMax);
    add("CameraPitchMaxHight", &DebugOptions::CameraPitchMaxHight);
    add("GoalHeadHotExtra", &DebugOptions::GoalHeadHotExtra);
    add("PassGateAndBGChange", &DebugOptions::PassGateAndBGChange);
    add("RealTimeFaceChange", &DebugOptions::RealTimeFaceChange);
    add("RealTimeFaceChange_GoodMax", &DebugOptions::RealTimeFaceChange_GoodMax);
    add("RealTimeFaceChange_BadMax", &DebugOptions::RealTimeFaceChange_BadMax);
    add("RealTimeFaceChange_HotMax", &DebugOptions::RealTimeFaceChange_HotMax);
    add("StageRandomBuild", &DebugOptions::StageRandomBuild);
}
