#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// One block of a course: its centre and edge polylines (local to the block, index-aligned),
// the exit anchor where the next block attaches, and the roots of its own food and traps.
class StageGrid : public sw::Component {
    SW_COMPONENT(StageGrid)
public:
    // Centre polyline, in running order.
    std::vector<glm::vec3> WayPoints;
    // Left and right edge polylines: same count and order as WayPoints.
    std::vector<glm::vec3> WayPointsL;
    std::vector<glm::vec3> WayPointsR;
    // Where the next block is placed (position and rotation).
    sw::Ref<sw::Transform> NextTransform;
    sw::Ref<sw::Transform> FoodRoot;
    sw::Ref<sw::Transform> TrapRoot;

    static void Reflect(sw::Fields<StageGrid>& f) {
        f.Field("WayPoints", &StageGrid::WayPoints)
            .Field("WayPointsL", &StageGrid::WayPointsL)
            .Field("WayPointsR", &StageGrid::WayPointsR)
            .Field("NextTransform", &StageGrid::NextTransform)
            .Field("FoodRoot", &StageGrid::FoodRoot)
            .Field("TrapRoot", &StageGrid::TrapRoot);
    }

    // New lists of the points in world space, in order.
    std::vector<glm::vec3> GetWayPointList() const;
    std::vector<glm::vec3> GetWayPointListL() const;
    std::vector<glm::vec3> GetWayPointListR() const;

private:
    std::vector<glm::vec3> ToWorld(const std::vector<glm::vec3>& local) const;
};
