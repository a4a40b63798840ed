/*
 * Shows captions for sounds and spoken lines in an overlay that survives scene loads. A starting
 * sound goes through soundStarted, which finds its words, drops it if captions are off or it is
 * too quiet, and adds a line to the CaptionSystem. Each frame, afterFrame ages the lines, removes
 * the finished ones and lays the rest into a fixed set of slots, newest at the bottom. The overlay
 * is built when the first line needs it and rebuilt if part of it was destroyed. The clip table is
 * read once and kept until reload.
 */
#include "engine/ui/Captions.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualButton.h"

namespace engine {

namespace {

constexpr const char* kTable = "strings/captions.json";
constexpr float kWidth = 760;     // canvas units of the 1280 x 720 reference
constexpr float kBottom = 96;     // above the touch controls' lower row and the stamina bar
constexpr float kFontSize = 22;
// kPad is the space inside a line's panel, kGap the space between panels.
constexpr float kPad = 8, kGap = 6;

struct Table {
    bool loaded = false;
    std::unordered_map<std::string, std::string> byClip;
    std::set<std::string> reported;
};
Table& table() {
    static Table t;
    return t;
}

// The first argument identifies the problem and the second is what gets logged; later reports of
// the same problem are silent until reload.
void reportOnce(const std::string& what, const std::string& line) {
    if (table().reported.insert(what).second) log::warning(line);
}

void loadTable() {
    Table& t = table();
    if (t.loaded) return;
    // Set before reading, so a missing or broken table is reported once and not read again for
    // every sound.
    t.loaded = true;
    t.byClip.clear();
    std::string bytes, error;
    if (!files::read(assetsDir() / kTable, bytes, error)) {
        log::warning(std::string(kTable) + ": cannot read the caption table (" + error + "); sounds have no captions");
        return;
    }
    // With the last argument false, a syntax error gives a discarded value instead of an
    // exception; the object test below catches that as well.
    auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_object()) {
        log::error(std::string(kTable) + ": not a JSON object of clip to string key; sounds have no captions");
        return;
    }
    for (auto& [clip, key] : doc.items()) {
        if (!key.is_string()) {
            log::warning(std::string(kTable) + ": clip \"" + clip + "\": the caption is not a string key; it has none");
            continue;
        }
        t.byClip.emplace(clip, key.get<std::string>());
    }
}

}  // namespace

// ------------------------------------------------------------------ the preference

bool CaptionSystem::enabled() {
    PreferenceStore& p = prefs();
    // The default is stored the first time it is asked for, so a later change of the system
    // language does not switch captions on or off.
    if (!p.hasKey("Captions")) {
        // First launch: a player whose system is not in English reads along from the start.
        p.setInt("Captions", strings::systemLanguage() != "en" ? 1 : 0);
    }
    return p.getInt("Captions", 0) != 0;
}

void CaptionSystem::setEnabled(bool on) {
    prefs().setInt("Captions", on ? 1 : 0);
    prefs().save();
    // Drops the lines at once; the slots themselves are hidden at the next afterFrame.
    if (!on)
        if (World* w = World::currentOrNull())
            if (auto* s = w->system<CaptionSystem>()) s->lines_.clear();
}

// Adds the system to the world on first use, so a world that never captions anything has none.
CaptionSystem& CaptionSystem::of(World& w) {
    if (auto* s = w.system<CaptionSystem>()) return *s;
    return *w.addSystem(std::make_unique<CaptionSystem>());
}

// ------------------------------------------------------------------ lines

void CaptionSystem::add(Line line) {
    // The same words again (a sound restarted) renew the caption rather than repeat it.
    auto same = std::find_if(lines_.begin(), lines_.end(),
                             [&](const Line& l) { return l.key == line.key && l.text == line.text; });
    // Erased and appended again rather than updated in place: the renewed line gets a fresh age
    // and moves to the newest end.
    if (same != lines_.end()) lines_.erase(same);
    // New lines go to the back, so going over kMaxLines drops the oldest from the front.
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) lines_.erase(lines_.begin());
}

