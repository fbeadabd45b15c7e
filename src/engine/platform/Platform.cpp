/*
 * Keeps one process-wide slot per platform service and hands out what sits in it. A getter returns
 * the installed service, or else a default that the slot builds when first needed and then keeps.
 * Install only swaps a raw pointer, so ownership stays with the caller, while ResetToDefaults
 * clears both the pointers and the defaults.
 */
#include "engine/platform/Platform.h"

#include <memory>

#include "engine/platform/DesktopDevice.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace sw {

namespace {

// One service: the installed one if any, else a default made on first use.
template <typename I, typename Default>
struct Slot {
    I* installed = nullptr;
    std::unique_ptr<Default> fallback;

    I& Get() {
        if (installed) return *installed;
        if (!fallback) fallback = std::make_unique<Default>();
        return *fallback;
    }
    // Leaves the fallback alone, so a default that was already in use still has its state once the
    // installed service is taken out again.
    I* Swap(I* service) {
        I* previous = installed;
        installed = service;
        return previous;
    }
    // Destroys the default as well, so a reference to it obtained earlier from Get dangles after
    // this; the next Get builds a new one.
    void Reset() {
        installed = nullptr;
        fallback.reset();
    }
};

struct Services {
    Slot<IDevice, DesktopDevice> device;
    Slot<IHaptics, DesktopHaptics> haptics;
    Slot<ILocalNotifications, DesktopLocalNotifications> notifications;
    Slot<IDebugPanel, HeadlessDebugPanel> debugPanel;
    Slot<IUrlOpener, RecordingUrlOpener> urlOpener;
};

// A function-local static is built on the first call, so the services can be reached even while
// other static objects are being initialised.
Services& TheServices() {
    static Services services;
    return services;
}

}  // namespace

IDevice& Platform::Device() {
    return TheServices().device.Get();
}
IHaptics& Platform::Haptics() {
    return TheServices().haptics.Get();
}
ILocalNotifications& Platform::Notifications() {
    return TheServices().notifications.Get();
}
IDebugPanel& Platform::DebugPanel() {
    return TheServices().debugPanel.Get();
}
IUrlOpener& Platform::UrlOpener() {
    return TheServices().urlOpener.Get();
}

template <>
IDevice* Platform::Install<IDevice>(IDevice* service) {
    return TheServices().device.Swap(service);
}
template <>
IHaptics* Platform::Install<IHaptics>(IHaptics* service) {
    return TheServices().haptics.Swap(service);
}
template <>
ILocalNotifications* Platform::Install<ILocalNotifications>(ILocalNotifications* service) {
    return TheServices().notifications.Swap(service);
}
template <>
IDebugPanel* Platform::Install<IDebugPanel>(IDebugPanel* service) {
    return TheServices().debugPanel.Swap(service);
}
template <>
IUrlOpener* Platform::Install<IUrlOpener>(IUrlOpener* service) {
    return TheServices().urlOpener.Swap(service);
}

void Platform::ResetToDefaults() {
    Services& s = TheServices();
    s.device.Reset();
    s.haptics.Reset();
    s.notifications.Reset();
    s.debugPanel.Reset();
    s.urlOpener.Reset();
}

}  // namespace sw
