/*
 * Locks and frees a button by switching its two looks and its collider object together; it stays
 * locked until ReadyMoveObjects is called, as nothing here times the belt.
 */
#include "game/lab/ConveyerBelt.h"

#include "game/lab/LabPointer.h"

using lab::setShown;

NL_REGISTER(ConveyerBelt) {
    c.field("ButtonPressed", &ConveyerBelt::ButtonPressed)
        .field("ButtonReady", &ConveyerBelt::ButtonReady)
        .field("ButtonCollider", &ConveyerBelt::ButtonCollider)
        .op("MoveObjects", &ConveyerBelt::MoveObjects)
        .op("ReadyMoveObjects", &ConveyerBelt::ReadyMoveObjects);
}

void ConveyerBelt::MoveObjects() {
    setShown(ButtonReady, false);
    setShown(ButtonPressed, true);
    // With the collider object hidden a pointer ray cannot hit it.
    setShown(ButtonCollider, false);
}

void ConveyerBelt::ReadyMoveObjects() {
    setShown(ButtonReady, true);
    setShown(ButtonPressed, false);
    setShown(ButtonCollider, true);
}
