#pragma once

#include "engine/platform/IUrlOpener.h"

namespace sw {

// Opens http(s) addresses in a new browser tab, without giving that page a handle on ours;
// anything else is refused, as on the desktop.
class BrowserUrlOpener : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace sw
