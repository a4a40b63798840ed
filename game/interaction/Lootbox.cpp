/*
 * Sells or gives away one randomly chosen item and then retires the box. Interact checks that the
 * box can deliver and the player can pay, then starts GetLoot, which takes the coins, waits, draws
 * an entry by weight and spawns it. A LootArc added to the spawned item carries it to its landing
 * place, so the flight goes on after the Lootbox behaviour has been destroyed.
 */
#include "game/interaction/Lootbox.h"

#include <cmath>
#include <numeric>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/interaction/CoinManager.h"
#include "game/interaction/UIEvents.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Lootbox) {
    using L = holvane::Lootbox;
    c.field("loot", &L::loot)
        .field("lootWeights", &L::lootWeights)
        .field("price", &L::price)
        .field("delayToReceiveLoot", &L::delayToReceiveLoot)
        .field("minSpawnAngle", &L::minSpawnAngle)
        .field("maxSpawnAngle", &L::maxSpawnAngle)
        .field("spawnDistance", &L::spawnDistance)
        .field("directionDependsOnPlayerPosition", &L::directionDependsOnPlayerPosition)
        .field("throwHeight", &L::throwHeight)
        .field("throwDuration", &L::throwDuration)
        .field("anim", &L::anim)
        .field("openState", &L::openState)
        .field("lootSound", &L::lootSound)
        .field("baseInteractText", &L::baseInteractText)
        .op("GetLoot", &L::GetLoot);
}

NL_REGISTER(LootArc) {
    using A = holvane::LootArc;
    c.field("from", &A::from).field("to", &A::to).field("height", &A::height).field("duration", &A::duration);
}

namespace {
std::string priceTag(int price) { return " [" + std::to_string(price) + "]"; }
}  // namespace

void Lootbox::onFirstFrame() {
    Interactable::onFirstFrame();
    anim = getComponent<Animator>();
    lootSound = getComponent<AudioSource>();
    // Kept without the price tag, so Highlight can rebuild the prompt from it without piling up
    // tags.
    baseInteractText = interactText;
    if (price != 0) interactText = baseInteractText + priceTag(price);
    usable();
}

void Lootbox::Highlight() {
    if (price == 0) return;
    CoinManager* m = CoinManager::Instance.get();
    // No coin manager counts as no coins. With a price of 50, 30 coins show the red tag alone and
    // 50 coins show the base text with a green tag.
    int coins = m ? m->coins : 0;
    if (coins < price) interactText = "<color=#FF0000>" + priceTag(price) + "</color>";
    else interactText = baseInteractText + "<color=#00FF00>" + priceTag(price) + "</color>";
}

// Maps a draw from 0 to 1 to a loot index, or -1 when the lists cannot be used. Without weights
// the entries are equally likely: three entries and a draw of 0.5 give index 1. The min keeps a
// draw of exactly 1 inside the list.
int Lootbox::pickIndex(float draw) const {
    if (loot.empty()) return -1;
    if (lootWeights.empty()) return std::min(static_cast<int>(draw * loot.size()), static_cast<int>(loot.size()) - 1);
    if (lootWeights.size() != loot.size()) return -1;
    double sum = 0;
    for (float w : lootWeights) {
        if (!(w >= 0)) return -1;  // negative or not a number
        sum += w;
    }
    if (sum <= 0) return -1;
    double at = draw * sum, run = 0;
    int last = -1;
    // Walks the running sum: weights {1, 0, 3} sum to 4, so a draw of 0.2 gives 0.8 and picks
    // index 0, while 0.5 gives 2 and picks index 2. Zero weights are never picked, and last covers
    // a draw that reaches the full sum.
    for (std::size_t i = 0; i < lootWeights.size(); ++i) {
        if (lootWeights[i] <= 0) continue;
        run += lootWeights[i];
        last = static_cast<int>(i);
        if (at < run) return last;
    }
    return last;
}

