#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// On a label: the channel's contact line (vivo: the feedback address; oppo: the
// customer-service account; else nothing).
class ADAndEvendCtrl : public sw::Component {
    SW_COMPONENT(ADAndEvendCtrl)
public:
    static constexpr const char* kQQPrefix = "客服 QQ：";

    void Start() override;

    static void Reflect(sw::Fields<ADAndEvendCtrl>&) {}
};
