// kso: the command-line packer of KSO songs ("kso pack", "kso info").
#include "native/sonvare/api/SonvareBase.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/AudioEncoder.h"
#include "native/sonvare/format/KsoFile.h"
#include "native/sonvare/format/MemoryAudioFile.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Sonvare::Native;

// Packs an audio file into a KSO song or prints the header of one, with one command per run. main
// strips the command name and hands the remaining arguments to Pack or Info, whose return value
// becomes the exit code. Argument mistakes travel up as UsageError and end in exit code 2 with the
// usage text, while a std::exception ends in exit code 1 with its message alone. Pack builds the
// whole song in memory before it writes, then prints its summary from the header parsed back out
// of those bytes.
constexpr const char* Usage =
    "usage:\n"
    "  kso pack INPUT OUTPUT.kso [--codec opus|vorbis|flac] [--quality 0..1, default 0.3]\n"
    "                            [--preview-start SECONDS] [--preview-length SECONDS]\n"
    "  kso info FILE.kso\n"
    "Packs a WAV, FLAC, Ogg or MP3 file into a KSO song (Ogg Opus at 48 kHz by default; without a\n"
    "preview length the whole song is the preview), or prints the header of a KSO song.\n";

// A failure to report with the usage text.
struct UsageError {
    // UsageError does not derive from std::exception, so main's two handlers stay separate and
    // only this one prints the usage text.
    std::string message;
};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that did not open leaves it failed, so this one test also reports a path
    // that cannot be created.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

double Number(std::string_view option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "1.5" ends at the terminator and passes,
    // "1.5s" ends at the s, and "abc" does not move at all. The finite test turns away "inf" and
    // "nan", which strtod accepts.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0)
        throw UsageError{fmt::format("{} takes a number of 0 or more, not \"{}\"", option, text)};
    return value;
}

std::string Seconds(uint64_t samples, uint32_t rate) {
    // A rate of 0 gives "0.000 s" instead of a division by zero; 72000 samples at 48000 Hz give
    // "1.500 s".
    return fmt::format("{:.3f} s", rate > 0 ? static_cast<double>(samples) / rate : 0.0);
}

int Pack(const std::vector<std::string>& args) {
    if (args.size() < 2)
        throw UsageError{"pack needs an input and an output file"};
    KsoCodec codec = KsoCodec::OggOpus;
    double quality = 0.3;
    // The preview times stay in seconds until the input is decoded, because its sample rate is not
    // known before that.
    std::optional<double> previewStart;
    std::optional<double> previewLength;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Options come in pairs after the two file names, so a trailing option without a value
        // fails here, even an unknown one.
        if (i + 1 >= args.size())
            throw UsageError{option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--codec") {
            if (value == "opus")
                codec = KsoCodec::OggOpus;
            else if (value == "vorbis")
                codec = KsoCodec::OggVorbis;
            else if (value == "flac")
                codec = KsoCodec::Flac;
            else
                throw UsageError{"unknown codec \"" + value + "\""};
        } else if (option == "--quality") {
            quality = Number(option, value);
            // Number has already refused negative values, so only the upper end is left to test.
            if (quality > 1)
                throw UsageError{"--quality runs from 0 to 1"};
        } else if (option == "--preview-start") {
            previewStart = Number(option, value);
        } else if (option == "--preview-length") {
            previewLength = Number(option, value);
        } else {
            throw UsageError{"unknown option " + option};
        }
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>(ReadFile(args[0]));
    MemoryAudioFile input(bytes, 0, bytes->size());
    auto song = input.Decode(0, -1);
    const double rate = song->SampleRate();
    // Converts at the input's rate, so 1.5 s of a 44100 Hz file is sample 66150. An option that
    // was not given becomes 0, which for the length means the whole song.
    const auto toSamples = [rate](std::optional<double> seconds) {
        return seconds ? static_cast<uint64_t>(std::llround(*seconds * rate)) : 0;
    };
    const uint64_t start = toSamples(previewStart);
    // This needs the decoded length, so it comes after the input is read but before the output
    // file is touched. A start exactly at the end passes.
    if (start > static_cast<uint64_t>(song->Frames()))
        throw UsageError{"--preview-start lies after the end of the song"};
    const auto kso = BuildKso(*song, codec, start, toSamples(previewLength), quality);
    WriteFile(args[1], kso);
    // The codec may change the sample rate, so the times printed below use the rate in the new
    // header, not the input's.
    const KsoHeader header = ParseKsoHeader(kso);
    std::printf("%s: %s, %u Hz, %u channels, %s, preview %s + %s, %zu bytes\n", args[1].c_str(),
                std::string(ToString(header.codec)).c_str(), header.sampleRate, header.channels,
                Seconds(header.length, header.sampleRate).c_str(),
                Seconds(header.previewStart, header.sampleRate).c_str(),
                Seconds(header.EffectivePreviewLength(), header.sampleRate).c_str(), kso.size());
    return 0;
}

int Info(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw UsageError{"info needs one KSO file"};
    const auto bytes = ReadFile(args[0]);
    const KsoHeader h = ParseKsoHeader(bytes);
    std::printf("file:           %s\n", args[0].c_str());
    std::printf("version:        %u (header %u bytes)\n", h.version, h.headerSize);
    std::printf("codec:          %s\n", std::string(ToString(h.codec)).c_str());
    std::printf("sample rate:    %u Hz\n", h.sampleRate);
    std::printf("channels:       %u\n", h.channels);
    std::printf("length:         %llu samples (%s)\n", static_cast<unsigned long long>(h.length),
                Seconds(h.length, h.sampleRate).c_str());
    std::printf("preview start:  %llu samples (%s)\n", static_cast<unsigned long long>(h.previewStart),
                Seconds(h.previewStart, h.sampleRate).c_str());
    // A stored preview length of 0 stands for the whole song, so the effective length is printed
    // and the note tells the two cases apart.
    std::printf("preview length: %llu samples (%s)%s\n",
                static_cast<unsigned long long>(h.EffectivePreviewLength()),
                Seconds(h.EffectivePreviewLength(), h.sampleRate).c_str(),
                h.previewLength == 0 ? ", the whole song" : "");
    std::printf("payload:        %llu bytes\n", static_cast<unsigned long long>(h.payloadSize));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty())
            throw UsageError{"no command"};
        const std::string command = args.front();
        // With the command gone, args[0] is the first file name for both Pack and Info.
        args.erase(args.begin());
        if (command == "pack")
            return Pack(args);
        if (command == "info")
            return Info(args);
        // Help that was asked for goes to stdout with exit code 0; the same text after a mistake
        // goes to stderr with 2.
        if (command == "--help" || command == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kso: %s\n%s", e.message.c_str(), Usage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kso: %s\n", e.what());
        return 1;
    }
}
