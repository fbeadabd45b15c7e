#pragma once

// Where a rewarded advertisement of the ad state layer stands.
enum class RewardedState {
    NotReady = 0,
    Loaded = 1,
    LoadFailed = 2,
    FailedToDisplay = 3,
    AdDisplayed = 4,
    AdClicked = 5,
    AdDismissed = 6,
    AdRecived = 7,
};
