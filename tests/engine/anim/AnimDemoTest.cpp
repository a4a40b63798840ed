/*
 * Plays the AnimDemo scene from load to the end of its sequence and checks each stage against
 * elapsed time. The first 1.2 seconds bring the door from Closed to Opening with its sound, and
 * 600 default steps then give the creature time to walk to its goal. The checks depend on their
 * order, because each reads the state that the earlier advances have left.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// The demo scene: a sequence clip whose events open a door, play its sound and send a
// creature from one room to the other through the doorway.
TEST(AnimDemo, DoorOpensCreatureCrossesRoomsSoundsPlay) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("AnimDemo"));
    EXPECT_TRUE(tw.log().contains("navigation: "));
    auto* door = tw.get<Animator>("Door");
    auto* creature = tw.get<NavMeshAgent>("Creature");
    auto* ambience = tw.get<AudioSource>("Ambience");
    auto* doorSound = tw.get<AudioSource>("DoorSound");
    ASSERT_TRUE(door && creature && ambience && doorSound);
    Transform& hinge = *tw.find("Door")->transform().find("Hinge");

    tw.advance(0.9f);
    EXPECT_EQ(door->currentStateName(), "Closed");
    EXPECT_TRUE(ambience->isPlaying());
    tw.advance(0.3f);
    EXPECT_TRUE(tw.log().contains("Director: door opening"));
    EXPECT_EQ(door->currentStateName(), "Opening");
    EXPECT_TRUE(doorSound->isPlaying());  // the one-shot

    // Walks round the crate, through the doorway, into the far room.
    bool crossedDoorway = false;
    for (int i = 0; i < 60 * 10; ++i) {
        tw.step();
        Vector3 p = creature->transform().position();
        // The wall stands at x = 0. While the creature is within 0.3 of it, its z must lie inside
        // the doorway, so a path cut through the wall fails here.
        if (std::fabs(p.x) < 0.3f) {
            crossedDoorway = true;
            EXPECT_LT(std::fabs(p.z), 1.2f) << "through the wall at z " << p.z;
        }
    }
    EXPECT_TRUE(crossedDoorway);
    EXPECT_NEAR(hinge.localEulerAngles().y, 95.f, 0.5f);
    EXPECT_LE(creature->remainingDistance(), creature->stoppingDistance + 0.01f);
    EXPECT_LT(Vector3::distance(creature->transform().position(), {9, 0, -4}), 0.5f);
    EXPECT_FALSE(doorSound->isPlaying());
    EXPECT_TRUE(ambience->isPlaying());

    tw.advance(2.5f);
    EXPECT_TRUE(tw.log().contains("Director: sequence done"));
    EXPECT_EQ(door->currentStateName(), "Closing");
    // The log is read last, so a message from any moment since loading fails the test.
    for (auto& line : tw.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    for (auto& line : tw.log().lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}
