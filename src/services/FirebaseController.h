#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/FirebaseModel.h"
#include "services/FirebasePresenter.h"
#include "services/ServiceEvents.h"

// Analytics and remote configuration of the services root. No such service is attached, so
// there is never a remote fetch to wait for.
class FirebaseController : public sw::Component {
    SW_COMPONENT(FirebaseController)
public:
    sw::Ref<FirebaseModel> model;
    sw::Ref<FirebasePresenter> presenter;

    bool IsFetchFirebase() { return Model().isFetchFirebase(); }
    BoolEvent& OnIsFetchFirebase() { return Model().OnIsFetchFirebase; }

    // Marks the model initialised and, with no remote configuration to fetch, the fetch as
    // finished: the boot waits for that flag.
    void Initialize();
    // The remote fetch is switched off: finished at once (its listeners hear true).
    void DisableFirebase();
    void SetAnalytics() {}
    void SetDefaultRemoteConfig() {}
    void FetchRemoteConfig() {}
    void FetchRemoteConfigComplete() {}

    // The model set on the object, else the one beside this controller (made when missing).
    FirebaseModel& Model();
    FirebasePresenter& Presenter();

    static void Reflect(sw::Fields<FirebaseController>& f) {
        f.Field("model", &FirebaseController::model)
            .Field("presenter", &FirebaseController::presenter);
    }
};
