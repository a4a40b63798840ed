// The power room with its three cables of 20 points: a world step of one fixed physics
// step (0.02 s) while every cable's free plug is carried round in a circle, and the same
// room with the cables lying still, for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/handling/Connector.h"
#include "game/handling/PhysicCable.h"
#include "game/handling/PhysicCableCon.h"
#include "game/handling/PlayerInteractions.h"

namespace {

using namespace engine;

struct Room {
    World w;
    std::vector<Transform*> hands;
    std::vector<PhysicCableCon*> plugs;
    std::vector<Vector3> centres;
    bool ok = false;
    explicit Room(bool carry) {
        if (!w.loadSceneNow("PowerRoomTest")) return;
        for (int i = 0; i < 50; ++i) w.step(0.02f);
        if (!carry) {
            ok = true;
            return;
        }
        for (PhysicCable* cable : w.findObjectsOfType<PhysicCable>()) {
            auto* plug = cable->end ? cable->end->getComponent<PhysicCableCon>() : nullptr;
            if (!plug) return;
            SceneObject& holder = w.createObject("Holder");
            holder.transform().setPosition(plug->transform().position() + Vector3(0, 0.9f, 0));
            centres.push_back(plug->transform().position() + Vector3(0.8f, 0.9f, 0));
            auto* pi = holder.addComponent<PlayerInteractions>();
            pi->handTransform = Ref<Transform>(&holder.transform());
            pi->heldObjectLayer = 16;
            pi->holdingForce = 12;
            pi->PickUpObject(plug);
            hands.push_back(&holder.transform());
            plugs.push_back(plug);
        }
        ok = hands.size() == 3;
    }
    // The hands go round circles of 0.8 m at about a walking pace, starting above the plugs.
    void move(float t) {
        for (std::size_t i = 0; i < hands.size(); ++i) {
            float a = 3.14159265f + t * 1.5f;
            hands[i]->setPosition(centres[i] + Vector3(std::cos(a), 0, std::sin(a)) * 0.8f);
        }
    }
};

void BM_PowerRoomStepCarryingThreeCables(benchmark::State& state) {
    Room r(true);
    if (!r.ok) {
        state.SkipWithError("the power room did not load");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        r.move(t += 0.02f);
        r.w.step(0.02f);
    }
    state.counters["cable points"] = 60;
    // A check that the plugs really move: their mean speed at the end, m/s.
    float speed = 0;
    for (auto* p : r.plugs) speed += p->IsLift ? p->Body->velocity().magnitude() / 3 : 0;
    state.counters["plug m/s"] = speed;
}
BENCHMARK(BM_PowerRoomStepCarryingThreeCables)->Unit(benchmark::kMicrosecond);

void BM_PowerRoomStepCablesAtRest(benchmark::State& state) {
    Room r(false);
    if (!r.ok) {
        state.SkipWithError("the power room did not load");
        return;
    }
    for (auto _ : state) r.w.step(0.02f);
}
BENCHMARK(BM_PowerRoomStepCablesAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
