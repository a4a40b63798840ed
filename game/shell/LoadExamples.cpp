/*
 * Hands the given scene name straight to the world's loader.
 */
#include "game/shell/LoadExamples.h"

#include "engine/core/World.h"

NL_REGISTER(LoadExamples) { c.op("LoadExample", &LoadExamples::LoadExample); }

void LoadExamples::LoadExample(std::string level) { world().loadScene(level); }
