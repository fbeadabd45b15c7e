/*
 * Checks the quadratic and cubic forms of Bezier::Complement at both ends and in the middle, for
 * vectors and for plain floats, and that GetXZ sets the height to zero.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "util/Bezier.h"
#include "util/Vector3Extensions.h"

namespace {

// Compares each component with a tolerance, because the weighted sums are rounded and need not
// match exactly.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Bezier, QuadraticHitsEndsAndWeightsTheMiddle) {
    const glm::vec3 p0(1, 2, 3), p1(-4, 8, 0), p2(10, -2, 6);
    ExpectNear(Bezier::Complement(p0, p1, p2, 0.0f), p0);
    ExpectNear(Bezier::Complement(p0, p1, p2, 1.0f), p2);
    ExpectNear(Bezier::Complement(p0, p1, p2, 0.5f), p0 / 4.0f + p1 / 2.0f + p2 / 4.0f);
    // Not clamped: t = 2 gives p0 - 4 p1 + 4 p2.
    ExpectNear(Bezier::Complement(p0, p1, p2, 2.0f), p0 - 4.0f * p1 + 4.0f * p2);
    // The float overload uses the same weights: 1/4 of 1, 1/2 of -4 and 1/4 of 10 make 0.75.
    EXPECT_NEAR(Bezier::Complement(1.0f, -4.0f, 10.0f, 0.5f), 0.25f - 2.0f + 2.5f, 1e-6f);
}

TEST(Bezier, CubicHitsEndsAndWeightsTheMiddle) {
    const glm::vec3 p0(0, 0, 0), p1(8, 0, 0), p2(0, 8, 0), p3(8, 8, 8);
    ExpectNear(Bezier::Complement(p0, p1, p2, p3, 0.0f), p0);
    ExpectNear(Bezier::Complement(p0, p1, p2, p3, 1.0f), p3);
    ExpectNear(Bezier::Complement(p0, p1, p2, p3, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f);
    // (0 + 3 * 8 + 3 * 0 + 8) / 8 = 4.
    EXPECT_NEAR(Bezier::Complement(0.0f, 8.0f, 0.0f, 8.0f, 0.5f), 4.0f, 1e-6f);
}

TEST(Vector3Extensions, GetXZDropsTheHeight) {
    EXPECT_EQ(Vector3Extensions::GetXZ({1.5f, -7.0f, 3.0f}), glm::vec3(1.5f, 0.0f, 3.0f));
}

}  // namespace