// Adds a line that lives by time alone: it has no source, so alive ends it once its age reaches
// minSeconds. A known key is stored as a key, and anything else as literal text.
void CaptionSystem::show(std::string_view keyOrText, float seconds, float delay, RectTransform* above) {
    Line l;
    l.above = above;
    if (strings::hasKey(keyOrText)) l.key = std::string(keyOrText);
    else l.text = std::string(keyOrText);
    l.minSeconds = std::max(kMinSeconds, seconds);
    l.delay = std::max(0.f, delay);
    add(std::move(l));
}

// Adds a line tied to a playing sound. It stays for at least the line's default minimum time, then
// for as long as the source still has a voice playing this clip.
void CaptionSystem::showForSound(std::string_view keyOrText, AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                                 float delay) {
    Line l;
    if (strings::hasKey(keyOrText)) l.key = std::string(keyOrText);
    else l.text = std::string(keyOrText);
    l.delay = std::max(0.f, delay);
    l.source = &source;
    l.clip = clip;
    add(std::move(l));
}

// A line still waiting out its delay is kept even if its sound has already ended. After the
// minimum time, a destroyed source or a missing clip ends it.
bool CaptionSystem::alive(const Line& l) const {
    if (l.delay > 0 || l.age < l.minSeconds) return true;
    AudioSource* s = l.source.get();
    if (!s || !l.clip) return false;
    for (auto& v : s->voices())
        if (v.clip == l.clip) return true;
    return false;
}

// Lists the active captions from top to bottom, as a reader sees them, which is the reverse of the
// slot order.
std::vector<std::string> CaptionSystem::shown() const {
    std::vector<std::string> out;
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {  // slot 0 is the bottom line
        SceneObject* o = it->get();
        if (!o || !o->activeInHierarchy()) continue;
        if (auto* t = o->getComponentInChildren<Text>()) out.push_back(t->shownText());
    }
    return out;
}

// ------------------------------------------------------------------ the overlay

void CaptionSystem::build(World& w) {
    // The tree is Captions, Safe, Lines, then one object per slot with its Text. lay climbs from a
    // slot to Lines and Safe through the parents, so a change in the nesting must be made there
    // too.
    SceneObject& root = w.createObject("Captions");
    w.dontDestroyOnLoad(root);
    auto* canvas = root.addComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = 90;  // over the HUD and the touch controls
    SceneObject& safe = w.createObject("Safe", &root.transform());
    safe.addComponent<RectTransform>()->stretch();
    safe.addComponent<SafeArea>();
    SceneObject& stack = w.createObject("Lines", &safe.transform());
    auto* st = stack.addComponent<RectTransform>();
    // Anchored and pivoted at the bottom centre, so the stack grows upward from a y that lay moves
    // each frame.
    st->anchorMin = st->anchorMax = {0.5f, 0};
    st->pivot = {0.5f, 0};
    st->sizeDelta = {kWidth, 0};
    st->anchoredPosition = {0, kBottom};
    slots_.clear();
    for (std::size_t i = 0; i < kMaxLines; ++i) {
        SceneObject& line = w.createObject("Line " + std::to_string(i), &stack.transform());
        auto* rt = line.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        rt->pivot = {0.5f, 0};
        auto* back = line.addComponent<Image>();
        back->color = Color(0, 0, 0, 0.62f);
        back->raycastTarget = false;
        SceneObject& words = w.createObject("Text", &line.transform());
        auto* wt = words.addComponent<RectTransform>();
        wt->anchorMin = {0, 0};
        wt->anchorMax = {1, 1};
        // Leaves kPad free on both sides: a panel 760 wide gives its words 744, the same width lay
        // wraps them to.
        wt->sizeDelta = {-2 * kPad, 0};
        auto* t = words.addComponent<Text>();
        t->fontSize = static_cast<int>(kFontSize);
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color(0.92f, 0.94f, 0.93f, 1);
        line.setActive(false);
        slots_.emplace_back(&line);
    }
    overlay_ = &root;
}

