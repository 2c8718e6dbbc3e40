/*
 * Changes the curve of a path::RoadPath and queries it, checking that pathUpdated subscribers are
 * told of each change and that the shorthand queries answer as its vertex path does.
 */
#include "path/RoadPath.h"

#include <gtest/gtest.h>

#include "PathTestUtil.h"
#include "engine/Scene.h"

namespace {

TEST(RoadPath, NotifiesAfterTheNewCurveIsInPlace) {
    engine::Scene scene;
    auto* road = scene.CreateGameObject("road")->AddComponent<path::RoadPath>();
    std::vector<float> seenLengths;
    // The length is read inside the callback, so a notice sent too early would record 10 instead
    // of 25 for the second curve. The address and 0 are the key that Unsubscribe needs later.
    road->pathUpdated.Subscribe(&seenLengths, 0, [&] { seenLengths.push_back(road->length()); });

    road->SetAnchors({{0, 0, 0}, {0, 0, 10}}, false);
    road->SetBezierPath(path::BezierPath({{0, 0, 0}, {0, 0, 25}}, false));
    ASSERT_EQ(seenLengths.size(), 2u);
    EXPECT_NEAR(seenLengths[0], 10.f, 1e-3f);
    EXPECT_NEAR(seenLengths[1], 25.f, 1e-3f);
    EXPECT_EQ(road->bezierPath().NumAnchorPoints(), 2);

    road->vertexSpacing = 2.f;
    road->TriggerPathUpdate();
    EXPECT_EQ(seenLengths.size(), 3u);
    // 25 units at a spacing of 2 make 12.5 pieces, rounded up to 13, which have 14 points.
    EXPECT_LE(road->path().NumPoints(), 14);
    road->pathUpdated.Unsubscribe(&seenLengths, 0);
}

TEST(RoadPath, ShorthandsMatchTheVertexPath) {
    engine::Scene scene;
    auto* road = scene.CreateGameObject("road")->AddComponent<path::RoadPath>();
    road->SetAnchors(pathtest::WindingAnchors(), true);
    const auto& v = road->path();
    for (float d : {-5.f, 0.f, 17.f, 500.f}) {
        EXPECT_TRUE(pathtest::Near(road->GetPointAtDistance(d), v.GetPointAtDistance(d), 0.f));
        EXPECT_TRUE(pathtest::Near(road->GetPointAtDistance(d, path::EndOfPathInstruction::Stop),
                                   v.GetPointAtDistance(d, path::EndOfPathInstruction::Stop), 0.f));
    }
    EXPECT_EQ(road->GetClosestDistanceAlongPath({6, 0, 20}), v.GetClosestDistanceAlongPath({6, 0, 20}));
}

}  // namespace
