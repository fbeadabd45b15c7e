#pragma once

#include <functional>

#include "engine/content/Reflection.h"

namespace sw {

enum class AdType { RewardedVideo, Interstitial, Native, Banner };

// The publisher SDK's result codes, passed to ad callbacks as plain ints.
enum class AdResult : int { NotReady = -1, Success = 0, Failed = 1 };

// Receives one AdResult code.
using AdCallback = std::function<void(int result)>;
// Whether the game configuration arrived.
using GameConfigCallback = std::function<void(bool success)>;

}  // namespace sw

SW_ENUM_NAMES(sw::AdType, {"RewardedVideo", sw::AdType::RewardedVideo},
              {"Interstitial", sw::AdType::Interstitial}, {"Native", sw::AdType::Native},
              {"Banner", sw::AdType::Banner})
SW_ENUM_NAMES(sw::AdResult, {"NotReady", sw::AdResult::NotReady},
              {"Success", sw::AdResult::Success}, {"Failed", sw::AdResult::Failed})
