/*
 * Lets code read and write material properties by the names shaders use, and turns JSON records
 * into materials. A name is tried against the material's own fields first and then against the
 * lists of extra floats and colours, so setters and getters agree on where a value lives. Parsing
 * fills a fresh material field by field, sends the extra properties through those same setters,
 * and returns nothing if a single field was wrong. A loader registered during static
 * initialization reads a file's text and hands it to the parser.
 */
#include "engine/platform/Files.h"
#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/core/JsonValues.h"
#include <sstream>

#include "engine/render/Texture.h"

namespace engine {

NL_REGISTER(NamedFloat) { c.field("name", &NamedFloat::name).field("value", &NamedFloat::value); }
NL_REGISTER(NamedColor) { c.field("name", &NamedColor::name).field("value", &NamedColor::value); }

NL_REGISTER(Material) {
    // These numbers must follow the order of the enumerators in Material::Blend.
    registerEnum<Material::Blend>("Blend", {{"Opaque", 0}, {"Alpha", 1}, {"Additive", 2}});
    c.field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("texture", &Material::texture)
        .field("tiling", &Material::tiling)
        .field("offset", &Material::offset)
        .field("emissionColor", &Material::emissionColor)
        .field("emission", &Material::emission)
        .field("smoothness", &Material::smoothness)
        .field("blend", &Material::blend)
        .field("doubleSided", &Material::doubleSided)
        .field("floats", &Material::floats)
        .field("colors", &Material::colors);
}

namespace {
// Shader property names that are the material's own fields.
float* builtinFloat(Material& m, std::string_view name) {
    // The pointer leads into `m` itself, so callers can read or write through it. Null sends them
    // on to the `floats` list.
    if (name == "_Emission") return &m.emission;
    // Two names share one field: after setting "_Glossiness" to 0.7, "_Smoothness" reads 0.7 too.
    if (name == "_Smoothness" || name == "_Glossiness") return &m.smoothness;
    return nullptr;
}
// Same contract as builtinFloat. A colour set as "_TintColor" reads back under "_Color" and
// "_BaseColor".
Color* builtinColor(Material& m, std::string_view name) {
    if (name == "_Color" || name == "_BaseColor" || name == "_TintColor") return &m.color;
    if (name == "_EmissionColor") return &m.emissionColor;
    return nullptr;
}
// Properties each shader reads, so hasProperty answers like the shader would.
bool shaderReads(std::string_view shader, std::string_view name) {
    // "_VignetteIntensity" is reported here even if it was never set; getFloat still returns the
    // caller's fallback until a value is stored.
    if (shader == "Vignette") return name == "_VignetteIntensity" || name == "_VignetteColor" || name == "_Color";
    return false;
}
}  // namespace

void Material::setFloat(std::string_view name, float v) {
    // Counts up even if the new value equals the old one, so a higher version means a setter ran,
    // not that the look changed.
    ++version;
    if (float* f = builtinFloat(*this, name)) {
        *f = v;
        return;
    }
    // Overwriting a match keeps one entry per name, however often the setter is called.
    for (auto& nf : floats)
        if (nf.name == name) {
            nf.value = v;
            return;
        }
    floats.push_back({std::string(name), v});
}

void Material::setColor(std::string_view name, const Color& c) {
    ++version;
    if (Color* f = builtinColor(*this, name)) {
        *f = c;
        return;
    }
    for (auto& nc : colors)
        if (nc.name == name) {
            nc.value = c;
            return;
        }
    colors.push_back({std::string(name), c});
}

float Material::getFloat(std::string_view name, float fallback) const {
    // The cast only lets const and non-const callers share one lookup; nothing is written here. A
    // built-in name never reaches the fallback: getFloat("_Emission", 5) on a new material gives
    // 1.
    if (float* f = builtinFloat(const_cast<Material&>(*this), name)) return *f;
    for (auto& nf : floats)
        if (nf.name == name) return nf.value;
    return fallback;
}

Color Material::getColor(std::string_view name, Color fallback) const {
    if (Color* f = builtinColor(const_cast<Material&>(*this), name)) return *f;
    for (auto& nc : colors)
        if (nc.name == name) return nc.value;
    return fallback;
}

bool Material::hasProperty(std::string_view name) const {
    auto& self = const_cast<Material&>(*this);
    // "_MainTex" counts as present even while `texture` is null.
    if (builtinFloat(self, name) || builtinColor(self, name) || name == "_MainTex") return true;
    if (shaderReads(shader, name)) return true;
    for (auto& nf : floats)
        if (nf.name == name) return true;
    for (auto& nc : colors)
        if (nc.name == name) return true;
    return false;
}

// Copies field by field, so a field added to Material must be added here as well. `version` is not
// copied: the clone starts its own count.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    m->texture = texture;
    m->tiling = tiling;
    m->offset = offset;
    m->emissionColor = emissionColor;
    m->emission = emission;
    m->smoothness = smoothness;
    m->blend = blend;
    m->doubleSided = doubleSided;
    m->floats = floats;
    m->colors = colors;
    return m;
}

