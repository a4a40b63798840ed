#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// Menu buttons that open a scene by name (the training range, for one).
class LoadExamples : public engine::Behaviour {
    NL_CLASS(LoadExamples, engine::Behaviour)
public:
    void LoadExample(std::string level);
};
