#pragma once
// Scene and template files (JSON) into object trees, and live trees back into data.
//
// A file holds {"objects": [object...]} (scenes) or one object (templates). An object:
//   {"name": "Door", "id": "door", "tag": "Untagged", "layer": "Default" | 3, "active": true,
//    "position": [x,y,z], "rotation": [pitch,yaw,roll] | {"quat": [x,y,z,w]}, "scale": [x,y,z] | s,
//    "persistent": false, "template": "Player",
//    "components": [{"type": "DoorController", "id": "ctl", "enabled": true, "<field>": value...}],
//    "children": [object...]}
// References: {"ref": "id"}, {"ref": "id", "path": "Child/Leaf"}, {"path": "/Root/Child"}, null;
// a component reference given an object takes the component of the field's class on it.
// Events: [{"target": reference, "component": "Class", "op": "Name", "arg": value}].
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class SceneObject;
class Template;

namespace sceneio {

struct BuildResult {
    std::vector<SceneObject*> roots;   // detached: no hook has run; World::goLive runs them
    std::vector<std::string> errors;   // each names the file, the object path, the component and field
    std::vector<std::shared_ptr<Template>> templates;  // named by the data's fields
    bool ok() const { return errors.empty(); }
};

BuildResult buildScene(World& world, const std::filesystem::path& file);
BuildResult buildSceneText(World& world, std::string_view json, std::string_view fileLabel);
// Captures what copying the build's templates (and the templates they name) needs, so a
// behaviour's first copy of one reads no data: a scene load does this under its loading bar.
void precaptureTemplates(const BuildResult& r);
// Frees detached objects of a failed or trial build.
void discard(World& world, const BuildResult& r);
// Scene names are names, never paths: letters, digits, '_', '-' and ' ', up to 64 characters,
// so neither a command line nor a stored "CurrentScene" can reach files outside assets/scenes.
bool isSceneName(std::string_view name);
// The file of a scene name: assets/scenes/<name>.scene.json.
std::filesystem::path sceneFile(std::string_view name);
// Validates every scene of the build list and every template against the registered
// classes; returns one line per problem.
std::vector<std::string> checkProject();

}  // namespace sceneio
}  // namespace engine
