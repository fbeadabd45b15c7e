#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"

// One order in which the mysterious bonus offers secret skins: indexes into the secret bread
// page's SkinList. The tuning value MysteriousOrderBank picks one.
struct SkinOrder {
    std::string Comment;
    std::vector<int32_t> Order;

    static void Reflect(sw::Fields<SkinOrder>& f) {
        f.Field("Comment", &SkinOrder::Comment).Field("Order", &SkinOrder::Order);
    }
};
