/*
 * Passes each libFuzzer input to the shared sound target.
 */
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nightlab_fuzz::sound(data, size);
    return 0;
}
