#pragma once

#include <string>

#include "engine/platform/ScreenRect.h"
#include "engine/platform/SystemLanguage.h"

namespace sw {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

// What the game asks of the phone it runs on.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual NetworkReachability InternetReachability() const = 0;
    // Stable across runs; "-1" when the device cannot give one.
    virtual std::string DeviceUniqueIdentifier() = 0;
    // The part of the screen free of notches and rounded corners, in pixels.
    virtual ScreenRect SafeArea() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // One short vibration.
    virtual void Vibrate() = 0;
    virtual SystemLanguage Language() const = 0;
};

}  // namespace sw
