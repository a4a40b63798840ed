#pragma once
// GLSL sources of the renderer, written once for GLSL 3.30 core and GLSL ES 3.00: the
// renderer puts the "#version" line (and ES precision lines) in front at load.
namespace engine::shaders {

extern const char* const meshVertex;
extern const char* const meshFragment;
extern const char* const dynamicVertex;
extern const char* const dynamicFragment;
extern const char* const fullscreenVertex;
extern const char* const skyFragment;
extern const char* const postFragment;
extern const char* const uiVertex;
extern const char* const uiFragment;
extern const char* const shadowVertex;
extern const char* const shadowFragment;

}  // namespace engine::shaders
