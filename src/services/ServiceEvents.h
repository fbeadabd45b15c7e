#pragma once

#include "engine/core/Event.h"
#include "services/InterstitialState.h"
#include "services/RewardedState.h"

// The listener lists of the service layer, called synchronously in the order added.
using BoolEvent = sw::Event<bool>;
using IntEvent = sw::Event<int>;
using InterStateEvent = sw::Event<InterstitialState>;
using RewardedStateEvent = sw::Event<RewardedState>;
