#include "engine/render/Shaders.h"

#include <string>

namespace engine::shaders {

// Fog as the lit and the particle shaders share it (reads uFogParams: x density, y start, z end).
const char* const fogFactorSource = R"(
float fogFactor(float d) {
#if FOG == 1
    return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG == 2
    return exp(-uFogParams.x * d);
#elif FOG == 3
    float k = uFogParams.x * d;
    return exp(-k * k);
#else
    return 1.0;
#endif
}
)";

// Light is computed in linear values; colours arrive linearised by the renderer. The post
// pass applies exposure, compresses highlights and encodes for the display.

// Variants are chosen with #defines, not uniforms: a software rasteriser (and many phone
// GPUs) runs both sides of every branch, so a feature that is off must not be in the code.
//   MODE 0 lit, 1 unlit, 2 vignette overlay; HAS_TEX; SHADOW 0 none, 1 hard, 2 soft;
//   FOG 0 off, 1 linear, 2 exponential, 3 exponential squared; SOFT_DOT (particles).

const char* const meshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if MODE == 0
uniform mat4 uShadowMat;
// Lights past the per-pixel ones are summed here, per vertex: diffuse only, no shadow.
uniform int uPixelLights;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightExtra[8];
out vec4 vShadow;
out vec3 vVertexLight;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
#if MODE == 0
    vShadow = uShadowMat * w;
    vec3 n = normalize(vNormal);
    vec3 sum = vec3(0.0);
    for (int i = uPixelLights; i < uLightCount; ++i) {
        int type = int(uLightPos[i].w + 0.5);
        vec3 toL = uLightPos[i].xyz - w.xyz;
        float d = length(toL);
        vec3 L = type == 2 ? -uLightDir[i].xyz : toL / max(d, 1e-4);
        float x = clamp(1.0 - d / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
        float att = type == 2 ? 1.0 : x * x;
        if (type == 1) att *= smoothstep(uLightDir[i].w, uLightExtra[i].x, dot(-L, uLightDir[i].xyz));
        // Wrapped a little: a vertex facing just away still gets some of a nearby lamp.
        sum += uLightColor[i].rgb * (att * clamp(dot(n, L) * 0.85 + 0.15, 0.0, 1.0));
    }
    vVertexLight = sum;
#endif
    gl_Position = uViewProj * w;
}
)";

