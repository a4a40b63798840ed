#pragma once
// What each fuzz harness feeds its bytes to. The libFuzzer mains in this folder call these,
// and the normal engine suite replays every saved regression input through the same code,
// so a fixed crash stays fixed without clang or libFuzzer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActions.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Script.h"

namespace nightlab_fuzz {

inline std::string_view text(const std::uint8_t* d, std::size_t n) { return {reinterpret_cast<const char*>(d), n}; }

inline engine::World& world() {
    static engine::World* w = [] {
        engine::log::setEchoToStderr(false);
        return new engine::World();  // kept for the process: harnesses run millions of inputs
    }();
    return *w;
}

// A scene file, or (when it is one object) a template checked as a one-object scene.
inline void scene(const std::uint8_t* d, std::size_t n) {
    auto r = engine::sceneio::buildSceneText(world(), text(d, n), "fuzz.scene.json");
    engine::sceneio::discard(world(), r);
}

// Parses a script and applies it for a few frames to an empty world.
inline void script(const std::uint8_t* d, std::size_t n) {
    engine::Script s;
    std::string error;
    if (!s.parse(text(d, n), "fuzz.script.json", error)) return;
    for (std::uint64_t f = 0; f < 3; ++f) s.apply(world(), static_cast<double>(f) * 100.0, f * 1000);
}

inline void inputActions(const std::uint8_t* d, std::size_t n) {
    std::string error;
    auto a = engine::InputActionAsset::fromJson(text(d, n), "fuzz.inputactions.json", error);
    if (a) {
        a->enable();
        a->disable();
    }
}

inline void material(const std::uint8_t* d, std::size_t n) {
    std::string error;
    engine::Material::parse(text(d, n), "fuzz.material.json", error);
}

inline void obj(const std::uint8_t* d, std::size_t n) {
    std::string error;
    engine::Mesh::parseObj(text(d, n), "fuzz.obj", error);
}

inline void png(const std::uint8_t* d, std::size_t n) {
    std::string error;
    // stb reads the size from the header; keep a lying header from allocating gigabytes.
    engine::Texture::fromEncoded(d, n, error);
}

// Decodes whole (short) and as a stream (long), seeking back once as a loop does.
inline void sound(const std::uint8_t* d, std::size_t n) {
    std::string error;
    engine::AudioClip::fromMemory(d, n, "fuzz.sound", error, 0.5f);
    engine::audio::SoundDecoder dec;
    if (!dec.open(d, n, error)) return;
    std::int16_t buf[2 * 1024];
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 16 && dec.read(buf, 1024) > 0; ++i) {
        }
        dec.seek(0);
    }
}

struct Target {
    const char* name;
    void (*run)(const std::uint8_t*, std::size_t);
};

inline constexpr Target kTargets[] = {
    {"scene", &scene}, {"script", &script}, {"input_actions", &inputActions}, {"material", &material},
    {"obj", &obj},     {"png", &png},       {"sound", &sound},
};

}  // namespace nightlab_fuzz
