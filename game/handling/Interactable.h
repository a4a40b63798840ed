#pragma once
#include "engine/core/Behaviour.h"

// Anything the hand-cursor player can select by looking at it.
class Interactable : public engine::Behaviour {
    NL_CLASS(Interactable, engine::Behaviour)
public:
    bool ShowPointerOnInterract = true;  // the pointer shows while this is selected
    bool IsSelected = false;

    void onCreate() override { Deselect(); }
    virtual void Select() { IsSelected = true; }
    virtual void Deselect() { IsSelected = false; }
};

// Whoever carries a Liftable.
class IObjectHolder {
public:
    virtual ~IObjectHolder() = default;
    virtual Interactable* SelectedObject() const = 0;
};