const std::string meshFragmentSource = std::string(R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 oColor;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform sampler2D uTex;
uniform int uTexDecode;       // the texture holds display values (a render target)
uniform vec3 uCameraPos;
uniform vec4 uFogParams;      // density, start, end
uniform vec3 uFogColor;
uniform int uAdditive;
uniform float uVignetteIntensity;
uniform vec4 uVignetteColor;
#if MODE == 0
in vec4 vShadow;
in vec3 vVertexLight;
uniform vec3 uAmbient;
uniform int uPixelLights;     // the first lights, shaded per pixel (the rest arrive per vertex)
uniform vec4 uLightPos[8];    // xyz position, w type (0 point, 1 spot, 2 directional)
uniform vec4 uLightDir[8];    // xyz direction the light travels, w cos of the outer cone
uniform vec4 uLightColor[8];  // rgb x intensity, w range
uniform vec4 uLightExtra[8];  // x cos of the inner cone
uniform int uShadowIndex;     // which light the shadow map belongs to
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
#endif

)") + fogFactorSource + R"(
#if MODE == 0 && SHADOW > 0
float shadowAt() {
    vec3 p = vShadow.xyz / vShadow.w;
    p = p * 0.5 + 0.5;
    float ref = p.z - 0.0015;
#if SHADOW == 1
    float s = texture(uShadowMap, vec3(p.xy, ref));
#else
    // Four filtered taps on a rotated square: soft edges for a quarter of a 3 x 3 kernel's cost.
    vec2 o1 = vec2(0.6, 1.4) * uShadowTexel, o2 = vec2(-1.4, 0.6) * uShadowTexel;
    float s = 0.25 * (texture(uShadowMap, vec3(p.xy + o1, ref)) + texture(uShadowMap, vec3(p.xy - o1, ref)) +
                      texture(uShadowMap, vec3(p.xy + o2, ref)) + texture(uShadowMap, vec3(p.xy - o2, ref)));
#endif
    // Outside the map (or behind the light): lit.
    bool outside = vShadow.w <= 0.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0;
    return outside ? 1.0 : s;
}
#endif

void main() {
    vec4 base = uColor;
#ifdef HAS_TEX
    vec4 t = texture(uTex, vUv);
    t.rgb = uTexDecode == 1 ? pow(t.rgb, vec3(2.2)) : t.rgb;
    base *= t;
#endif
#if MODE == 2
    vec2 d = vUv * 2.0 - 1.0;
    float v = clamp(max(uVignetteIntensity, 0.0) * dot(d, d) * 0.5, 0.0, 1.0);
    oColor = vec4(uVignetteColor.rgb, v * uVignetteColor.a);
#else
    vec3 col = base.rgb;
#if MODE == 0
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 view = normalize(uCameraPos - vWorld);
#if SHADOW > 0
    float shadow = mix(1.0, shadowAt(), uShadowStrength);
#else
    float shadow = 1.0;
#endif
    vec3 diffuse = uAmbient + vVertexLight;
    vec3 spec = vec3(0.0);
    float shininess = mix(8.0, 256.0, uSmoothness);
#ifdef PIXEL_LIGHTS
    for (int i = 0; i < PIXEL_LIGHTS; ++i) {
#else
    for (int i = 0; i < uPixelLights; ++i) {
#endif
        int type = int(uLightPos[i].w + 0.5);
        vec3 toL = uLightPos[i].xyz - vWorld;
        float dist = length(toL);
        vec3 L = type == 2 ? -uLightDir[i].xyz : toL / max(dist, 1e-4);
        float x = clamp(1.0 - dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
        float att = type == 2 ? 1.0 : x * x;
        if (type == 1) att *= smoothstep(uLightDir[i].w, uLightExtra[i].x, dot(-L, uLightDir[i].xyz));
        if (i == uShadowIndex) att *= shadow;
        float ndl = max(dot(n, L), 0.0);
        diffuse += uLightColor[i].rgb * (ndl * att);
        vec3 h = normalize(L + view);
        spec += uLightColor[i].rgb * (pow(max(dot(n, h), 0.0), shininess) * att * ndl);
    }
    col = base.rgb * diffuse + spec * (uSmoothness * 0.6);
#endif
    col += uEmission;
#if FOG > 0
    float f = fogFactor(length(vWorld - uCameraPos));
    col = uAdditive == 1 ? col * f : mix(uFogColor, col, f);
#endif
    oColor = vec4(col, base.a);
#endif
}
)";
const char* const meshFragment = meshFragmentSource.c_str();

const char* const dynamicVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a);
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const std::string dynamicFragmentSource = std::string(R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTex;
uniform int uTexDecode;
uniform int uAdditive;
uniform float uBoost;         // HDR brightness of glowing things
uniform vec3 uCameraPos;
uniform vec4 uFogParams;
uniform vec3 uFogColor;

)") + fogFactorSource + R"(
void main() {
    vec4 c = vColor;
#ifdef HAS_TEX
    vec4 t = texture(uTex, vUv);
    t.rgb = uTexDecode == 1 ? pow(t.rgb, vec3(2.2)) : t.rgb;
    c *= t;
#elif defined(SOFT_DOT)
    float a = clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0);
    c.a *= a * a;
#endif
    c.rgb *= uBoost;
#if FOG > 0
    float f = fogFactor(length(vWorld - uCameraPos));
    c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
#endif
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";
const char* const dynamicFragment = dynamicFragmentSource.c_str();

const char* const fullscreenVertex = R"(
out vec2 vUv;
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    vNdc = p * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec2 vUv;
in vec2 vNdc;
layout(location = 0) out vec4 oColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogAmount;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    oColor = vec4(mix(c, uFogColor, uFogAmount), 1.0);
}
)";

