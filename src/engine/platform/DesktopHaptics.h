#pragma once

#include <optional>

#include "engine/platform/IHaptics.h"

namespace sw {

// A desktop has no motor: impacts are counted so tests and the debug log can see them.
class DesktopHaptics : public IHaptics {
public:
    void Play(HapticPattern pattern) override;

    std::optional<HapticPattern> lastPattern() const { return last_; }
    int playCount() const { return light_ + medium_ + heavy_; }
    int CountOf(HapticPattern pattern) const;
    void Reset();

private:
    std::optional<HapticPattern> last_;
    int light_ = 0;
    int medium_ = 0;
    int heavy_ = 0;
};

}  // namespace sw
