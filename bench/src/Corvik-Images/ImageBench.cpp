// Hot paths of the images: decoding a 2048 x 2048 Veximg to RGBA, with and without transparency.
#include "engine/render/Texture.h"
#include "native/corvik/Corvik.h"
#include "native/corvik/api/CorvikImage.h"
#include "src/Corvik/Images/Veximg.h"
#include "tools/veximg/VeximgPacker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kSide = 2048;

// A background-like picture: gradients, rings and fine stripes; translucent towards one side.
Engine::PixelImage Background(bool translucent) {
    Engine::PixelImage image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double u = static_cast<double>(x) / kSide, v = static_cast<double>(y) / kSide;
            const double ring = std::sin(std::hypot(u - 0.4, v - 0.6) * 60.0);
            auto& c = image.At(x, y);
            c.r = static_cast<std::uint8_t>(100 + 90 * ring * u + 50 * v);
            c.g = static_cast<std::uint8_t>(80 + 120 * v);
            c.b = static_cast<std::uint8_t>(140 + 100 * std::sin(9.0 * u) * (x % 64 < 2 ? 0.2 : 1.0));
            c.a = translucent ? static_cast<std::uint8_t>(std::min(255.0, 400.0 * u)) : 255;
        }
    }
    return image;
}

// Packed once per kind (encoding a picture this size takes a few seconds).
const std::vector<std::uint8_t>& Container(bool translucent) {
    static std::map<bool, std::vector<std::uint8_t>> containers;
    auto& container = containers[translucent];
    if (container.empty()) {
        Tools::Veximg::PackOptions options;
        options.speed = 8;
        container = Tools::Veximg::Pack(Background(translucent), options);
    }
    return container;
}

// From the container bytes to RGBA rows: parse, decode both payloads, convert.
void BM_DecodeToRgba(benchmark::State& state) {
    const bool translucent = state.range(0) != 0;
    const auto& container = Container(translucent);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        CorvikHandle image = nullptr;
        if (CorvikImageVeximgCreate(&image, container.data(), container.size()) != 0 ||
            CorvikImageVeximgDecodeToRGBA32(image, rgba.data(), rgba.size(), 1) != 0) {
            state.SkipWithError("decode failed");
            break;
        }
        CorvikImageVeximgDestroy(&image);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["container_kib"] = static_cast<double>(container.size()) / 1024;
    state.counters["megapixels_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeToRgba)->Arg(0)->Arg(1)->ArgNames({"alpha"})->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the conversion of decoded planes to RGBA rows (the payloads decoded once before).
void BM_PlanesToRgba(benchmark::State& state) {
    const auto& container = Container(true);
    CorvikHandle image = nullptr;
    CorvikImageVeximgCreate(&image, container.data(), container.size());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    CorvikImageVeximgDecodeToRGBA32(image, rgba.data(), rgba.size(), 1);
    for (auto _ : state) {
        CorvikImageVeximgDecodeToRGBA32(image, rgba.data(), rgba.size(), 1);
        benchmark::DoNotOptimize(rgba.data());
    }
    CorvikImageVeximgDestroy(&image);
    state.counters["megapixels_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanesToRgba)->Unit(benchmark::kMillisecond);

// The game's path: a shared image through the binding into an engine texture.
void BM_ToTexture2D(benchmark::State& state) {
    const auto& container = Container(true);
    int round = 0;
    for (auto _ : state) {
        auto image = Corvik::Images::Veximg::FromBytes("bench/" + std::to_string(round++), container);
        benchmark::DoNotOptimize(image->ToTexture2D());
        image->Dispose();
    }
}
BENCHMARK(BM_ToTexture2D)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