namespace {
using json = nlohmann::json;

// Accepts a hex string or an array of three or four numbers. `out` is written only on success, so
// a bad value leaves the earlier colour in place.
bool readColor(const json& v, Color& out) {
    if (v.is_string()) {
        if (auto c = Color::fromHex(v.get<std::string>())) {
            out = *c;
            return true;
        }
        return false;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    // Alpha starts at 1, so [0.2, 0.9, 0.7] becomes an opaque colour.
    float f[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!jsonv::toFloat(v[i], f[i])) return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool readVec2(const json& v, Vector2& out) {
    float x = 0, y = 0;
    if (!v.is_array() || v.size() != 2 || !jsonv::toFloat(v[0], x) || !jsonv::toFloat(v[1], y)) return false;
    out = {x, y};
    return true;
}
}  // namespace

// Broken JSON or a non-object stops at once; after that, field problems are gathered so one run
// reports them all.
std::shared_ptr<Material> Material::parse(std::string_view text, std::string_view fileLabel, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string(fileLabel) + ": " + e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = std::string(fileLabel) + ": a material is a record {\"shader\": ..., \"color\": ...}";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    std::string problems;
    auto bad = [&](const std::string& field, const std::string& expected) {
        if (!problems.empty()) problems += "\n";
        problems += std::string(fileLabel) + ": Material." + field + ": expected " + expected;
    };
    // nlohmann::json walks keys in sorted order, not file order. "color" therefore comes before
    // "colors", and a "_Color" entry in the map overrides it, while "emissionColor" and
    // "smoothness" come after the maps and win over "_EmissionColor" and "_Smoothness" there.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "shader") {
            if (!v.is_string()) bad(k, "a shader name (\"Lit\", \"Unlit\", \"Vignette\")");
            else m->shader = v.get<std::string>();
        } else if (k == "color" || k == "emissionColor") {
            if (!readColor(v, k == "color" ? m->color : m->emissionColor)) bad(k, "a colour \"#RRGGBB\" or [r, g, b(, a)]");
        } else if (k == "texture") {
            // An explicit null is valid and leaves the material untextured.
            if (v.is_null()) continue;
            if (!v.is_string()) {
                bad(k, "a texture path");
                continue;
            }
            std::string why;
            // The cast gives null if the asset is not a Texture, so that case is reported like a
            // failed load.
            m->texture = std::dynamic_pointer_cast<Texture>(assets::load(Texture::staticClass(), v.get<std::string>(), why));
            if (!m->texture) bad(k, "a loadable texture (" + why + ")");
        } else if (k == "tiling" || k == "offset") {
            if (!readVec2(v, k == "tiling" ? m->tiling : m->offset)) bad(k, "[x, y]");
        } else if (k == "emission" || k == "smoothness") {
            if (!jsonv::toFloat(v, k == "emission" ? m->emission : m->smoothness)) bad(k, "a number");
        } else if (k == "doubleSided") {
            if (!v.is_boolean()) bad(k, "true or false");
            else m->doubleSided = v.get<bool>();
        } else if (k == "blend") {
            std::string b = v.is_string() ? v.get<std::string>() : "";
            if (b == "Opaque") m->blend = Blend::Opaque;
            else if (b == "Alpha") m->blend = Blend::Alpha;
            else if (b == "Additive") m->blend = Blend::Additive;
            else bad(k, "one of Opaque, Alpha, Additive");
        } else if (k == "floats" || k == "colors") {
            bool isFloat = k == "floats";
            // Goes through the setters, so built-in names land in their own fields and a repeated
            // name in the list form keeps its last value.
            auto add = [&](const std::string& name, const json& value) {
                if (isFloat) {
                    float f = 0;
                    if (!jsonv::toFloat(value, f)) return bad(k + "." + name, "a number");
                    m->setFloat(name, f);
                } else {
                    Color c;
                    if (!readColor(value, c)) return bad(k + "." + name, "a colour");
                    m->setColor(name, c);
                }
            };
            if (v.is_object()) {
                for (auto p = v.begin(); p != v.end(); ++p) add(p.key(), p.value());
            } else if (v.is_array()) {
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const json& e = v[i];
                    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("value"))
                        bad(k + "[" + std::to_string(i) + "]", "{\"name\": ..., \"value\": ...}");
                    else add(e["name"].get<std::string>(), e["value"]);
                }
            } else {
                bad(k, "a map {\"_Name\": value} or a list [{\"name\": ..., \"value\": ...}]");
            }
        } else {
            // Unknown keys are errors, so a misspelt "colour" fails the load instead of being
            // ignored.
            if (!problems.empty()) problems += "\n";
            problems += std::string(fileLabel) + ": Material." + k + ": no such field";
        }
    }
    if (!problems.empty()) {
        error = problems;
        return nullptr;
    }
    // The setters used for "floats" and "colors" have raised the counter; resetting it gives each
    // parsed material the same starting version.
    m->version = 1;
    return m;
}

namespace {
// Initializing this constant is what registers the loader; the value itself carries no
// information.
[[maybe_unused]] const bool g_materialLoader = [] {
    assets::registerLoader(Material::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        std::string text;
        if (!files::read(file, text, error)) return nullptr;
        return Material::parse(text, file.string(), error);
    });
    return true;
}();
}  // namespace

}  // namespace engine
