/*
 * Runs a controller's layered state machines and writes the mixed curve values into the scene.
 * AnimationSystem steps its registered animators once a frame; a step moves each layer's states
 * on, sending clip events as it goes, then tries transitions, and finally samples the running
 * states into shared slots that are written out together. Run state is built on demand from the
 * controller, so the first call that changes or steps the machine sets it up. Events run other
 * code in the middle of a step, so a generation counter and a Ref show whether the step may still
 * go on.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(Animator) {
    registerEnum<Animator::UpdateMode>("UpdateMode", {{"Normal", 0}, {"UnscaledTime", 1}});
    c.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("updateMode", &Animator::updateMode)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("Play", &Animator::Play);
}

namespace {
const std::string kEmpty;

// How far short of a time, in passes, a state may be and still count as there: float
// steps meant to land on the end of a pass land a few ulps either side of it.
constexpr float kSlack = 1e-6f;

// Whether some pass k >= 0 reaches x + k * len seconds within (lo, hi] ([lo, hi] when the
// state was just entered).
bool crossed(float lo, float hi, float x, float len, bool inclusive) {
    // Passes only get later, so the first one beyond lo decides. With len 1, x 0.25 and the window
    // (1.2, 1.3], the search starts at pass 0, rejects 0.25, and accepts 1.25.
    if (hi < lo) return false;
    // Start at the pass at or before lo; rounding in the division may be one pass off.
    float k = std::max(0.f, std::floor((lo - x) / len) - 1.f);
    for (int i = 0; i < 4; ++i, k += 1.f) {
        const float at = x + k * len;
        if (inclusive ? at >= lo : at > lo) return at <= hi;
    }
    return false;
}
}  // namespace

// ------------------------------------------------------------------ set-up and parameters

const AnimatorLayer* Animator::layerData(int layer) const {
    // Null stands for no controller as well as for a bad index, so callers use this as their range
    // check.
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
    return &controller->layers[static_cast<std::size_t>(layer)];
}

void Animator::setup() {
    // The controller's address is kept so that ensureSetup notices when another one is assigned.
    setupFor_ = controller.get();
    needsSetup_ = false;
    // Tells an update or advance still on the stack that the layers it was working on are gone.
    ++generation_;
    params_.clear();
    layers_.clear();
    bindings_.clear();
    slotIndex_.clear();
    slots_.clear();
    groups_.clear();
    if (!controller) return;
    for (auto& p : controller->parameters) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The base layer has full weight whatever the controller says; the others start at their
        // authored weight.
        layers_[i].weight = i == 0 ? 1.f : controller->layers[i].weight;
        enter(layers_[i].cur, static_cast<int>(i), controller->layers[i].entry, 0.f);
    }
}

bool Animator::ensureSetup() {
    // Setters come through here first, so a value set before the first update lands on top of the
    // defaults instead of being overwritten by them later.
    if (needsSetup_ || setupFor_ != controller.get()) setup();
    return controller != nullptr;
}

// The index returned is good for both controller->parameters and params_, which share one order.
// It is -1 without a controller, silently, and -1 for an unknown name, with one warning per name
// whichever method asked.
int Animator::param(std::string_view name, const char* what) const {
    if (!controller) return -1;
    int i = controller->findParameter(name);
    if (i < 0) {
        std::string key = "param:" + std::string(name);
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            log::warning(std::string("Animator.") + what + " on " + sceneObject().path() + ": controller '" +
                         controller->name + "' has no parameter \"" + std::string(name) + "\"");
        }
    }
    return i;
}

// Triggers are stored in the same flag as bools, which is why setTrigger can use this.
void Animator::setBool(std::string_view n, bool v) {
    ensureSetup();
    int i = param(n, "setBool");
    if (i >= 0) params_[static_cast<std::size_t>(i)].b = v;
}
bool Animator::getBool(std::string_view n) const {
    int i = param(n, "getBool");
    // A const getter cannot run the setup, so params_ may still be empty here; the answer is then
    // false, even if the parameter's default is true.
    return i >= 0 && static_cast<std::size_t>(i) < params_.size() && params_[static_cast<std::size_t>(i)].b;
}
void Animator::setTrigger(std::string_view n) { setBool(n, true); }
void Animator::resetTrigger(std::string_view n) {
    ensureSetup();
    int i = param(n, "resetTrigger");
    if (i >= 0) params_[static_cast<std::size_t>(i)].b = false;
}
void Animator::setFloat(std::string_view n, float v) {
    ensureSetup();
    int i = param(n, "setFloat");
    if (i < 0) return;
    params_[static_cast<std::size_t>(i)].f = v;
    // Both forms are kept in step, so an Int parameter can be set through setFloat: 2.7 is stored
    // as 2, cut towards zero, and both getters then give 2.
    params_[static_cast<std::size_t>(i)].i = static_cast<int>(v);
}
float Animator::getFloat(std::string_view n) const {
    int i = param(n, "getFloat");
    if (i < 0 || static_cast<std::size_t>(i) >= params_.size()) return 0.f;
    // The declared type picks the stored form, because setup fills the float and integer defaults
    // separately and they may differ until a setter aligns them.
    auto type = controller->parameters[static_cast<std::size_t>(i)].type;
    return type == AnimatorParameterType::Int ? static_cast<float>(params_[static_cast<std::size_t>(i)].i)
                                              : params_[static_cast<std::size_t>(i)].f;
}
void Animator::setInteger(std::string_view n, int v) {
    ensureSetup();
    int i = param(n, "setInteger");
    if (i < 0) return;
    params_[static_cast<std::size_t>(i)].i = v;
    params_[static_cast<std::size_t>(i)].f = static_cast<float>(v);
}
int Animator::getInteger(std::string_view n) const {
    int i = param(n, "getInteger");
    if (i < 0 || static_cast<std::size_t>(i) >= params_.size()) return 0;
    auto type = controller->parameters[static_cast<std::size_t>(i)].type;
    return type == AnimatorParameterType::Float ? static_cast<int>(params_[static_cast<std::size_t>(i)].f)
                                                : params_[static_cast<std::size_t>(i)].i;
}
bool Animator::hasParameter(std::string_view n) const { return controller && controller->findParameter(n) >= 0; }

// ------------------------------------------------------------------ states

void Animator::enter(StateRun& run, int layer, int state, float nt) {
    run.state = state;
    // Makes the next advance include its starting point, so an event placed exactly at the entry
    // time still plays.
    run.fresh = true;
    const AnimatorLayer* l = layerData(layer);
    float len = l && state >= 0 ? l->states[static_cast<std::size_t>(state)].length() : 1.f;
    // nt counts passes, not seconds: 0.5 in a state of 2 s starts at 1 s, and 1.5 starts at 3 s,
    // in the second pass. Negative values start at 0.
    run.time = std::max(0.f, nt) * len;
    run.reached = run.time;
}

void Animator::play(std::string_view name, int layer, float nt) {
    // Jumps without a blend. A missing controller, layer or state logs a warning on each call and
    // leaves the layer's current state alone.
    if (!ensureSetup()) {
        log::warning("Animator.play(\"" + std::string(name) + "\") on " + sceneObject().path() + ": no controller");
        return;
    }
    const AnimatorLayer* l = layerData(layer);
    int s = l ? l->findState(name) : -1;
    if (s < 0) {
        log::warning("Animator.play on " + sceneObject().path() + ": controller '" + controller->name +
                     "' has no state \"" + std::string(name) + "\" in layer " + std::to_string(layer));
        return;
    }
    LayerRun& lr = layers_[static_cast<std::size_t>(layer)];
    // A running blend is dropped; otherwise its target would later replace the state entered here.
    lr.inTransition = false;
    enter(lr.cur, layer, s, std::isfinite(nt) ? nt : 0.f);
    // When play is called from a clip event, this stops the remaining events of the state being
    // left and keeps update from trying transitions with the old window.
    ++generation_;
}

const std::string& Animator::currentStateName(int layer) const {
    const AnimatorLayer* l = layerData(layer);
    // layers_ is empty until the first setup, even when the controller already has layers, so both
    // are checked.
    if (!l || static_cast<std::size_t>(layer) >= layers_.size()) return kEmpty;
    int s = layers_[static_cast<std::size_t>(layer)].cur.state;
    return s >= 0 ? l->states[static_cast<std::size_t>(s)].name : kEmpty;
}

const std::string& Animator::nextStateName(int layer) const {
    const AnimatorLayer* l = layerData(layer);
    if (!l || static_cast<std::size_t>(layer) >= layers_.size() || !layers_[static_cast<std::size_t>(layer)].inTransition)
        return kEmpty;
    return l->states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].next.state)].name;
}

bool Animator::isInState(std::string_view name, int layer) const { return currentStateName(layer) == name; }

float Animator::normalizedTime(int layer) const {
    const AnimatorLayer* l = layerData(layer);
    if (!l || static_cast<std::size_t>(layer) >= layers_.size()) return 0.f;
    const StateRun& r = layers_[static_cast<std::size_t>(layer)].cur;
    // The time is not wrapped, so the whole part counts finished passes: 3 s into a state of 2 s
    // gives 1.5.
    return r.state >= 0 ? r.time / l->states[static_cast<std::size_t>(r.state)].length() : 0.f;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() &&
           layers_[static_cast<std::size_t>(layer)].inTransition;
}

void Animator::setLayerWeight(int layer, float w) {
    ensureSetup();
    // Layer 0 is left out because it is the base that the others are mixed over; its weight stays
    // 1.
    if (layer > 0 && static_cast<std::size_t>(layer) < layers_.size())
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(w, 0.f, 1.f);
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() ? layers_[static_cast<std::size_t>(layer)].weight
                                                                          : 0.f;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and a transition without conditions passes at once.
    for (auto& c : t.conditions) {
        const Param& p = params_[static_cast<std::size_t>(c.param)];
        auto type = controller->parameters[static_cast<std::size_t>(c.param)].type;
        float v = type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = p.b; break;
            case ConditionMode::IfNot: ok = !p.b; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            // Integers are compared as integers with the threshold rounded, so 2.6 matches 3;
            // floats must match exactly.
            case ConditionMode::Equals: ok = type == AnimatorParameterType::Int ? p.i == static_cast<int>(std::lround(c.threshold)) : v == c.threshold; break;
            case ConditionMode::NotEqual: ok = type == AnimatorParameterType::Int ? p.i != static_cast<int>(std::lround(c.threshold)) : v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Moves the state on, then plays its events passed since the last step.
void Animator::advance(int layer, StateRun& run, float dt) {
    const AnimatorLayer* l = layerData(layer);
    if (!l || run.state < 0) return;
    const AnimatorState& st = l->states[static_cast<std::size_t>(run.state)];
    const float len = st.length();
    float from = run.time;
    run.time += dt * st.speed;
    if (!std::isfinite(run.time)) run.time = 0;
    // Playing backwards past the start wraps a looping state: from 0.25 with a step of -0.5 and
    // length 1, -0.25 becomes 0.75. A state that does not loop stops at 0.
    if (run.time < 0) run.time = st.loops() ? std::fmod(run.time, len) + len : 0.f;
    const bool inclusive = run.fresh;
    run.fresh = false;
    // Events fire in (last reached, now reached]: consecutive steps share their bounds
    // exactly, so an event on a bound fires once, and an exit-time transition that sees
    // the end reached (tryTransitions) finds the end's events already played.
    const float lo = inclusive ? from : run.reached;
    // Stored with the slack included, so the next window starts exactly where this one ended. For
    // a length of 2 s that is 2e-6 s past the time.
    run.reached = run.time + kSlack * len;
    // A step that ends earlier than it began plays no events, but reached has already followed the
    // time back.
    if (!st.clip || st.clip->events.empty() || run.time < from) return;
    const AnimationClip& clip = *st.clip;
    const float hi = run.reached;
    Ref<Animator> self(this);
    // Must be compared before run is read again after an event: a new setup rebuilds layers_,
    // which run refers into, and raises the generation.
    const unsigned gen = generation_;
    const int state = run.state;
    // Each pass through the clip fires each event once; a long frame may span passes.
    long k0 = st.loops() ? std::max(0L, static_cast<long>(std::floor(lo / len)) - 1) : 0;
    // With length 1 and the window (0.9, 2.1], passes 0 to 2 are looked at; an event at 0.5 is
    // rejected at 0.5, fires at 1.5 and is beyond the window at 2.5.
    long k1 = st.loops() ? static_cast<long>(std::floor(hi / len)) : 0;
    // Bounds the work when a step is huge compared with the length. Events of passes beyond the
    // cap are dropped, as reached has already moved past them.
    k1 = std::min(k1, k0 + 1000);
    for (long k = k0; k <= k1; ++k) {
        for (std::size_t ei = 0; ei < clip.events.size(); ++ei) {
            const ClipEvent& e = clip.events[ei];
            // Without this, an event placed past the end of a looping state would play during the
            // following pass.
            if (e.time > len + 1e-6f) continue;
            float at = e.time + static_cast<float>(k) * len;
            if (!(inclusive ? at >= lo : at > lo) || at > hi) continue;
            bool received = sceneObject().sendMessage(e.op, e.arg);
            if (!received) {
                // One warning per clip and operation, as a looping clip would otherwise repeat it
                // each pass.
                std::string key = "event:" + clip.name + ":" + e.op;
                if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                    warned_.push_back(key);
                    log::warning("animation event \"" + e.op + "\" of clip '" + clip.name + "' on " +
                                 sceneObject().path() + ": no behaviour of the object has that operation");
                }
            }
            // The receiver may have moved the machine on, or switched the animator off.
            if (!self || destroyRequested() || !isActiveAndEnabled() || gen != generation_ || run.state != state) return;
        }
    }
}

// `lo` is where the last step's window began: the state's time before it when `entered`,
// else what it had reached.
bool Animator::tryTransitions(int layer, float lo, bool entered) {
    const AnimatorLayer* l = layerData(layer);
    LayerRun& lr = layers_[static_cast<std::size_t>(layer)];
    if (!l || lr.cur.state < 0) return false;
    const float len = l->states[static_cast<std::size_t>(lr.cur.state)].length();
    const float hi = lr.cur.reached;
    // List order is priority: the first transition that is due and whose conditions hold is taken,
    // and the rest are not looked at.
    for (const AnimatorTransition& t : l->transitions) {
        // A negative from means the transition may leave any state.
        if (t.from >= 0 && t.from != lr.cur.state) continue;
        if (t.from < 0 && t.to == lr.cur.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            // The same comparison as the events' (advance), so an exit at the end of the
            // clip never leaves before an event placed there has fired.
            const float at = t.exitTime * len;
            // From 1 upwards the exit stays due once reached, so a condition met later still lets
            // it through. Below 1 it is due only in the step that crosses it, once per pass: 0.25
            // of 2 s is due at 0.5 s, 2.5 s and so on, and a condition not met then waits for the
            // next pass.
            bool due = t.exitTime >= 1.f ? hi >= at : crossed(lo, hi, at, len, entered);
            if (!due) continue;
        }
        if (!conditionsHold(t)) continue;
        // Triggers are used up by the transition they let through.
        for (auto& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.param)].type == AnimatorParameterType::Trigger)
                params_[static_cast<std::size_t>(c.param)].b = false;
        // Without a duration the state is replaced on the spot; the new one is sampled at its
        // offset in this same update and first advances in the next.
        if (t.duration <= 0.f) {
            lr.inTransition = false;
            enter(lr.cur, layer, t.to, t.offset);
        } else {
            // Both states now run side by side. No other transition is tried on this layer until
            // the blend ends, so triggers set meanwhile wait unless a reset clears them.
            lr.inTransition = true;
            lr.transitionTime = 0;
            lr.transitionDuration = t.duration;
            enter(lr.next, layer, t.to, t.offset);
        }
        return true;
    }
    return false;
}

void Animator::update(float dt) {
    if (!ensureSetup()) return;
    Ref<Animator> self(this);
    const unsigned gen = generation_;
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        const int layer = static_cast<int>(li);
        const AnimatorLayer* l = layerData(layer);
        LayerRun& lr = layers_[li];
        if (!l || lr.cur.state < 0) continue;
        const bool wasFresh = lr.cur.fresh;
        // Taken before advance, which clears fresh and moves reached. Exit times must be tested
        // against the same window the events were played in.
        const float lo = wasFresh ? lr.cur.time : lr.cur.reached;
        advance(layer, lr.cur, dt);
        // An event may have destroyed or disabled this animator; nothing more is stepped or
        // written then.
        if (!self || destroyRequested() || !isActiveAndEnabled()) return;
        if (gen != generation_) continue;  // an event jumped to another state
        if (lr.inTransition) {
            advance(layer, lr.next, dt);
            if (!self || destroyRequested() || !isActiveAndEnabled()) return;
            if (gen != generation_) continue;
            lr.transitionTime += dt;
            if (lr.transitionTime >= lr.transitionDuration) {
                // The target carries on with the time it has already played, and its own
                // transitions are first tried in the next update.
                lr.cur = lr.next;
                lr.inTransition = false;
            }
        } else {
            tryTransitions(layer, lo, wasFresh);
        }
    }
    // Mix every layer's states into one value per animated property, then write them.
    std::fill(touched_.begin(), touched_.end(), 0);
    touchedList_.clear();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& lr = layers_[li];
        if (lr.cur.state < 0) continue;
        // Share of the incoming state: 0.25 s into a blend of 1 s the old state counts 0.75 and
        // the new one 0.25.
        float w = lr.inTransition ? std::clamp(lr.transitionTime / lr.transitionDuration, 0.f, 1.f) : 0.f;
        std::fill(layerTouched_.begin(), layerTouched_.end(), 0);
        layerTouchedList_.clear();
        sample(static_cast<int>(li), lr.cur, 1.f - w);
        if (lr.inTransition) sample(static_cast<int>(li), lr.next, w);
        const float lw = li == 0 ? 1.f : lr.weight;
        for (int s : layerTouchedList_) {
            const std::size_t i = static_cast<std::size_t>(s);
            // Dividing by the summed weight keeps a property that only one of the two states
            // animates at full value: 10 sampled at 0.25 sums to 2.5, and 2.5 / 0.25 is 10 again.
            // Stepped values cannot be averaged, so the state with the larger share supplies them.
            float v = slots_[i].stepped ? layerBest_[i]
                      : layerWeight_[i] > 0 ? layerValue_[i] / layerWeight_[i] : layerBest_[i];
            // The lowest layer that animates a property sets it outright, and higher ones pull it
            // towards theirs: 10 below and 20 above at weight 0.5 give 15. A stepped value is
            // taken over whole from weight 0.5 on.
            if (!touched_[i]) {
                touched_[i] = 1;
                touchedList_.push_back(s);
                value_[i] = v;
            } else if (slots_[i].stepped) {
                if (lw >= 0.5f) value_[i] = v;
            } else {
                value_[i] += (v - value_[i]) * lw;
            }
        }
    }
    apply();
}

// ------------------------------------------------------------------ bindings and sampling

int Animator::slotFor(const ClipCurve& c, Object* target, SceneObject& obj) {
    const FieldInfo* field = nullptr;
    if (c.kind == ClipProperty::Field) {
        const ClassInfo* ci = &target->classInfo();
        // Fields may be declared in a base class, so the chain is walked upwards. The results -2
        // (no such field) and -3 (unsuitable type or component) are turned into messages by bind.
        for (; ci && !field; ci = ci->base) field = ci->findField(c.field);
        if (!field) return -2;
        TypeKind k = field->type->kind;
        bool scalar = k == TypeKind::Float || k == TypeKind::Int || k == TypeKind::Bool;
        bool vec = k == TypeKind::Color || k == TypeKind::Vector2 || k == TypeKind::Vector3 || k == TypeKind::Vector4;
        int maxSub = k == TypeKind::Vector2 ? 1 : k == TypeKind::Vector3 ? 2 : 3;
        // A scalar must come without a component and a vector or colour with one in range, since
        // apply indexes by it unchecked: z on a Vector2 (sub 2, maximum 1) is refused.
        if (scalar ? c.sub >= 0 : !(vec && c.sub >= 0 && c.sub <= maxSub)) return -3;
    }
    // Curves from different clips that drive the same property get the same slot, which is what
    // lets states and layers mix.
    auto key = std::make_tuple(target, static_cast<int>(c.kind), field, c.sub);
    if (auto it = slotIndex_.find(key); it != slotIndex_.end()) return it->second;
    Slot s;
    s.target = Ref<Object>(target);
    s.kind = c.kind;
    s.field = field;
    s.sub = c.sub;
    s.stepped = c.stepped || c.kind == ClipProperty::Active || c.kind == ClipProperty::Enabled ||
                (field && (field->type->kind == TypeKind::Bool || field->type->kind == TypeKind::Int));
    int index = static_cast<int>(slots_.size());
    if (c.kind == ClipProperty::Position || c.kind == ClipProperty::Rotation || c.kind == ClipProperty::Scale) {
        Transform* t = &obj.transform();
        int g = -1;
        for (std::size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].transform.get() == t && groups_[i].kind == c.kind) g = static_cast<int>(i);
        if (g < 0) {
            Group grp;
            grp.transform = Ref<Transform>(t);
            grp.kind = c.kind;
            // Angles at binding time; apply uses them for the rotation axes that no curve drives.
            grp.base = t->localEulerAngles();
            groups_.push_back(grp);
            g = static_cast<int>(groups_.size()) - 1;
        }
        groups_[static_cast<std::size_t>(g)].slot[c.sub] = index;
        s.group = g;
    }
    slots_.push_back(s);
    slotIndex_[key] = index;
    // These arrays are indexed by slot number, so they must grow whenever slots_ does.
    for (auto* v : {&value_, &best_, &layerValue_, &layerWeight_, &layerBest_}) v->push_back(0.f);
    touched_.push_back(0);
    layerTouched_.push_back(0);
    return index;
}

const Animator::ClipBinding& Animator::bind(const AnimationClip& clip) {
    // Paths and components are looked up once per clip and then cached. An object or component
    // added later is picked up only after rebind or a new setup, and the warnings below are
    // likewise given once per binding.
    if (auto it = bindings_.find(&clip); it != bindings_.end()) return it->second;
    ClipBinding b;
    for (const ClipCurve& c : clip.curves) {
        Transform* t = c.path.empty() ? &transform() : transform().find(c.path);
        std::string problem;
        int slot = -1;
        if (!t) {
            problem = "there is no object \"" + c.path + "\" under it";
        } else {
            SceneObject& obj = t->sceneObject();
            Object* target = nullptr;
            switch (c.kind) {
                case ClipProperty::Position:
                case ClipProperty::Rotation:
                case ClipProperty::Scale: target = t; break;
                case ClipProperty::Active: target = &obj; break;
                case ClipProperty::Field:
                case ClipProperty::Enabled:
                    target = obj.getComponent(c.component);
                    if (!target) problem = "\"" + obj.path() + "\" has no " + c.component;
                    else if (c.kind == ClipProperty::Enabled && !dynamic_cast<Behaviour*>(target))
                        problem = c.component + " cannot be enabled or disabled";
                    break;
            }
            if (problem.empty() && target) {
                slot = slotFor(c, target, obj);
                if (slot == -2) problem = c.component + " has no field \"" + c.field + "\"";
                else if (slot == -3) problem = "the field's type cannot be animated as \"" + c.property + "\"";
            }
        }
        if (!problem.empty()) {
            slot = -1;
            log::warning("Animator on " + sceneObject().path() + ": clip '" + clip.name + "' animates \"" + c.path +
                         "\" " + c.property + ", but " + problem + "; that curve is skipped");
        }
        // Skipped curves are stored too, as -1, because sample walks this list in parallel with
        // clip.curves.
        b.slots.push_back(slot);
    }
    return bindings_.emplace(&clip, std::move(b)).first->second;
}

void Animator::rebind() {
    // The next sample looks all targets up again and takes new base angles. States, times and
    // parameters are kept.
    bindings_.clear();
    slotIndex_.clear();
    slots_.clear();
    groups_.clear();
    for (auto* v : {&value_, &best_, &layerValue_, &layerWeight_, &layerBest_}) v->clear();
    touched_.clear();
    layerTouched_.clear();
}

void Animator::sample(int layer, const StateRun& run, float w) {
    const AnimatorLayer* l = layerData(layer);
    if (!l || run.state < 0) return;
    const AnimatorState& st = l->states[static_cast<std::size_t>(run.state)];
    // A state without a clip adds nothing, so a blend with it leaves the other state's values at
    // full strength.
    if (!st.clip) return;
    const AnimationClip& clip = *st.clip;
    const ClipBinding& b = bind(clip);
    float len = st.length();
    // Looping wraps the time, 2.5 s in a state of 1 s reading the curves at 0.5; otherwise the
    // clip's last pose is held.
    float t = st.loops() ? std::fmod(std::max(0.f, run.time), len) : std::clamp(run.time, 0.f, clip.length);
    for (std::size_t ci = 0; ci < clip.curves.size(); ++ci) {
        int s = b.slots[ci];
        if (s < 0) continue;
        const std::size_t i = static_cast<std::size_t>(s);
        const ClipCurve& cc = clip.curves[ci];
        float v;
        if (slots_[i].stepped && !cc.stepped && slots_[i].kind == ClipProperty::Field &&
            slots_[i].field->type->kind == TypeKind::Int) {
            v = cc.curve.evaluate(t);  // ints follow the curve, rounded when written
        } else if (slots_[i].stepped && !cc.stepped) {
            // On/off values hold each key's value until the next key.
            v = cc.curve.keys.front().value;
            // With keys [0, 1] and [0.5, 0], time 0.4 gives 1 and time 0.5 gives 0. Before the
            // first key its value applies. The curve must have at least one key.
            for (auto& k : cc.curve.keys)
                if (k.time <= t + 1e-6f) v = k.value;
        } else {
            v = cc.curve.evaluate(t);
        }
        // Sums are reset at the first touch in a layer, so slots not in use cost nothing here.
        // best_ starts below zero so that even a weight of 0 counts as a candidate.
        if (!layerTouched_[i]) {
            layerTouched_[i] = 1;
            layerTouchedList_.push_back(s);
            layerValue_[i] = 0;
            layerWeight_[i] = 0;
            layerBest_[i] = v;
            best_[i] = -1.f;
        }
        layerValue_[i] += v * w;
        layerWeight_[i] += w;
        // On equal weights the state sampled first stays, which is the outgoing one.
        if (w > best_[i]) {
            best_[i] = w;
            layerBest_[i] = v;
        }
    }
}

void Animator::apply() {
    // Transform channels: one write per transform and kind.
    for (Group& g : groups_) {
        bool any = false;
        for (int s : g.slot)
            if (s >= 0 && touched_[static_cast<std::size_t>(s)]) any = true;
        Transform* t = g.transform.get();
        if (!any || !t) continue;
        // Position and scale start from the current values, so axes without a curve keep what
        // other code has set. Rotation starts from the stored base angles instead.
        Vector3 v = g.kind == ClipProperty::Position ? t->localPosition()
                    : g.kind == ClipProperty::Scale  ? t->localScale()
                                                     : g.base;
        for (int a = 0; a < 3; ++a)
            if (g.slot[a] >= 0 && touched_[static_cast<std::size_t>(g.slot[a])]) v[a] = value_[static_cast<std::size_t>(g.slot[a])];
        if (g.kind == ClipProperty::Position) t->setLocalPosition(v);
        else if (g.kind == ClipProperty::Scale) t->setLocalScale(v);
        else t->setLocalEulerAngles(v);
    }
    for (int s : touchedList_) {
        const Slot& slot = slots_[static_cast<std::size_t>(s)];
        Object* o = slot.target.get();
        // Targets may have been destroyed since binding, and grouped slots were already written
        // above.
        if (!o || slot.group >= 0) continue;
        const float v = value_[static_cast<std::size_t>(s)];
        switch (slot.kind) {
            case ClipProperty::Active: {
                auto* so = static_cast<SceneObject*>(o);
                // Set only on a real change, not again each frame while the value holds.
                if (so->activeSelf() != (v > 0.5f)) so->setActive(v > 0.5f);
                break;
            }
            case ClipProperty::Enabled: {
                auto* b = static_cast<Behaviour*>(o);
                if (b->enabled() != (v > 0.5f)) b->setEnabled(v > 0.5f);
                break;
            }
            case ClipProperty::Field: {
                void* p = slot.field->ptr(o);
                switch (slot.field->type->kind) {
                    case TypeKind::Float: *static_cast<float*>(p) = v; break;
                    // Rounds to the nearest integer, halves away from zero: 2.5 is written as 3.
                    case TypeKind::Int: *static_cast<int*>(p) = static_cast<int>(std::lround(v)); break;
                    case TypeKind::Bool: *static_cast<bool*>(p) = v > 0.5f; break;
                    case TypeKind::Color: {
                        auto& c = *static_cast<Color*>(p);
                        (slot.sub == 0 ? c.r : slot.sub == 1 ? c.g : slot.sub == 2 ? c.b : c.a) = v;
                        break;
                    }
                    case TypeKind::Vector2: (*static_cast<Vector2*>(p))[slot.sub] = v; break;
                    case TypeKind::Vector3: (*static_cast<Vector3*>(p))[slot.sub] = v; break;
                    case TypeKind::Vector4: {
                        auto& q = *static_cast<Vector4*>(p);
                        (slot.sub == 0 ? q.x : slot.sub == 1 ? q.y : slot.sub == 2 ? q.z : q.w) = v;
                        break;
                    }
                    default: break;
                }
                break;
            }
            default: break;
        }
    }
}

// ------------------------------------------------------------------ lifecycle and system

void Animator::onEnable() {
    // Only marks the machine for a restart; parameters and states go back to their defaults at the
    // next ensureSetup.
    if (!keepStateOnDisable) needsSetup_ = true;
    auto& sys = AnimationSystem::of(world());
    if (!registered_) {
        sys.animators_.push_back(this);
        registered_ = true;
    }
}

void Animator::onDisable() {
    if (!registered_) return;
    auto* sys = world().system<AnimationSystem>();
    if (sys) {
        auto& v = sys->animators_;
        auto it = std::find(v.begin(), v.end(), this);
        // The entry is emptied, not erased, because frameUpdate may be walking the list right now
        // and erasing would shift the next animator out of its turn.
        if (it != v.end()) *it = nullptr, sys->dirty_ = true;
    }
    registered_ = false;
}

// After an earlier onDisable registered_ is already false, so this second call returns at once.
void Animator::onDestroy() { onDisable(); }

AnimationSystem& AnimationSystem::of(World& w) {
    if (auto* s = w.system<AnimationSystem>()) return *s;
    return *w.addSystem(std::make_unique<AnimationSystem>());
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::frameUpdate(World& w) {
    const Clock& c = w.clock();
    // Index loop: animation events may enable or disable animators.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a || a->destroyRequested()) continue;
        // Unscaled time is capped at the clock's maximum, so a long stall does not become one
        // giant step.
        float dt = a->updateMode == Animator::UpdateMode::UnscaledTime ? std::min(c.unscaledDeltaTime, c.maximumDeltaTime)
                                                                       : c.deltaTime;
        if (dt <= 0.f) continue;  // paused: frozen, triggers wait
        // A speed of 0 still updates with a step of 0, so transitions that need only conditions
        // can be taken; a negative speed plays backwards.
        a->update(dt * a->speed);
    }
    // Emptied entries are removed only now, when no index into the list is in use.
    if (dirty_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        dirty_ = false;
    }
}

}  // namespace engine