// A box that could never give anything, or that would take coins for nothing, says so once
// and stays shut (before any coin is taken).
bool Lootbox::usable() {
    // The trial draw of 0.5 further down stands for all draws, because pickIndex fails on the
    // lists and not on the draw.
    std::string fault;
    if (price < 0) fault = "price is below 0 (" + std::to_string(price) + ")";
    else if (loot.empty()) fault = "loot is empty";
    else if (pickIndex(0.5f) < 0) {
        fault = lootWeights.size() != loot.size() ? "lootWeights has " + std::to_string(lootWeights.size()) +
                                                        " entries for " + std::to_string(loot.size()) + " loot entries"
                                                  : "lootWeights sum to 0 or hold a negative weight";
    } else {
        for (auto& t : loot)
            if (!t) fault = "loot holds an empty entry";
    }
    if (fault.empty()) return true;
    if (!reported_) {
        reported_ = true;
        log::error(sceneObject().path() + ": Lootbox: " + fault + "; the box stays shut");
    }
    return false;
}

void Lootbox::Interact() {
    // A delivery under way: a second use would pay again for nothing.
    if (delivering_ || !usable()) return;
    if (price != 0) {
        CoinManager* m = CoinManager::Instance.get();
        if (!m || !m->useCoins || m->coins < price) return;
    }
    // Set before the routine starts, so a use during the wait is turned away.
    delivering_ = true;
    startRoutine(GetLoot());
}

Routine Lootbox::GetLoot() {
    // 1. Pay.
    if (price != 0) {
        if (CoinManager* m = CoinManager::Instance.get()) {
            m->RemoveCoins(price);
            UIEvents::onCoinsChange.invoke(m->coins);
        }
    }
    // 2. The wait.
    co_await seconds(delayToReceiveLoot);
    // GetLoot is also an operation of its own, so two routines can overlap; the first to finish
    // waiting delivers.
    if (delivered_) co_return;
    delivered_ = true;
    // 3. One entry, by chance.
    int i = pickIndex(engine::random().range(0, 1 << 24) / float(1 << 24));
    if (i >= 0) SpawnSelectedLoot(loot[i]);
    // 4. The lid and its sound.
    if (anim) anim->play(openState);
    if (lootSound) lootSound->play();
    // 5. Never again: out of the interaction layers, the behaviour gone.
    sceneObject().setLayer(world().layerFromName("Default") < 0 ? 0 : world().layerFromName("Default"));
    world().destroy(*this);
}

SceneObject* Lootbox::SpawnSelectedLoot(const std::shared_ptr<Template>& item) {
    if (!item) return nullptr;
    float yaw = engine::random().range(minSpawnAngle, maxSpawnAngle);
    // Looked up again, as the player may have been replaced since the first frame.
    if (SceneObject* p = world().findWithTag("Player")) player = &p->transform();
    Vector3 at = transform().position();
    Vector3 offset;
    if (directionDependsOnPlayerPosition) {
        Vector3 toPlayer = player ? player->position() - at : Vector3{};
        offset = toPlayer.normalized() * spawnDistance * spawnDistance;
    } else {
        // At yaw 0 the item lands on the box's left; the random yaw turns that direction about the
        // vertical axis.
        offset = Quaternion::euler(0, yaw, 0) * (-transform().right()) * spawnDistance;
    }
    SceneObject* o = instantiate(*item, at + offset, Quaternion::euler(0, yaw, 0));
    // The item is created at its landing place and moved back to the start of the arc. With a
    // duration of 0 it simply stays where it landed.
    if (o && throwDuration > 0) {
        auto* a = o->addComponent<LootArc>();
        a->from = at + Vector3{0, 0.3f, 0};
        a->to = at + offset;
        a->height = throwHeight;
        a->duration = throwDuration;
        o->transform().setPosition(a->from);
    }
    return o;
}

void LootArc::onFirstFrame() {
    // Kinematic during the flight, so gravity and contacts do not fight the position set each
    // frame.
    if (auto* rb = getComponent<Rigidbody>()) {
        wasKinematic_ = rb->isKinematic;
        rb->isKinematic = true;
    }
}

void LootArc::onFrame() {
    elapsed += Time::deltaTime();
    float t = duration > 0 ? std::min(elapsed / duration, 1.f) : 1.f;
    Vector3 p = from + (to - from) * t;
    // The factor 4t(1 - t) is 0 at both ends and 1 halfway, so height is the peak above the
    // straight line; at t = 0.25 the rise is 0.75 of it.
    p.y += height * 4 * t * (1 - t);
    transform().setPosition(p);
    if (t < 1) return;
    // Physics gets the body back after the final position is set. Just the arc component is
    // destroyed; the item stays.
    if (auto* rb = getComponent<Rigidbody>()) rb->isKinematic = wasKinematic_;
    world().destroy(*this);
}

}  // namespace holvane
