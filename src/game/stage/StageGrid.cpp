/*
 * Places a block's local polylines in the world. All three getters go through one conversion that
 * keeps count and order, so a given index still matches across centre, left and right.
 */
#include "game/stage/StageGrid.h"

SW_REGISTER_COMPONENT(StageGrid)

std::vector<glm::vec3> StageGrid::ToWorld(const std::vector<glm::vec3>& local) const {
    std::vector<glm::vec3> out;
    out.reserve(local.size());
    const sw::Transform* t = transform();
    for (const glm::vec3& p : local) out.push_back(t->TransformPoint(p));
    return out;
}

std::vector<glm::vec3> StageGrid::GetWayPointList() const {
    return ToWorld(WayPoints);
}

std::vector<glm::vec3> StageGrid::GetWayPointListL() const {
    return ToWorld(WayPointsL);
}

std::vector<glm::vec3> StageGrid::GetWayPointListR() const {
    return ToWorld(WayPointsR);
}
