// Replays the fuzz corpus and seeded mutations of packed pictures through the fuzz target's body.
#include "ImageTestSupport.h"

#include "fuzz/veximg/VeximgFuzzBody.h"

#include <fstream>
#include <iterator>
#include <random>

namespace {

using namespace ImageTest;

// Feeds intact and damaged containers to VeximgFuzz::Run, then checks that the count of live
// native objects is back where it started. Seeds joins the contents of the corpus folder with two
// freshly packed pictures, one of them lossless. The test runs each seed as it is, then 250
// variants that Mutate makes from its own copy. One generator with a fixed start value feeds all
// the edits, so adding a seed changes the mutations of those after it.
std::vector<std::vector<std::uint8_t>> Seeds() {
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(VEXIMG_FUZZ_CORPUS_DIR)) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    Tools::Veximg::PackOptions lossless;
    lossless.lossless = true;
    seeds.push_back(Tools::Veximg::Pack(Illustration(7, 5)));
    seeds.push_back(Tools::Veximg::Pack(Illustration(4, 4), lossless));
    return seeds;
}

// One damage of a few kinds: flipped bits, bytes set, cuts, insertions, header fields replaced.
std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& random) {
    // Gives an index from 0 to n - 1, or 0 for n = 0, where n - 1 would wrap.
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        switch (pick(5)) {
        case 0:
            if (!bytes.empty()) {
                bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            }
            break;
        case 1:
            if (!bytes.empty()) {
                bytes[pick(bytes.size())] = static_cast<std::uint8_t>(pick(256));
            }
            break;
        case 2:
            // The new length lies between 0 and the present size, so later edits may meet an empty
            // vector.
            bytes.resize(pick(bytes.size() + 1));
            break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)),
                         static_cast<std::uint8_t>(pick(256)));
            break;
        case 4: {
            // A header field (width, height or a payload size) set to a value at an edge.
            static constexpr std::size_t fields[] = {16, 20, 24, 32};
            const std::size_t offset = fields[pick(4)];
            const std::uint64_t values[] = {
                0, 1, 2, 0xFFFFFFFFu, bytes.size(), bytes.size() - 41, ~std::uint64_t{0}};
            // Eight bytes are required even for the 4-byte fields: a vector of 26 bytes can be
            // edited at 16 but not at 20.
            if (bytes.size() >= offset + 8) {
                Put(bytes, offset, values[pick(7)], offset < 24 ? 4 : 8);
            }
            break;
        }
        }
    }
    return bytes;
}

TEST(FuzzReplay, CorpusAndMutationsFailCleanly) {
    const auto seeds = Seeds();
    // Two seeds are packed here in any case, so a third proves that the folder gave one.
    ASSERT_GT(seeds.size(), 2u) << "no corpus in " << VEXIMG_FUZZ_CORPUS_DIR;
    const auto before = LiveObjects();
    std::mt19937 random(20240917);
    for (const auto& seed : seeds) {
        VeximgFuzz::Run(seed.data(), seed.size());
        for (int i = 0; i < 250; ++i) {
            const auto mutated = Mutate(seed, random);
            VeximgFuzz::Run(mutated.data(), mutated.size());
        }
    }
    EXPECT_EQ(LiveObjects(), before);
}

} // namespace
