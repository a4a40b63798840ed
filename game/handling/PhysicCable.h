#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
class SpringJoint;
}  // namespace engine

class Connector;

// A cable: a chain of small bodies (its points) joined by springs between two plugs, with
// a segment piece stretched between each pair of neighbours. Over-stretched for too long,
// it pulls both plugs out.
class PhysicCable : public engine::Behaviour {
    NL_CLASS(PhysicCable, engine::Behaviour)
public:
    static constexpr const char* cloneText = "Part";

    int numberOfPoints = 3;    // between the two ends
    float space = 0.3f;        // m, rest distance between neighbours
    float size = 0.3f;         // m, thickness of points and pieces
    float springForce = 200;   // N/m, every joint
    float brakeLengthMultiplier = 2;
    float minBrakeTime = 1;    // s
    float brakeLength = 0;     // m, from the first frame
    float timeToBrake = 1;     // s
    // A point never moves faster than this: a bad setting or a violent pull cannot fling
    // the chain across the level.
    float maxPointSpeed = 25;  // m/s
    engine::Ref<engine::SceneObject> start, end;
    engine::Ref<engine::SceneObject> connector0;
    engine::Ref<engine::SceneObject> point0;
    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<engine::Ref<engine::Transform>> connectors;
    engine::Ref<Connector> startConnector, endConnector;

    Connector* StartConnector() const { return startConnector.get(); }
    Connector* EndConnector() const { return endConnector.get(); }
    const std::vector<engine::Ref<engine::Transform>>& Points() const { return points; }
    // False when the chain could not be read (the reason was logged): the cable stays as it lies.
    bool usable() const { return usable_; }

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;
    // The pieces are drawn between the points where the points are drawn, so a swinging
    // cable shows no gaps at frame rates above the physics rate.
    void onAfterFrame() override;

    void UpdatePoints();
    void AddPoint();
    void RemovePoint();
    engine::SceneObject* GetPoint(int index) const;
    engine::SceneObject* GetConnector(int index) const;
    static std::string PointName(int index);
    static std::string ConnectorName(int index);
    engine::SceneObject* CreateNewPoint(int index);
    engine::SceneObject* CreateNewCon(int index);
    void SetSpirng(engine::SpringJoint& spring, engine::Rigidbody* connectedBody);
    static engine::Vector3 CountConPos(engine::Vector3 start, engine::Vector3 end);
    engine::Vector3 CountSizeOfCon(engine::Vector3 start, engine::Vector3 end) const;
    static engine::Quaternion CountRoationOfCon(engine::Vector3 start, engine::Vector3 end);

private:
    engine::SceneObject* childNamed(const std::string& name) const;
    // Replaces spring and spacing values that would blow the chain apart, with one line.
    void checkSettings();
    bool usable_ = false;
    std::vector<engine::Ref<engine::Rigidbody>> bodies_;  // of `points`, read once
    std::vector<engine::Vector3> lastGood_;
};
