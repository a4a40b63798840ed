#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class Connector;

// The power room's board: once every socket holds a plug of its own colour, it raises
// `onSolved` (once). `onCorrectPlug` tells each new right connection as it is made.
class CablePuzzle : public engine::Behaviour {
    NL_CLASS(CablePuzzle, engine::Behaviour)
public:
    std::vector<engine::Ref<Connector>> sockets;
    int correct = 0;  // sockets holding the right colour now
    bool solved = false;
    engine::EventT<int> onCorrectPlug;
    engine::Event onSolved;

    void onFirstFrame() override;
    void onFrame() override;
};
