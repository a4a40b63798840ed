#pragma once
// --watch: logs named fields of scene objects at a fixed period of game time, one
// greppable line each ("watch 12.00 s Player.position = (1.20, 1.00, 33.40)").
// A path is OBJECT.FIELD, where OBJECT is a name or "Root/Child" path and FIELD is a
// transform value (position, localPosition, eulerAngles, localEulerAngles, localScale) or
// a registered field of a component given as OBJECT/Component.field. When several
// active objects bear the name, the one with a rigid body (for transform values) or with
// the component is taken.
#include <string>
#include <vector>

namespace engine {
class World;
}

class Watch {
public:
    // Reads a comma-separated list; false with `error` on an empty or malformed entry.
    bool parse(const std::string& list, std::string& error);
    bool empty() const { return paths_.empty(); }
    float every = 1;  // seconds of game time between lines

    // Every path must name something in the world now; false with `error` naming the first that does not.
    bool check(engine::World& world, std::string& error) const;
    // Logs the fields each time game time passes the next multiple of `every`.
    void tick(engine::World& world);

    // The value at `path` as logged, or false with `error` (tests and the check use it).
    static bool read(engine::World& world, const std::string& path, std::string& value, std::string& error);

private:
    std::vector<std::string> paths_;
    double next_ = 0;
};
