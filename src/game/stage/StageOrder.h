#pragma once

#include <string>
#include <vector>

#include "engine/content/Reflection.h"

// One bank of the stage order: the course of each level from level 1 upwards. An entry is a
// course scene name (it begins with "Stage") or the ID of a block-built course.
struct StageOrder {
    // Free text for the authors; the game never reads it.
    std::string Comment;
    std::vector<std::string> Order;

    static void Reflect(sw::Fields<StageOrder>& f) {
        f.Field("Comment", &StageOrder::Comment).Field("Order", &StageOrder::Order);
    }
};
