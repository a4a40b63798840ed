/*
 * Both registered operations end in the same load of Level1, one through the other.
 */
#include "game/shell/NextLevel.h"

#include "engine/core/World.h"

NL_REGISTER(NextLevel) {
    c.op("OnButtonPress", &NextLevel::OnButtonPress).op("LoadLevel1", &NextLevel::LoadLevel1);
}

void NextLevel::OnButtonPress() { LoadLevel1(); }
void NextLevel::LoadLevel1() { world().loadScene("Level1"); }
