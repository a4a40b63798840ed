#pragma once
// The one optional argument of an operation called by name (delayed calls, messages,
// editor-bound events, animation events, scripted input).
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };

using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

inline ArgKind argKind(const Arg& a) { return static_cast<ArgKind>(a.index()); }
const char* argKindName(ArgKind k);
std::string describeArg(const Arg& a);

}  // namespace engine
