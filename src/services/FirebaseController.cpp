/*
 * Drives the fetch flag in the model that the boot waits on, finding or creating the model and
 * presenter on first use.
 */
#include "services/FirebaseController.h"

#include <string>

#include "engine/core/Log.h"
#include "services/FindOrAddComponent.h"

SW_REGISTER_COMPONENT(FirebaseController)

FirebaseModel& FirebaseController::Model() {
    return FindOrAddComponent(model, *this, "model");
}

FirebasePresenter& FirebaseController::Presenter() {
    return FindOrAddComponent(presenter, *this, "presenter");
}

void FirebaseController::Initialize() {
    // Set before the fetch flag, because writing that flag invokes its listeners, which then find
    // the model already initialised.
    Model().IsInitialized = true;
    Model().SetisFetchFirebase(true);
}

void FirebaseController::DisableFirebase() {
    Model().SetisFetchFirebase(true);
}
