#pragma once

#include <string>
#include <vector>

#include "engine/platform/IUrlOpener.h"

namespace sw {

// Headless stand-in: remembers what would have been opened and applies the desktop's
// refusal rule, so tests and headless runs see the same answers without a browser.
class RecordingUrlOpener : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override;

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    void Clear();

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace sw
