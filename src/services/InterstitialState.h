#pragma once

// Where an interstitial of the ad state layer stands.
enum class InterstitialState {
    NotReady = 0,
    Loaded = 1,
    LoadFailed = 2,
    FailedToDisplay = 3,
    Hidden = 4
};
