// Parsing our longest episode (target ≤ 2 ms) and laying out a 200-character dialogue line from its
// markup (target ≤ 0.5 ms).
#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Stage/AVGDialogLayout.h"
#include "src/AVG/Tasks/AVGTask.h"
#include "tools/content/Story.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The text is picked once, on the first call, and kept in a function-local static, so later calls
// hand back the same string by reference.
const std::string& LongestEpisode() {
    static const std::string text = [] {
        const auto scripts = Tools::Content::StoryScripts();
        // Length is compared in bytes, and the first of equally long scripts wins. The result is
        // dereferenced unchecked, so there must be at least one script. The lambda returns by
        // value, which copies the text out before the local list is destroyed.
        return std::max_element(scripts.begin(), scripts.end(), [](const auto& a, const auto& b) {
                   return a.text.size() < b.text.size();
               })->text;
    }();
    return text;
}

void ParseLongestEpisode(benchmark::State& state) {
    for (auto _ : state) {
        auto tasks = AVG::AVGTaskParser::Parse(LongestEpisode());
        benchmark::DoNotOptimize(tasks.data());
    }
    // The script ID is parser state that lives outside this function, so it is emptied before
    // other code in the process can see it.
    AVG::AVGTaskParser::CurrentScriptID().clear();
}
BENCHMARK(ParseLongestEpisode)->Unit(benchmark::kMicrosecond);

// 200 characters of mixed Latin words, ideographs, punctuation and markup.
std::string Line200() {
    std::string line;
    const std::string pieces[] = {"The <b>signal</b> ", "雨が降る。", "flickers, ", "<shake>again</shake> ", "and "};
    std::size_t units = 0;
    // Progress is counted in parsed characters, not bytes, because markup and multi-byte text make
    // the two differ. The last piece is added whole, so the line can end slightly above 200.
    for (int i = 0; units < 200; ++i) {
        line += pieces[i % 5];
        units = AVG::AVGDialogData::Parse(line).Characters.size();
    }
    return line;
}

void LayOutDialogueLine200(benchmark::State& state) {
    const std::string line = Line200();
    AVG::AVGDialogLayout::Settings settings;
    settings.MaxX = 1400;
    settings.Spacing = 1;
    settings.LineSpacing = 12;
    // Parsing, building the units and the layout are all timed; only the line and the settings are
    // prepared beforehand.
    for (auto _ : state) {
        const auto data = AVG::AVGDialogData::Parse(line);
        std::vector<AVG::AVGDialogLayout::Unit> units;
        units.reserve(data.Characters.size());
        for (const auto& c : data.Characters)
            units.push_back({c.Char, c.Char.size() > 1 ? 40.0f : 22.0f, 44});
        auto positions = AVG::AVGDialogLayout::Layout(units, settings);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["units"] = static_cast<double>(AVG::AVGDialogData::Parse(line).Characters.size());
}
BENCHMARK(LayOutDialogueLine200)->Unit(benchmark::kMicrosecond);

} // namespace
