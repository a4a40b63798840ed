// Every behaviour the game has is met by a player: each registered game behaviour class
// stands in a scene of the build list, or in a template such a scene (or the code, by name)
// brings in. The few exceptions are listed with their reason.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(NIGHTLAB_SOURCE_DIR) / "assets";

// Reviewed: classes no shipped scene holds yet, and why.
const std::map<std::string, std::string> kExceptions = {
    {"NextLevel", "the shell's old level switch; Level0 hands over to Level1 through the spoon scene"},
    {"SceneTriggerManager", "the shell's old scene-change volume; every level change has its story beat"},
    {"PowerUp", "the kit's pick-up base: its kinds (Healthpack, the multipliers) stand in the scenes, a bare one does nothing"},
    {"WeaponStates", "added to the player by WeaponKitMount when the range starts, beside the template's controller"},
    {"Attachment", "the attachments' base: its kinds are what a weapon carries"},
    {"LootArc", "put by a loot box on the item it throws, for the flight"},
    {"Pickeable", "the pick-ups' base: its kinds (weapon, attachment, ammunition) stand on the range's plinths"},
    {"WeaponAnimator", "added to the player by WeaponMotionMount when the range starts"},
};

std::string demangled(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> s(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && s ? s.get() : t.name();
}

// The game's behaviours: every registered behaviour whose class is not the engine's own.
std::set<std::string> gameBehaviours() {
    std::set<std::string> out;
    for (const engine::ClassInfo* ci : engine::reflection::all()) {
        if (!ci->isComponent || !ci->create || !ci->isA(engine::Behaviour::staticClass())) continue;
        std::unique_ptr<engine::Component> c(ci->create());
        if (demangled(typeid(*c)).rfind("engine::", 0) == 0) continue;
        out.insert(ci->name);
    }
    return out;
}

json read(const fs::path& p) {
    std::ifstream f(p);
    return json::parse(f, nullptr, false);
}

// Component types in a scene or template file, and the templates it names: a "template"
// key, or any string that is the name of a template (fields that spawn copies by name).
void walk(const json& j, std::set<std::string>& types, std::vector<std::string>& templates) {
    if (j.is_object()) {
        if (j.contains("components") && j["components"].is_array())
            for (const json& c : j["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string()) types.insert(c["type"].get<std::string>());
        for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), types, templates);
    } else if (j.is_array()) {
        for (const json& v : j) walk(v, types, templates);
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (!s.empty() && s.find('/') == std::string::npos && fs::exists(kAssets / "templates" / (s + ".json")))
            templates.push_back("templates/" + s + ".json");
        // Records that scenes name by path (weapon records) bring in the templates they name.
        else if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0 && s.find("..") == std::string::npos &&
                 fs::is_regular_file(kAssets / s))
            templates.push_back(s);
    }
}

}  // namespace

TEST(BehaviourCoverage, EveryGameBehaviourStandsInAShippedScene) {
    json project = read(kAssets / "project.json");
    ASSERT_TRUE(project.contains("buildList"));
    std::set<std::string> types;
    // Templates the code loads by name.
    std::vector<std::string> queue;
    for (const char* t : {"InputManager", "Hitmarker", "InventoryUISlot", "PointCaptureUI", "SdkCanvas", "SdkPage",
                          "SdkInterstitial"})
        queue.push_back(std::string("templates/") + t + ".json");
    for (const json& name : project["buildList"]) {
        fs::path scene = kAssets / "scenes" / (name.get<std::string>() + ".scene.json");
        json s = read(scene);
        ASSERT_FALSE(s.is_discarded()) << scene;
        walk(s, types, queue);
    }
    std::set<std::string> seen;
    while (!queue.empty()) {
        std::string t = queue.back();
        queue.pop_back();
        if (!seen.insert(t).second) continue;
        json tj = read(kAssets / t);
        if (!tj.is_discarded()) walk(tj, types, queue);
    }

    std::set<std::string> all = gameBehaviours();
    ASSERT_GT(all.size(), 50u) << "the game's behaviours are registered";
    std::string missing;
    for (const std::string& c : all)
        if (!types.count(c) && !kExceptions.count(c)) missing += "\n  " + c;
    EXPECT_TRUE(missing.empty()) << "met by no player in a scene of the build list:" << missing;
    // An exception that has found its place is one to strike off the list.
    for (const auto& [c, why] : kExceptions) {
        EXPECT_TRUE(all.count(c)) << c << " is listed as an exception but is no registered behaviour";
        EXPECT_FALSE(types.count(c)) << c << " is placed now; take it off the exceptions";
    }
}
