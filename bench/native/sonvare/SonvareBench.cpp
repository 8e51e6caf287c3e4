// libSonvare benchmarks: mixer cost per block, full-song KSO decode, song-time jitter.
#include "native/sonvare/Sonvare.h"
#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/AudioEncoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Sonvare::Native::AudioData;
using Sonvare::Native::KsoCodec;
using Clock = std::chrono::steady_clock;

constexpr double Rate = 48000;
constexpr int Block = 256;

void Check(int64_t status, const char* what) {
    if (status < 0)
        throw std::runtime_error(std::string(what) + " failed with status " + std::to_string(status));
}

std::shared_ptr<AudioData> Tone(double rate, int64_t frames, double hz) {
    auto data = AudioData::Create(2, frames, rate);
    for (int c = 0; c < 2; ++c)
        for (int64_t i = 0; i < frames; ++i)
            data->Channel(c)[i] =
                0.25f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * (i + c * 7) / rate));
    return data;
}

SonvareHandle BufferOf(const AudioData& data) {
    const auto wav = Sonvare::Native::EncodeAudio(data, KsoCodec::Wav);
    SonvareHandle reader = nullptr;
    SonvareHandle buffer = nullptr;
    Check(SonvareAudioJuceAudioFormatReaderCreate(&reader, wav.data(), wav.size()), "reader");
    Check(SonvareAudioJuceAudioBufferCreateFromFile(&buffer, 0, reader), "buffer");
    SonvareAudioJuceAudioFormatReaderDestroy(&reader);
    return buffer;
}

// One 256-frame block of the manual Null device with 64 sounding voices and 2 playing songs. Arg 0:
// voices at the device rate (copied); arg 1: voices at 44.1 kHz (interpolated). The budget counter is
// the share of the block's real-time length (5.33 ms) that rendering it took.
void MixerBlock(benchmark::State& state) {
    const bool interpolated = state.range(0) == 1;
    SonvareHandle manager = nullptr;
    Check(SonvareAudioJuceDeviceManagerCreate(&manager), "manager");
    Check(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), "type");
    Check(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(manager, "Null Output (Manual Clock)"),
          "name");
    Check(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, Block), "buffer size");

    const double voiceRate = interpolated ? 44100 : Rate;
    SonvareHandle effect = BufferOf(*Tone(voiceRate, static_cast<int64_t>(voiceRate * 10), 660));
    std::vector<SonvareHandle> soundPlayers(4);
    for (auto& player : soundPlayers) {
        Check(SonvareAudioJuceSoundPlayerCreate(&player, 0.2f), "sound player");
        Check(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), "add sound player");
    }
    SonvareHandle song = BufferOf(*Tone(Rate, static_cast<int64_t>(Rate * 30), 440));
    std::vector<SonvareHandle> songPlayers(2);
    for (auto& player : songPlayers) {
        Check(SonvareAudioJuceAudioSourcePlayerCreate(&player, 0.5f), "song player");
        Check(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), "add song player");
        Check(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player, song, static_cast<int32_t>(Rate)),
              "song");
        Check(SonvareAudioJuceAudioSourcePlayerSetLoop(player, 1), "loop");
        Check(SonvareAudioJuceAudioSourcePlayerResume(player, 0), "play");
    }
    auto trigger = [&] {
        for (int voice = 0; voice < 64; ++voice)
            Check(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(soundPlayers[voice % 4], effect), "voice");
    };
    std::vector<float> out(Block * 2);
    trigger();
    // The voices last 10 s (1875 blocks); they are played again, untimed, before they end.
    constexpr int BlocksPerRound = 1800;
    constexpr int DrainBlocks = 100;
    int block = 0;
    Clock::duration rendering{};
    int64_t rendered = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Check(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, Block, out.data()), "render");
        rendering += Clock::now() - start;
        ++rendered;
        benchmark::DoNotOptimize(out.data());
        if (++block == BlocksPerRound) {
            state.PauseTiming();
            for (int i = 0; i < DrainBlocks; ++i)
                Check(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, Block, out.data()), "drain");
            trigger();
            block = 0;
            state.ResumeTiming();
        }
    }
    const double blockNanos = 1e9 * Block / Rate;
    const double perBlock =
        std::chrono::duration<double, std::nano>(rendering).count() / static_cast<double>(rendered);
    state.counters["budget_%"] = 100.0 * perBlock / blockNanos;
    state.counters["us_per_block"] = perBlock / 1000.0;

    for (auto& player : songPlayers)
        SonvareAudioJuceAudioSourcePlayerDestroy(&player);
    for (auto& player : soundPlayers)
        SonvareAudioJuceSoundPlayerDestroy(&player);
    SonvareAudioJuceAudioBufferDestroy(&song);
    SonvareAudioJuceAudioBufferDestroy(&effect);
    SonvareAudioJuceDeviceManagerDestroy(&manager);
}
BENCHMARK(MixerBlock)->Arg(0)->Arg(1)->ArgName("interpolated_voices");

