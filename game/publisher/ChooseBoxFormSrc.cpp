/*
 * Runs a screen where a click on a box spends a key, adds a point to the shared box manager and
 * hides the box's lid. The handlers only change keyCount; onFrame then redraws the key strip and
 * the get-key button from it, so no handler touches those objects itself. index carries the
 * clicked box from OnClickBox to VideoGetPower. The close button stands apart from the frame
 * update: a reset hides it and a delayed call shows it.
 */
#include "game/publisher/ChooseBoxFormSrc.h"

#include "engine/core/Log.h"
#include "game/publisher/BoxUiManager.h"

using namespace engine;

NL_REGISTER(ChooseBoxFormSrc) {
    c.field("Boxes", &ChooseBoxFormSrc::Boxes)
        .field("KeyRoot", &ChooseBoxFormSrc::KeyRoot)
        .field("key1", &ChooseBoxFormSrc::key1)
        .field("key2", &ChooseBoxFormSrc::key2)
        .field("key3", &ChooseBoxFormSrc::key3)
        .field("btnClose", &ChooseBoxFormSrc::btnClose)
        .field("btnGetKey", &ChooseBoxFormSrc::btnGetKey)
        .field("keyCount", &ChooseBoxFormSrc::keyCount)
        .field("index", &ChooseBoxFormSrc::index)
        .op("OnClickBox", &ChooseBoxFormSrc::OnClickBox)
        .op("VideoGetPower", &ChooseBoxFormSrc::VideoGetPower)
        .op("VideoGetKey", &ChooseBoxFormSrc::VideoGetKey)
        .op("OnClickGetKey", &ChooseBoxFormSrc::OnClickGetKey)
        .op("ShowClose", &ChooseBoxFormSrc::ShowClose);
}

namespace {
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
void addPower() {
    if (BoxUiManager::instance) BoxUiManager::instance->powerVal += 1;
    else log::warning("ChooseBoxFormSrc: no box manager in this run, the energy point is lost");
}
}  // namespace

void ChooseBoxFormSrc::onCreate() { resetScreen(); }

void ChooseBoxFormSrc::onEnable() {
    resetScreen();
    // The op is named by string here, in onDisable and in the registration, so a rename has to
    // change all three.
    invoke("ShowClose", 5);
}

void ChooseBoxFormSrc::onDisable() {
    // Closing and reopening starts the close button's delay afresh.
    cancelInvoke("ShowClose");
}

// Leaves index and the lids alone, so this reset does not cover boxes already opened.
void ChooseBoxFormSrc::resetScreen() {
    show(KeyRoot, true);
    show(key1, true);
    show(key2, true);
    show(key3, true);
    show(btnClose, false);
    show(btnGetKey, false);
    keyCount = 3;
}

void ChooseBoxFormSrc::ShowClose() { show(btnClose, true); }

void ChooseBoxFormSrc::onFrame() {
    // The key strip follows the count; other counts leave it as it is.
    if (keyCount < 0 || keyCount > 3) return;
    // Keys disappear from key1 onward: with 2 left, key1 is off while key2 and key3 stay on.
    show(key1, keyCount >= 3);
    show(key2, keyCount >= 2);
    show(key3, keyCount >= 1);
    show(KeyRoot, keyCount > 0);
    show(btnGetKey, keyCount == 0);
}

void ChooseBoxFormSrc::hideLid(int id) {
    if (id < 1 || id > static_cast<int>(Boxes.size()) || !Boxes[id - 1]) return;
    auto& children = Boxes[id - 1]->transform().children();
    if (children.size() < 3) {
        log::warning("ChooseBoxFormSrc: box " + std::to_string(id) + " has no third child to hide");
        return;
    }
    children[2]->sceneObject().setActive(false);
}

void ChooseBoxFormSrc::OnClickBox(int id) {
    log::info("箱子点击：" + std::to_string(id));
    if (keyCount == 0) {
        log::info("钥匙不足");
        return;
    }
    // Checked before anything changes, so a wrong id costs no key and earns no point.
    if (id < 1 || id > static_cast<int>(Boxes.size())) {
        log::error("ChooseBoxFormSrc: there is no box " + std::to_string(id));
        return;
    }
    index = id;
    log::info(id <= 3 ? "直接加体力" : "看激励并直接加体力");
    addPower();
    hideLid(id);
    keyCount -= 1;
}

void ChooseBoxFormSrc::VideoGetPower() {
    log::info("激励获得体力");
    addPower();
    hideLid(index);  // the last box clicked; none yet: nothing to hide
}

void ChooseBoxFormSrc::VideoGetKey() {
    log::info("激励获取钥匙");
    // Sets the count instead of adding to it, which keeps it within the 0 to 3 that onFrame can
    // draw.
    keyCount = 3;
}

void ChooseBoxFormSrc::OnClickGetKey() { log::info("获取钥匙"); }
