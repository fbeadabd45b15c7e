#pragma once

// The kinds of publisher advertisement the bridge knows; the game passes only CP and Video.
enum class AdType { CP = 0, Video = 1, YS = 2, Banner = 3, ht = 4 };
