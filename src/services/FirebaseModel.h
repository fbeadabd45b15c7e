#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "services/ServiceEvents.h"

// State of the analytics and remote-configuration side of the services root.
class FirebaseModel : public sw::Component {
    SW_COMPONENT(FirebaseModel)
public:
    int sessionTimeoutDuration = 30;
    bool IsInitialized = false;
    std::string InstanceId;

    // True once the remote configuration is fetched or switched off; told on every write.
    BoolEvent OnIsFetchFirebase;
    bool isFetchFirebase() const { return m_isFetchFirebase; }
    void SetisFetchFirebase(bool value) {
        m_isFetchFirebase = value;
        OnIsFetchFirebase.Invoke(value);
    }

    static void Reflect(sw::Fields<FirebaseModel>& f) {
        f.Field("sessionTimeoutDuration", &FirebaseModel::sessionTimeoutDuration);
    }

private:
    bool m_isFetchFirebase = false;
};
