// Replays the config.toml fuzz corpus with seeded mutations: no input may crash the reader, and
// whatever loads must survive its own writer.
#include "fuzz/config/ConfigFuzzBody.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

// Runs the fuzz body over a default model's written text and each file of the corpus directory,
// first unchanged and then in 1500 edited copies, stopping at the first text the body rejects. One
// generator with a fixed seed serves all inputs in turn, so the edits a seed gets depend on its
// place in the directory listing, whose order the standard leaves open.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds{
        Configurations::ConfigurationToml::Write(Configurations::ConfigurationModel{}, ConfigFuzz::Comment, "n")};
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_CONFIG_CORPUS_DIR)) {
        seeds.push_back(TestSupport::ReadFile(entry.path()));
    }
    return seeds;
}

bool RunText(const std::string& text) {
    return ConfigFuzz::Run(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(ConfigurationFuzzReplay, SeedsAndMutationsNeitherCrashNorLoseValues) {
    // The list contains a NUL, so its length comes from sizeof less the terminator; strlen would
    // lose the last three bytes.
    static constexpr char specials[] = "[]{}=\"'\\\n#.,-+eE0123456789tfn\x00\xff\xc3";
    std::mt19937 random(20261228);
    for (const std::string& seed : Seeds()) {
        ASSERT_TRUE(RunText(seed)) << seed;
        for (int i = 0; i < 1500; ++i) {
            std::string text = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            // An erase or resize at 0 can empty the text, and the next random() % 0 would be
            // undefined.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                switch (random() % 4) {
                case 0: text[at] = specials[random() % (sizeof specials - 1)]; break;
                case 1: text.insert(at, 1, specials[random() % (sizeof specials - 1)]); break;
                case 2: text.erase(at, 1 + random() % 8); break;
                default: text.resize(at); break;
                }
            }
            ASSERT_TRUE(RunText(text)) << "mutation " << i << " of a seed:\n" << text;
        }
    }
}

} // namespace
