#include "publisher/AgianPlayAd.h"

#include <utility>

#include "engine/core/GameObject.h"

SW_REGISTER_COMPONENT(AgianPlayAd)

void AgianPlayAd::Start() {
    if (okBtn) (void)okBtn->onClick.Add([this] { OnOkButon(); });
}

void AgianPlayAd::RefreshUI(std::function<void()> callback) {
    Callback_ = std::move(callback);
}

void AgianPlayAd::OnOkButon() {
    // Taken out first: the callback may hand the panel a new one and show it again.
    std::function<void()> callback = std::move(Callback_);
    Callback_ = nullptr;
    gameObject()->SetActive(false);
    if (callback) callback();
}
