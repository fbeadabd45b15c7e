#pragma once

// How many times one level has ended.
struct PlayDataDetail {
    int Level = 0;
    int PlayCount = 0;
};
