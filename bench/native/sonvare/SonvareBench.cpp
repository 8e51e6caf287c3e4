// libSonvare benchmarks: mixer cost per block, full-song KSO decode, song-time jitter.
#include "native/sonvare/Sonvare.h"
#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/AudioEncoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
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

// Hit sounds of key presses at random moments of 60 Hz and 30 Hz frames, on two manual Null devices
// driven through one simulated timeline: each device renders a 256-frame block one block before it
// is heard (as a paced device does) and the game's frame handles the presses made since the frame
// before. One device starts each sound when the frame handles it (the frame-time path), the other
// at the press's instant plus the lead (a scheduled start). Delay: from the press to its sound's
// first non-zero sample at the speaker. Args: the frame rate, and the lead as frame periods and
// output blocks, plus 1 ms (0 frames + 1 block: one block + 1 ms; 1 frame + 2 blocks: the lead that
// covers the wait for the frame and the block rendered ahead). Counters in milliseconds.
void HitSoundDelay(benchmark::State& state) {
    const double framePeriod = 1e9 / static_cast<double>(state.range(0));
    const double blockNanos = 1e9 * Block / Rate;
    const double lead = framePeriod * static_cast<double>(state.range(1)) +
                        blockNanos * static_cast<double>(state.range(2)) + 1e6;
    constexpr int Presses = 3000;
    struct Device {
        SonvareHandle manager = nullptr;
        SonvareHandle player = nullptr;
        int64_t origin = 0; // the instant at which its first simulated frame is heard
        std::deque<double> waiting; // presses (simulated ns) whose sounds have not been heard yet
        std::vector<double> delays;
        bool silent = true;
    };
    // A 1 ms pulse: its first sample is non-zero.
    auto pulse = AudioData::Create(2, 48, Rate);
    for (int c = 0; c < 2; ++c)
        std::fill_n(pulse->Channel(c), 48, 0.5f);
    SonvareHandle click = BufferOf(*pulse);
    std::vector<float> out(Block * 2);
    for (auto _ : state) {
        Device devices[2]; // 0: frame-time path, 1: scheduled start
        for (Device& d : devices) {
            Check(SonvareAudioJuceDeviceManagerCreate(&d.manager), "manager");
            Check(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(d.manager, "Null"), "type");
            Check(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(d.manager, "Null Output (Manual Clock)"),
                  "name");
            Check(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(d.manager, Block), "buffer size");
            Check(SonvareAudioJuceSoundPlayerCreate(&d.player, 1.0f), "player");
            Check(SonvareAudioJuceDeviceManagerAddAudioCallback(d.manager, d.player), "add");
            Check(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceNextFrameTime(d.manager, &d.origin), "time");
        }
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> within(0.0, 1.0);
        // Simulated time 0 is when block 0 is heard; block j is rendered at (j - 1) blocks.
        int64_t block = 0;
        int64_t frame = 1;
        int pressed = 0;
        double press = -1;
        auto renderDue = [&](double until) {
            while (static_cast<double>(block - 1) * blockNanos <= until) {
                for (Device& d : devices) {
                    Check(SonvareAudioJuceDeviceManagerRenderNullOutput(d.manager, Block, out.data()), "render");
                    for (int i = 0; i < Block; ++i) {
                        const bool sounding = out[2 * static_cast<std::size_t>(i)] != 0.0f;
                        if (sounding && d.silent && !d.waiting.empty()) {
                            const double heard = static_cast<double>(block) * blockNanos + i * 1e9 / Rate;
                            d.delays.push_back(heard - d.waiting.front());
                            d.waiting.pop_front();
                        }
                        d.silent = !sounding;
                    }
                }
                ++block;
            }
        };
        while (pressed < Presses || !devices[0].waiting.empty() || !devices[1].waiting.empty()) {
            const double frameAt = static_cast<double>(frame) * framePeriod;
            // One press in every other frame interval (the sounds never overlap), at a random moment.
            if (pressed < Presses && frame % 2 == 0)
                press = frameAt - framePeriod * within(random);
            renderDue(frameAt);
            if (press >= 0) {
                for (Device& d : devices)
                    d.waiting.push_back(press);
                Check(SonvareAudioJuceSoundPlayerPlayJuceAudioBuffer(devices[0].player, click), "play");
                Check(SonvareAudioJuceSoundPlayerPlayJuceAudioBufferAt(
                          devices[1].player, click, devices[1].origin + static_cast<int64_t>(std::llround(press + lead))),
                      "play at");
                ++pressed;
                press = -1;
            }
            ++frame;
        }
        renderDue(static_cast<double>(frame) * framePeriod + 4 * blockNanos);
        const char* names[2] = {"frame_", "scheduled_"};
        for (int k = 0; k < 2; ++k) {
            auto delays = devices[k].delays;
            std::sort(delays.begin(), delays.end());
            double sum = 0;
            for (const double v : delays)
                sum += v;
            const auto at = [&](double q) {
                return delays[std::min(delays.size() - 1, static_cast<std::size_t>(q * static_cast<double>(delays.size())))] / 1e6;
            };
            const std::string name = names[k];
            state.counters[name + "mean_ms"] = sum / static_cast<double>(delays.size()) / 1e6;
            state.counters[name + "p5_ms"] = at(0.05);
            state.counters[name + "p95_ms"] = at(0.95);
            state.counters[name + "max_ms"] = delays.back() / 1e6;
            state.counters[name + "spread_ms"] = at(0.95) - at(0.05);
        }
        state.counters["lead_ms"] = lead / 1e6;
        state.counters["sounds"] = static_cast<double>(devices[1].delays.size());
        for (Device& d : devices) {
            SonvareAudioJuceSoundPlayerDestroy(&d.player);
            SonvareAudioJuceDeviceManagerDestroy(&d.manager);
        }
    }
    SonvareAudioJuceAudioBufferDestroy(&click);
}
BENCHMARK(HitSoundDelay)
    ->Args({60, 0, 1})
    ->Args({30, 0, 1})
    ->Args({60, 1, 2})
    ->Args({30, 1, 2})
    ->ArgNames({"fps", "lead_frames", "lead_blocks"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