const char* const postFragment = R"(
in vec2 vUv;
in vec2 vNdc;
layout(location = 0) out vec4 oColor;
uniform sampler2D uScene;
uniform vec2 uOutSize;
uniform float uExposure;
uniform float uVignette;
uniform float uVignetteSmooth;
uniform vec3 uVignetteColor;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uTint;
uniform float uScan;
uniform float uScanCount;
uniform float uNoise;
uniform float uShift;
uniform float uBleed;
uniform float uGlitch;
uniform float uWarp;
uniform float uPosterize;
uniform float uTime;

float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// Linear below the knee, a soft shoulder above it: authored colours stay as authored,
// bright lamps and emissive screens roll off instead of clipping.
vec3 shoulder(vec3 x) {
    const float k = 0.8;
    vec3 over = max(x - k, 0.0);
    return min(x, vec3(k)) + (1.0 - k) * (1.0 - exp(-over / (1.0 - k)));
}

void main() {
    vec2 uv = vUv;
#ifdef RETRO
    // A curved tube: barrel warp, black past its edge.
    vec2 c = uv * 2.0 - 1.0;
    c *= 1.0 + uWarp * 0.3 * dot(c, c);
    c /= 1.0 + uWarp * 0.3;
    uv = c * 0.5 + 0.5;
    float inside = uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0 ? 0.0 : 1.0;
#endif
#ifdef RETRO_FULL
    float band = floor(uv.y * uOutSize.y / 6.0);
    float tick = floor(uTime * 14.0);
    uv.x += hash(vec2(band, tick)) < uGlitch * 0.12 ? (hash(vec2(tick, band)) - 0.5) * 0.12 * uGlitch : 0.0;
    vec2 px = vec2(1.0 / uOutSize.x, 0.0);
    vec3 col = vec3(texture(uScene, uv - px * uShift).r, texture(uScene, uv).g, texture(uScene, uv + px * uShift).b);
    vec3 smear = texture(uScene, uv - px * 2.5).rgb + texture(uScene, uv - px * 5.0).rgb;
    col = mix(col, (col + smear) / 3.0, uBleed);
#else
    vec3 col = texture(uScene, uv).rgb;
#endif
    col = shoulder(max(col, vec3(0.0)) * uExposure);
    col = pow(col, vec3(1.0 / 2.2));

    float l = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(l), col, uSaturation);
    col = (col - 0.5) * uContrast + 0.5;
    col *= uTint;

    float dist = length(vUv - 0.5) * 1.41421;
#ifdef LIGHT_POST
    float v = clamp(uVignette * dist * dist * 1.6, 0.0, 1.0);  // the middle of the smoothness range
#else
    float v = clamp(uVignette * pow(dist, mix(3.0, 1.2, uVignetteSmooth)) * 1.6, 0.0, 1.0);
#endif
    col = mix(col, uVignetteColor, v);

#ifdef RETRO
    col *= 1.0 - uScan * 0.5 * (1.0 - cos(vUv.y * uScanCount * 6.28318));
    col += (hash(vUv * uOutSize + fract(uTime * 7.31) * 100.0) - 0.5) * uNoise * 0.3;
    col = uPosterize >= 2.0 ? floor(col * (uPosterize - 1.0) + 0.5) / (uPosterize - 1.0) : col;
    col *= inside;
#endif
#ifndef LIGHT_POST
    // Dither away banding in the dark gradients fog leaves.
    col += (hash(gl_FragCoord.xy + fract(uTime) * 17.0) - 0.5) / 255.0;
#endif
    oColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
)";

const char* const uiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTex;
uniform int uEncode;          // the texture decodes to linear: back to display values
void main() {
    vec4 t = texture(uTex, vUv);
    if (uEncode == 1) t.rgb = pow(t.rgb, vec3(1.0 / 2.2));
    oColor = t * vColor;
}
)";

const char* const shadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* const shadowFragment = R"(
void main() {}
)";

}  // namespace engine::shaders
