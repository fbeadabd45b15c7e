/*
 * Turns the course's waypoint polylines into a moving place on the centre line, held as a segment
 * index plus a distance into that segment. Each moving frame adds distance to the stored place,
 * normalises it against the segment lengths and puts the target there; a second, advanced copy
 * then gives the direction to turn to. A hand-edited offset has no effect until it is normalised.
 * The lists must be filled before the place is reset.
 */
#include "game/stage/WayPointMove.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/stage/StageData.h"
#include "game/stage/StageGrid.h"
#include "game/stage/StageSceneManager.h"

SW_REGISTER_COMPONENT(WayPointMove)

namespace {

// A zero vector stays zero instead of turning into NaNs (the end of the path looks ahead at
// the point it stands on).
glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

void WayPointMove::Initialize() {
    // Cleared before the early returns, so without a manager or stage the lists end up empty
    // instead of keeping the previous course.
    WayPointList.clear();
    WayPointListL.clear();
    WayPointListR.clear();
    StageSceneManager* manager = StageSceneManager::Instance();
    if (!manager) return;
    StageData* stage = manager->GetCurrentStageData();
    if (!stage) return;
    for (StageGrid* grid : stage->GetGridList()) {
        if (!grid) continue;
        AddWayPointRange(grid->GetWayPointList());
        AddWayPointRangeL(grid->GetWayPointListL());
        AddWayPointRangeR(grid->GetWayPointListR());
    }
}

void WayPointMove::AddPoint(std::vector<glm::vec3>& list, const glm::vec3& point) {
    if (!list.empty()) {
        // Only the last point is compared, so a path may cross itself. The limit is squared: a
        // step of 0.03 gives 0.0009 and is dropped, 0.04 gives 0.0016 and is kept.
        const glm::vec3 d = point - list.back();
        if (glm::dot(d, d) < kSamePointSqrDistance) return;
    }
    list.push_back(point);
}

void WayPointMove::AddWayPoint(const glm::vec3& point) {
    AddPoint(WayPointList, point);
}
void WayPointMove::AddWayPointL(const glm::vec3& point) {
    AddPoint(WayPointListL, point);
}
void WayPointMove::AddWayPointR(const glm::vec3& point) {
    AddPoint(WayPointListR, point);
}

void WayPointMove::AddWayPointRange(const std::vector<glm::vec3>& pointList) {
    for (const glm::vec3& p : pointList) AddWayPoint(p);
}
void WayPointMove::AddWayPointRangeL(const std::vector<glm::vec3>& pointList) {
    for (const glm::vec3& p : pointList) AddWayPointL(p);
}
void WayPointMove::AddWayPointRangeR(const std::vector<glm::vec3>& pointList) {
    for (const glm::vec3& p : pointList) AddWayPointR(p);
}

int WayPointMove::GetNearWayPoint(const glm::vec3& pos) const {
    int best = 0;
    float bestSqr = std::numeric_limits<float>::max();
    for (size_t i = 0; i < WayPointList.size(); ++i) {
        const glm::vec3 d = WayPointList[i] - pos;
        const float sqr = glm::dot(d, d);
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = static_cast<int>(i);
        }
    }
    return best;
}

WayPointMove::WayPointPosition WayPointMove::GetWayPointPosition(WayPointPosition& wayData) const {
    WayPointPosition result;
    const std::vector<glm::vec3>& p = WayPointList;
    const int n = static_cast<int>(p.size());
    if (n < 2) {
        // No segment to stand on: stay at the only point, or where the record says.
        result.Position = n == 1 ? p[0] : wayData.Position;
        sw::Log::Warning("Not Found WayPoint");
        return result;
    }

    float a = wayData.Offset;
    // GetNearWayPoint can return n - 1, which starts no segment: a non-negative offset then skips
    // the forward loop, while a negative one steps back from it.
    int i = std::clamp(wayData.WayPointIndex, 0, n - 1);
    while (a < 0.0f) {
        // Stepping back past the first waypoint stops at the start of the path.
        if (i == 0) {
            a = 0.0f;
            break;
        }
        wayData.WayPointIndex = i - 1;
        // Each step back adds the length of the segment being entered: with segments of length 4,
        // index 2 and offset -1 become index 1 and offset 3.
        a += glm::length(p[i] - p[i - 1]);
        --i;
    }
    for (; i <= n - 2; ++i) {
        const glm::vec3 seg = p[i + 1] - p[i];
        const float len = glm::length(seg);
        // Leftover distance is carried forward: with lengths of 4, index 0 and offset 9 leave 5,
        // then 1, giving index 2 and offset 1. An offset equal to the length stays at this
        // segment's end.
        if (a <= len) {
            result.WayPointIndex = i;
            result.Offset = a;
            result.Position = p[i] + seg * (len > 0.0f ? a / len : 0.0f);
            return result;
        }
        a -= len;
    }
    result.WayPointIndex = n - 2;
    result.Offset = 0.0f;
    result.Position = p[n - 1];
    sw::Log::Warning("Not Found WayPoint");
    return result;
}

void WayPointMove::ResetPosition(const glm::vec3& pos) {
    if (sw::GameObject* target = TestObject.Get()) {
        target->transform()->SetPosition(pos);
        target->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    m_CurrentWayPointPos.WayPointIndex = GetNearWayPoint(pos);
    m_CurrentWayPointPos.Offset = 0.0f;
    // Needed when the centre line is empty, as GetWayPointPosition then returns this position.
    // Otherwise UpdateWayPoint moves the target from pos onto the nearest waypoint.
    m_CurrentWayPointPos.Position = pos;
    UpdateWayPoint();
}

void WayPointMove::UpdateWayPoint() {
    m_CurrentWayPointPos = GetWayPointPosition(m_CurrentWayPointPos);
    sw::GameObject* target = TestObject.Get();
    if (target) target->transform()->SetPosition(m_CurrentWayPointPos.Position);

    // A copy, since AddOffset and GetWayPointPosition modify their record and the stored place
    // must not move ahead.
    WayPointPosition ahead(m_CurrentWayPointPos);
    ahead.AddOffset(FrontLength);
    ahead = GetWayPointPosition(ahead);
    if (!target) return;

    sw::Transform* t = target->transform();
    const glm::vec3 d = Normalized(ahead.Position - m_CurrentWayPointPos.Position);
    const glm::vec3 f = t->forward();
    const float k = std::clamp(DirLerpPow, 0.0f, 1.0f);
    // Blends, then restores unit length: facing (0,0,1), wanted direction (1,0,0) and k 0.1 give
    // (0.1,0,0.9), a turn of about 6 degrees.
    const glm::vec3 dir = Normalized(f + (d - f) * k);
    // A zero direction (a full turn onto a zero look-ahead) keeps the facing.
    if (dir != glm::vec3(0.0f)) t->LookAt(t->position() + dir);
}

void WayPointMove::SetTargetPosition(const glm::vec3& pos) {
    if (sw::GameObject* target = TestObject.Get()) target->transform()->SetPosition(pos);
}

void WayPointMove::Update() {
    if (!m_IsMove) return;
    m_CurrentWayPointPos.AddOffset(MoveSpeed * sw::Time::deltaTime());
    UpdateWayPoint();
}
