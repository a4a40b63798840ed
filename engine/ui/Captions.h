#pragma once
// Captions: the words of what is said and of the story's important sounds, at the bottom
// of the screen while they are heard (at least kMinSeconds), newest at the bottom, in the
// player's language. The preference "Captions" (0/1) switches them; on the first launch
// they are on when the system's language is not English.
//
// Sounds name their caption in assets/strings/captions.json (clip path → string key), or a
// source's own `caption` overrides it. The layer is one overlay canvas the engine keeps
// across scene loads, so every scene has it; it hides while the game is paused.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip;
class AudioSource;
class RectTransform;
class SceneObject;

class CaptionSystem : public System {
public:
    static constexpr float kMinSeconds = 1.5f;
    static constexpr std::size_t kMaxLines = 4;

    static CaptionSystem& of(World& w);
    static bool enabled();
    static void setEnabled(bool on);  // stores and commits the preference

    // A caption by string key (when the tables have it), else an authored text shown through
    // the table by its English,
    // held for `seconds` (at least kMinSeconds) after `delay` seconds.
    // `above`: a box on screen the caption must not cover while it shows (the panel a line
    // is typed on); the captions stand over it.
    void show(std::string_view keyOrText, float seconds, float delay = 0, RectTransform* above = nullptr);
    // A sound's caption, held while `source` plays `clip` (and at least kMinSeconds).
    void showForSound(std::string_view keyOrText, AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                      float delay);

    // The captions on screen now, top (oldest) to bottom (newest), in the current language.
    std::vector<std::string> shown() const;
    SceneObject* overlay() const { return overlay_.get(); }

    void afterFrame(World& w) override;

private:
    struct Line {
        std::string key;   // string key, or empty
        std::string text;  // authored text (English) when there is no key
        float age = 0, minSeconds = kMinSeconds, delay = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        Ref<RectTransform> above;
    };
    void add(Line line);
    bool alive(const Line& l) const;
    void build(World& w);
    void lay(World& w);

    std::vector<Line> lines_;
    Ref<SceneObject> overlay_;
    std::vector<Ref<SceneObject>> slots_;
};

namespace captions {
// The caption a clip names in assets/strings/captions.json; empty when it has none.
std::string forClip(std::string_view clipPath);
// Called by a sound source as it starts a clip: raises the source's or the table's caption
// when captions are on. `explicitCaption` (the source's `caption`) wins over the table.
void soundStarted(AudioSource& source, const std::shared_ptr<AudioClip>& clip, const std::string& explicitCaption,
                  float delay = 0);
// A spoken line: shown for `seconds` (at least the minimum) when captions are on, over
// `above` (the panel it is typed on) while that is on screen.
void line(std::string_view text, float seconds, RectTransform* above = nullptr);
// Reads the table again (tests that change the assets folder).
void reload();
}  // namespace captions

}  // namespace engine
