/*
 * Builds small JSON scenes with an item list, three items and their panels, then adds and steps
 * items and checks what is shown, logged and played. One builder serves the three tests; its
 * arguments choose the list's tag, whether a manager sits beside the list, and the operation name
 * the finder asks for. The first two tests call the list directly, while the last goes from the
 * finder through the tagged object and its manager. Each scene runs one frame before its
 * components are used.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/lab/InventoryFinder.h"
#include "game/lab/InventoryList.h"
#include "game/lab/InventoryManager.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;
using labtest::LabWorld;
using labtest::plain;

namespace {
// The arguments are spliced into the JSON as they are, so a quote or backslash in them would break
// the scene. Items and panels start inactive, so one that is shown later was switched on by the
// test's calls.
std::string itemList(const char* tag, bool withManager, const char* functionName) {
    return std::string(R"({"objects": [
      {"name": "Items", "id": "items", "tag": ")") + tag + R"(", "components": [
        {"type": "InventoryList", "ChangeSound": {"ref": "click"}, "KnifeInventory": {"ref": "Knife"},
         "BlasterInventory": {"ref": "Blaster"}, "HelmetInventory": {"ref": "Helmet"},
         "KnifePickUpUI": {"ref": "Knife panel"}, "BlasterPickUpUI": {"ref": "Blaster panel"}})" +
           (withManager ? R"(, {"type": "InventoryManager", "inventoryList": {"ref": "items"}, "HelmetPickUpUI": {"ref": "Helmet panel"}})" : "") +
           R"(]},
      {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "sounds/ui_click.ogg", "playOnAwake": false}]},
      {"name": "Helmet on the bench", "components": [{"type": "InventoryFinder", "functionName": ")" +
           functionName + R"("}]},
      {"name": "Knife", "id": "Knife", "active": false, "position": [3, 0, 0]}, )" +
           plain({{"Blaster", false}, {"Helmet", false}, {"Knife panel", false}, {"Blaster panel", false},
                  {"Helmet panel", false}}) +
           "]}";
}
}  // namespace

TEST(InventoryList, AddingShowsTheNewestAndAWrapsAround) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(itemList("Inventory", true, "AddHelmet")));
    tw.step(0.02f);
    auto* list = tw.get<InventoryList>("Items");
    list->AddKnifeToInventory();
    list->AddBlasterToInventory();
    // Adding also selects, so the blaster takes the knife's place in view. The panels do not
    // follow the selection: both stay on.
    EXPECT_TRUE(tw.shown("Blaster") && !tw.shown("Knife"));
    EXPECT_TRUE(tw.shown("Knife panel") && tw.shown("Blaster panel"));
    EXPECT_TRUE(tw.log().contains("Knife added to inventory."));
    EXPECT_TRUE(tw.log().contains("Selected Item: Blaster"));
    EXPECT_EQ(tw.any("Knife")->transform().parent(), &tw.any("Items")->transform());
    EXPECT_EQ(tw.any("Knife")->transform().position(), Vector3(3, 0, 0)) << "keeps its place in the world";

    // With two entries a step lands on the other one, so from the blaster at index 1 the taps give
    // knife, then blaster again.
    for (bool knife : {true, false}) {
        tw.tap(Key::A);
        tw.frames(2, 0.02f);
        EXPECT_EQ(tw.shown("Knife"), knife);
        EXPECT_EQ(tw.shown("Blaster"), !knife);
    }
    // The loop ends on the blaster at index 1; one step right would be 2, past the end, and
    // becomes 0.
    tw.tap(Key::RightArrow);
    tw.frames(2, 0.02f);
    EXPECT_TRUE(tw.shown("Knife")) << "past the last it wraps to the first";

    tw.log().clear();
    list->PrintInventory();
    ASSERT_GE(tw.log().lines().size(), 3u);
    EXPECT_EQ(tw.log().lines()[0].text, "Inventory Contents:");
    EXPECT_EQ(tw.log().lines()[1].text, "Knife");
    EXPECT_EQ(tw.log().lines()[2].text, "Blaster");
}

TEST(InventoryList, OneItemStepsToItselfWithTheClickAndAnEmptyListDoesNothing) {
    LabWorld tw;
    ASSERT_TRUE(tw.build(itemList("Inventory", true, "AddHelmet")));
    tw.step(0.02f);
    auto* list = tw.get<InventoryList>("Items");
    list->SelectNextItem();
    // The scene sets playOnAwake to false, so a playing click can only have been started by a
    // call.
    EXPECT_FALSE(tw.get<AudioSource>("Click")->isPlaying()) << "nothing happens while the list is empty";
    list->AddHelmetToInventory();
    list->SelectNextItem();
    // Read before another frame runs, so even a very short clip cannot have ended yet.
    EXPECT_TRUE(tw.get<AudioSource>("Click")->isPlaying());
    EXPECT_TRUE(tw.shown("Helmet"));
    EXPECT_EQ(list->selectedItemIndex, 0);
    list->AddHelmetToInventory();
    EXPECT_EQ(list->inventoryItems.size(), 2u) << "an item already listed is listed again";
}

TEST(InventoryFinder, ReachesTheTaggedListByOperationName) {
    struct Row {
        // A null error with added false means the call must leave the log empty.
        const char* tag;
        bool manager;
        const char* functionName;
        bool added;
        const char* error;
    };
    // AddItem is a real method of InventoryList, yet it counts as unknown here: a name the list
    // has is not thereby one the finder accepts.
    for (Row r : {Row{"Inventory", true, "AddHelmet", true, nullptr}, Row{"Inventory", true, "AddKnife", false, nullptr},
                  Row{"Inventory", true, "AddItem", false, nullptr},
                  Row{"Untagged", true, "AddHelmet", false, "No object found with the tag 'Inventory'."},
                  Row{"Inventory", false, "AddHelmet", false,
                      "No InventoryManager component found on the object with the tag 'Inventory'."}}) {
        SCOPED_TRACE(std::string(r.tag) + " " + r.functionName);
        LabWorld tw;
        ASSERT_TRUE(tw.build(itemList(r.tag, r.manager, r.functionName)));
        tw.step(0.02f);
        // Drops whatever the first frame logged, since the checks below count lines exactly.
        tw.log().clear();
        tw.get<InventoryFinder>("Helmet on the bench")->AddToInventory();
        EXPECT_EQ(tw.shown("Helmet"), r.added);
        // This panel is bound to the manager, unlike the knife and blaster panels bound to the
        // list, so it checks the manager's share of the pickup.
        EXPECT_EQ(tw.shown("Helmet panel"), r.added);
        if (r.error) {
            ASSERT_EQ(tw.log().lines().size(), 1u) << "the error and nothing else";
            EXPECT_EQ(tw.log().lines()[0].text, r.error);
        } else if (!r.added) {
            EXPECT_TRUE(tw.log().lines().empty()) << "an unknown name does nothing, silently";
        }
    }
}
