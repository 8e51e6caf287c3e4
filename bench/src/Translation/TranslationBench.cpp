// Template parsing and Lang.Get rendering with arguments, fallbacks and formats.
#include "engine/content/Resources.h"
#include "src/Translation/LanguageManager.h"
#include "src/Translation/StringTemplate.h"

#include <benchmark/benchmark.h>

namespace {

void Setup() {
    auto& manager = Translation::LanguageManager::Instance();
    if (!manager.Initialized()) {
        Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
        manager.Initialize(Translation::LanguageType::YueTraditionalMO);
    }
}

void ParseTemplate(benchmark::State& state) {
    const std::string text = "Score {score:N0}, accuracy {acc:P2} \\{literal\\} and {nested.inner} at {when}";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Translation::StringTemplateParser::Parse(text));
    }
}
BENCHMARK(ParseTemplate);

// A key found at the end of the longest chain, with one nested key and a plain argument.
void RenderWithFallbackAndArgument(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Translation::Lang::Get("nested.outer", "name", "Ada"));
    }
}
BENCHMARK(RenderWithFallbackAndArgument);

void RenderFormattedNumbers(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Translation::Lang::Get("score.line", "score", 1234567, "acc", 0.98765));
    }
}
BENCHMARK(RenderFormattedNumbers);

} // namespace
