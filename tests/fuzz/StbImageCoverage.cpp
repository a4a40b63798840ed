// The PNG harness compiles Debian's stb_image into itself, instrumented, so the fuzzer sees
// the decoder's branches; its definitions take the place of the shared library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
