#pragma once
// How a surface looks: a shader name, colour, texture, emission and named properties that
// shaders read ("_Color", "_EmissionColor", "_VignetteIntensity"...). Loaded from
// assets/materials/*.json; renderers hand out their own copies (MeshRenderer::material()).
//
//   {"shader": "Lit", "color": "#8a8f96", "texture": "textures/tiles.png", "tiling": [4, 4],
//    "emissionColor": [0.2, 0.9, 0.7], "emission": 2, "smoothness": 0.4, "blend": "Opaque",
//    "floats": {"_VignetteIntensity": 1} | [{"name": "_X", "value": 1}],
//    "colors": {"_TintColor": "#ff0000"} | [{"name": "_X", "value": [1, 0, 0, 1]}]}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

struct NamedFloat {
    NL_RECORD(NamedFloat)
    std::string name;
    float value = 0;
};

struct NamedColor {
    NL_RECORD(NamedColor)
    std::string name;
    Color value = Color::white();
};

class Material : public Asset {
    NL_CLASS(Material, Asset)
public:
    enum class Blend { Opaque, Alpha, Additive };

    // "Lit" (default), "Unlit" (colour x texture, no lights), "Vignette" (a screen overlay
    // darkening towards the edges by "_VignetteIntensity" in "_VignetteColor").
    std::string shader = "Lit";
    Color color = Color::white();            // "_Color"
    std::shared_ptr<Texture> texture;        // "_MainTex"; null: plain colour
    Vector2 tiling{1, 1}, offset{0, 0};
    Color emissionColor = Color::black();    // "_EmissionColor"
    float emission = 1.f;                    // "_Emission": strength multiplying emissionColor
    float smoothness = 0.2f;                 // "_Smoothness": 0 matte .. 1 glossy highlights
    Blend blend = Blend::Opaque;
    bool doubleSided = false;
    std::vector<NamedFloat> floats;          // any other named float
    std::vector<NamedColor> colors;          // any other named colour
    std::uint64_t version = 1;               // bumped by every change made through the setters

    void setFloat(std::string_view name, float v);
    void setColor(std::string_view name, const Color& c);
    // A missing property reads as `fallback` (0 / opaque black by default).
    float getFloat(std::string_view name, float fallback = 0) const;
    Color getColor(std::string_view name, Color fallback = Color::black()) const;
    bool hasProperty(std::string_view name) const;

    // An independent copy (same texture, own properties); path stays empty.
    std::shared_ptr<Material> clone() const;

    // Parses a material record; errors name the file and the field.
    static std::shared_ptr<Material> parse(std::string_view json, std::string_view fileLabel, std::string& error);
};

}  // namespace engine
