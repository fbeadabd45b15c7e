#include "publisher/AdLogoControl.h"

#include "engine/core/GameObject.h"
#include "publisher/ServerManager.h"

SW_REGISTER_COMPONENT(AdLogoControl)

void AdLogoControl::OnEnable() {
    // Without a ServerManager nothing can have said otherwise: the default, visible.
    const ServerManager* server = ServerManager::Instance.Get();
    gameObject()->SetActive(!server || server->IsGetAuditswaich());
}
