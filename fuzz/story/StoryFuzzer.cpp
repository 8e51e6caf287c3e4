// libFuzzer target over the story script parser.
#include "fuzz/story/StoryFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoryFuzz::Run(data, size);
    return 0;
}
