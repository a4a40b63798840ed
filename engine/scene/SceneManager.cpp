// The world's scene management: build list look-ups, deferred loads and the swap itself.
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

int World::buildIndexOf(std::string_view sceneName) const { return project_->buildIndexOf(sceneName); }

// Records the request only; performSceneLoad does the swap later, so the caller goes on running in
// the old scene. There is one slot: a second request before the swap replaces the first.
void World::loadScene(std::string_view name) {
    if (!sceneio::isSceneName(name)) {
        log::error("scene \"" + std::string(name) + "\" cannot be loaded: a scene name is a name, not a path");
        return;
    }
    int index = project_->buildIndexOf(name);
    // A scene outside the build list is accepted when its file exists; its index then stays -1.
    if (index < 0 && !files::exists(sceneio::sceneFile(name))) {
        log::error("scene \"" + std::string(name) + "\" cannot be loaded: it is not in the build list");
        return;
    }
    pendingScene_ = std::make_pair(std::string(name), index);
}

// With three scenes in the build list, 0 to 2 are accepted; -1 or 3 is logged and leaves an
// earlier request pending.
void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(project_->buildList.size())) {
        log::error("scene at build index " + std::to_string(buildIndex) + " cannot be loaded: the build list has " +
                   std::to_string(project_->buildList.size()) + " scenes");
        return;
    }
    pendingScene_ = std::make_pair(project_->buildList[static_cast<std::size_t>(buildIndex)], buildIndex);
}

void World::reloadScene() {
    if (activeScene_.name.empty()) return;
    pendingScene_ = std::make_pair(activeScene_.name, activeScene_.buildIndex);
}

// Swaps inside this call instead of waiting for performSceneLoad, and leaves a pending request as
// it is.
bool World::loadSceneNow(std::string_view name) { return buildScene(name, project_->buildIndexOf(name)); }

// Takes work only while buildScene is bringing the new roots live. False means the work was not
// queued and will not run from here.
bool World::atLoadEnd(Behaviour& owner, std::function<void()> work) {
    if (!loading_) return false;
    loadEndWork_.emplace_back(Ref<Behaviour>(&owner), std::move(work));
    return true;
}

// Needs a pending request, since the slot is read unchecked. It is emptied before the build so
// that a load requested by a hook during the build is kept for later.
void World::performSceneLoad() {
    auto [name, index] = *pendingScene_;
    pendingScene_.reset();
    buildScene(name, index);
}

// Frees what a failed build left behind. Null and live roots are skipped; the other trees are
// walked with a stack, marked, and handed to freeDead together.
void World::discardDetached(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> dead;
    std::vector<Component*> none;
    for (SceneObject* r : roots) {
        if (!r || r->live_) continue;
        std::vector<SceneObject*> stack{r};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->destroyRequested_ = true;
            for (auto& c : o->components_) c->destroyRequested_ = true;
            dead.push_back(o);
            for (Transform* ch : o->transform().children()) stack.push_back(&ch->sceneObject());
        }
    }
    freeDead(dead, none);
}

bool World::buildScene(std::string_view name, int index) {
    if (!sceneio::isSceneName(name)) {
        log::error("scene \"" + std::string(name) + "\" cannot be loaded: a scene name is a name, not a path");
        return false;
    }
    // Build the new scene first (detached, no hooks), so a broken file leaves the old one running.
    // The bar shows only on loads longer than a moment; without a display this does nothing.
    loading::begin(name);
    // The destructor ends the loading bar on the failure return as well as on success.
    struct EndLoading {
        ~EndLoading() { loading::end(); }
    } endLoading;
    int handle = nextSceneHandle_++;
    SceneInfo previous = activeScene_;
    // Set before the build and put back if it fails. The handle is not given back, so a failed
    // load still uses up a number.
    activeScene_ = {std::string(name), index, handle};
    auto result = sceneio::buildScene(*this, sceneio::sceneFile(name));
    if (!result.ok()) {
        for (auto& e : result.errors) log::error(e);
        log::error("scene \"" + std::string(name) + "\" failed to load (" + std::to_string(result.errors.size()) +
                   (result.errors.size() == 1 ? " problem)" : " problems)"));
        discardDetached(result.roots);
        activeScene_ = previous;
        return false;
    }
    sceneio::precaptureTemplates(result);
    // Unload everything that is not kept across loads.
    std::vector<SceneObject*> dead;
    // Tests roots only, as destroyTree takes the tree below them. Roots with scene_ 0 or the new
    // handle stay.
    for (auto& o : objects_)
        if (!o->transform().parent() && o->scene_ != 0 && o->scene_ != handle && !o->destroyRequested_ && o->live_)
            destroyTree(*o, dead);
    std::vector<Component*> none;
    freeDead(dead, none);
    // Runs after freeDead, so that entries whose target has just been freed leave the queue too.
    pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                          [](const PendingDestroy& p) { return !p.target; }),
                           pendingDestroys_.end());
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloaded(*this);
    clock_.sceneStartTime = clock_.time;
    log::info("scene loaded: " + activeScene_.name + " (build index " + std::to_string(index) + ")");
    loading::progress(0.5f);
    loading_ = true;
    for (SceneObject* r : result.roots) goLive(*r);
    // By index: the work may bring more objects live, and they may queue more.
    for (std::size_t i = 0; i < loadEndWork_.size(); ++i) {
        Behaviour* owner = loadEndWork_[i].first.get();
        // Work whose owner has been destroyed or disabled by now is dropped.
        if (owner && owner->isActiveAndEnabled()) {
            // Moved out first: work() may append to the list, and a reallocation would move the
            // function while it runs.
            auto work = std::move(loadEndWork_[i].second);
            work();
        }
    }
    loadEndWork_.clear();
    // From here atLoadEnd returns false, so the callbacks below cannot queue work that nothing
    // would run.
    loading_ = false;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneLoaded(*this);
    sceneLoaded.invoke(activeScene_);
    activeSceneChanged.invoke(previous, activeScene_);
    return true;
}

}  // namespace engine
