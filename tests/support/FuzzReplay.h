// Replays a fuzz target's body in the unit tests: its seed corpus, then seeded mutations of each seed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace TestSupport {

// The files of a corpus folder, in name order so that a replay is the same on every run.
inline std::vector<std::vector<std::uint8_t>> CorpusSeeds(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// One to three damages of a few kinds: flipped bits, bytes set to edge values, cuts, insertions
// and a copied run.
inline std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& random) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    static constexpr std::uint8_t edges[] = {0, 1, 0x7F, 0x80, 0xFE, 0xFF};
    const int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        switch (pick(5)) {
        case 0:
            if (!bytes.empty())
                bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
            break;
        case 1:
            if (!bytes.empty())
                bytes[pick(bytes.size())] = edges[pick(std::size(edges))];
            break;
        case 2:
            bytes.resize(pick(bytes.size() + 1));
            break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)),
                         static_cast<std::uint8_t>(pick(256)));
            break;
        case 4:
            if (bytes.size() >= 2 && bytes.size() < 1u << 16) {
                const std::size_t from = pick(bytes.size()), length = 1 + pick(std::min<std::size_t>(64, bytes.size() - from));
                const std::vector<std::uint8_t> run(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)), run.begin(), run.end());
            }
            break;
        }
    }
    return bytes;
}

// Runs body over every seed and perSeed mutations of it, from a fixed random seed.
inline void ReplayWithMutations(const std::vector<std::vector<std::uint8_t>>& seeds, int perSeed,
                                const std::function<void(const std::uint8_t*, std::size_t)>& body) {
    std::mt19937 random(20251228);
    for (const auto& seed : seeds) {
        body(seed.data(), seed.size());
        for (int i = 0; i < perSeed; ++i) {
            const auto mutated = Mutate(seed, random);
            body(mutated.data(), mutated.size());
        }
    }
}

} // namespace TestSupport
