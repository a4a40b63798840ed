#pragma once
// Physics queries and world settings: rays, sphere casts, overlaps, layer masks, the
// collision matrix and gravity. Everything acts on the current world's physics.
//
// Queries see the colliders as of the last physics step plus any created or enabled since;
// a collider moved by its transform is seen where it is after the next step (or after
// physics::syncTransforms()).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class World;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;            // unit, facing the caster
    float distance = 0;        // from the origin (sphere casts: how far the centre travelled)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    Transform* transform = nullptr;  // the body's transform if there is a body, else the collider's
    // Pointers are only safe within the frame of the query (destruction happens at the end
    // of a frame). A query that misses clears the hit.
};

// How a query treats trigger colliders. UseGlobal follows physics::queriesHitTriggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct LayerMask {
    // Bits of the named layers; an unknown name adds nothing (and logs a warning).
    static int getMask(std::initializer_list<std::string_view> names);
    static int nameToLayer(std::string_view name);  // -1 when unknown
    static std::string layerToName(int layer);      // empty when unused
};

namespace physics {

constexpr int AllLayers = ~0;
// Every layer but "Ignore Raycast" (layer 2): what a ray hits unless told otherwise.
constexpr int DefaultRaycastLayers = ~(1 << 2);

// Rays. A ray with a zero direction or a negative length hits nothing.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
bool raycast(const Ray& ray, float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);
bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = mathf::Infinity,
             int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
// Every collider along the ray, nearest first.
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = mathf::Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);

// A sphere swept along a direction; colliders it overlaps where it starts are not hit.
bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::UseGlobal);
bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = mathf::Infinity,
                int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
bool sphereCast(const Ray& ray, float radius, float maxDistance = mathf::Infinity,
                int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

// Colliders touching or inside the sphere, in creation order.
std::vector<Collider*> overlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
bool checkSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);

// Collision filtering. Pair ignores last while both colliders exist.
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
bool getIgnoreCollision(const Collider& a, const Collider& b);
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(int layerA, int layerB);

// World settings; defaults come from the "physics" section of assets/project.json.
Vector3 gravity();
void setGravity(const Vector3& g);
bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);
// Moving bodies drawn between their last two steps, so motion looks smooth at frame rates
// above the step rate (on by default). Drawing only: the simulation is the same either way.
bool smoothMotion();
void setSmoothMotion(bool on);

// Pushes transform changes made since the last step into the physics world now, so
// queries in the same frame see them.
void syncTransforms();

// World-space triangles of every enabled, non-trigger collider without a dynamic body
// (boxes, spheres and capsules triangulated; character controllers left out), wound
// like Mesh: clockwise seen from outside, so cross(b - a, c - a) points out.
void gatherStaticTriangles(World& world, std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace physics
}  // namespace engine