void CaptionSystem::lay(World& w) {
    bool paused = Time::timeScale() <= 0;
    // Anything may have destroyed the overlay or one of its slots. One missing piece rebuilds the
    // whole, but only when there is a line to show.
    if (!overlay_ || slots_.size() != kMaxLines || std::any_of(slots_.begin(), slots_.end(), [](auto& s) { return !s; })) {
        if (lines_.empty()) return;
        if (SceneObject* old = overlay_.get()) w.destroy(*old);
        build(w);
    }
    // Newest at the bottom: the lines are laid from the last one up.
    std::vector<const Line*> visible;
    // A line still in its delay takes no slot, so it cannot push out one that is already showing.
    for (auto it = lines_.rbegin(); it != lines_.rend() && visible.size() < slots_.size(); ++it)
        if (it->delay <= 0) visible.push_back(&*it);
    struct Size {
        float w, h;
    };
    std::vector<Size> sizes;
    float widest = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        Text* t = slots_[i]->getComponentInChildren<Text>(true);
        t->key = visible[i]->key;
        // Exactly one of key and text is set. The slot is reused, so words left from an earlier
        // caption must be cleared when a key takes over.
        t->text = visible[i]->key.empty() ? visible[i]->text : std::string();
        TextSettings s;
        s.fontSize = kFontSize;
        s.width = kWidth - 2 * kPad;
        s.wrap = true;
        TextLayout laid = layoutText(t->usedFont(), t->shownText(), s);
        // Words 300 wide get a panel of 332. Full-width words of 744 would need 776 and are capped
        // at 760, which still holds them.
        sizes.push_back({std::min(kWidth, laid.width + 4 * kPad), laid.height + 2 * kPad});
        widest = std::max(widest, sizes.back().w);
    }
    // Over what a caption must leave clear: a showing line's own panel, and the touch
    // controls below the captions' width.
    float bottom = kBottom;
    auto* stack = slots_.front()->transform().parent();
    auto* stackRect = stack ? stack->sceneObject().getComponent<RectTransform>() : nullptr;
    auto* safe = stack && stack->parent() ? stack->parent()->sceneObject().getComponent<RectTransform>() : nullptr;
    if (stackRect && safe) {
        // Pixels per canvas unit, kept above zero because the clearances below are divided by it.
        float k = std::max(1e-3f, safe->pixelScale());
        Rect area = safe->rect();
        float left = area.center().x - widest * k / 2, rightEdge = area.center().x + widest * k / 2;
        // Raises the stack above the top edge of r and never lowers it. With the area ending at
        // 720, a panel top at 600 and k at 1, that is 120 + 6 = 126, more than the default 96.
        auto clear = [&](const RectTransform& r) { bottom = std::max(bottom, (area.yMax() - r.rect().y) / k + kGap); };
        for (const Line* l : visible)
            if (RectTransform* a = l->above.get(); a && a->sceneObject().activeInHierarchy()) clear(*a);
        // A control counts only if it overlaps the widest caption sideways, so a joystick in a far
        // corner does not lift the captions.
        auto controls = [&](auto* c) {
            auto* r = c->template getComponent<RectTransform>();
            if (!r || !c->isActiveAndEnabled()) return;
            Rect px = r->rect();
            if (px.xMax() > left && px.x < rightEdge) clear(*r);
        };
        for (auto* b : w.findObjectsOfType<VirtualButton>()) controls(b);
        for (auto* j : w.findObjectsOfType<FixedJoystick>()) controls(j);
        stackRect->anchoredPosition.y = bottom;
    }
    // y is measured up from the stack's bottom: with panels 40 and 60 high, the second sits at 46.
    float y = 0;
    std::size_t slot = 0;
    for (; slot < visible.size(); ++slot) {
        SceneObject* line = slots_[slot].get();
        auto* rt = line->getComponent<RectTransform>();
        rt->sizeDelta = {sizes[slot].w, sizes[slot].h};
        rt->anchoredPosition = {0, y};
        y += sizes[slot].h + kGap;
        if (!line->activeSelf()) line->setActive(true);
    }
    for (; slot < slots_.size(); ++slot)
        if (slots_[slot]->activeSelf()) slots_[slot]->setActive(false);
    // Equal values mean the overlay is in the wrong state. A pause hides it but keeps the lines,
    // and they return when time runs again.
    if (overlay_->activeSelf() == paused) overlay_->setActive(!paused);
}

void CaptionSystem::afterFrame(World& w) {
    float dt = Time::deltaTime();
    for (auto& l : lines_) {
        if (l.delay > 0) {
            // The frame that uses up the delay adds no age, so the minimum time is counted from
            // the next frame.
            l.delay -= dt;
            continue;
        }
        l.age += dt;
    }
    // Finished lines go before lay runs, so an ended caption is not laid out for one more frame.
    std::erase_if(lines_, [this](const Line& l) { return !alive(l); });
    if (!lines_.empty() && !enabled()) lines_.clear();
    lay(w);
}

