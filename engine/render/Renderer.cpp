/*
 * Draws a world with OpenGL in two steps that must run in order. draw() renders the shadow map,
 * then each wanted camera into an offscreen linear image, and a post pass turns the screen
 * cameras' shared image into finalTarget. frameEnd() puts the interface on top of that and copies
 * it to the window. GPU copies of meshes and textures are cached by the address of their CPU
 * object and renewed when its version changes. When the GL context is replaced, the old names are
 * dropped and the resources built again.
 */
#include "engine/render/Renderer.h"

#include <chrono>

#include "engine/platform/LoadingScreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiDrawList& uiDrawList() {
    static UiDrawList list;
    // The pending fill is taken out before it is called, because the fill may well ask for this
    // same list; leaving it set would call it again without end. Whoever asks for the list first
    // therefore gets it already filled.
    if (list.pendingFill) {
        auto fill = list.pendingFill;
        list.pendingFill = nullptr;
        fill(list.pendingOwner);
    }
    return list;
}

namespace {

constexpr int kMaxLights = 8;
constexpr int kOcclusionCells = 96;  // across; rows follow the aspect

// Plain power curve from display values to linear light: 0.5 becomes about 0.218 and 1 stays 1.
// Zero and below give 0, since a fractional power of a negative number is NaN. Values above 1 are
// not clamped, so bright colours stay bright.
float toLinear(float c) { return c <= 0 ? 0.f : std::pow(c, 2.2f); }
Vector3 linear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

// A linked program and its uniform locations, looked up once per name. A name the variant does not
// use is cached as -1, which glUniform ignores, so callers can set the same uniforms on each
// variant without asking which features were compiled in. The locations belong to the id, so both
// must be replaced together.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locs;
    GLint operator[](const char* name) {
        auto it = locs.find(name);
        if (it != locs.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locs.emplace(name, l);
        return l;
    }
};

// Returns the shader, which the caller must delete, or 0 with the compiler's message in `error`.
// On failure the shader is already deleted. A message longer than the buffer is cut off.
GLuint compileStage(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        error = std::string(buf, static_cast<std::size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool buildProgram(Program& prog, const char* vs, const char* fs, bool es, const char* name, const std::string& defines = {}) {
    // GLSL wants the version line first, so the feature defines and the shader text come after
    // this head. GLES has no default float precision in fragment shaders and none for shadow
    // samplers, hence the extra lines there.
    std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                          : "#version 330 core\n";
    head += defines;
    std::string error;
    GLuint v = compileStage(GL_VERTEX_SHADER, head + vs, error);
    // A failed vertex stage skips the fragment stage, so `error` still holds the vertex message
    // when it is logged.
    GLuint f = v ? compileStage(GL_FRAGMENT_SHADER, head + fs, error) : 0;
    if (!v || !f) {
        log::error(std::string("renderer: shader \"") + name + "\" does not compile: " + error);
        if (v) glDeleteShader(v);
        return false;
    }
    prog.id = glCreateProgram();
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    glLinkProgram(prog.id);
    // GL only marks an attached shader for deletion; it lives on until the program goes. Deleting
    // here leaves the program as the one name to look after.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(prog.id, sizeof buf, &n, buf);
        log::error(std::string("renderer: shader \"") + name + "\" does not link: " + std::string(buf, static_cast<std::size_t>(n)));
        return false;
    }
    return true;
}

// The six planes of a view volume, taken from the rows of the view-projection matrix. A point is
// inside when -w <= x <= w in clip space and likewise for y and z, so row 3 plus or minus another
// row gives a plane whose value is positive on the inner side.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        Vector4 r0 = vp.getRow(0), r1 = vp.getRow(1), r2 = vp.getRow(2), r3 = vp.getRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (auto& p : planes) {
            // Dividing by the length of the normal turns a plane's value into a distance in world
            // units, which sphereVisible needs to compare with a radius. A plane with almost no
            // normal is left as it is, to avoid dividing by zero.
            float len = Vector3(p.x, p.y, p.z).magnitude();
            if (len > 1e-8f) p = p / len;
        }
    }
    // Rejects a sphere only when it lies wholly outside one plane: with radius 2, a centre 3 units
    // outside is culled and one 1 unit outside is kept. A sphere near a corner can pass without
    // being in view, which costs a draw but loses nothing visible.
    bool sphereVisible(const Vector3& c, float r) const {
        for (auto& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

// One enabled light, worked out once per frame. `type` is 0 for point, 1 for spot and 2 for
// directional, and the shadow choice, the light choice and the shader uniforms go by these
// numbers. `color` is linear and already multiplied by the intensity.
struct FrameLight {
    const Light* light;
    Vector3 position, direction, color;
    float range, cosOuter, cosInner;
    int type;
};

// The post settings of one camera, after combining its PostEffects.
struct Effects {
    float exposure = 1, vignette = 0, vignetteSmooth = 0.5f;
    Color vignetteColor = Color::black();
    float saturation = 1, contrast = 1;
    Color tint = Color::white();
    RetroLook retro;
    bool wireframe = false;
    bool any = false;
};

// Merges the enabled effects on the camera's own object and on its direct children; deeper
// descendants are not searched. Exposure, saturation, contrast and tint multiply, so exposures of
// 1.5 and 0.5 give 0.75. One wireframe effect is enough to turn that view on.
Effects gatherEffects(const Camera& cam) {
    Effects e;
    std::vector<PostEffects*> list;
    cam.sceneObject().getComponents(list);
    for (Transform* c : cam.transform().children()) c->sceneObject().getComponents(list);
    // Starting below zero lets an effect of intensity 0 still set the smoothness and colour. After
    // that only a stronger vignette replaces the whole set, so its three values always come from
    // the same effect, and a tie keeps the earlier one.
    float bestVignette = -1;
    for (PostEffects* p : list) {
        if (!p->isActiveAndEnabled()) continue;
        e.any = true;
        e.exposure *= std::max(0.f, p->exposureKeyValue);
        float v = p->effectiveVignetteIntensity();
        if (v > bestVignette) {
            bestVignette = v;
            e.vignette = v;
            e.vignetteSmooth = mathf::clamp01(p->vignetteSmoothness);
            e.vignetteColor = p->effectiveVignetteColor();
        }
        e.saturation *= std::max(0.f, p->saturation);
        e.contrast *= std::max(0.f, p->contrast);
        e.tint = e.tint * p->tint;
        e.wireframe |= p->wireframe;
        if (p->retro.enabled) {
            RetroLook& r = e.retro;
            const RetroLook& s = p->retro;
            // The first enabled look is copied whole, so settings not merged below, such as the
            // scanline count, come from it. Later looks can only strengthen the ones that are
            // merged.
            if (!r.enabled) r = s;
            else {
                r.scanlines = std::max(r.scanlines, s.scanlines);
                r.noise = std::max(r.noise, s.noise);
                r.chromaticShift = std::max(r.chromaticShift, s.chromaticShift);
                r.colorBleed = std::max(r.colorBleed, s.colorBleed);
                r.glitch = std::max(r.glitch, s.glitch);
                r.warp = std::max(r.warp, s.warp);
                // Zero means not set here. When both looks posterize, the smaller number wins, so
                // 8 and 4 give 4; when one is 0 the larger is taken, so 0 and 6 give 6.
                r.posterize = r.posterize && s.posterize ? std::min(r.posterize, s.posterize) : std::max(r.posterize, s.posterize);
            }
        }
    }
    return e;
}

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

// Levels 1.. of the bound texture, made here rather than by glGenerateMipmap: that is a draw,
// and a draw on a software rasteriser waits for the frame in flight.
void uploadMipChain(const Texture& t, GLenum internal) {
    std::vector<std::uint8_t> level;
    const std::uint8_t* src = t.pixels().data();
    int w = t.width(), h = t.height();
    // Runs until both sides are 1, because a mipmap filter needs the full chain: after 8 x 2 come
    // 4 x 1, 2 x 1 and 1 x 1.
    for (GLint i = 1; w > 1 || h > 1; ++i) {
        int nw = 0, nh = 0;
        // From the second round on `src` points into `level`. The new picture is complete before
        // it is moved into `level`, so the source is still alive while it is read; `src` must then
        // be set again.
        level = halveRgba8(src, w, h, t.sRGB, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internal), nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        src = level.data();
        w = nw;
        h = nh;
    }
}

}  // namespace

// Owns the GL names and the caches behind the renderer. Names are valid only in the context
// generation stored in `context`, so entry points call followContext() before using them. `ok`
// says that init() succeeded in that context; drawing, finishing and reading a texture stop when
// it is false.
struct Renderer::Impl {
    bool ok = false;
    // The load's variant pass: every renderer, in view or not, drawn into one pixel, so the
    // rasteriser builds the code for each material, blend and light set before play starts.
    bool warmAll = false;
    bool built = false;              // init() ran against a display
    std::uint64_t context = 0;       // the GL context generation the names below belong to
    bool es = false;
    GLenum hdrFormat = GL_RGBA16F;
    Program sky, ui, shadow;
    // Shader variants by feature key, compiled on first use.
    std::unordered_map<unsigned, Program> meshVariants, dynVariants, postVariants;
    bool variantFailed = false;
    int programsBuilt = 0;

    // Finds or builds one shader variant. The reference stays valid as the cache grows, because an
    // unordered_map does not move its elements. The entry is made before the build, so a shader
    // that does not compile is kept with id 0 and not tried again at each draw; callers test the
    // id and skip the draw.
    Program& variant(std::unordered_map<unsigned, Program>& cache, unsigned key, const char* vs, const char* fs,
                     const char* name, const std::string& defines) {
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        Program& p = cache[key];
        ++programsBuilt;
        if (!buildProgram(p, vs, fs, es, name, defines)) variantFailed = true;
        return p;
    }
    // Mesh: mode 0 lit / 1 unlit / 2 vignette; shadow 0 none / 1 hard / 2 soft; fog 0 off, 1 + FogMode.
    // pixelLights >= 0 fixes the number of per-pixel lights in the code (an unrolled loop
    // the software rasteriser runs without a loop's bookkeeping); -1 reads it from a uniform.
    Program& meshProgram(int mode, bool tex, int shadowKind, int fog, int pixelLights = -1) {
        // Each feature has bits of its own: mode in 0 and 1, texture in 2, shadow from 3, fog from
        // 5, pixel lights plus one from 8. Lit, textured, hard shadow, fog 2 and four pixel lights
        // give 4 + 8 + 64 + 1280 = 1356. A new feature needs unused bits, or two variants would
        // share one program.
        unsigned key = static_cast<unsigned>(mode | (tex ? 4 : 0) | (shadowKind << 3) | (fog << 5) | ((pixelLights + 1) << 8));
        std::string d = "#define MODE " + std::to_string(mode) + "\n#define SHADOW " + std::to_string(shadowKind) +
                        "\n#define FOG " + std::to_string(fog) + "\n" + (tex ? "#define HAS_TEX\n" : "") +
                        (pixelLights >= 0 ? "#define PIXEL_LIGHTS " + std::to_string(pixelLights) + "\n" : "");
        return variant(meshVariants, key, shaders::meshVertex, shaders::meshFragment, "mesh", d);
    }
    Program& dynProgram(bool tex, bool softDot, int fog) {
        // Bit 0 is the texture, bit 1 the soft dot, and fog starts at bit 2, so a textured
        // particle in fog 1 has key 1 + 2 + 4 = 7.
        unsigned key = static_cast<unsigned>((tex ? 1 : 0) | (softDot ? 2 : 0) | (fog << 2));
        std::string d = "#define FOG " + std::to_string(fog) + "\n" + (tex ? "#define HAS_TEX\n" : "") +
                        (softDot ? "#define SOFT_DOT\n" : "");
        return variant(dynVariants, key, shaders::dynamicVertex, shaders::dynamicFragment, "particles", d);
    }
    Program& postProgram(bool retro, bool full, bool light = false) {
        // `full` matters only together with `retro`: without the retro look both qualities have
        // key 0 and share one program. The defines below follow the same condition, so key and
        // code agree.
        unsigned key = static_cast<unsigned>((retro ? 1 : 0) | (retro && full ? 2 : 0) | (light ? 4 : 0));
        std::string d = std::string(retro ? "#define RETRO\n" : "") + (retro && full ? "#define RETRO_FULL\n" : "") +
                        (light ? "#define LIGHT_POST\n" : "");
        return variant(postVariants, key, shaders::fullscreenVertex, shaders::postFragment, "post", d);
    }
    // Geometry written by the CPU every frame (particles, lines, trails, the interface) goes
    // in one upload per pass, each into the next buffer of a ring. Rewriting a buffer that a
    // queued draw still reads makes a software rasteriser wait for everything before it.
    struct Stream {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    // Hands out its slots in turn: with 8 slots, the ninth upload goes into the first one again.
    // makeRing() must have filled `slots` before the first upload, because the slot is picked by a
    // remainder of their number.
    struct StreamRing {
        std::vector<Stream> slots;
        std::size_t next = 0;
        Stream& upload(const std::vector<float>& v, const std::vector<std::uint32_t>& ix) {
            Stream& s = slots[next++ % slots.size()];
            // The index buffer binding is part of the vertex array's state, so binding the array
            // is also what selects this slot's index buffer for the upload below. The array stays
            // bound on return, and frameEnd() draws from it without binding it again.
            glBindVertexArray(s.vao);
            glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ix.size() * 4), ix.data(), GL_STREAM_DRAW);
            return s;
        }
    };
    StreamRing dynRing, uiRing;
    std::vector<float> uiVerts;
    std::vector<std::uint32_t> uiIdx;
    GLuint emptyVao = 0;
    GLuint whiteTex = 0;
    std::uint64_t frame = 0;

    // The GPU copy of one mesh. The weak pointer does not keep the mesh alive; it tells whether
    // the mesh at this address is still the one uploaded. `count` and `edgeCount` are numbers of
    // indices, and the edge buffer exists only once the wireframe view has asked for it.
    struct GpuMesh {
        std::weak_ptr<const Mesh> src;
        GLuint vao = 0, vbo = 0, ibo = 0, edgeIbo = 0;
        GLsizei count = 0, edgeCount = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes;

    // The GPU copy of one texture. `fbo` and `depth` are made for render targets only;
    // readPixels() tells the two kinds apart by the framebuffer.
    struct GpuTex {
        std::weak_ptr<Texture> src;
        GLuint tex = 0, fbo = 0, depth = 0;
        int w = 0, h = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, GpuTex> textures;

    // Render-texture pictures: drawn only while something shows them or reads them back.
    std::vector<Camera*> skippedCameras;               // this frame's, until frameEnd
    // Plain addresses that are compared and never followed, so a texture that has gone since last
    // frame does no harm in this list.
    std::vector<const Texture*> uiTextures;            // the interface's textures, last frame
    std::vector<std::weak_ptr<Texture>> readBack;      // read by readPixels: always drawn
    // Tells whether a camera's picture is worth drawing. A renderer that is enabled and uses the
    // texture counts even when it is out of view, because culling has not run yet. The interface's
    // list dates from the last frame; frameEnd() catches a picture the interface begins to show in
    // this one.
    bool pictureWanted(const Texture& t, const RenderScene& scene) const {
        for (auto& r : readBack)
            if (r.lock().get() == &t) return true;
        if (std::find(uiTextures.begin(), uiTextures.end(), &t) != uiTextures.end()) return true;
        auto uses = [&t](const Renderable* r) {
            if (!r->isActiveAndEnabled()) return false;
            for (const Material* m : r->drawMaterials())
                if (m->texture.get() == &t) return true;
            return false;
        };
        for (const MeshRenderer* r : scene.meshRenderers)
            if (uses(r)) return true;
        for (const SpriteRenderer* r : scene.spriteRenderers)
            if (uses(r) || (r->isActiveAndEnabled() && r->sprite && r->sprite->texture.get() == &t)) return true;
        for (const LineRenderer* r : scene.lineRenderers)
            if (uses(r)) return true;
        for (const TrailRenderer* r : scene.trailRenderers)
            if (uses(r)) return true;
        for (const ParticleSystem* p : scene.particleSystems)
            if (p->isActiveAndEnabled() && p->texture.get() == &t) return true;
        return false;
    }

    std::deque<Target> hdrTargets;   // reused by size each frame (a deque: references stay valid)
    // Runs parallel to hdrTargets, index by index, so the two must grow and be cleared together.
    std::vector<bool> hdrUsed;
    Target finalTarget;              // window size, RGBA8: the finished frame

    // Shadows: one caster per frame.
    GLuint shadowFbo = 0, shadowTex = 0, dummyShadowTex = 0;
    int shadowSize = 0;
    const Light* shadowLight = nullptr;
    std::uint64_t shadowSignature = 0;  // of what the map holds
    Matrix4x4 shadowViewProj = Matrix4x4::identity();
    bool shadowSoft = false;

    std::shared_ptr<const Mesh> quad = Mesh::sharedPrimitive(Mesh::Primitive::Quad);
    std::vector<float> scratch;
    std::vector<std::uint32_t> scratchIdx;

    ~Impl() {
        if (!ok || context != platform::glContextGeneration()) return;  // names of a lost context
        for (auto& [k, m] : meshes) freeMesh(m);
        for (auto& [k, t] : textures) freeTex(t);
        for (auto& t : hdrTargets) freeTarget(t);
        freeTarget(finalTarget);
        for (auto* ring : {&dynRing, &uiRing})
            for (Stream& st : ring->slots) {
                GLuint b[] = {st.vbo, st.ibo};
                glDeleteBuffers(2, b);
                glDeleteVertexArrays(1, &st.vao);
            }
        glDeleteVertexArrays(1, &emptyVao);
        GLuint texs[] = {whiteTex, shadowTex, dummyShadowTex};
        glDeleteTextures(3, texs);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        for (Program* p : {&sky, &ui, &shadow})
            if (p->id) glDeleteProgram(p->id);
        for (auto* cache : {&meshVariants, &dynVariants, &postVariants})
            for (auto& [k, p] : *cache)
                if (p.id) glDeleteProgram(p.id);
    }

    // The context these names lived in is gone. Deleting them would hit whatever the new
    // context gave the same numbers, so they are only dropped; meshes and textures upload
    // again from their CPU copies on next use, programs and targets are made again by init
    // and on demand.
    void forgetGpu() {
        // Live textures lose their handle first, while the map that leads to them still exists.
        // `readBack` is kept: it holds no GL names, and pictures a caller reads stay wanted in the
        // new context.
        for (auto& [k, t] : textures)
            if (auto src = t.src.lock()) src->gpuHandle = 0;
        meshes.clear();
        textures.clear();
        hdrTargets.clear();
        hdrUsed.clear();
        finalTarget = Target{};
        dynRing = StreamRing{};
        uiRing = StreamRing{};
        emptyVao = whiteTex = 0;
        shadowFbo = shadowTex = dummyShadowTex = 0;
        shadowSize = 0;
        shadowSignature = 0;
        sky = ui = shadow = Program{};
        meshVariants.clear();
        dynVariants.clear();
        postVariants.clear();
        variantFailed = false;
        ok = false;
    }
    // Called before each use of GL: a context replaced since the last frame is rebuilt into.
    void followContext() {
        // `built` stays false for a renderer made without a display, and such a renderer does not
        // start later. The new generation is stored before init() runs, so a failed rebuild is not
        // repeated each frame but waits for the next change of context.
        if (!built || context == platform::glContextGeneration()) return;
        context = platform::glContextGeneration();
        forgetGpu();
        Display* d = Display::current();
        if (d && d->hasContext()) ok = init();
    }

    // GL ignores the name 0 in these deletes, so a mesh without an edge buffer needs no test. The
    // whole entry is reset, and a zero `vao` is what makes gpuMesh() create new buffers.
    static void freeMesh(GpuMesh& m) {
        GLuint b[] = {m.vbo, m.ibo, m.edgeIbo};
        glDeleteBuffers(3, b);
        glDeleteVertexArrays(1, &m.vao);
        m = GpuMesh{};
    }
    // Clears the GL names but keeps size, version and source. gpuTex() relies on that: it stores
    // the new size first, then frees the old picture and creates the next one from the stored
    // size.
    static void freeTex(GpuTex& t) {
        if (t.tex) glDeleteTextures(1, &t.tex);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t.tex = t.fbo = t.depth = 0;
    }
    static void freeTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = Target{};
    }

    // Builds what drawing needs in the current context and reports whether it worked. `es` and
    // `hdrFormat` come first, because the shader heads and the offscreen targets depend on them.
    // The shadow map and the window-sized target are left to be made on demand.
    bool init() {
        es = platform::glIsEs();
        // Packed floats: HDR range and fine dark steps at half the bandwidth of RGBA16F,
        // which is what a software rasteriser (and a phone) pays for most.
        hdrFormat = GL_R11F_G11F_B10F;
        // GLES needs this extension before it can render into float formats. Without it the camera
        // image has 8 bits per channel, and light above 1 is clamped before the post pass sees it.
        if (es && !epoxy_has_gl_extension("GL_EXT_color_buffer_float")) hdrFormat = GL_RGBA8;
        bool good = buildProgram(sky, shaders::fullscreenVertex, shaders::skyFragment, es, "sky") &&
                    buildProgram(ui, shaders::uiVertex, shaders::uiFragment, es, "interface") &&
                    buildProgram(shadow, shaders::shadowVertex, shaders::shadowFragment, es, "shadow");
        // The common variants up front, so a broken shader shows at start-up, not mid-game.
        for (int fog = 0; fog < 4 && good; ++fog) {
            good = meshProgram(0, true, 1, fog).id && meshProgram(0, false, 0, fog).id && meshProgram(1, true, 0, fog).id &&
                   dynProgram(false, true, fog).id;
        }
        good = good && postProgram(false, true).id && postProgram(true, true).id && postProgram(false, true, true).id && meshProgram(2, false, 0, 0).id;
        // `variantFailed` also catches a variant that compiled but did not link, since its id is
        // already set by then.
        if (!good || variantFailed) return false;
        glGenVertexArrays(1, &emptyVao);
        // Particles, lines, trails: position, uv, colour. Interface quads: pixel position, uv,
        // colour. Enough slots that a slot comes round again only frames later.
        makeRing(dynRing, 8, {3, 2, 4});
        makeRing(uiRing, 4, {2, 2, 4});
        glBindVertexArray(0);

        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTex);
        glBindTexture(GL_TEXTURE_2D, whiteTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default filter expects mipmaps. With its single level this texture would count as
        // incomplete and not give white, so the filter must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A shadow map that never shadows, bound whenever no light casts this frame.
        glGenTextures(1, &dummyShadowTex);
        glBindTexture(GL_TEXTURE_2D, dummyShadowTex);
        // Depth 1 is the farthest a map can hold, and the comparison passes for anything at or
        // before it, so a lookup in this texture reports light.
        float one = 1.f;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
        setShadowParams();
        return true;
    }

    // Lays out interleaved floats, one attribute per entry of `attribs`. For {3, 2, 4} a vertex is
    // 9 floats or 36 bytes, with attributes at bytes 0, 12 and 20. pushQuad() writes that layout
    // and frameEnd() writes the 8 floats of the interface, so a change here must be made there
    // too.
    static void makeRing(StreamRing& ring, int count, std::initializer_list<int> attribs) {
        int stride = 0;
        for (int a : attribs) stride += a;
        ring.slots.resize(static_cast<std::size_t>(count));
        for (Stream& st : ring.slots) {
            glGenVertexArrays(1, &st.vao);
            glGenBuffers(1, &st.vbo);
            glGenBuffers(1, &st.ibo);
            glBindVertexArray(st.vao);
            glBindBuffer(GL_ARRAY_BUFFER, st.vbo);
            // Bound while the vertex array is bound, so the array remembers it; upload() and the
            // draws count on that.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, st.ibo);
            GLuint index = 0;
            int offset = 0;
            for (int a : attribs) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index++, a, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
                offset += a;
            }
        }
        glBindVertexArray(0);
    }

    // Works on whichever 2D texture is bound. Comparison mode makes a lookup return the result of
    // a depth test instead of the depth, which is what a shadow sampler requires; linear filtering
    // can then blend neighbouring results at shadow edges.
    static void setShadowParams() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    // ---------------------------------------------------------------- resources

    GpuMesh* gpuMesh(const std::shared_ptr<const Mesh>& m) {
        if (!m || m->indices.empty() || m->positions.empty()) return nullptr;
        GpuMesh& g = meshes[m.get()];
        if (g.vao && (g.src.expired() || g.src.lock().get() != m.get())) freeMesh(g);  // an old mesh at this address
        // An unchanged version means the buffers are current. Edited positions or indices show up
        // only once the mesh's version number differs from the stored one.
        if (g.vao && g.version == m->version) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.src = m;
        g.version = m->version;
        std::size_t n = m->positions.size();
        // Eight floats per vertex: position at byte 0, normal at 12, texture coordinate at 24, 32
        // bytes in all, as the attribute pointers below state. The buffer starts as zeros, so a
        // mesh with fewer normals or coordinates than positions gets zeros for the rest.
        scratch.assign(n * 8, 0.f);
        for (std::size_t i = 0; i < n; ++i) {
            float* v = &scratch[i * 8];
            v[0] = m->positions[i].x, v[1] = m->positions[i].y, v[2] = m->positions[i].z;
            if (i < m->normals.size()) v[3] = m->normals[i].x, v[4] = m->normals[i].y, v[5] = m->normals[i].z;
            if (i < m->uvs.size()) v[6] = m->uvs[i].x, v[7] = m->uvs[i].y;
        }
        // Indices past the vertices would read outside the buffer: drop those triangles.
        scratchIdx.clear();
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3)
            if (m->indices[i] < n && m->indices[i + 1] < n && m->indices[i + 2] < n)
                scratchIdx.insert(scratchIdx.end(), {m->indices[i], m->indices[i + 1], m->indices[i + 2]});
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchIdx.size() * 4), scratchIdx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(scratchIdx.size());
        // The edge list was made from the old indices. Dropping it lets ensureEdges() build a new
        // one the next time the wireframe view draws this mesh.
        if (g.edgeIbo) {
            glDeleteBuffers(1, &g.edgeIbo);
            g.edgeIbo = 0;
            g.edgeCount = 0;
        }
        return &g;
    }

    // Line-list indices of a mesh's triangle edges, for the wireframe view (GLES has no line polygon mode).
    void ensureEdges(GpuMesh& g, const Mesh& m) {
        // Built once per upload and then reused. Each triangle adds three lines or six indices, so
        // a quad of two triangles gives 12 and its shared diagonal is drawn twice. Triangles with
        // indices past the vertices are left out, as they are in the triangle list.
        if (g.edgeIbo) return;
        std::vector<std::uint32_t> e;
        e.reserve(m.indices.size() * 2);
        std::size_t n = m.positions.size();
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            e.insert(e.end(), {a, b, b, c, c, a});
        }
        glGenBuffers(1, &g.edgeIbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.edgeIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(e.size() * 4), e.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);  // the VAO keeps the triangle list
        glBindVertexArray(0);
        g.edgeCount = static_cast<GLsizei>(e.size());
    }

    // Returns the uploaded texture, or null for a missing or empty one, which callers replace with
    // the white texture. Version and size must both match for the copy to be reused. An entry
    // whose source has gone belongs to an older texture at the same address and is freed first.
    GpuTex* gpuTex(const std::shared_ptr<Texture>& t) {
        if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
        GpuTex& g = textures[t.get()];
        if (g.tex && (g.src.expired() || g.src.lock().get() != t.get())) freeTex(g);
        if (g.tex && g.version == t->version && g.w == t->width() && g.h == t->height()) return &g;
        g.src = t;
        g.version = t->version;
        bool sizeChanged = g.w != t->width() || g.h != t->height();
        g.w = t->width();
        g.h = t->height();
        if (t->isRenderTarget) {
            // A fresh, cleared picture at the texture's size (also after release()).
            freeTex(g);
            glGenTextures(1, &g.tex);
            glBindTexture(GL_TEXTURE_2D, g.tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.w, g.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // A camera's picture has a depth buffer and framebuffer of its own, so the post pass
            // can write into it directly. It is cleared to transparent black, because the memory
            // would otherwise hold undefined contents until a camera draws.
            glGenRenderbuffers(1, &g.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.w, g.h);
            glGenFramebuffers(1, &g.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            t->gpuHandle = g.tex;
            return &g;
        }
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        // Rows are tightly packed, so GL must not expect padding after them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // With the sRGB format the hardware converts colours to linear on sampling. Data textures
        // keep plain RGBA8 and are read as stored.
        GLenum internal = t->sRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
        (void)sizeChanged;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), g.w, g.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
        bool mips = t->mipmaps;
        if (mips) uploadMipChain(*t, internal);
        GLint mag = t->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
        // The mipmap filters may be chosen only when the chain was uploaded; otherwise the texture
        // would be incomplete.
        GLint min = t->filter == Texture::Filter::Point ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                                        : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t->gpuHandle = g.tex;
        return &g;
    }

    // Frees the GPU copies whose CPU object has gone. The weak pointers do not report this by
    // themselves, so draw() calls it every 120 frames; until then a dead entry only holds memory.
    // erase() returns the next entry, so the loop steps on only when nothing was removed.
    void sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.src.expired()) {
                freeMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.src.expired()) {
                freeTex(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Lends an offscreen image of exactly this size and marks it taken until draw() resets the
    // marks. Two cameras of equal size in one frame thus get separate images. A reused image still
    // holds its old picture, so the borrower must clear it or draw over it.
    Target& hdrTarget(int w, int h) {
        for (std::size_t i = 0; i < hdrTargets.size(); ++i)
            if (!hdrUsed[i] && hdrTargets[i].w == w && hdrTargets[i].h == h) {
                hdrUsed[i] = true;
                return hdrTargets[i];
            }
        Target t;
        makeTarget(t, w, h, hdrFormat, true);
        hdrTargets.push_back(t);
        hdrUsed.push_back(true);
        return hdrTargets.back();
    }

    void makeTarget(Target& t, int w, int h, GLenum format, bool depth) {
        freeTarget(t);
        t.w = w;
        t.h = h;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        // GL checks the pixel layout and type against the internal format even though no data is
        // passed, so each float format needs its matching pair.
        GLenum type = GL_UNSIGNED_BYTE, layout = GL_RGBA;
        if (format == GL_RGBA16F) type = GL_HALF_FLOAT;
        if (format == GL_R11F_G11F_B10F) type = GL_UNSIGNED_INT_10F_11F_11F_REV, layout = GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, layout, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (depth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::error("renderer: an offscreen target of " + std::to_string(w) + " x " + std::to_string(h) + " is incomplete");
    }

    void ensureShadowMap(int size) {
        // Makes the texture again only when the quality's map size changes, and keeps the
        // framebuffer. A new texture has undefined contents; shadowPass() notes the change
        // beforehand and redraws.
        if (shadowTex && shadowSize == size) return;
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        setShadowParams();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has depth and no colour, so drawing to and reading from colour are both
        // switched off; some drivers would otherwise call it incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }
};

// ==================================================================== Renderer

namespace {

// What one draw needs, collected per camera.
struct DrawItem {
    enum Kind { MeshKind, SpriteKind, ParticleKind, LineKind, TrailKind } kind = MeshKind;
    const Renderable* renderable = nullptr;
    const ParticleSystem* particles = nullptr;
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    Matrix4x4 model;
    // Scale in x and y, offset in z and w: a texture coordinate is multiplied by the first pair
    // and the second is added.
    Vector4 texST{1, 1, 0, 0};
    Vector3 centre;
    float radius = 0;
    // Measured along the view direction, not straight to the camera. It drives the sorting.
    float distance = 0;
    bool transparent = false;
    bool additive = false;
    int order = 0;
    // Particles, lines and trails: their range of the camera's shared upload.
    std::shared_ptr<Texture> dynTexture;
    std::size_t firstIndex = 0, indexCount = 0;
    float boost = 1;
};

const Material& defaultMaterial() {
    static Material m;
    return m;
}
// Unlit, so a sprite without a material shows its own colours, alpha blended for cut-out edges,
// and double-sided because flipping a sprite turns its winding round.
const Material& defaultSpriteMaterial() {
    static Material m = [] {
        Material x;
        x.shader = "Unlit";
        x.blend = Material::Blend::Alpha;
        x.doubleSided = true;
        return x;
    }();
    return m;
}

bool layerVisible(const Camera& cam, const SceneObject& o) {
    int layer = o.layer();
    // Bit n of the mask stands for layer n: layer 3 is seen by a mask of 8. Layers outside 0 to 31
    // have no bit and are always seen, which also keeps the shift within its legal range.
    return layer < 0 || layer > 31 || (static_cast<unsigned>(cam.cullingMask) >> layer) & 1u;
}

// The largest axis scale without its sign, for growing a bounding sphere: a scale of (1, -3, 2)
// gives 3. A smaller factor could cull an object whose long side is still in view.
float maxScale(const Matrix4x4& m) {
    Vector3 s = m.lossyScale();
    return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

}  // namespace

namespace {
const Renderer* g_frameOwner = nullptr;  // the renderer whose frames screenshots read
}

Renderer& Renderer::of(World& w) {
    if (auto* r = w.system<Renderer>()) return *r;
    RenderScene::of(w);  // the data side first, so it is stepped before drawing
    return *w.addSystem(std::make_unique<Renderer>());
}

Renderer* Renderer::find(const World& w) { return w.system<Renderer>(); }

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    if (!Display::current()) {
        log::error("renderer: no display is open, nothing will be drawn");
        return;
    }
    // Set before init(), whose result does not matter here: after a change of context
    // followContext() may try again even if this first attempt fails.
    impl_->built = true;
    impl_->context = platform::glContextGeneration();
    impl_->ok = impl_->init();
    if (impl_->ok) {
        Impl* impl = impl_.get();
        g_frameOwner = this;
        // Screenshots call this later, outside draw(). It holds a plain pointer to Impl, so the
        // destructor must take the reader away before Impl goes. It returns false until a frame
        // has created the final target.
        platform::setFrameReader([impl](std::vector<std::uint8_t>& rgba, int& w, int& h) {
            impl->followContext();
            if (!impl->finalTarget.fbo) return false;
            w = impl->finalTarget.w;
            h = impl->finalTarget.h;
            std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->finalTarget.fbo);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
            rgba.resize(raw.size());
            std::size_t row = static_cast<std::size_t>(w) * 4;
            // GL returns the bottom row first and callers get the top row first, so with h = 3
            // output row 0 comes from raw row 2.
            for (int y = 0; y < h; ++y)
                std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
            return true;
        });
    }
}

Renderer::~Renderer() {
    // Runs before impl_ is destroyed, so the reader cannot be called with a dead pointer. A
    // renderer made later has put in its own reader and become the owner; in that case it is left
    // in place.
    if (impl_->ok && g_frameOwner == this) {
        platform::setFrameReader(nullptr);
        g_frameOwner = nullptr;
    }
}

void Renderer::finish() {
    impl_->followContext();
    if (impl_->ok) glFinish();
}

bool Renderer::ready() const { return impl_->ok; }

// Copies a texture's GPU picture into its CPU pixels. It draws nothing itself and fails for a
// texture that has not been uploaded. The first read of a render target puts it on the wanted
// list, which takes effect from the next draw(), so that first read returns whatever the picture
// held already.
bool Renderer::readPixels(Texture& t) {
    impl_->followContext();
    if (!impl_->ok) return false;
    auto it = impl_->textures.find(&t);
    if (it == impl_->textures.end() || !it->second.tex) return false;
    // A picture read back is wanted from now on, shown or not.
    bool known = false;
    for (auto& r : impl_->readBack) known |= r.lock().get() == &t;
    if (!known && t.isRenderTarget) {
        // Expired entries are removed when a new one is added, so the list does not grow with
        // textures long gone.
        std::erase_if(impl_->readBack, [](const std::weak_ptr<Texture>& r) { return r.expired(); });
        impl_->readBack.push_back(it->second.src);
    }
    auto& g = it->second;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(g.w) * g.h * 4);
    GLuint fbo = g.fbo;
    GLuint temp = 0;
    // An ordinary texture has no framebuffer, and GLES cannot read texture pixels directly, so a
    // temporary framebuffer is put around it and deleted after the read.
    if (!fbo) {
        glGenFramebuffers(1, &temp);
        glBindFramebuffer(GL_FRAMEBUFFER, temp);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
        fbo = temp;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.w, g.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (temp) glDeleteFramebuffers(1, &temp);
    // The CPU side may have been resized since the upload. Copying rows of the old size into it
    // could write past its end.
    if (t.width() != g.w || t.height() != g.h) return false;
    auto& px = t.pixels();
    std::size_t row = static_cast<std::size_t>(g.w) * 4;
    // Render targets are drawn bottom-up like any GL framebuffer.
    for (int y = 0; y < g.h; ++y)
        std::memcpy(&px[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(g.h - 1 - y) * row], row);
    return true;
}

bool Renderer::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return Display::current() && Display::current()->readFrame(rgba, width, height);
}

namespace {

// Draws the cameras of one frame. The constructor takes a copy of the environment and works out
// the lights through drawMatrix(), so draw poses must be set before. renderCamera() then sets the
// per-camera fields that the mesh, sky and dynamic draws read, so those run inside it. The vectors
// are kept as members to reuse their memory from camera to camera.
class Frame {
public:
    Frame(Renderer::Impl& impl, RenderScene& scene, World& world, Renderer::Stats& stats)
        : g(impl), scene(scene), world(world), stats(stats), quality(QualitySettings::current()) {
        env = scene.environment();
        ambient = linear(env.ambientColor) * std::max(0.f, env.ambientIntensity);
        fogColor = linear(env.fogColor);
        for (Light* l : scene.lights) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
            FrameLight fl;
            fl.light = l;
            Matrix4x4 m = scene.drawMatrix(l->transform());
            fl.position = m.getPosition();
            fl.direction = m.multiplyVector(Vector3::forward()).normalized();
            fl.color = linear(l->color) * l->intensity;
            fl.range = std::max(0.01f, l->range);
            // The spot angle is the full cone, so 60 degrees gives a half angle of 30. Light fades
            // between the inner cone at 80 percent of that, here 24 degrees, and the outer edge.
            // The clamp keeps the cone from closing up or opening to a half space.
            float half = mathf::clamp(l->spotAngle, 1.f, 179.f) * 0.5f * mathf::Deg2Rad;
            fl.cosOuter = std::cos(half);
            fl.cosInner = std::cos(half * 0.8f);
            fl.type = l->type == Light::Type::Point ? 0 : (l->type == Light::Type::Spot ? 1 : 2);
            lights.push_back(fl);
        }
    }

    Renderer::Impl& g;
    RenderScene& scene;
    World& world;
    Renderer::Stats& stats;
    const QualityLevel& quality;
    RenderEnvironment env;
    Vector3 ambient, fogColor;
    std::vector<FrameLight> lights;

    // Per camera.
    Matrix4x4 view, proj, viewProj;
    Vector3 camPos, camRight, camUp, camForward;
    bool wireframe = false;

    // Zero is no fog and the modes follow from 1, so Exponential, the second mode, gives 2. Shader
    // keys and the FOG define use this number, so the order of FogMode matters.
    int fogVariant() const { return env.fog ? 1 + static_cast<int>(env.fogMode) : 0; }

    void setFogUniforms(Program& p) {
        glUniform4f(p["uFogParams"], std::max(0.f, env.fogDensity), env.fogStartDistance, env.fogEndDistance, 0.f);
        glUniform3f(p["uFogColor"], fogColor.x, fogColor.y, fogColor.z);
    }

    // The fog's share at a distance, 0 for clear and 1 for full, worked out on the CPU for the
    // sky. Linear fog from 0 to 60 m gives 1 - 45/60 = 0.25 at 15 m; exponential fog of density
    // 0.05 gives 1 - exp(-1), about 0.63, at 20 m. The lower limit on the divisor covers equal
    // start and end distances.
    float fogAmountAt(float d) const {
        if (!env.fog) return 0.f;
        float f = 1.f;
        switch (env.fogMode) {
            case FogMode::Linear:
                f = mathf::clamp01((env.fogEndDistance - d) / std::max(1e-4f, env.fogEndDistance - env.fogStartDistance));
                break;
            case FogMode::Exponential: f = std::exp(-env.fogDensity * d); break;
            case FogMode::ExponentialSquared: f = std::exp(-(env.fogDensity * d) * (env.fogDensity * d)); break;
        }
        return 1.f - f;
    }

    // ------------------------------------------------------------ shadows

    void shadowPass(const Camera* mainCam) {
        // Cleared first, so that an early return means no object is shaded with an old map.
        g.shadowLight = nullptr;
        if (!quality.shadows) return;
        const FrameLight* caster = nullptr;
        for (auto& fl : lights)
            if (fl.light->shadows && fl.type != 0) {
                caster = &fl;
                break;
            }
        if (!caster) return;
        Matrix4x4 lightView, lightProj;
        Quaternion rot = Quaternion::lookRotation(caster->direction);
        if (caster->type == 1) {
            lightView = Matrix4x4::trs(caster->position, rot, Vector3::one()).inverse();
            // Eight degrees wider than the cone, so its soft edge and the shadow filter stay
            // inside the map; 170 keeps the projection from degenerating. The near plane grows
            // with the range: a range of 20 puts it at 0.1.
            float fov = std::min(170.f, caster->light->spotAngle + 8.f);
            lightProj = Matrix4x4::perspective(fov, 1.f, std::max(0.05f, caster->range * 0.005f), caster->range);
        } else {
            // A directional light has no position, so its map covers a box around a point ahead of
            // the camera. With the larger extent that is 50 m across, centred 15 m ahead; the eye
            // sits 50 m back towards the light and the box reaches to 100 m, so the centre lies
            // about halfway in depth.
            float extent = quality.shadowMapSize >= 2048 ? 25.f : 18.f;
            Vector3 centre = mainCam ? mainCam->transform().position() + mainCam->transform().forward() * (extent * 0.6f)
                                     : Vector3::zero();
            Vector3 eye = centre - caster->direction * (extent * 2.f);
            lightView = Matrix4x4::trs(eye, rot, Vector3::one()).inverse();
            // Snap to whole shadow texels so the edges do not crawl as the camera moves.
            float texel = 2.f * extent / static_cast<float>(quality.shadowMapSize);
            // These two entries are the sideways shift of the light's view. At an extent of 25 and
            // 2048 texels a texel is about 0.024 m, and rounding down to multiples of it moves the
            // map in whole texels.
            lightView(0, 3) = std::floor(lightView(0, 3) / texel) * texel;
            lightView(1, 3) = std::floor(lightView(1, 3) / texel) * texel;
            lightProj = Matrix4x4::ortho(-extent, extent, -extent, extent, 0.1f, extent * 4.f);
        }
        g.shadowViewProj = lightProj * lightView;
        g.shadowSoft = quality.softShadows;
        // Asked before ensureShadowMap(), which may put a new, empty texture in place. In that
        // case the map must be drawn even if the signature matches.
        bool fresh = g.shadowTex && g.shadowSize == quality.shadowMapSize;
        g.ensureShadowMap(quality.shadowMapSize);
        // What the map would hold this frame: redrawn only when the light, a caster or the
        // set of casters moved since it was last drawn.
        Frustum fr(g.shadowViewProj);
        casters.clear();
        std::uint64_t sig = 1469598103934665603ull;
        auto mix = [&sig](const void* p, std::size_t n) {
            auto* b = static_cast<const unsigned char*>(p);
            // A running hash, byte by byte: exclusive or, then multiply. It depends on order, so
            // the same casters listed in another order give a different value, which costs one
            // extra redraw and nothing worse.
            for (std::size_t i = 0; i < n; ++i) sig = (sig ^ b[i]) * 1099511628211ull;
        };
        mix(g.shadowViewProj.m, sizeof g.shadowViewProj.m);
        for (MeshRenderer* mr : scene.meshRenderers) {
            if (!mr->castShadows || !mr->isActiveAndEnabled()) continue;
            auto mesh = mr->sharedMesh();
            if (!mesh) continue;
            Matrix4x4 model = scene.drawMatrix(mr->transform());
            Bounds b = mesh->bounds();
            // Culled against the light's volume, not the camera's, because an object out of view
            // can still throw its shadow into it.
            if (!fr.sphereVisible(model.multiplyPoint3x4(b.center), b.extents.magnitude() * maxScale(model))) continue;
            auto* gm = g.gpuMesh(mesh);
            if (!gm) continue;
            casters.push_back({gm, model});
            mix(&gm, sizeof gm);
            mix(&gm->count, sizeof gm->count);
            // The version stands for the mesh's contents: an edited mesh keeps its GPU entry, and
            // the matrix may be unchanged too.
            mix(&gm->version, sizeof gm->version);
            mix(model.m, sizeof model.m);
        }
        // Set before the early return, so objects are shaded with the kept map as well when
        // nothing moved.
        g.shadowLight = caster->light;
        stats.shadowPass = true;
        if (fresh && sig == g.shadowSignature) return;
        g.shadowSignature = sig;
        ++stats.shadowRedraws;
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glViewport(0, 0, g.shadowSize, g.shadowSize);
        // glClear leaves depth alone while depth writes are off, so they are switched on first.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light, more on steep surfaces. Without it
        // surfaces would shadow themselves in stripes. It is switched off at the end so the
        // cameras' draws are not shifted.
        glPolygonOffset(1.5f, 3.f);
        glUseProgram(g.shadow.id);
        glUniformMatrix4fv(g.shadow["uLightViewProj"], 1, GL_FALSE, g.shadowViewProj.m);
        for (auto& [gm, model] : casters) {
            glUniformMatrix4fv(g.shadow["uModel"], 1, GL_FALSE, model.m);
            glBindVertexArray(gm->vao);
            glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ------------------------------------------------------------ cameras

    void renderCamera(Camera& cam, Target& target) {
        Matrix4x4 camWorld = scene.drawMatrix(cam.transform());
        Vector3 s = camWorld.lossyScale();
        // A scaled parent must not stretch the view, so the scale is divided out of the matrix. An
        // axis scaled to 0 is left alone instead of dividing by zero.
        Matrix4x4 unscaled = camWorld * Matrix4x4::scale({s.x != 0 ? 1 / s.x : 1, s.y != 0 ? 1 / s.y : 1, s.z != 0 ? 1 / s.z : 1});
        view = unscaled.inverse();
        proj = cam.projectionMatrix(static_cast<float>(target.w) / static_cast<float>(std::max(1, target.h)));
        viewProj = proj * view;
        camPos = unscaled.getPosition();
        camRight = unscaled.multiplyVector(Vector3::right()).normalized();
        camUp = unscaled.multiplyVector(Vector3::up()).normalized();
        camForward = unscaled.multiplyVector(Vector3::forward()).normalized();
        ++stats.cameras;

        viewportW = target.w;
        viewportH = target.h;
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.w, target.h);
        // Clearing obeys both the depth mask and the scissor rectangle, so whatever an earlier
        // pass left must be undone before the clear below.
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        switch (cam.clearFlags) {
            case Camera::ClearFlags::Skybox:
                // Only depth is cleared because the sky then covers the whole colour image. The
                // Depth case below keeps the colours, which lets an overlay camera draw over the
                // one before it.
                glClear(GL_DEPTH_BUFFER_BIT);
                drawSky(cam);
                break;
            case Camera::ClearFlags::SolidColor: {
                Vector3 bg = linear(cam.backgroundColor);
                glClearColor(bg.x, bg.y, bg.z, cam.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case Camera::ClearFlags::Nothing: break;
        }

        std::vector<DrawItem> opaque, transparent;
        collect(cam, opaque, transparent);
        if (g.warmAll) {
            // Set after the clear and the sky, so those still fill the target while the item draws
            // run in full but touch a single pixel.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        // Near things first, so that hidden pixels behind them fail the depth test before they are
        // shaded. Blended items go by sorting order and then far to near; the stable sort keeps
        // scene order and the order of an object's materials for equal distances.
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
        std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.distance > b.distance;
        });

        glEnable(GL_DEPTH_TEST);
        // Equal depth must pass: an object with several materials draws the same mesh again at the
        // same depth, and a strict test would throw away the later layers.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glFrontFace(GL_CW);
        for (auto& it : opaque) drawMeshItem(it);
        // Blended items are tested against depth but do not write it, so one does not cut out
        // another drawn after it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        verts.clear();
        idx.clear();
        // First the geometry of all particles, lines and trails is gathered and uploaded once,
        // then everything is drawn in sorted order. Each item notes its own index range, so meshes
        // can come in between without another upload.
        for (auto& it : transparent)
            if (it.kind != DrawItem::MeshKind && it.kind != DrawItem::SpriteKind) buildDynamic(it);
        Renderer::Impl::Stream* stream = idx.empty() ? nullptr : &g.dynRing.upload(verts, idx);
        for (auto& it : transparent) {
            // Additive items add their colour times alpha. The others blend as usual, with
            // separate factors for the alpha channel: where the target has one, 0.5 over 0.5 gives
            // 0.75, as coverage should, and not 0.5.
            if (it.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (it.kind == DrawItem::MeshKind || it.kind == DrawItem::SpriteKind) drawMeshItem(it);
            else if (stream) drawDynamic(it, *stream);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    void drawSky(const Camera& cam) {
        // Switching the depth test off also stops depth writes, so the sky leaves the cleared
        // depth as it is and whatever is drawn next lies in front of it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(g.sky.id);
        // Lets the shader turn a screen position back into a view direction, so viewProj must
        // already be this camera's.
        Matrix4x4 inv = viewProj.inverse();
        glUniformMatrix4fv(g.sky["uInvViewProj"], 1, GL_FALSE, inv.m);
        Vector3 top = linear(env.skyTopColor), hor = linear(env.skyHorizonColor), gr = linear(env.skyGroundColor);
        glUniform3f(g.sky["uTop"], top.x, top.y, top.z);
        glUniform3f(g.sky["uHorizon"], hor.x, hor.y, hor.z);
        glUniform3f(g.sky["uGround"], gr.x, gr.y, gr.z);
        glUniform3f(g.sky["uFogColor"], fogColor.x, fogColor.y, fogColor.z);
        // The sky has no distance of its own and takes the fog found at the far plane, so distant
        // objects and the sky behind them fade alike.
        glUniform1f(g.sky["uFogAmount"], fogAmountAt(cam.farClipPlane));
        // The three corners come from the vertex number, without any buffer, but the core profile
        // still wants a vertex array bound.
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    void addMaterialItems(const Renderable& r, std::shared_ptr<const Mesh> mesh, const Matrix4x4& model, Vector4 st,
                          const Bounds& worldBounds, DrawItem::Kind kind, const Material& fallback,
                          std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
        auto mats = r.drawMaterials();
        // A renderer without materials still yields one item, drawn with the caller's fallback.
        // Otherwise there is one item per material, and the items of one object can land in
        // different lists.
        if (mats.empty()) mats.push_back(&fallback);
        float dist = Vector3::dot(worldBounds.center - camPos, camForward);
        for (const Material* m : mats) {
            DrawItem it;
            it.kind = kind;
            it.renderable = &r;
            it.mesh = mesh;
            it.material = m;
            it.model = model;
            it.texST = st;
            it.centre = worldBounds.center;
            it.radius = worldBounds.extents.magnitude();
            it.distance = dist;
            it.order = r.sortingOrder;
            // Sprites are always sorted as blended, even with an opaque material, so their sorting
            // order holds between them.
            it.transparent = kind == DrawItem::SpriteKind || m->blend != Material::Blend::Opaque || m->shader == "Vignette";
            it.additive = m->blend == Material::Blend::Additive;
            (it.transparent ? transparent : opaque).push_back(std::move(it));
        }
    }

    // Big solid boxes this camera sees: walls, floors, ceilings, doors.
    static bool occluderCandidate(const MeshRenderer& mr, const Mesh* mesh, const Matrix4x4& model) {
        static const Mesh* cube = Mesh::sharedPrimitive(Mesh::Primitive::Cube).get();
        if (mesh != cube) return false;
        for (const Material* m : mr.drawMaterials())
            if (m->blend != Material::Blend::Opaque || m->shader == "Vignette") return false;
        // The column lengths are the scales of the three axes. Sorted, the middle one decides: a
        // wall of 4 x 3 x 0.1 has 3 there and counts, a pole of 0.1 x 0.1 x 4 has 0.1 and does
        // not.
        float s[3] = {model.getColumn(0).magnitude(), model.getColumn(1).magnitude(), model.getColumn(2).magnitude()};
        std::sort(s, s + 3);
        return s[1] >= 0.5f;  // at least two sides of half a metre: it can hide something
    }

    void collect(const Camera& cam, std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent) {
        Frustum fr(viewProj);
        // Two passes over the meshes: the first keeps what is in the view volume, the second tests
        // it against the walls. They cannot be merged, since a wall later in the list may hide an
        // object before it.
        seen.clear();
        for (MeshRenderer* mr : scene.meshRenderers) {
            if (!mr->isActiveAndEnabled() || !layerVisible(cam, mr->sceneObject())) continue;
            auto mesh = mr->sharedMesh();
            if (!mesh) continue;
            Matrix4x4 model = scene.drawMatrix(mr->transform());
            Bounds lb = mesh->bounds();
            if (!g.warmAll && !fr.sphereVisible(model.multiplyPoint3x4(lb.center), lb.extents.magnitude() * maxScale(model))) {
                ++stats.culled;
                continue;
            }
            seen.push_back({mr, std::move(mesh), model});
        }
        // What stands wholly behind the walls is left out. The wireframe view shows it all.
        bool occlude = !cam.orthographic && !wireframe && quality.occlusionCulling && !g.warmAll;
        if (occlude) {
            float aspect = static_cast<float>(viewportH) > 0 ? static_cast<float>(viewportW) / static_cast<float>(viewportH) : 1.f;
            // The rows follow the picture's shape so that cells stay about square: at 16:9, 96
            // across gives 54 down. The limits keep very wide or tall pictures within 8 to 256.
            occlusion.begin(viewProj, camPos, camForward, kOcclusionCells, std::clamp(static_cast<int>(std::lround(kOcclusionCells / aspect)), 8, 256));
            for (auto& sn : seen)
                if (occluderCandidate(*sn.mr, sn.mesh.get(), sn.model)) occlusion.addBox(sn.model, sn.mesh->bounds());
        }
        for (auto& sn : seen) {
            MeshRenderer* mr = sn.mr;
            const Matrix4x4& model = sn.model;
            Bounds lb = sn.mesh->bounds();
            if (occlude && !occlusion.visible(model, lb)) {
                ++stats.occluded;
                continue;
            }
            auto mesh = sn.mesh;
            // The extents are enlarged by the largest scale without being turned with the object.
            // That is enough for their use here, which is a centre and a radius.
            Bounds wb{model.multiplyPoint3x4(lb.center), lb.extents * maxScale(model)};
            ++stats.objects;
            addMaterialItems(*mr, mesh, model, {1, 1, 0, 0}, wb, DrawItem::MeshKind, defaultMaterial(), opaque, transparent);
        }
        for (SpriteRenderer* sr : scene.spriteRenderers) {
            if (!sr->isActiveAndEnabled() || !layerVisible(cam, sr->sceneObject()) || !sr->sprite) continue;
            const Sprite& sp = *sr->sprite;
            Vector2 size = sp.worldSize();
            // Moves the quad so that the pivot lands on the transform: a pivot of (0, 0) on a 2 x
            // 1 sprite shifts it by (1, 0.5), and a pivot in the middle shifts nothing. The scale
            // with its flips applies before this shift, so a flip mirrors about the picture's
            // centre and not the pivot.
            Vector3 offset{(0.5f - sp.pivot.x) * size.x, (0.5f - sp.pivot.y) * size.y, 0};
            Matrix4x4 model = scene.drawMatrix(sr->transform()) * Matrix4x4::translate(offset) *
                              Matrix4x4::scale({size.x * (sr->flipX ? -1.f : 1.f), size.y * (sr->flipY ? -1.f : 1.f), 1.f});
            Vector2 a = sp.uvMin(), b = sp.uvMax();
            Bounds wb = sr->bounds();
            if (!g.warmAll && !fr.sphereVisible(wb.center, wb.extents.magnitude())) {
                ++stats.culled;
                continue;
            }
            ++stats.objects;
            // The sprite's part of its texture as scale and offset: corners (0.25, 0) and (0.5,
            // 0.5) give {0.25, 0.5, 0.25, 0}.
            addMaterialItems(*sr, g.quad, model, {b.x - a.x, b.y - a.y, a.x, a.y}, wb, DrawItem::SpriteKind,
                             defaultSpriteMaterial(), opaque, transparent);
        }
        for (ParticleSystem* ps : scene.particleSystems) {
            // An empty system is skipped in play but kept in the warm-up pass, where
            // buildDynamic() gives it a small quad so that its shader is used.
            if (!ps->isActiveAndEnabled() || (ps->particleCount() == 0 && !g.warmAll) || !layerVisible(cam, ps->sceneObject()))
                continue;
            Bounds b = ps->bounds();
            if (!g.warmAll && !fr.sphereVisible(b.center, b.extents.magnitude())) continue;
            DrawItem it;
            it.kind = DrawItem::ParticleKind;
            it.particles = ps;
            it.centre = b.center;
            it.distance = Vector3::dot(b.center - camPos, camForward);
            it.transparent = true;
            it.additive = ps->blend == ParticleSystem::BlendMode::Additive;
            transparent.push_back(it);
        }
        // Lines and trails share this path. They need two points to have a length, which the loops
        // below check. The small margin on the radius keeps very short ones from being lost at the
        // edge of the view.
        auto ribbon = [&](const Renderable* r, bool additive, DrawItem::Kind kind) {
            if (!r->isActiveAndEnabled() || !layerVisible(cam, r->sceneObject())) return;
            Bounds b = r->bounds();
            if (!g.warmAll && !fr.sphereVisible(b.center, b.extents.magnitude() + 0.01f)) return;
            DrawItem it;
            it.kind = kind;
            it.renderable = r;
            it.material = r->drawMaterial();
            it.centre = b.center;
            it.distance = Vector3::dot(b.center - camPos, camForward);
            it.order = r->sortingOrder;
            it.transparent = true;
            it.additive = additive;
            transparent.push_back(it);
        };
        for (LineRenderer* lr : scene.lineRenderers)
            if (lr->positionCount() >= 2 || g.warmAll) ribbon(lr, lr->additive, DrawItem::LineKind);
        for (TrailRenderer* tr : scene.trailRenderers)
            if (tr->points().size() >= 2 || g.warmAll) ribbon(tr, tr->additive, DrawItem::TrailKind);
    }

    // The nearest lights that reach this object: directional ones first.
    int chooseLights(const Vector3& centre, float radius, const FrameLight** out) {
        int limit = std::clamp(quality.maxLightsPerObject, 1, kMaxLights);
        int n = 0;
        struct Cand {
            const FrameLight* l;
            float d;
        };
        Cand cands[64];
        int nc = 0;
        for (auto& fl : lights) {
            if (fl.type == 2) {
                if (n < limit) out[n++] = &fl;
                continue;
            }
            // Distance to the surface of the object's sphere, negative when the light is inside
            // it. A lamp 10 away from an object of radius 2 is at 8, so a range of 9 reaches it.
            float d = Vector3::distance(fl.position, centre) - radius;
            if (d > fl.range) continue;
            if (nc < 64) cands[nc++] = {&fl, d};
            else {
                // Keep the nearest 64 candidates.
                int worst = 0;
                for (int i = 1; i < nc; ++i)
                    if (cands[i].d > cands[worst].d) worst = i;
                if (d < cands[worst].d) cands[worst] = {&fl, d};
            }
        }
        std::sort(cands, cands + nc, [](const Cand& a, const Cand& b) { return a.d < b.d; });
        for (int i = 0; i < nc && n < limit; ++i) out[n++] = cands[i].l;
        // The shadow caster is shaded per pixel: it goes first.
        for (int i = 1; i < n; ++i)
            if (out[i]->light == g.shadowLight) {
                // Moves the caster to the front and keeps the others in order: A, B, S, C becomes
                // S, A, B, C. If the caster was not chosen nothing moves, and the object gets no
                // shadow.
                std::rotate(out, out + i, out + i + 1);
                break;
            }
        return n;
    }

    // Draws one mesh or sprite item: settles its values, picks the shader variant from them, then
    // sets the uniforms and draws. Blend mode and depth writes are left to renderCamera(), which
    // sets them for the list being drawn.
    void drawMeshItem(const DrawItem& it) {
        auto* gm = g.gpuMesh(it.mesh);
        if (!gm) return;
        const Material& m = *it.material;
        const Renderable& r = *it.renderable;
        // Per-object overrides win over the material's own values.
        auto color = [&](const char* name, const Color& fallback) {
            for (auto& e : r.colors)
                if (e.name == name) return e.value;
            return fallback;
        };
        auto number = [&](const char* name, float fallback) {
            for (auto& e : r.floats)
                if (e.name == name) return e.value;
            return fallback;
        };
        Color base = color("_Color", m.color);
        if (it.kind == DrawItem::SpriteKind) base = base * static_cast<const SpriteRenderer&>(r).color;
        Color emission = color("_EmissionColor", m.emissionColor);
        float emissionStrength = number("_Emission", m.emission);
        float smooth = mathf::clamp01(number("_Smoothness", m.smoothness));
        // A shader name other than these two is drawn lit. Sprites not marked lit, and everything
        // lit in the wireframe view, change to unlit, so light selection and shadows are skipped
        // for them.
        int mode = m.shader == "Unlit" ? 1 : (m.shader == "Vignette" ? 2 : 0);
        if (it.kind == DrawItem::SpriteKind && mode == 0 && !static_cast<const SpriteRenderer&>(r).lit) mode = 1;
        if (wireframe && mode == 0) mode = 1;

        std::shared_ptr<Texture> tex = m.texture;
        if (it.kind == DrawItem::SpriteKind) tex = static_cast<const SpriteRenderer&>(r).sprite->texture;
        auto* gt = mode == 2 ? nullptr : g.gpuTex(tex);

        // Lights first: whether this object sees the shadow caster picks the shader.
        const FrameLight* chosen[kMaxLights];
        int n = 0, shadowIndex = -1;
        if (mode == 0) {
            n = chooseLights(it.centre, it.radius, chosen);
            for (int i = 0; i < n; ++i)
                if (chosen[i]->light == g.shadowLight) shadowIndex = i;
        }
        // The quality sets how many lights are shaded per pixel: with 6 lights and a setting of 4
        // it is 4, with none it is 0. As the caster sits at the front of the list, a chosen caster
        // is always among them.
        int pixelLights = std::min(n, std::clamp(quality.pixelLightsPerObject, 1, kMaxLights));
        int shadowKind = shadowIndex >= 0 && shadowIndex < pixelLights && r.receiveShadows ? (g.shadowSoft ? 2 : 1) : 0;
        Program& p = g.meshProgram(mode, gt != nullptr, shadowKind, mode == 2 ? 0 : fogVariant(),
                                   mode == 0 ? pixelLights : -1);
        if (!p.id) return;
        glUseProgram(p.id);

        glUniformMatrix4fv(p["uModel"], 1, GL_FALSE, it.model.m);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling;
        // the model matrix itself would tilt them. Its upper 3 x 3 part is picked out column by
        // column, skipping every fourth value.
        Matrix4x4 nm = it.model.inverse().transpose();
        float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        glUniformMatrix3fv(p["uNormalMat"], 1, GL_FALSE, n3);
        glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, viewProj.m);
        Vector4 st = it.texST;
        // The material's tiling multiplies the item's scale and its offset is added: a plain mesh
        // with tiling (2, 2) and offset (0.5, 0) gets {2, 2, 0.5, 0}.
        st.x *= m.tiling.x;
        st.y *= m.tiling.y;
        st.z += m.offset.x;
        st.w += m.offset.y;
        glUniform4f(p["uTexST"], st.x, st.y, st.z, st.w);
        Vector3 bl = linear(base);
        // Gives dark objects a lowest brightness, so their lines stand out against a dark picture.
        if (wireframe) bl = Vector3::max(bl, {0.25f, 0.3f, 0.3f});
        glUniform4f(p["uColor"], bl.x, bl.y, bl.z, base.a);
        Vector3 em = linear(emission) * std::max(0.f, emissionStrength);
        glUniform3f(p["uEmission"], em.x, em.y, em.z);
        glUniform1f(p["uSmoothness"], smooth);
        glUniform3f(p["uAmbient"], ambient.x, ambient.y, ambient.z);
        glUniform3f(p["uCameraPos"], camPos.x, camPos.y, camPos.z);
        glUniform1i(p["uAdditive"], it.additive ? 1 : 0);
        setFogUniforms(p);

        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gt ? gt->tex : g.whiteTex);
        glUniform1i(p["uTex"], 0);
        // Camera pictures are stored as plain RGBA8 and are not converted on sampling the way sRGB
        // textures are, so the shader is told to do it.
        glUniform1i(p["uTexDecode"], gt && tex->isRenderTarget ? 1 : 0);

        if (mode == 2) {
            glUniform1f(p["uVignetteIntensity"], number("_VignetteIntensity", m.getFloat("_VignetteIntensity", 1.f)));
            Color vc = color("_VignetteColor", m.getColor("_VignetteColor", Color::black()));
            glUniform4f(p["uVignetteColor"], toLinear(vc.r), toLinear(vc.g), toLinear(vc.b), vc.a);
        }

        if (mode == 0) {
            // Packs each light into four vectors whose last parts carry the type, the outer cone
            // and the range, with the inner cone in the fourth. The shader has to read them the
            // same way. Unused places stay zero, as all eight are sent each time.
            float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, extra[kMaxLights * 4] = {};
            for (int i = 0; i < n; ++i) {
                const FrameLight& l = *chosen[i];
                pos[i * 4] = l.position.x, pos[i * 4 + 1] = l.position.y, pos[i * 4 + 2] = l.position.z;
                pos[i * 4 + 3] = static_cast<float>(l.type);
                dir[i * 4] = l.direction.x, dir[i * 4 + 1] = l.direction.y, dir[i * 4 + 2] = l.direction.z, dir[i * 4 + 3] = l.cosOuter;
                col[i * 4] = l.color.x, col[i * 4 + 1] = l.color.y, col[i * 4 + 2] = l.color.z, col[i * 4 + 3] = l.range;
                extra[i * 4] = l.cosInner;
            }
            glUniform1i(p["uLightCount"], n);
            glUniform1i(p["uPixelLights"], pixelLights);
            glUniform4fv(p["uLightPos"], kMaxLights, pos);
            glUniform4fv(p["uLightDir"], kMaxLights, dir);
            glUniform4fv(p["uLightColor"], kMaxLights, col);
            glUniform4fv(p["uLightExtra"], kMaxLights, extra);
            glUniformMatrix4fv(p["uShadowMat"], 1, GL_FALSE, g.shadowViewProj.m);
            if (shadowKind) {
                glUniform1i(p["uShadowIndex"], shadowIndex);
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, g.shadowTex);
                glUniform1i(p["uShadowMap"], 1);
                glUniform1f(p["uShadowStrength"], mathf::clamp01(g.shadowLight->shadowStrength));
                // The size of one shadow texel in texture coordinates, 1/2048 for a map of 2048,
                // for stepping to its neighbours.
                float texel = g.shadowSize > 0 ? 1.f / static_cast<float>(g.shadowSize) : 0.f;
                glUniform2f(p["uShadowTexel"], texel, texel);
                glActiveTexture(GL_TEXTURE0);
            } else {
                // Samplers of unused types still need a unit of their own.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, g.dummyShadowTex);
                glUniform1i(p["uShadowMap"], 1);
                glActiveTexture(GL_TEXTURE0);
            }
        }

        bool cull = !m.doubleSided && it.kind != DrawItem::SpriteKind;
        // A mirrored transform turns the winding round.
        bool mirrored = it.model.determinant() < 0;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        if (cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(gm->vao);
        if (wireframe && it.kind == DrawItem::MeshKind) {
            g.ensureEdges(*gm, *it.mesh);
            // The vertex array remembers its index buffer, so the triangle list is put back after
            // the lines; a later ordinary draw of this mesh would otherwise use the edges.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->edgeIbo);
            glDrawElements(GL_LINES, gm->edgeCount, GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
        } else {
            glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
        }
        // Back to the usual winding, so a mirrored object does not affect the draws after it.
        glFrontFace(GL_CW);
        ++stats.drawCalls;
    }

    // ------------------------------------------------------------ particles, lines, trails

    std::vector<float> verts;
    std::vector<std::pair<Renderer::Impl::GpuMesh*, Matrix4x4>> casters;
    struct SeenRenderer {
        MeshRenderer* mr;
        std::shared_ptr<const Mesh> mesh;
        Matrix4x4 model;
    };
    std::vector<SeenRenderer> seen;
    OcclusionBuffer occlusion;
    int viewportW = 1, viewportH = 1;
    std::vector<std::uint32_t> idx;

    // Adds a quad of four vertices with nine floats each. Corners a and b take the first colour
    // and u0, c and d the second colour and u1, so a ribbon can fade along its length. With 36
    // floats present the base is 4 and the indices are 4, 5, 6, 4, 6, 7.
    void pushQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca,
                  const Color& cb, float u0, float u1) {
        auto base = static_cast<std::uint32_t>(verts.size() / 9);
        auto vtx = [&](const Vector3& p, float u, float v, const Color& c) {
            verts.insert(verts.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
        };
        vtx(a, u0, 1, ca);
        vtx(b, u0, 0, ca);
        vtx(c, u1, 0, cb);
        vtx(d, u1, 1, cb);
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // A ribbon through points that faces the camera.
    void buildRibbon(const std::vector<Vector3>& pts, const std::vector<float>& widths, const std::vector<Color>& colors) {
        std::size_t n = pts.size();
        std::vector<Vector3> side(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The direction at a point goes from its previous to its next neighbour, which smooths
            // bends; at the ends the point itself stands in for the missing one.
            Vector3 t = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
            Vector3 toCam = (camPos - pts[i]).normalized();
            Vector3 s = Vector3::cross(t, toCam).normalized();
            // The cross product vanishes when the line points straight at the camera or
            // neighbouring points coincide. The camera's up direction then gives the ribbon some
            // width instead of none.
            if (s.sqrMagnitude() < 1e-8f) s = camUp;
            side[i] = s * (widths[i] * 0.5f);
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            float u0 = static_cast<float>(i) / static_cast<float>(n - 1), u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            pushQuad(pts[i] - side[i], pts[i] + side[i], pts[i + 1] + side[i + 1], pts[i + 1] - side[i + 1], colors[i], colors[i + 1], u0, u1);
        }
    }

    // Appends the item's camera-facing geometry to the camera's shared upload.
    void buildDynamic(DrawItem& it) {
        // The item's range starts where the shared index list ends now. Nothing else may add
        // indices before the count is taken at the end of this method.
        it.firstIndex = idx.size();
        std::shared_ptr<Texture>& tex = it.dynTexture;
        float& boost = it.boost;
        if (it.kind == DrawItem::ParticleKind) {
            const ParticleSystem& ps = *it.particles;
            tex = ps.texture;
            boost = it.additive ? 1.5f : 1.f;
            struct P {
                Vector3 pos;
                float size, depth;
                Color color;
            };
            std::vector<P> list;
            list.reserve(ps.particles().size());
            for (auto& p : ps.particles()) {
                Vector3 w = ps.worldPosition(p);
                list.push_back({w, ps.sizeOf(p), Vector3::dot(w - camPos, camForward), ps.colorOf(p)});
            }
            // Alpha blending depends on order, so particles go far to near. Adding light gives the
            // same sum in any order, and the sort is saved. Systems are sorted against one another
            // as wholes, not particle by particle.
            if (!it.additive) std::sort(list.begin(), list.end(), [](const P& a, const P& b) { return a.depth > b.depth; });
            for (auto& p : list) {
                // `size` is the full width, so half of it goes to each side of the centre.
                Vector3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
                pushQuad(p.pos - r - u, p.pos - r + u, p.pos + r + u, p.pos + r - u, p.color, p.color, 0, 1);
            }
            stats.particles += static_cast<int>(list.size());
        } else if (it.kind == DrawItem::LineKind) {
            const auto& lr = static_cast<const LineRenderer&>(*it.renderable);
            auto pts = lr.worldPositions();
            std::vector<float> widths(pts.size());
            std::vector<Color> cols(pts.size());
            // A negative end width means the line keeps its width, and a negative alpha in the end
            // colour means it keeps its colour. Zero is a real value in both cases: a line can
            // taper to nothing.
            float w1 = lr.endWidth < 0 ? lr.width : lr.endWidth;
            Color c1 = lr.endColor.a < 0 ? lr.color : lr.endColor;
            Color tintC = it.material ? it.material->color : Color::white();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                float t = pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0.f;
                widths[i] = mathf::lerp(lr.width, w1, t);
                cols[i] = Color::lerp(lr.color, c1, t) * tintC;
            }
            if (it.material) tex = it.material->texture;
            boost = it.additive ? 2.f : 1.f;
            buildRibbon(pts, widths, cols);
        } else {
            const auto& tr = static_cast<const TrailRenderer&>(*it.renderable);
            const auto& points = tr.points();
            double now = world.clock().time;
            std::vector<Vector3> pts;
            std::vector<float> widths;
            std::vector<Color> cols;
            Color tintC = it.material ? it.material->color : Color::white();
            for (auto& p : points) {
                // Age runs from 0 for a new point to 1 for one at the end of its time: with a time
                // of 2 s, a point born half a second ago is at 0.25. A time of zero or less gives
                // 1, which also avoids the division.
                float age = tr.time > 0 ? mathf::clamp01(static_cast<float>((now - p.born) / tr.time)) : 1.f;
                pts.push_back(p.position);
                widths.push_back(mathf::lerp(tr.width, tr.endWidth, age));
                cols.push_back(Color::lerp(tr.color, tr.endColor, age) * tintC);
            }
            if (it.material) tex = it.material->texture;
            boost = it.additive ? 2.f : 1.f;
            buildRibbon(pts, widths, cols);
        }
        // Nothing to show yet (no particles, a trail not begun): a stand-in for the variant pass.
        if (g.warmAll && idx.size() == it.firstIndex) {
            Vector3 r = camRight * 0.05f, u = camUp * 0.05f;
            pushQuad(it.centre - r - u, it.centre - r + u, it.centre + r + u, it.centre + r - u, Color::white(), Color::white(), 0, 1);
        }
        it.indexCount = idx.size() - it.firstIndex;
    }

    // Draws one item's range of the shared upload. The indices already count from the start of
    // that upload, so only the place in the index buffer differs: a first index of 12 is byte 48.
    // Blending is set by the caller.
    void drawDynamic(const DrawItem& it, Renderer::Impl::Stream& stream) {
        if (it.indexCount == 0) return;
        const std::shared_ptr<Texture>& tex = it.dynTexture;
        auto* gt = g.gpuTex(tex);
        Program& p = g.dynProgram(gt != nullptr, it.kind == DrawItem::ParticleKind, fogVariant());
        if (!p.id) return;
        glUseProgram(p.id);
        glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, viewProj.m);
        glUniform3f(p["uCameraPos"], camPos.x, camPos.y, camPos.z);
        setFogUniforms(p);
        glUniform1i(p["uAdditive"], it.additive ? 1 : 0);
        glUniform1f(p["uBoost"], it.boost);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gt ? gt->tex : g.whiteTex);
        glUniform1i(p["uTex"], 0);
        glUniform1i(p["uTexDecode"], gt && tex->isRenderTarget ? 1 : 0);
        // These quads are built to face the camera, so their winding carries no meaning and both
        // sides are drawn.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(stream.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(it.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }

    // ------------------------------------------------------------ post

    void postPass(const Target& src, GLuint dstFbo, int dstW, int dstH, const Effects& fx) {
        glBindFramebuffer(GL_FRAMEBUFFER, dstFbo);
        glViewport(0, 0, dstW, dstH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        const RetroLook& r = fx.retro;
        bool full = quality.postQuality > 0;
        Program& p = g.postProgram(r.enabled, full, quality.lightPost);
        if (!p.id) return;
        glUseProgram(p.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src.color);
        glUniform1i(p["uScene"], 0);
        glUniform2f(p["uOutSize"], static_cast<float>(dstW), static_cast<float>(dstH));
        glUniform1f(p["uExposure"], fx.exposure);
        glUniform1f(p["uVignette"], fx.vignette);
        glUniform1f(p["uVignetteSmooth"], fx.vignetteSmooth);
        glUniform3f(p["uVignetteColor"], fx.vignetteColor.r, fx.vignetteColor.g, fx.vignetteColor.b);
        glUniform1f(p["uSaturation"], fx.saturation);
        glUniform1f(p["uContrast"], fx.contrast);
        glUniform3f(p["uTint"], fx.tint.r, fx.tint.g, fx.tint.b);
        glUniform1f(p["uScan"], mathf::clamp01(r.scanlines));
        glUniform1f(p["uScanCount"], std::max(1.f, r.scanlineCount));
        glUniform1f(p["uNoise"], mathf::clamp01(r.noise));
        // Low post quality uses the variant without the full retro code, and these three strengths
        // are sent as zero to match.
        glUniform1f(p["uShift"], full ? std::max(0.f, r.chromaticShift) : 0.f);
        glUniform1f(p["uBleed"], full ? mathf::clamp01(r.colorBleed) : 0.f);
        glUniform1f(p["uGlitch"], full ? mathf::clamp01(r.glitch) : 0.f);
        glUniform1f(p["uWarp"], mathf::clamp01(r.warp));
        glUniform1f(p["uPosterize"], static_cast<float>(std::max(0, r.posterize)));
        // The remainder is taken in double precision before the cast: 1234.5 s becomes 234.5. A
        // float holding hours of play time would move in coarse steps and make the animation jerk.
        glUniform1f(p["uTime"], static_cast<float>(std::fmod(world.clock().unscaledTime, 1000.0)));
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
};

}  // namespace

namespace {
// The steady clock does not jump when the system time is set, so the difference of two readings is
// a true duration. A single reading means nothing by itself.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

namespace {
// Draws a camera into its own texture at the texture's size; the resolution scale does not apply.
// The scene goes into a borrowed image first and reaches the texture only in the post pass, so a
// surface that shows this picture inside its own view reads the earlier one, not the one being
// written.
void renderToTexture(Renderer::Impl& g, Frame& f, Camera& cam, const Effects& fx) {
    Texture& tex = *cam.targetTexture;
    if (!tex.isRenderTarget) {
        // A plain texture handed to a camera becomes its picture.
        tex.isRenderTarget = true;
        tex.mipmaps = false;
        tex.release();
    }
    auto* gt = g.gpuTex(cam.targetTexture);
    if (!gt) return;
    Target& hdr = g.hdrTarget(gt->w, gt->h);
    f.renderCamera(cam, hdr);
    f.postPass(hdr, gt->fbo, gt->w, gt->h, fx);
}
}  // namespace

// Renders the 3D part of a frame into finalTarget and leaves the window alone; frameEnd() must
// follow to add the interface and show it. The statistics are reset before the early return, so a
// renderer that cannot draw reports zeros and not old numbers.
void Renderer::draw(World& w) {
    stats_ = Stats{};
    if (timing_) frameStartMs_ = nowMs();
    impl_->followContext();
    if (!impl_->ok) return;
    Impl& g = *impl_;
    const int builtBefore = g.programsBuilt;
    ++g.frame;
    if (g.frame % 120 == 0) g.sweep();
    // Makes the offscreen images available again. It comes before any camera borrows one.
    std::fill(g.hdrUsed.begin(), g.hdrUsed.end(), false);
    g.skippedCameras.clear();
    RenderScene& scene = RenderScene::of(w);

    // A window can have no size, for example while minimised; a 1 x 1 target is still a valid
    // framebuffer.
    int sw = std::max(1, Screen::width()), sh = std::max(1, Screen::height());
    if (g.finalTarget.w != sw || g.finalTarget.h != sh) g.makeTarget(g.finalTarget, sw, sh, GL_RGBA8, false);

    Frame f(g, scene, w, stats_);
    std::vector<Camera*> cams;
    for (Camera* c : scene.cameras)
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        bool at = static_cast<bool>(a->targetTexture), bt = static_cast<bool>(b->targetTexture);
        if (at != bt) return at;  // render-texture cameras first: the screen may show them
        return a->depth < b->depth;
    });
    Camera* mainCam = Camera::main();
    // The map follows the main camera. Without one, the last of the sorted list is taken, which is
    // a screen camera if there is any.
    f.shadowPass(mainCam ? mainCam : (cams.empty() ? nullptr : cams.back()));

    float scale = mathf::clamp(QualitySettings::current().resolutionScale, 0.25f, 1.f);
    // Only the 3D image shrinks: at 1920 x 1080 and a scale of 0.5 the cameras draw 960 x 540,
    // while the post pass and the interface keep the full size.
    int hw = std::max(1, static_cast<int>(std::lround(sw * scale))), hh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    Target* screenHdr = nullptr;
    Effects screenFx;
    bool screenFxSet = false;
    for (Camera* cam : cams) {
        Effects fx = gatherEffects(*cam);
        f.wireframe = fx.wireframe;
        if (cam->targetTexture) {
            // A picture nobody looks at this frame is not drawn (the interface may still ask
            // for it, late, in frameEnd).
            if (!g.pictureWanted(*cam->targetTexture, scene)) {
                g.skippedCameras.push_back(cam);
                continue;
            }
            renderToTexture(g, f, *cam, fx);
            continue;
        }
        // The screen cameras share one image, drawn in order of depth. It is borrowed when the
        // first of them comes up, so a scene with none takes no image.
        if (!screenHdr) {
            screenHdr = &g.hdrTarget(hw, hh);
            // Cleared here only when the first camera keeps what is there; the others clear anyway.
            if (cam->clearFlags == Camera::ClearFlags::Depth || cam->clearFlags == Camera::ClearFlags::Nothing) {
                glBindFramebuffer(GL_FRAMEBUFFER, screenHdr->fbo);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
        }
        f.renderCamera(*cam, *screenHdr);
        // The top-most camera with effects decides the look (an overlay camera without
        // effects keeps the main camera's).
        if (fx.any || !screenFxSet) {
            screenFx = fx;
            screenFxSet = true;
        }
    }
    // The post pass reads the 3D image at the screen's size, so a reduced 3D resolution is
    // stretched by the same draw. A separate stretch would read a picture just drawn, and a
    // software rasteriser makes the CPU wait for every such picture.
    if (screenHdr) {
        f.postPass(*screenHdr, g.finalTarget.fbo, sw, sh, screenFx);
    } else {
        // Without a screen camera the last frame would still be here, and the interface would be
        // drawn over it again and again.
        glBindFramebuffer(GL_FRAMEBUFFER, g.finalTarget.fbo);
        glViewport(0, 0, sw, sh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // With no vertex array bound, an index buffer bound later by other code cannot change one of
    // ours.
    glBindVertexArray(0);
    stats_.programsBuilt = g.programsBuilt - builtBefore;
}

// Spends the costly first uses while the load is still going on. Timing is switched off meanwhile,
// so the long frames do not count as a measured frame, and restored after. The sequence is a full
// frame, with frameEnd() drawing the interface and clearing its list; glFinish() waits so that the
// work is really over when progress reaches 1.
void Renderer::sceneLoaded(World& w) {
    if (!impl_->ok) return;
    loading::progress(0.75f);
    bool timing = timing_;
    timing_ = false;
    // Everything the scene holds, then the first view as it will be seen.
    impl_->warmAll = true;
    // This pass also compiles the variants of objects out of view. The second draw then makes the
    // picture as it will be seen.
    draw(w);
    impl_->warmAll = false;
    draw(w);
    // The interface too: its texts' glyphs rasterised and uploaded, and the rasteriser's
    // code for drawing it built, so none of that lands on the first frame.
    if (auto* ui = w.system<UiSystem>()) ui->draw(w);
    frameEnd(w);
    glFinish();
    timing_ = timing;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    loading::progress(1.f);
}

// Finishes the frame draw() began: pictures the interface needs, the interface itself, then the
// copy to the window. Each way out empties the draw list, so quads do not pile up while nothing
// can be drawn.
void Renderer::frameEnd(World& w) {
    struct Timed {
        Renderer& r;
        // A destructor, so the time is taken on each way out of frameEnd(), after the last GL
        // call. glFinish() makes it include the GPU's work, which is a wait paid only while timing
        // is on.
        ~Timed() {
            if (!r.timing_ || !r.impl_->ok) return;
            glFinish();
            r.lastFrameMs_ = nowMs() - r.frameStartMs_;
        }
    } timed{*this};
    impl_->followContext();
    UiDrawList& list = uiDrawList();
    if (!impl_->ok) {
        list.clear();
        return;
    }
    Impl& g = *impl_;
    if (!g.finalTarget.fbo) {
        list.clear();
        return;
    }
    int sw = g.finalTarget.w, sh = g.finalTarget.h;
    // Made anew from this frame's quads, for the late pictures below and for pictureWanted() in
    // the next draw(). Only neighbouring repeats are left out, as a second entry just costs a
    // comparison.
    g.uiTextures.clear();
    for (const UiQuad& q : list.quads)
        if (q.texture && q.texture->isRenderTarget && (g.uiTextures.empty() || g.uiTextures.back() != q.texture.get()))
            g.uiTextures.push_back(q.texture.get());
    // A picture skipped in draw() that the interface shows after all: drawn now.
    for (Camera* cam : g.skippedCameras)
        if (cam->targetTexture &&
            std::find(g.uiTextures.begin(), g.uiTextures.end(), cam->targetTexture.get()) != g.uiTextures.end()) {
            // A second Frame works out lights and environment again. It runs no shadow pass; its
            // objects use the caster and the map that draw() left in Impl.
            Frame f(g, RenderScene::of(w), w, stats_);
            Effects fx = gatherEffects(*cam);
            f.wireframe = fx.wireframe;
            renderToTexture(g, f, *cam, fx);
        }
    g.skippedCameras.clear();
    // Late pictures have changed the framebuffer and the viewport, so both are set again here.
    glBindFramebuffer(GL_FRAMEBUFFER, g.finalTarget.fbo);
    glViewport(0, 0, sw, sh);
    if (!list.quads.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(g.ui.id);
        glUniform2f(g.ui["uScreen"], static_cast<float>(sw), static_cast<float>(sh));
        glUniform1i(g.ui["uTex"], 0);
        glActiveTexture(GL_TEXTURE0);
        // One draw per run of quads sharing a texture and a clip rectangle, all in one upload.
        struct Run {
            std::size_t first, count;
            const UiQuad* quad;
        };
        std::vector<Run> runs;
        std::vector<float>& v = g.uiVerts;
        std::vector<std::uint32_t>& ix = g.uiIdx;
        v.clear();
        ix.clear();
        for (std::size_t i = 0; i < list.quads.size();) {
            const UiQuad& first = list.quads[i];
            Run run{ix.size(), 0, &first};
            std::size_t j = i;
            // Only quads next to each other are joined, because later ones must cover earlier
            // ones: textures A, A, B, A make three runs, not two.
            while (j < list.quads.size() && list.quads[j].texture == first.texture && list.quads[j].clipMin == first.clipMin &&
                   list.quads[j].clipMax == first.clipMax) {
                const UiQuad& q = list.quads[j];
                // Eight floats per vertex, as laid out for uiRing. Four vertices and six indices
                // per quad.
                auto base = static_cast<std::uint32_t>(v.size() / 8);
                const Color& c = q.color;
                v.insert(v.end(), {q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a});
                v.insert(v.end(), {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a});
                v.insert(v.end(), {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a});
                v.insert(v.end(), {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a});
                ix.insert(ix.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                ++j;
            }
            run.count = ix.size() - run.first;
            runs.push_back(run);
            i = j;
        }
        // Leaves the ring's vertex array bound for the draws below.
        g.uiRing.upload(v, ix);
        for (const Run& run : runs) {
            const UiQuad& first = *run.quad;
            auto* gt = g.gpuTex(first.texture);
            glBindTexture(GL_TEXTURE_2D, gt ? gt->tex : g.whiteTex);
            // The final target holds display values. sRGB textures are turned to linear on
            // sampling and must be encoded again, while camera pictures already went through the
            // post pass and are used as they are.
            glUniform1i(g.ui["uEncode"], gt && first.texture->sRGB && !first.texture->isRenderTarget ? 1 : 0);
            // Limits at or beyond 1e8 on all four sides mean no clipping, which spares such quads
            // the scissor test.
            bool clipped = first.clipMin.x > -1e8f || first.clipMin.y > -1e8f || first.clipMax.x < 1e8f || first.clipMax.y < 1e8f;
            if (clipped) {
                // Rounds outwards, so a pixel the rectangle covers in part is still drawn, and
                // stays within the screen.
                int x0 = std::clamp(static_cast<int>(std::floor(first.clipMin.x)), 0, sw);
                int x1 = std::clamp(static_cast<int>(std::ceil(first.clipMax.x)), 0, sw);
                int y0 = std::clamp(static_cast<int>(std::floor(first.clipMin.y)), 0, sh);
                int y1 = std::clamp(static_cast<int>(std::ceil(first.clipMax.y)), 0, sh);
                glEnable(GL_SCISSOR_TEST);
                // On a screen 1080 high, a clip from y = 100 to 300 becomes a box from row 780 up,
                // 200 high. GL refuses negative sizes, so a rectangle that is turned round or off
                // the screen becomes an empty one.
                glScissor(x0, sh - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));  // GL counts rows from the bottom
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(run.first * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
    list.clear();
    Display* d = Display::current();
    // The finished frame to the window. Nobody sees an offscreen surface: screenshots
    // read the frame itself, so the copy is skipped there.
    if (d && d->offscreen()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.finalTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and window are taken at the same size, so each pixel is copied as it is and no filter
    // is needed.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
