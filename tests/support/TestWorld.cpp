/*
 * Gives each test its own World, preference folder and fixed random seed, and turns JSON text into
 * live objects, reporting load errors as test failures.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"

namespace engine::test {

namespace {
std::atomic<int> g_counter{0};
}

TestWorld::TestWorld() {
    log::setEchoToStderr(false);
    // Process id and counter together keep parallel test runs, and several worlds in one process,
    // out of each other's folder.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("nightlab-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    openPreferenceStores(dataDir_);
    seedRandom(1);
    world_ = std::make_unique<World>();
}

TestWorld::~TestWorld() {
    // The world goes first, while the preference stores are still open for its objects.
    world_.reset();
    closePreferenceStores();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

bool TestWorld::build(std::string_view json) {
    std::string text(json);
    auto doc = nlohmann::json::parse(text, nullptr, false);
    bool isScene = doc.is_object() && doc.contains("objects");
    // Accepts bare objects too, one or several separated by commas; a list fails to parse alone
    // and is wrapped here.
    if (!isScene) text = "{\"objects\": [" + text + "]}";
    auto r = sceneio::buildSceneText(*world_, text, "test");
    if (!r.ok()) {
        for (auto& e : r.errors) ADD_FAILURE() << e;
        sceneio::discard(*world_, r);
        return false;
    }
    for (SceneObject* o : r.roots) world_->goLive(*o);
    return true;
}

}  // namespace engine::test
