#pragma once

#include "engine/platform/IDebugPanel.h"
#include "engine/platform/IDevice.h"
#include "engine/platform/IHaptics.h"
#include "engine/platform/ILocalNotifications.h"
#include "engine/platform/IUrlOpener.h"

namespace sw {

// Where game code finds the phone's services. Each starts as a desktop implementation
// that needs no window; the app or a test installs its own (not owned, must outlive its
// use). The defaults never start programs: the windowed app installs a DesktopUrlOpener.
class Platform {
public:
    static IDevice& Device();
    static IHaptics& Haptics();
    static ILocalNotifications& Notifications();
    static IDebugPanel& DebugPanel();
    static IUrlOpener& UrlOpener();

    // Installs a service of one of the interfaces above (nullptr: the default again) and
    // returns the one installed before (nullptr when that was the default).
    template <typename I>
    static I* Install(I* service);

    // Drops every installed service and the defaults' state (tests).
    static void ResetToDefaults();
};

template <>
IDevice* Platform::Install<IDevice>(IDevice* service);
template <>
IHaptics* Platform::Install<IHaptics>(IHaptics* service);
template <>
ILocalNotifications* Platform::Install<ILocalNotifications>(ILocalNotifications* service);
template <>
IDebugPanel* Platform::Install<IDebugPanel>(IDebugPanel* service);
template <>
IUrlOpener* Platform::Install<IUrlOpener>(IUrlOpener* service);

// Installs a service for a scope and puts the previous one back after; for tests.
template <typename I>
class ScopedPlatformService {
public:
    explicit ScopedPlatformService(I& service) : previous_(Platform::Install<I>(&service)) {}
    ~ScopedPlatformService() { Platform::Install<I>(previous_); }
    ScopedPlatformService(const ScopedPlatformService&) = delete;
    ScopedPlatformService& operator=(const ScopedPlatformService&) = delete;

private:
    I* previous_;
};

}  // namespace sw
