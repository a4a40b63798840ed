/*
 * Lays out the canvases, feeds mouse, touch and navigation input to the widgets, and fills the
 * quad list. In a frame, frameBegin handles pointers, then navigation, then the widgets' updates;
 * draw only registers a callback, and paint does the layout and drawing when it runs. Both halves
 * share the entries list: build writes it in drawing order, paint reads it forwards and raycastAll
 * backwards, so what is drawn last is hit first. Hit tests may reuse the last drawn layout while
 * the hierarchy and the screen are unchanged.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerRay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"

namespace engine {

// ------------------------------------------------------------------ painter

void ui::Painter::quad(Vector2 mn, Vector2 mx, Vector2 uvMin, Vector2 uvMax, const Color& c,
                       const std::shared_ptr<Texture>& texture) {
    // A quad that lies outside the clip rectangle or only touches its edge is dropped, as are
    // empty and fully transparent ones. One that is partly inside keeps its full size and carries
    // the clip rectangle with it.
    if (mx.x <= clip.x || mx.y <= clip.y || mn.x >= clip.xMax() || mn.y >= clip.yMax()) return;
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    Color col = c * tint;
    if (col.a <= 0) return;
    UiQuad q;
    q.min = mn;
    q.max = mx;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = col;
    q.texture = texture;
    q.clipMin = clip.min();
    q.clipMax = clip.max();
    uiDrawList().quads.push_back(std::move(q));
    ++count;
}

// ------------------------------------------------------------------ elements

void UiElement::onEnable() { UiSystem::of(world()).addElement(this); }
// Looks the system up instead of calling of(), so disabling an element never creates a system.
void UiElement::onDisable() {
    if (auto* s = world().system<UiSystem>()) s->removeElement(this);
}
NL_REGISTER(UiElement) {}

// ------------------------------------------------------------------ the system

namespace {

// Handler interfaces are found by dynamic_cast on enabled behaviours; an inactive object has no
// handlers, whatever its components are.
template <class H> bool hasHandler(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled() && dynamic_cast<H*>(b)) return true;
    return false;
}
// The object itself or its nearest ancestor with a handler of this kind.
template <class H> SceneObject* handlerTarget(SceneObject* o) {
    // Climbing lets a click on a button's label reach the button: the label has no click handler,
    // its parent does.
    for (SceneObject* t = o; t; t = t->transform().parent() ? &t->transform().parent()->sceneObject() : nullptr)
        if (hasHandler<H>(t)) return t;
    return nullptr;
}
// Every enabled handler of this kind on the object.
template <class H, class F> void send(SceneObject* o, F&& f) {
    if (!o || !o->activeInHierarchy()) return;
    // Handlers may add, remove or destroy components, which would upset a loop over the live list,
    // so the targets are collected first.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled() && dynamic_cast<H*>(b)) targets.emplace_back(b);
    // Checked again before each call: an earlier handler may have disabled or destroyed this one.
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) f(*dynamic_cast<H*>(b));
}

SceneObject* parentOf(SceneObject* o) { return o && o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr; }

bool isAncestorOrSelf(SceneObject* a, SceneObject* o) {
    for (SceneObject* t = o; t; t = parentOf(t))
        if (t == a) return true;
    return false;
}

// One graphic as laid out: rect and clip are in screen pixels, alpha is the product of the groups
// above it, and blocks is false when a group lets pointers through.
struct Entry {
    Ref<Graphic> graphic;
    Rect rect;
    Rect clip;
    float alpha = 1;
    bool blocks = true;
    float pixelScale = 1;
};

// The state of one mouse or finger between frames. press, click and drag are chosen when the
// button goes down and kept until release, while hovered follows the pointer all the time.
struct Pointer {
    int id = -1;
    bool active = false;
    Vector2 position, lastPosition, pressPosition;
    Vector2 lastEventPosition;  // drags report the movement since the last event
    bool down = false;
    bool dragging = false;
    // Cleared when another object takes over the drag, so letting go of a scrolled list does not
    // click the item under it.
    bool eligibleForClick = false;
    bool noThreshold = false;
    Ref<SceneObject> hovered;  // hit object
    Ref<SceneObject> press, click, drag;
    bool worldHit = false;
    Vector3 worldPosition;
    int clickCount = 0;
    // Far enough in the past that a first click at time 0 counts as a single one.
    float lastClickTime = -10;
};

}  // namespace

// The system's working state. Canvases are raw pointers, so they have to be removed before they
// are destroyed; the selection and the open list are Refs and are checked at each use.
struct UiSystem::Impl {
    std::vector<Canvas*> canvases;
    std::vector<Entry> entries;  // drawing order
    std::vector<SceneObject*> viewports;  // scroll views' viewports met during a walk
    std::vector<Pointer> pointers;
    Ref<Selectable> selected;
    Ref<Dropdown> expanded;
    // Navigation repeat.
    Vector2 lastMove;
    float moveHeld = 0, repeatTimer = 0;
    // What the entries were laid out from: hit tests reuse the last drawn layout while
    // nothing came, went or moved in the hierarchy since.
    World* world = nullptr;
    // These fields describe the moment entries was built, and ensureLayout compares them with the
    // present to decide whether entries can still be used.
    bool built = false;
    bool builtLate = false;  // after the frame's steps (drawing, or between frames)
    std::uint64_t builtVersion = 0, builtFrame = 0;
    Vector2 builtScreen;

    void build(UiSystem& sys);
    void ensureLayout(UiSystem& sys);
    // A press decides what it lands on: laid out from this moment's values (a group shown
    // by the very touch, say), not from the last frame's picture.
    void freshLayout(UiSystem& sys);
    void paint(UiSystem& sys);
    void walk(SceneObject& o, const ui::layout::Node& node, float alpha, bool blocks, Rect clip);
    SceneObject* pick(UiSystem& sys, Vector2 p, bool& world, Vector3& wp);
    Pointer& pointer(int id);
    PointerEventData data(const Pointer& p) const;
    void hover(Pointer& p, SceneObject* target);
    // What is under the pointer now (a widget, or a collider in the world) becomes its hover.
    void pickAndHover(UiSystem& sys, Pointer& p);
    void pressAt(UiSystem& sys, Pointer& p);
    void moveTo(UiSystem& sys, Pointer& p);
    void release(UiSystem& sys, Pointer& p);
    void pointers_(UiSystem& sys);
    void navigate(UiSystem& sys);
};

// The draw list is shared, and a new system empties it, so quads pushed before the system exists
// are lost.
UiSystem::UiSystem() : impl_(std::make_unique<Impl>()) { uiDrawList().clear(); }
UiSystem::~UiSystem() {
    UiDrawList& list = uiDrawList();  // fills what this system still owed, while it can
    // The registered callback holds a bare pointer to its system; with a null owner it does
    // nothing. Another system's registration is left alone.
    if (list.pendingOwner == this) list.pendingOwner = nullptr;
}

UiSystem& UiSystem::of(World& w) {
    if (auto* s = w.system<UiSystem>()) return *s;
    // Pointer handling reads the devices' state for the frame, so input goes first.
    InputSystem::of(w);
    UiSystem* s = w.addSystem(std::make_unique<UiSystem>());
    s->impl_->world = &w;
    return *s;
}

UiSystem* UiSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->system<UiSystem>() : nullptr;
}

Vector2 UiSystem::screenSize() {
    // At least one pixel each way, so a window reported with size 0 still gives a size that can be
    // divided by.
    return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

Rect UiSystem::safeArea() const {
    Vector2 s = screenSize();
    Rect full(0, 0, s.x, s.y);
    // An area that was set replaces the platform's insets; either one is cut to the screen.
    if (hasSafeArea_) return safeArea_.intersect(full);
    SafeInsets in = Screen::safeInsets();
    Rect platform(static_cast<float>(in.left), static_cast<float>(in.top), s.x - in.left - in.right, s.y - in.top - in.bottom);
    return platform.intersect(full);
}

void UiSystem::addCanvas(Canvas* c) {
    // Adding twice has no effect, so one canvas is never laid out twice.
    if (std::find(impl_->canvases.begin(), impl_->canvases.end(), c) == impl_->canvases.end()) impl_->canvases.push_back(c);
}
void UiSystem::removeCanvas(Canvas* c) { std::erase(impl_->canvases, c); }
void UiSystem::addElement(UiElement* e) {
    // The order of this list is the order in which widgets refresh and update, and it settles ties
    // in navigation.
    if (std::find(elements_.begin(), elements_.end(), e) == elements_.end()) elements_.push_back(e);
}
void UiSystem::removeElement(UiElement* e) { std::erase(elements_, e); }

Selectable* UiSystem::selected() const { return impl_->selected.get(); }
void UiSystem::setSelected(Selectable* s) { impl_->selected = s; }
Dropdown* UiSystem::expandedDropdown() const { return impl_->expanded.get(); }
void UiSystem::setExpandedDropdown(Dropdown* d) { impl_->expanded = d; }

// ---- layout

namespace {
// A backdrop or dimmer that spans the whole safe area also covers the screen's edges beyond
// it: a phone's cut-out strip must not show the level through a menu. Its layout, and so
// everything laid out inside it, stays in the safe area.
Rect bleed(Rect px) {
    // Without insets the safe area is the whole screen and there is nothing to extend.
    SafeInsets in = Screen::safeInsets();
    if (in == SafeInsets{}) return px;
    Vector2 screen = UiSystem::screenSize();
    Rect safe(static_cast<float>(in.left), static_cast<float>(in.top), screen.x - in.left - in.right, screen.y - in.top - in.bottom);
    constexpr float e = 0.5f;
    // Each axis is judged alone, with half a pixel of tolerance. On a screen 1000 wide with a left
    // inset of 40, a rectangle from 40 to 1000 becomes 0 to 1000, while one from 60 to 1000 stays
    // as it is.
    if (px.x <= safe.x + e && px.xMax() >= safe.xMax() - e) {
        float x1 = std::max(px.xMax(), screen.x);
        px.x = std::min(px.x, 0.f);
        px.width = x1 - px.x;
    }
    if (px.y <= safe.y + e && px.yMax() >= safe.yMax() - e) {
        float y1 = std::max(px.yMax(), screen.y);
        px.y = std::min(px.y, 0.f);
        px.height = y1 - px.y;
    }
    return px;
}
}  // namespace

// Records an object's graphics and then its children's, so children draw over parents and later
// siblings over earlier ones. alpha, blocks and clip are passed by value: what a group or mask
// changes here reaches the descendants but not the siblings.
void UiSystem::Impl::walk(SceneObject& o, const ui::layout::Node& parent, float alpha, bool blocks, Rect clip) {
    if (!o.activeInHierarchy()) return;
    ui::layout::Node node = ui::layout::child(parent, o);
    // One pass over the components by class information; groups apply to every graphic
    // of the object, so graphics are noted and added after it.
    Graphic* graphics[8];
    std::size_t nGraphics = 0;
    bool moreGraphics = false;
    // Masks clip their children; a scroll view clips its viewport's (its own, without one).
    bool clips = !viewports.empty() && std::find(viewports.begin(), viewports.end(), &o) != viewports.end();
    static const ClassInfo& groupClass = CanvasGroup::staticClass();
    static const ClassInfo& graphicClass = Graphic::staticClass();
    static const ClassInfo& maskClass = RectMask::staticClass();
    static const ClassInfo& scrollClass = ScrollRect::staticClass();
    for (auto& c : o.components()) {
        const ClassInfo& ci = c->classInfo();
        // This shortcut holds only while the group, mask and scroll classes are at least as deep
        // in the class tree as Graphic; a shallower one would be skipped unseen.
        if (ci.depth < graphicClass.depth) continue;  // the transforms: nothing of the interface
        if (ci.isA(graphicClass)) {
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->enabled()) continue;
            // The array avoids an allocation per object. A ninth graphic does not fit, and then
            // the second pass below adds all of them from the component list.
            if (nGraphics < std::size(graphics)) graphics[nGraphics++] = g;
            else moreGraphics = true;
        } else if (ci.isA(groupClass)) {
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            // Under a parent at 0.5, a group at 0.5 gives 0.25; with ignoreParentGroups it gives
            // 0.5.
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = blocks && g->blocksRaycasts;
        } else if (ci.isA(maskClass)) {
            if (static_cast<Behaviour*>(c.get())->enabled()) clips = true;
        } else if (ci.isA(scrollClass)) {
            auto* sr = static_cast<ScrollRect*>(c.get());
            if (!sr->enabled()) continue;
            // The viewport's clipping is applied when the walk reaches it, so it has to come after
            // its scroll view in the walk, as a descendant does.
            if (RectTransform* v = sr->viewport.get()) viewports.push_back(&v->sceneObject());
            else clips = true;
        }
    }
    Rect px = ui::layout::toScreen(node);
    float scale = ui::layout::pixelScale(node);
    if (!moreGraphics) {
        // Texts keep their own rectangle because they wrap and align to it; widening it would move
        // the words into the cut-out strip. Other graphics are hit on the widened rectangle too,
        // as raycastAll tests the same one.
        for (std::size_t i = 0; i < nGraphics; ++i)
            entries.push_back({Ref<Graphic>(graphics[i]), objectCast<Text>(graphics[i]) ? px : bleed(px), clip, alpha, blocks, scale});
    } else {
        for (auto& c : o.components())
            if (auto* g = objectCast<Graphic>(c.get()); g && g->enabled())
                entries.push_back({Ref<Graphic>(g), objectCast<Text>(g) ? px : bleed(px), clip, alpha, blocks, scale});
    }
    // Narrowed after the object's own graphics were added, so a mask clips its children and not
    // itself. The plain rectangle is used, without the extension to the screen's edges.
    if (clips) clip = clip.intersect(px);
    for (Transform* t : o.transform().children()) walk(t->sceneObject(), node, alpha, blocks, clip);
}

// Rebuilds entries from nothing: widgets refresh first, then each root canvas is walked in sorting
// order. Callers set builtLate afterwards, since only they know at which point of the frame this
// happens.
void UiSystem::Impl::build(UiSystem& sys) {
    if (!world) world = World::currentOrNull();
    built = world != nullptr;
    if (world) {
        // Taken before the widgets refresh, so a change they make to the hierarchy counts as newer
        // than this layout and leads to another build.
        builtVersion = world->structureVersion();
        builtFrame = world->clock().frameCount;
    }
    builtScreen = screenSize();
    // Widgets push their values into rectangles and graphics first.
    auto elements = sys.elements_;
    // A refresh may enable, disable or destroy widgets and so change elements_; the loop runs over
    // a copy of Refs and checks each one.
    std::vector<Ref<UiElement>> refs(elements.begin(), elements.end());
    for (auto& r : refs)
        if (UiElement* e = r.get(); e && e->isActiveAndEnabled()) e->uiRefresh();
    entries.clear();
    viewports.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Higher sortingOrder draws later and so on top; with equal values, the canvas enabled later
    // does.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder < b->enableOrder;
    });
    // Reaches from -1e9 to 1e9 both ways, in effect no clipping until a mask narrows it.
    Rect everything(-1e9f, -1e9f, 2e9f, 2e9f);
    for (Canvas* c : roots) {
        ui::layout::Node root = ui::layout::root(c);
        SceneObject& o = c->sceneObject();
        // The canvas object itself fills the screen; its graphics draw first.
        float alpha = 1;
        bool blocks = true;
        // Groups are gathered in a loop of their own before any graphic is added, so a group
        // applies even when it comes after the graphic among the components.
        for (auto& comp : o.components())
            if (auto* g = objectCast<CanvasGroup>(comp.get()); g && g->enabled()) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
            }
        Rect px = bleed(ui::layout::toScreen(root));
        for (auto& comp : o.components())
            if (auto* g = objectCast<Graphic>(comp.get()); g && g->enabled())
                entries.push_back({Ref<Graphic>(g), px, everything, alpha, blocks, root.canvasScale});
        for (Transform* t : o.transform().children()) walk(t->sceneObject(), root, alpha, blocks, everything);
    }
}

void UiSystem::layout() {
    impl_->build(*this);
    // Marked late so that the next frame's hit tests may still use this layout.
    impl_->builtLate = true;
}

void UiSystem::Impl::ensureLayout(UiSystem& sys) {
    if (!world) world = World::currentOrNull();
    // The layout drawn last frame (or made this frame) serves while the hierarchy and the
    // screen are as they were; anything older is laid out afresh.
    std::uint64_t frame = world ? world->clock().frameCount : 0;
    // A layout drawn late in frame 41 still serves the input of frame 42. One made during the
    // steps of frame 42 serves only that frame.
    bool fresh = built && world && builtVersion == world->structureVersion() && builtScreen == screenSize() &&
                 (builtFrame == frame || (builtLate && builtFrame + 1 == frame));
    if (!fresh) {
        build(sys);
        builtLate = false;
    }
}

void UiSystem::Impl::freshLayout(UiSystem& sys) {
    if (!world) world = World::currentOrNull();
    // A layout made earlier in this frame's steps is recent enough, so two fingers landing
    // together cost one build. The drawn picture of the last frame is not accepted here, unlike in
    // ensureLayout.
    if (built && world && builtFrame == world->clock().frameCount && !builtLate) return;
    build(sys);
    builtLate = false;
}

std::vector<Graphic*> UiSystem::raycastAll(Vector2 p) {
    impl_->ensureLayout(*this);
    std::vector<Graphic*> out;
    // Walks the drawing order backwards, so the topmost graphic comes first and raycast can take
    // the front one.
    for (auto it = impl_->entries.rbegin(); it != impl_->entries.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Entries can outlast their graphics when a layout is reused, so existence and activity
        // are checked again.
        if (!g || !g->isActiveAndEnabled() || !g->raycastTarget || !it->blocks) continue;
        if (!it->rect.contains(p) || !it->clip.contains(p)) continue;
        out.push_back(g);
    }
    return out;
}

Graphic* UiSystem::raycast(Vector2 p) {
    auto all = raycastAll(p);
    return all.empty() ? nullptr : all.front();
}

bool UiSystem::isPointerOverWidget(int id) const {
    // A collider under the pointer is hovered too but is no widget; worldHit tells the two apart.
    // Pointers that are not active report nothing.
    for (auto& p : impl_->pointers)
        if (p.id == id && p.active) return p.hovered && !p.worldHit;
    return false;
}

SceneObject* UiSystem::hovered(int id) const {
    for (auto& p : impl_->pointers)
        if (p.id == id && p.active) return p.hovered.get();
    return nullptr;
}

// ---- pointers

SceneObject* UiSystem::Impl::pick(UiSystem& sys, Vector2 p, bool& world, Vector3& wp) {
    // Tries the open drop-down list, then the interface, then the world. The list comes first
    // because paint draws it over everything and it has no entry that raycast could find.
    world = false;
    if (Dropdown* d = expanded.get(); d && d->isActiveAndEnabled() && d->listRect().contains(p)) return &d->sceneObject();
    if (Graphic* g = sys.raycast(p)) return &g->sceneObject();
    // Nothing on the interface: the collider under the pointer, seen from the main camera.
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit hit;
    if (!ui::pointerRaycast(*cam, p, hit) || !hit.collider) return nullptr;
    world = true;
    wp = hit.point;
    return &hit.collider->sceneObject();
}

Pointer& UiSystem::Impl::pointer(int id) {
    // Creates the pointer at its first use. Adding one can move the vector's contents, so a
    // reference from here must not be held across a call with a new id.
    for (auto& p : pointers)
        if (p.id == id) return p;
    pointers.push_back({});
    pointers.back().id = id;
    return pointers.back();
}

PointerEventData UiSystem::Impl::data(const Pointer& p) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    // Movement since the last frame's position; moveTo replaces it with the movement since the
    // last drag event.
    d.delta = p.position - p.lastPosition;
    d.pressPosition = p.pressPosition;
    d.pointerEnter = p.hovered.get();
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    d.dragging = p.dragging;
    d.clickCount = p.clickCount;
    d.clickTime = p.lastClickTime;
    d.worldHit = p.worldHit;
    d.worldPosition = p.worldPosition;
    return d;
}

void UiSystem::Impl::pickAndHover(UiSystem& sys, Pointer& p) {
    bool world;
    Vector3 wp;
    SceneObject* hit = pick(sys, p.position, world, wp);
    p.worldHit = world;
    p.worldPosition = wp;
    hover(p, hit);
}

void UiSystem::Impl::hover(Pointer& p, SceneObject* target) {
    SceneObject* old = p.hovered.get();
    if (old == target) return;
    // Exits from the old object up to the first ancestor the new one shares, then enters
    // from the new object up to it: moving between two children of a panel leaves the
    // panel entered.
    SceneObject* common = nullptr;
    // With A and B in a panel, moving from A to B finds the panel as the shared ancestor: A gets
    // an exit, B an enter, the panel neither. Moving from A to the panel itself gives only A's
    // exit.
    for (SceneObject* t = target; t; t = parentOf(t))
        if (old && isAncestorOrSelf(t, old)) {
            common = t;
            break;
        }
    // Built before hovered changes, so exit handlers still get the old object in pointerEnter,
    // while anyone who asks the system already sees the new one.
    PointerEventData d = data(p);
    p.hovered = target;
    for (SceneObject* t = old; t && t != common; t = parentOf(t))
        send<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.onPointerExit(d); });
    d.pointerEnter = target;
    for (SceneObject* t = target; t && t != common; t = parentOf(t))
        send<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.onPointerEnter(d); });
}

// Fixes the targets of the whole gesture from what is hovered, so pickAndHover has to run first in
// the same frame.
void UiSystem::Impl::pressAt(UiSystem& sys, Pointer& p) {
    SceneObject* hit = p.hovered.get();
    p.down = true;
    p.dragging = false;
    p.pressPosition = p.position;
    p.lastPosition = p.lastEventPosition = p.position;  // drags count from the press
    p.click = handlerTarget<IPointerClickHandler>(hit);
    // Up goes where down went; a target with only an up or a click handler still gets its up.
    SceneObject* press = handlerTarget<IPointerDownHandler>(hit);
    if (!press) press = p.click.get();
    if (!press) press = handlerTarget<IPointerUpHandler>(hit);
    p.press = press;
    p.drag = handlerTarget<IDragHandler>(hit);
    p.eligibleForClick = true;
    p.noThreshold = false;
    // One handler that declines the threshold is enough to let the drag start at the first
    // movement.
    if (SceneObject* dt = p.drag.get())
        send<IDragHandler>(dt, [&](IDragHandler& h) { p.noThreshold = p.noThreshold || !h.useDragThreshold(); });
    // Focus follows clicks: onto the selectable clicked, or away when clicking elsewhere.
    Selectable* sel = nullptr;
    for (SceneObject* t = hit; t && !sel; t = parentOf(t))
        if (auto* s = t->getComponent<Selectable>(); s && s->isActiveAndEnabled()) sel = s;
    // The mouse clears the selection when it presses elsewhere; a finger changes it only by
    // landing on a selectable.
    if (p.id == -1 || sel) sys.setSelected(sel);
    // A click outside an open list closes it.
    if (Dropdown* d = expanded.get(); d && hit != &d->sceneObject()) d->hide();
    PointerEventData d = data(p);
    d.delta = {};
    // Sent last, so a down handler already finds the new selection and the list closed.
    if (SceneObject* t = p.press.get()) send<IPointerDownHandler>(t, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
}

// Turns movement into drag events. Begin is sent once, after the threshold is passed, and its
// frame goes on to the first onDrag.
void UiSystem::Impl::moveTo(UiSystem& sys, Pointer& p) {
    if (!p.down || !p.drag) return;
    if (p.position == p.lastPosition && !p.dragging) return;
    if (!p.dragging) {
        // Measured from the press and not from the last frame, so a slow drag adds up: with a
        // threshold of 10, five steps of 2 in one direction start it.
        if (!p.noThreshold && Vector2::distance(p.position, p.pressPosition) < sys.dragThreshold) return;
        p.dragging = true;
        SceneObject* dt = p.drag.get();
        if (p.press.get() != dt) {
            // A drag taken by something else (a scroll view) cancels the press below it.
            PointerEventData up = data(p);
            if (SceneObject* t = p.press.get()) send<IPointerUpHandler>(t, [&](IPointerUpHandler& h) { h.onPointerUp(up); });
            p.eligibleForClick = false;
            p.press = nullptr;
        }
        PointerEventData d = data(p);
        send<IBeginDragHandler>(dt, [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
    }
    if (p.position == p.lastEventPosition) return;
    PointerEventData d = data(p);
    // Counted from the last event, so the first onDrag includes the distance covered before the
    // threshold was passed and the content does not lag behind the pointer.
    d.delta = p.position - p.lastEventPosition;
    p.lastEventPosition = p.position;
    send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.onDrag(d); });
}

// Sends up, then the click, then the end of the drag, and forgets the targets. Without a press it
// does nothing, so callers may call it freely.
void UiSystem::Impl::release(UiSystem&, Pointer& p) {
    if (!p.down) return;
    p.down = false;
    PointerEventData d = data(p);
    if (SceneObject* t = p.press.get()) send<IPointerUpHandler>(t, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    SceneObject* clickNow = handlerTarget<IPointerClickHandler>(p.hovered.get());
    // A click needs the pointer to be over the target it was pressed on; sliding off before
    // letting go cancels it, and sliding back restores it.
    if (p.eligibleForClick && p.click && clickNow == p.click.get()) {
        float now = Time::unscaledTime();
        // Clicks less than 0.3 seconds apart add up: at 1.00 and 1.25 they count 1 and 2, and one
        // at 1.60 starts again at 1.
        p.clickCount = now - p.lastClickTime < 0.3f ? p.clickCount + 1 : 1;
        p.lastClickTime = now;
        d.clickCount = p.clickCount;
        send<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.onPointerClick(d); });
    }
    if (p.dragging) {
        if (SceneObject* t = p.drag.get()) send<IEndDragHandler>(t, [&](IEndDragHandler& h) { h.onEndDrag(d); });
    }
    p.dragging = false;
    p.press = p.click = p.drag = nullptr;
}

// Runs the mouse and then the fingers through the same steps: update the position, pick and hover,
// press, move, release.
void UiSystem::Impl::pointers_(UiSystem& sys) {
    auto* in = InputSystem::current();
    if (!in) return;
    // The mouse.
    {
        Pointer& m = pointer(-1);
        if (!in->mousePresent || in->pointerCaptured()) {
            // Mouse look: widgets neither see nor hover the hidden pointer.
            if (m.down) release(sys, m);
            hover(m, nullptr);
            m.active = false;
        } else {
            m.active = true;
            m.lastPosition = m.position;
            m.position = in->mousePosition();
            // Has to come before picking, or the press would land on what the last picture showed.
            if (in->mouseDown(MouseButton::Left)) freshLayout(sys);
            pickAndHover(sys, m);
            if (in->mouseDown(MouseButton::Left)) pressAt(sys, m);
            moveTo(sys, m);
            // The second test catches a release whose event was missed: the pointer is down but
            // the button is not. A press and release within one frame pass through pressAt and
            // release in turn.
            if (in->mouseUp(MouseButton::Left) || (m.down && !in->mouseHeld(MouseButton::Left) && !in->mouseDown(MouseButton::Left)))
                release(sys, m);
            Vector2 scroll = in->mouseScroll();
            if (scroll != Vector2{}) {
                // The wheel goes to the nearest ancestor that scrolls, so it works over a list's
                // items as well as over its background.
                if (SceneObject* t = handlerTarget<IScrollHandler>(m.hovered.get())) {
                    PointerEventData d = data(m);
                    d.scrollDelta = scroll;
                    send<IScrollHandler>(t, [&](IScrollHandler& h) { h.onScroll(d); });
                }
            }
        }
    }
    // Fingers (the mouse standing in for one is already the mouse pointer).
    for (const Touch& t : in->touches()) {
        if (t.fromMouse) continue;
        Pointer& p = pointer(t.fingerId);
        // A finger that has just landed starts with no movement, rather than a jump from where it
        // last lifted.
        p.lastPosition = p.active ? p.position : t.position;
        p.position = t.position;
        p.active = true;
        if (t.phase == Touch::Phase::Began) {
            freshLayout(sys);
            pickAndHover(sys, p);
            pressAt(sys, p);
            continue;
        }
        // A finger whose beginning was not seen has no targets and is left out.
        if (!p.down) continue;
        pickAndHover(sys, p);
        moveTo(sys, p);
        // The final position is picked and moved to first, so the click is decided by where the
        // finger lifted. A lifted finger hovers over nothing, unlike the mouse.
        if (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled) {
            release(sys, p);
            hover(p, nullptr);
            p.active = false;
        }
    }
    // Fingers that vanished without an end (reset) let go too.
    for (auto& p : pointers) {
        // The mouse has the id -1 and is not in the touch list, so it is passed over.
        if (p.id < 0 || !p.active) continue;
        bool present = std::any_of(in->touches().begin(), in->touches().end(),
                                   [&](const Touch& t) { return !t.fromMouse && t.fingerId == p.id; });
        if (!present) {
            release(sys, p);
            hover(p, nullptr);
            p.active = false;
        }
    }
}

// ---- navigation

namespace {
Vector2 centerOf(const Selectable& s) {
    auto* rt = s.getComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->rect();
    return {r.center().x, -r.center().y};  // y up for directions
}
}  // namespace

// Moves the selection with arrows, d-pad or stick, and sends submit and cancel to the selected
// widget. An open drop-down list takes all three instead.
void UiSystem::Impl::navigate(UiSystem& sys) {
    if (!sys.navigationEnabled) return;
    auto* in = InputSystem::current();
    if (!in) return;
    Selectable* sel = selected.get();
    // A widget that was disabled while selected gives up the selection, so the next direction
    // starts afresh.
    if (sel && (!sel->isActiveAndEnabled())) {
        selected = nullptr;
        sel = nullptr;
    }
    // Direction this frame: arrows, d-pad, left stick (held directions repeat).
    Vector2 dir;
    if (in->keyHeld(Key::LeftArrow)) dir.x -= 1;
    if (in->keyHeld(Key::RightArrow)) dir.x += 1;
    if (in->keyHeld(Key::UpArrow)) dir.y += 1;
    if (in->keyHeld(Key::DownArrow)) dir.y -= 1;
    bool submit = in->keyDown(Key::Return) || in->keyDown(Key::KeypadEnter);
    bool cancel = in->keyDown(Key::Escape);
    int pi = in->currentPad();
    if (pi >= 0) {
        Gamepad* g = in->gamepadHandle(pi);
        Vector2 d = g->dpad();
        Vector2 s = g->leftStick();
        // The d-pad wins over the stick and both replace the arrow keys. The stick counts beyond
        // half its range, and only along its stronger axis.
        if (d != Vector2{}) dir = d;
        else if (s.magnitude() > 0.5f) dir = std::fabs(s.x) > std::fabs(s.y) ? Vector2(s.x > 0 ? 1.f : -1.f, 0) : Vector2(0, s.y > 0 ? 1.f : -1.f);
        submit = submit || g->buttonSouth().wasPressedThisFrame;
        cancel = cancel || g->buttonEast().wasPressedThisFrame;
    }
    // One axis at a time: with Right and Up held together, the move goes right.
    if (dir.x != 0 && dir.y != 0) dir.y = 0;
    bool fire = false;
    float dt = Time::unscaledDeltaTime();
    if (dir != Vector2{}) {
        // A new direction fires at once, then after 0.5 seconds, then every 0.1 seconds while
        // held. Letting go sets lastMove to zero, so the next press fires at once again.
        if (dir != lastMove) {
            fire = true;
            moveHeld = 0;
            repeatTimer = 0.5f;
        } else {
            moveHeld += dt;
            repeatTimer -= dt;
            if (repeatTimer <= 0) {
                fire = true;
                repeatTimer = 0.1f;
            }
        }
    }
    lastMove = dir;

    // Returning here keeps the same key from also moving the selection behind the open list.
    if (Dropdown* d = expanded.get(); d && d->isActiveAndEnabled()) {
        if (fire) d->onMove(dir);
        if (submit) d->onSubmit();
        if (cancel) d->onCancel();
        return;
    }
    if (fire) {
        if (!sel && in->pointerCaptured()) {
            // Looking around with the mouse is play, not a menu: arrows walk.
        } else if (!sel) {
            // Start from the canvas's first widget, else the top-left one.
            Selectable* first = nullptr;
            // The loop does not stop at a match, so with several canvases the last suitable one in
            // the list decides.
            for (Canvas* c : canvases)
                if (c->isActiveAndEnabled() && c->firstSelected && c->firstSelected->isActiveAndEnabled()) first = c->firstSelected.get();
            if (!first) {
                float best = 1e30f;
                for (UiElement* e : sys.elements_) {
                    auto* s = objectCast<Selectable>(e);
                    if (!s || !s->isActiveAndEnabled() || !s->navigable || !s->isInteractable()) continue;
                    Vector2 c = centerOf(*s);
                    // y was negated by centerOf, so distance down counts four times as much as
                    // distance right: (100, 50) scores 300 and beats (20, 100) at 420.
                    float score = c.x - c.y * 4;  // rows first, then left to right
                    if (score < best) best = score, first = s;
                }
            }
            selected = first;
        } else if (!sel->onMove(dir)) {
            Vector2 from = centerOf(*sel);
            Selectable* best = nullptr;
            float bestScore = 0;
            for (UiElement* e : sys.elements_) {
                auto* s = objectCast<Selectable>(e);
                if (!s || s == sel || !s->isActiveAndEnabled() || !s->navigable || !s->isInteractable()) continue;
                // The widget's own onMove comes first; only when it declines the direction does
                // the selection look for a neighbour.
                Vector2 v = centerOf(*s) - from;
                float along = Vector2::dot(dir, v);
                // Leaves out what lies behind or exactly sideways, and also a widget with the same
                // centre, which would divide by zero below.
                if (along <= 0) continue;
                // Favours near and straight ahead. Moving right, a widget at (100, 0) scores
                // 100/10000 = 0.01 and beats the nearer one at (60, 60) with 60/7200 = 0.0083.
                float score = along / v.sqrMagnitude();
                if (score > bestScore) bestScore = score, best = s;
            }
            if (best) selected = best;
        }
    }
    // Read again because the move may have changed it; a submit in the same frame goes to the
    // newly selected widget.
    sel = selected.get();
    if (sel && sel->isInteractable()) {
        if (submit) sel->onSubmit();
        if (cancel) sel->onCancel();
    }
}

// ---- frame

void UiSystem::frameBegin(World& w) {
    // Pointers come first, so a click's new selection is what navigation works from, and the
    // widgets update with both already applied. The element list is copied because an update may
    // enable or disable widgets.
    impl_->world = &w;
    impl_->pointers_(*this);
    impl_->navigate(*this);
    auto elements = elements_;
    std::vector<Ref<UiElement>> refs(elements.begin(), elements.end());
    for (auto& r : refs)
        if (UiElement* e = r.get(); e && e->isActiveAndEnabled()) e->uiUpdate();
}

void UiSystem::draw(World& w) {
    impl_->world = &w;
    UiDrawList& list = uiDrawList();
    list.clear();
    // Nothing is laid out here. The callback captures nothing and gets its system through the
    // owner, which the destructor can clear.
    list.pendingOwner = this;
    list.pendingFill = [](void* owner) {
        if (owner) static_cast<UiSystem*>(owner)->impl_->paint(*static_cast<UiSystem*>(owner));
    };
}

// Always builds anew, so the picture shows this moment's values; the entries then serve the next
// frame's hit tests.
void UiSystem::Impl::paint(UiSystem& sys) {
    build(sys);
    builtLate = true;
    auto* impl_ = this;
    for (auto& e : impl_->entries) {
        Graphic* g = e.graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        ui::Painter p;
        // The painter multiplies this into each quad's colour, so a group with alpha 0 adds no
        // quads at all.
        p.tint = g->transitionTint * Color(1, 1, 1, e.alpha);
        p.clip = e.clip;
        p.pixelScale = e.pixelScale;
        g->paint(p, e.rect);
    }
    // An open drop-down list covers everything.
    if (Dropdown* d = impl_->expanded.get(); d && d->isActiveAndEnabled() && d->expanded()) {
        Rect list = d->listRect();
        ui::Painter p;
        p.quad(list.min(), list.max(), {0, 0}, {1, 1}, d->listColor, nullptr);
        Text* caption = d->captionText.get();
        float size = caption ? static_cast<float>(caption->fontSize) : 14.f;
        float scale = d->getComponent<RectTransform>() ? d->getComponent<RectTransform>()->pixelScale() : 1.f;
        for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
            Rect r = d->itemRect(i);
            // The highlighted row gets the full colour and the chosen one a weaker shade; a row
            // that is both counts as highlighted.
            if (i == d->highlighted() || i == d->value)
                p.quad(r.min(), r.max(), {0, 0}, {1, 1}, i == d->highlighted() ? d->itemHighlightColor : d->itemHighlightColor * 0.7f, nullptr);
            // Centres one line of 1.25 times the font size in the row: with size 14, scale 2 and a
            // row 60 high, the text starts (60 - 35) / 2 = 12.5 pixels down.
            float pad = 8 * scale;
            ui::drawText(Rect(r.x + pad, r.y + (r.height - size * 1.25f * scale) * 0.5f, r.width - 2 * pad, r.height),
                         strings::display(d->options[i]), size * scale, caption ? caption->color : d->itemTextColor);
        }
    }
}

// ------------------------------------------------------------------ immediate drawing

namespace {
// Creating a system empties the draw list, so it has to exist before an immediate quad is added.
// Without a current world the quad is added all the same.
void ensureSystem() {
    if (World* w = World::currentOrNull()) UiSystem::of(*w);
}
}  // namespace

void ui::drawTexture(const Rect& px, const std::shared_ptr<Texture>& texture, const Color& color) {
    drawTexture(px, texture, {0, 0}, {1, 1}, color);
}

void ui::drawTexture(const Rect& px, const std::shared_ptr<Texture>& texture, Vector2 uvMin, Vector2 uvMax,
                     const Color& color) {
    // Goes straight to the list without a Painter, so no tint or group alpha applies and nothing
    // is culled.
    ensureSystem();
    UiQuad q;
    q.min = px.min();
    q.max = px.max();
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    q.texture = texture;
    uiDrawList().quads.push_back(std::move(q));
}

void ui::drawRect(const Rect& px, const Color& color) { drawTexture(px, nullptr, color); }

void ui::drawText(const Rect& px, std::string_view text, float fontSize, const Color& color) {
    ensureSystem();
    auto font = Font::defaultFont();
    // Here the font size and the rectangle are already in pixels, so the layout's positions are
    // used without the scaling that Text::paint does.
    TextSettings s;
    s.fontSize = fontSize;
    s.width = px.width;
    s.height = px.height;
    s.color = color;
    TextLayout l = layoutText(*font, text, s);
    int size = std::max(1, static_cast<int>(std::lround(fontSize)));
    for (auto& g : l.glyphs) {
        Font::Glyph gl = font->glyph(g.codepoint, size);
        // Characters without a bitmap, such as spaces, take up room in the layout but need no
        // quad.
        if (!gl.valid || gl.w == 0) continue;
        const auto& atlas = font->atlas();
        float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
        Vector2 mn(std::round(px.x + g.position.x + gl.offsetX), std::round(px.y + g.position.y + gl.offsetY));
        UiQuad q;
        q.min = mn;
        q.max = mn + Vector2(static_cast<float>(gl.w), static_cast<float>(gl.h));
        q.uvMin = {gl.x / aw, gl.y / ah};
        q.uvMax = {(gl.x + gl.w) / aw, (gl.y + gl.h) / ah};
        q.color = g.color;
        q.texture = atlas;
        uiDrawList().quads.push_back(std::move(q));
    }
}

}  // namespace engine
