/*
 * Activates the one star entry whose index is num - 1 and deactivates the rest, so 2 lights entry
 * 1 and a negative number lights none.
 */
#include "game/results/ResultStar.h"

#include "engine/core/GameObject.h"

SW_REGISTER_COMPONENT(ResultStar)

void ResultStar::Reflect(sw::Fields<ResultStar>& f) {
    f.Field("StarList", &ResultStar::StarList);
}

void ResultStar::SetStar(int num) {
    for (size_t i = 0; i < StarList.size(); ++i)
        if (sw::GameObject* star = StarList[i].Get())
            star->SetActive(static_cast<int64_t>(num) == static_cast<int64_t>(i) + 1);
}
