/*
 * Counts, frame by frame, the sockets that hold their own colour and raises events from changes in
 * that count. `correct` carries the last count into the next frame, and while `solved` is set the
 * counting is skipped.
 */
#include "game/handling/CablePuzzle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/handling/Connector.h"

using namespace engine;

NL_REGISTER(CablePuzzle) {
    c.field("sockets", &CablePuzzle::sockets)
        .field("solved", &CablePuzzle::solved)
        .field("onCorrectPlug", &CablePuzzle::onCorrectPlug)
        .field("onSolved", &CablePuzzle::onSolved);
}

void CablePuzzle::onFirstFrame() {
    // An unset socket can never be plugged: the board could never be solved.
    for (std::size_t i = 0; i < sockets.size(); ++i)
        if (!sockets[i]) log::error(sceneObject().path() + ": CablePuzzle socket " + std::to_string(i) + " is not set; it cannot be solved");
}

void CablePuzzle::onFrame() {
    if (solved) return;
    int now = 0;
    for (auto& s : sockets)
        if (s && s->IsConnectedRight()) ++now;
    // The event carries the new total. A fall is only stored, so plugging in again raises it
    // again.
    if (now > correct) onCorrectPlug.invoke(now);
    correct = now;
    // An empty socket list gives 0 == 0, which `now > 0` keeps from counting as solved.
    if (now == static_cast<int>(sockets.size()) && now > 0) {
        solved = true;
        log::info(sceneObject().path() + ": every socket holds its own colour");
        onSolved.invoke();
    }
}
