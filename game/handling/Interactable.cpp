/*
 * Exposes the selection flags and the Select and Deselect operations of Interactable by name.
 */
#include "game/handling/Interactable.h"

NL_REGISTER(Interactable) {
    c.field("ShowPointerOnInterract", &Interactable::ShowPointerOnInterract)
        .field("IsSelected", &Interactable::IsSelected)
        .op("Select", &Interactable::Select)
        .op("Deselect", &Interactable::Deselect);
}
