#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Carries the runner along the course: joins the current course's block polylines into one
// centre line and two edge lines, and while moving advances TestObject along the centre
// line at MoveSpeed, turning it a fixed fraction per frame towards a point FrontLength ahead.
//
// Use by the player: Initialize(), then ResetPosition(its position) when a level is set up;
// MoveSpeed every frame; SetIsMove(true/false) at run start and stop; after a drop,
// CurrentWayPoint().Offset -= step and UpdateWayPoint().
//
// The three lists are index-aligned: segment i of the centre line and the same fraction
// along it name the same cross-section in WayPointListL and WayPointListR.
class WayPointMove : public sw::Component {
    SW_COMPONENT(WayPointMove)
public:
    // A place on the centre line: segment WayPointIndex..WayPointIndex+1, Offset along it.
    // After normalisation (GetWayPointPosition) 0 <= Offset <= segment length and
    // WayPointIndex <= count - 2, and Position is the world point they denote.
    class WayPointPosition {
    public:
        int WayPointIndex = 0;
        float Offset = 0.0f;
        glm::vec3 Position{0.0f};

        WayPointPosition() = default;
        WayPointPosition(const WayPointPosition& other) = default;
        WayPointPosition& operator=(const WayPointPosition& other) = default;

        void AddOffset(float ofs) { Offset += ofs; }
    };

    // Points closer than this (squared) to a list's last point are the seam of two blocks.
    static constexpr float kSamePointSqrDistance = 0.001f;

    // The object moved and turned along the path.
    sw::Ref<sw::GameObject> TestObject;
    // Look-ahead along the path for turning, world units.
    float FrontLength = 7.0f;
    // Fraction of the turn towards the look-ahead applied per frame (clamped to 0..1).
    float DirLerpPow = 0.1f;
    // World units per second; the player overwrites it every frame.
    float MoveSpeed = 5.0f;
    std::vector<glm::vec3> WayPointList;
    std::vector<glm::vec3> WayPointListL;
    std::vector<glm::vec3> WayPointListR;

    static void Reflect(sw::Fields<WayPointMove>& f) {
        f.Field("TestObject", &WayPointMove::TestObject)
            .Field("FrontLength", &WayPointMove::FrontLength)
            .Field("DirLerpPow", &WayPointMove::DirLerpPow)
            .Field("MoveSpeed", &WayPointMove::MoveSpeed);
    }

    // Rebuilds the three lists from the current course's blocks, in course order.
    void Initialize();

    // Append unless the list's last point is within kSamePointSqrDistance (squared).
    void AddWayPoint(const glm::vec3& point);
    void AddWayPointL(const glm::vec3& point);
    void AddWayPointR(const glm::vec3& point);
    void AddWayPointRange(const std::vector<glm::vec3>& pointList);
    void AddWayPointRangeL(const std::vector<glm::vec3>& pointList);
    void AddWayPointRangeR(const std::vector<glm::vec3>& pointList);

    // The lists themselves.
    std::vector<glm::vec3>& GetWayPointList() { return WayPointList; }
    std::vector<glm::vec3>& GetWayPointListL() { return WayPointListL; }
    std::vector<glm::vec3>& GetWayPointListR() { return WayPointListR; }

    // Index of the centre waypoint nearest to pos; the lowest index wins ties; 0 when empty.
    int GetNearWayPoint(const glm::vec3& pos) const;

    // A normalised copy of wayData against the centre line. A negative Offset steps
    // wayData.WayPointIndex back (it is changed in place); running off the end gives the
    // last waypoint with index count - 2, offset 0, and logs "Not Found WayPoint".
    WayPointPosition GetWayPointPosition(WayPointPosition& wayData) const;

    // Puts the follower on the waypoint nearest to pos (offset 0) and turns it once.
    void ResetPosition(const glm::vec3& pos);

    // Normalises the current place, moves TestObject there and turns it one step towards
    // the look-ahead point. Also for use after changing CurrentWayPoint().Offset by hand.
    void UpdateWayPoint();

    // Moves TestObject without touching the current place.
    void SetTargetPosition(const glm::vec3& pos);

    bool IsMove() const { return m_IsMove; }
    void SetIsMove(bool value) { m_IsMove = value; }
    WayPointPosition& CurrentWayPoint() { return m_CurrentWayPointPos; }
    const WayPointPosition& CurrentWayPoint() const { return m_CurrentWayPointPos; }

    void Update() override;

private:
    static void AddPoint(std::vector<glm::vec3>& list, const glm::vec3& point);

    WayPointPosition m_CurrentWayPointPos;
    bool m_IsMove = false;
};
