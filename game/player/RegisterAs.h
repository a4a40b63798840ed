#pragma once
// Registers a class under a name of our choosing. Nested records such as
// PlayerMovement::Events would otherwise register as plain "Events", a name several
// behaviours' records share.
#include "engine/core/Reflection.h"

#define NL_REGISTER_AS(Type, Name)                                                            \
    const ::engine::ClassInfo& Type::staticClass() {                                          \
        static const ::engine::ClassInfo& ci = ::engine::registerClass<Type>(Name, &Type::reflect); \
        return ci;                                                                            \
    }                                                                                         \
    namespace {                                                                               \
    [[maybe_unused]] const ::engine::ClassInfo& NL_CONCAT(nl_registered_as_, __LINE__) = Type::staticClass(); \
    }                                                                                         \
    void Type::reflect([[maybe_unused]] ::engine::ClassBuilder<Type>& c)
