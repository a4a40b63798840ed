#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioSource;
class FixedJoint;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// A plug or a socket. Two fit when their genders differ and their colours match (or
// either side accepts any colour); the side that connects holds the fixed joint.
class Connector : public engine::Behaviour {
    NL_CLASS(Connector, engine::Behaviour)
public:
    enum class ConType { Male = 0, Female = 1 };
    enum class CableColor { White = 0, Red = 1, Green = 2, Yellow = 3, Blue = 4, Cyan = 5, Magenta = 6 };

    bool makeConnectionKinematic = false;
    bool _wasConnectionKinematic = false;
    bool hideInteractableWhenIsConnected = false;
    bool allowConnectDifrentCollor = false;
    engine::Ref<engine::Transform> connectionPoint;
    engine::Ref<engine::MeshRenderer> collorRenderer;
    engine::Ref<engine::ParticleSystem> sparksParticle;
    // Sounds of this side: a connection made by it, and each burst of sparks.
    engine::Ref<engine::AudioSource> plugSound;
    engine::Ref<engine::AudioSource> sparksSound;
    engine::Ref<engine::FixedJoint> _fixedJoint;
    engine::RoutineHandle incorrectSparksC;
    ConType ConnectionType = ConType::Male;
    CableColor ConnectionColor = CableColor::White;
    engine::Ref<Connector> ConnectedTo;
    engine::Ref<engine::Rigidbody> Body;

    engine::Vector3 ConnectionPosition() const;
    engine::Quaternion ConnectionRotation() const;
    engine::Quaternion RotationOffset() const;
    engine::Vector3 ConnectedOutOffset() const;
    bool IsConnected() const { return static_cast<bool>(ConnectedTo); }
    bool IsConnectedRight() const;

    void onCreate() override;
    void onFirstFrame() override;
    void onDisable() override;

    void Connect(Connector* secondConnector);
    void Disconnect(Connector* onlyThis);
    bool CanConnect(const Connector* secondConnector) const;
    void SetAsConnectedTo(Connector* secondConnector);
    void UpdateConnectorColor();
    static engine::Color MaterialColor(CableColor cableColor);
    void UpdateInteractableWhenIsConnected();

private:
    engine::Routine IncorrectSparks();
};
