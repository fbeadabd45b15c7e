#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class GameObject;
}

// The star row of the result panel.
class ResultStar : public sw::Component {
    SW_COMPONENT(ResultStar)
public:
    // Entry i shows the row for i + 1 stars.
    std::vector<sw::Ref<sw::GameObject>> StarList;

    static void Reflect(sw::Fields<ResultStar>& f);

    // Shows the entry for `num` stars only; 0 (or more than the list holds) shows none.
    void SetStar(int num);
};