// The full-song decode of a 3-minute stereo Ogg Opus KSO song (about 160 kbit/s).
void KsoFullSongDecode(benchmark::State& state) {
    static const std::vector<uint8_t> kso = [] {
        auto song = Tone(Rate, static_cast<int64_t>(Rate * 180), 440);
        // Some noise so that the encoder has real work, not a single tone.
        uint32_t seed = 12345;
        for (int c = 0; c < 2; ++c)
            for (int64_t i = 0; i < song->Frames(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                song->Channel(c)[i] += 0.05f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
            }
        return Sonvare::Native::BuildKso(*song, KsoCodec::OggOpus, 0, 0);
    }();
    SonvareHandle player = nullptr;
    Check(SonvareAudioJuceKSOSourcePlayerCreate(&player, kso.data(), kso.size(), 1.0f), "kso player");
    for (auto _ : state) {
        Check(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), "decode");
        state.PauseTiming();
        Check(SonvareAudioJuceKSOSourcePlayerReleaseFullSong(player), "release");
        state.ResumeTiming();
    }
    state.counters["kso_bytes"] = static_cast<double>(kso.size());
    state.counters["realtime_x"] =
        benchmark::Counter(180.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SonvareAudioJuceKSOSourcePlayerDestroy(&player);
}
BENCHMARK(KsoFullSongDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10 s of a song on the paced Null device, its Time read every 250 µs from another thread. The paced
// device's sample clock is exactly linear in real time, so the spread of the readings around their
// best-fit line is the jitter of the interpolated song time. Counters in milliseconds.
void SongTimeJitter(benchmark::State& state) {
    for (auto _ : state) {
        SonvareHandle manager = nullptr;
        Check(SonvareAudioJuceDeviceManagerCreate(&manager), "manager");
        Check(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), "type");
        Check(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, Block), "buffer size");
        SonvareHandle song = BufferOf(*Tone(Rate, static_cast<int64_t>(Rate * 12), 440));
        SonvareHandle player = nullptr;
        Check(SonvareAudioJuceAudioSourcePlayerCreate(&player, 1.0f), "player");
        Check(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), "add");
        Check(SonvareAudioJuceAudioSourcePlayerSetAudioBuffer(player, song, static_cast<int32_t>(Rate)),
              "song");
        // Let the clock's loop settle on the device's pace before the song starts.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Check(SonvareAudioJuceAudioSourcePlayerResume(player, 1), "play");
        std::vector<double> t;
        std::vector<double> position;
        int backwards = 0;
        const auto begin = Clock::now();
        double last = 0;
        while (Clock::now() - begin < std::chrono::seconds(10)) {
            double time = 0;
            Check(SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(player, &time), "time");
            const double now = std::chrono::duration<double>(Clock::now() - begin).count();
            if (time < last)
                ++backwards;
            last = time;
            if (time > 0.1) {
                t.push_back(now);
                position.push_back(time);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        // Least-squares line through (t, position).
        const double n = static_cast<double>(t.size());
        double st = 0, sp = 0, stt = 0, stp = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            st += t[i];
            sp += position[i];
            stt += t[i] * t[i];
            stp += t[i] * position[i];
        }
        const double slope = (n * stp - st * sp) / (n * stt - st * st);
        const double offset = (sp - slope * st) / n;
        double sumSquares = 0;
        double worst = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double residual = position[i] - (offset + slope * t[i]);
            sumSquares += residual * residual;
            worst = std::max(worst, std::fabs(residual));
        }
        state.counters["jitter_rms_ms"] = 1000 * std::sqrt(sumSquares / n);
        state.counters["jitter_max_ms"] = 1000 * worst;
        state.counters["slope"] = slope;
        state.counters["readings"] = n;
        state.counters["backwards"] = backwards;
        SonvareAudioJuceAudioSourcePlayerDestroy(&player);
        SonvareAudioJuceAudioBufferDestroy(&song);
        SonvareAudioJuceDeviceManagerDestroy(&manager);
    }
}
BENCHMARK(SongTimeJitter)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
