#pragma once
// Scratch assets for shell and ending tests: a temporary assets folder with the real
// project file and templates, plus the few scenes a test writes itself. Create it before
// the TestWorld so the world reads its build list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Project.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace shelltest {

class ScratchAssets {
public:
    ScratchAssets() : original_(engine::assetsDir()) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("nightlab-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::copy_file(original_ / "project.json", dir_ / "project.json");
        // Everything but the scenes is the real thing.
        for (auto& entry : std::filesystem::directory_iterator(original_)) {
            auto name = entry.path().filename();
            if (name == "scenes" || name == "project.json") continue;
            if (entry.is_directory()) std::filesystem::create_directory_symlink(entry.path(), dir_ / name);
            else std::filesystem::create_symlink(entry.path(), dir_ / name);
        }
        engine::setAssetsDir(dir_);
    }
    ~ScratchAssets() {
        engine::setAssetsDir(original_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Uses the shipped scene file as it is.
    void shipped(std::string_view name) {
        auto file = std::string(name) + ".scene.json";
        std::filesystem::copy_file(original_ / "scenes" / file, dir_ / "scenes" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Writes assets/scenes/<name>.scene.json; `objects` is the inside of the objects list.
    // A whole {"objects": [...]} document is written as it is.
    void scene(std::string_view name, std::string_view objects) {
        std::ofstream out(dir_ / "scenes" / (std::string(name) + ".scene.json"));
        if (objects.substr(0, 11) == "{\"objects\":") out << objects;
        else out << "{\"objects\": [" << objects << "]}";
    }

private:
    std::filesystem::path original_;
    std::filesystem::path dir_;
};

inline std::string activeScene(engine::World& w) { return w.activeScene().name; }

// Whether the object at this path exists and is active in the hierarchy.
inline bool shown(engine::World& w, std::string_view path) { return w.find(path) != nullptr; }

// A left click in the middle of a widget, as the mouse makes it (down, a frame, up, a frame).
inline void click(engine::test::TestWorld& tw, std::string_view path) {
    using namespace engine;
    SceneObject* o = tw.find(path);
    ASSERT_NE(o, nullptr) << path << " is not on screen";
    UiSystem::of(tw.world()).layout();
    auto* rt = o->getComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << path;
    Vector2 p = rt->rect().center();
    auto& input = InputSystem::of(tw.world());
    auto event = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.position = p;
        input.feed(e);
    };
    event(InputEvent::Type::MouseMove);
    event(InputEvent::Type::MouseDown);
    tw.step(0.02f);
    event(InputEvent::Type::MouseUp);
    tw.step(0.02f);
}

}  // namespace shelltest
