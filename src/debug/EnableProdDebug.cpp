/*
 * Hides the overlay in Awake and reveals it only when the EnableProdDebug value turns out to be
 * on. A coroutine begun in Start polls once per frame until the remote values have settled, then
 * reads the flag a single time. If it is on, the overlay appears with its list closed, the buttons
 * are wired and the rows are built; if it is off, the coroutine ends and the overlay stays hidden.
 */
#include "debug/EnableProdDebug.h"

#include <optional>
#include <string>
#include <variant>

#include "data/CheckRemoteConfigItem.h"
#include "data/ConfigData.h"
#include "data/DefaultValueAttribute.h"
#include "data/StaticValues.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "services/ThirdPartyManager.h"

SW_REGISTER_COMPONENT(EnableProdDebug)

namespace {

// Hides through alpha and raycasts, so the group's object stays active. A null group is ignored.
void SetShown(sw::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
}

// Being offline counts as settled, since waiting for a fetch could then hold the coroutine for
// good. A missing service counts as not settled, and polling goes on.
bool RemoteValuesSettled() {
    if (sw::Platform::Device().InternetReachability() == sw::NetworkReachability::NotReachable)
        return true;
    ThirdPartyManager* services = StaticValues::ThirdPartyManager();
    return services && services->IsFetchFirebase();
}

}  // namespace

void EnableProdDebug::Awake() {
    SetShown(rootCanvasGroup.Get(), false);
}

void EnableProdDebug::Start() {
    StartCoroutine(StartRoutine());
}

sw::Coroutine EnableProdDebug::StartRoutine() {
    while (!RemoteValuesSettled()) co_await sw::WaitForNextFrame();
    if (!ConfigData::GetValue<bool>(Config::EnableProdDebug)) co_return;

    SetShown(rootCanvasGroup.Get(), true);
    SetShown(remoteConfigListCanvasGroup.Get(), false);
    // The handlers copy this Ref and so do not depend on the component itself.
    const sw::Ref<sw::CanvasGroup> list = remoteConfigListCanvasGroup;
    if (sw::Button* open = openCheckRemoteConfigButton.Get())
        (void)open->onClick.Add([list] { SetShown(list.Get(), true); });
    if (sw::Button* close = closeCheckRemoteConfigButton.Get())
        (void)close->onClick.Add([list] { SetShown(list.Get(), false); });
    FillList();
}

void EnableProdDebug::FillList() {
    if (!checkRemoteConfigItem.IsSet()) return;
    // No layout component: rows go one below the other by their own height.
    float top = 0.0f;
    for (Config config : ConfigData::GetConfigs()) {
        sw::GameObject* row = checkRemoteConfigItem.Instantiate(rootConfigList.Get());
        if (!row) continue;
        if (auto* rect = row->GetComponent<sw::RectTransform>()) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, top});
            // Rows 40 high land at 0, -40 and -80.
            top -= rect->sizeDelta().y;
        }
        CheckRemoteConfigItem* item = row->GetComponent<CheckRemoteConfigItem>();
        if (!item) continue;
        const std::optional<ConfigData::Value> def = DefaultValueAttribute::GetDefaultValue(config);
        if (!def) continue;
        // The default serves only to pick the type: the alternative held by the variant becomes T
        // for Init, and its value is not passed on.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                item->Init<T>(config);
            },
            *def);
    }
}
