#pragma once

#include "services/CallbackList.h"
#include "services/InterstitialState.h"
#include "services/RewardedState.h"

// The listener lists of the service layer.
using BoolEvent = CallbackList<bool>;
using IntEvent = CallbackList<int>;
using InterStateEvent = CallbackList<InterstitialState>;
using RewardedStateEvent = CallbackList<RewardedState>;