// ------------------------------------------------------------------ raising

namespace captions {

// Gives the string key for a clip path, or an empty string if the table has no entry.
std::string forClip(std::string_view clipPath) {
    loadTable();
    auto it = table().byClip.find(std::string(clipPath));
    return it == table().byClip.end() ? std::string() : it->second;
}

namespace {
// Whether a caption has words to show; says once when it has none. The table names keys;
// a source's own caption may be a key or words of its own.
bool hasWords(const std::string& caption, const std::string& where, bool mustBeKey) {
    if (caption.empty()) {
        reportOnce(where + "|empty", where + ": the caption has no text; nothing is shown");
        return false;
    }
    // A key must resolve to words. A source's own caption that is not a key passes as it stands,
    // since it is the text itself.
    if ((mustBeKey || strings::hasKey(caption)) && strings::trOr(caption, "").empty()) {
        reportOnce(where + "|" + caption, where + ": the caption \"" + caption + "\" has no text in strings/en.json; nothing is shown");
        return false;
    }
    return true;
}
}  // namespace

namespace {
// A far sound the player cannot hear gets no caption: about the loudness of a quiet room.
bool audible(AudioSource& s) {
    if (s.mute || s.volume <= 0) return false;
    // A sound with no spatial blend does not fade with distance, so its volume alone is enough.
    if (s.spatialBlend <= 0) return true;
    auto* listener = s.world().findObjectOfType<AudioListener>();
    // With no listener there is no distance to measure, so the sound counts as heard.
    if (!listener) return true;
    float d = Vector3::distance(listener->transform().position(), s.transform().position());
    // The blend mixes full volume with the distance rolloff. At volume 0.5, blend 1 and rolloff
    // 0.08 the gain is 0.04, too quiet for a caption; at blend 0.5 it is 0.27 and gets one.
    float gain = s.volume * (1.f + (AudioSystem::rolloff(d, s.minDistance, s.maxDistance) - 1.f) * std::min(1.f, s.spatialBlend));
    return gain >= 0.05f;
}
}  // namespace

// Picks the words for a sound: the source's own caption first, then the table entry for the clip's
// path. A clip with neither is left without a caption and without a warning.
void soundStarted(AudioSource& source, const std::shared_ptr<AudioClip>& clip, const std::string& explicitCaption,
                  float delay) {
    if (!clip || (explicitCaption.empty() && clip->path.empty())) return;
    std::string caption;
    std::string where;
    if (!explicitCaption.empty()) {
        caption = explicitCaption;
        where = "AudioSource on " + source.sceneObject().path();
    } else {
        loadTable();
        auto it = table().byClip.find(clip->path);
        if (it == table().byClip.end()) return;  // not a sound the story captions
        caption = it->second;
        where = std::string(kTable) + ": clip \"" + clip->path + "\"";
    }
    // Words are checked first, so a caption without text is reported even while captions are off.
    if (!hasWords(caption, where, explicitCaption.empty()) || !CaptionSystem::enabled() || !audible(source)) return;
    // The timed form below divides length by pitch: 6 seconds at pitch 2 gives 3. The floor of
    // 0.01 keeps a zero or negative pitch from breaking that.
    CaptionSystem& sys = CaptionSystem::of(source.world());
    // A loop (a creature's voice, a machine) is said as it starts, not for as long as it lasts.
    if (source.loop && clip == source.clip) sys.show(caption, clip->length() / std::max(0.01f, source.pitch), delay);
    else sys.showForSound(caption, source, clip, delay);
}

// While the given panel is active, lay keeps the caption above it. Without a current world the
// line is dropped.
void line(std::string_view text, float seconds, RectTransform* above) {
    // Spoken words, never a key: shown through the table only by their English.
    if (text.empty() || !CaptionSystem::enabled()) return;
    if (World* w = World::currentOrNull()) CaptionSystem::of(*w).show(text, seconds, 0, above);
}

// Reads nothing itself: the next lookup loads the table again. Clearing the reports lets problems
// that remain be logged once more.
void reload() {
    table().loaded = false;
    table().reported.clear();
}

}  // namespace captions

}  // namespace engine
