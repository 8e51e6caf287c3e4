// The chart tool's work on chart files.
#include "tools/chart/ChartTool.h"

#include "src/Common/Util/InvariantNumber.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Tools::Chart {

namespace {

using namespace Corvik::Beatmaps;
using Corvik::Binding::BindingC;

// Reads chart files, loads them through the Corvik loader, and describes or converts them. A
// ChartFile keeps the stored bytes and a flag taken from their four-byte prefix, and Load hands
// both to the loader. A chart that does not load comes back as text in LoadResult, while file and
// codec failures leave as ChartToolException. The reporting functions work from the loaded map,
// and WriteFile puts converted bytes in place by a rename.
constexpr std::uint8_t kZstdMagic[] = {0x28, 0xB5, 0x2F, 0xFD};

// Indexed by the numeric value of AnimationKey, so the order has to stay in step with that enum.
const char* const kKeyNames[] = {"PositionX",
                                 "PositionY",
                                 "Transparency",
                                 "Size",
                                 "Rotation",
                                 "FlowSpeed",
                                 "RelativeX",
                                 "RelativeY",
                                 "LineBodyTransparency",
                                 "LineHeadTransparency",
                                 "StoryBoardWidth",
                                 "StoryBoardHeight",
                                 "Speed",
                                 "WholeTransparency",
                                 "SBLBX",
                                 "SBLBY",
                                 "SBRBX",
                                 "SBRBY",
                                 "SBLTX",
                                 "SBLTY",
                                 "SBRTX",
                                 "SBRTY",
                                 "Color",
                                 "VisibleArea"};

// The table covers 0 to 23; a value outside it is shown as a number, so 24 gives "24" rather than
// reading past the end.
std::string KeyName(AnimationKey key) {
    const auto index = static_cast<std::size_t>(key);
    return index < std::size(kKeyNames) ? kKeyNames[index] : std::to_string(index);
}

} // namespace

ChartFile ChartFile::Read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw ChartToolException("cannot read " + path);
    }
    ChartFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        throw ChartToolException("cannot read " + path);
    }
    // The size test comes first so that memcmp stays inside the buffer; an empty or three-byte
    // file counts as plain.
    file.compressed = file.bytes.size() >= sizeof kZstdMagic &&
                      std::memcmp(file.bytes.data(), kZstdMagic, sizeof kZstdMagic) == 0;
    return file;
}

std::vector<std::uint8_t> ChartFile::Plain() const {
    return compressed ? Decompress(bytes) : bytes;
}

std::string ChartFile::Form() const {
    const auto plain = Plain();
    // Steps over blanks and the three byte values of a UTF-8 byte order mark. Nothing is parsed: a
    // chart with only such bytes, or none at all, is "text".
    const auto first = std::find_if(plain.begin(), plain.end(), [](std::uint8_t c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0xEF && c != 0xBB && c != 0xBF;
    });
    return first != plain.end() && (*first == '{' || *first == '[') ? "JSON" : "text";
}

LoadResult Load(const ChartFile& file, const BeatmapContext::EnvironmentMap& env) {
    LoadResult result;
    try {
        // The bytes go in as stored, and the callback tells the context whether it has to
        // decompress them.
        auto context = CorvikBeatmap::LoadBeatmap(
            file.bytes, env, [&](BeatmapContext& c) { c.SetCompressedInput(file.compressed); });
        // The map is moved out of the context's keeping before the context is disposed.
        result.map = context->TakeMap();
        context->Dispose();
    } catch (const BeatmapLoadException& e) {
        // Only a load failure becomes a result with an empty map; other exceptions pass on to the
        // caller.
        result.error = e.FullMessage();
    }
    return result;
}

std::vector<std::string> Warnings(const BeatmapModel& map) {
    std::vector<std::string> warnings;
    const auto checkNumber = [&](std::size_t index, const char* field, const std::string& text,
                                 AnimationKey key) {
        if (!Common::Util::InvariantNumber::ParseFloat(text, Common::Util::NumberStyles::Any)) {
            warnings.push_back(fmt::format("AnimationList[{}].{}: \"{}\" is not a number; {} reads it as 0",
                                           index, field, text, KeyName(key)));
        }
    };
    for (std::size_t i = 0; i < map.AnimationList.size(); ++i) {
        const auto& animation = map.AnimationList[i];
        // Colour values and segments driven by an expression are not plain numbers, so their texts
        // are left unchecked.
        if (animation.Key != AnimationKey::Color && !animation.ValueExpression) {
            checkNumber(i, "FV", animation.FV, animation.Key);
            checkNumber(i, "TV", animation.TV, animation.Key);
        }
        if (animation.I1 < 0) {
            warnings.push_back(
                fmt::format("AnimationList[{}].I1: no target ({}); play skips the segment", i, animation.I1));
        }
    }
    return warnings;
}

float Duration(const BeatmapModel& map) {
    float end = 0;
    for (const auto& note : map.NoteList) {
        end = std::max(end, BeatmapModelExtension::EndTime(note, map));
    }
    // Taken by value because SetRealTime changes the segment and the map is const; the end is then
    // read from the copy.
    for (auto animation : map.AnimationList) {
        BeatmapModelExtension::SetRealTime(animation, map);
        end = std::max(end, animation.To);
    }
    return end;
}

std::string FormatTime(float seconds) {
    const bool negative = seconds < 0;
    const double magnitude = std::fabs(static_cast<double>(seconds));
    // For example, 75.5 splits into 1 minute and 15.5 seconds and gives "1:15.50"; 5.25 gives
    // "0:05.25". The sign is taken off first, so -75.5 gives "-1:15.50" instead of a minus on both
    // parts.
    const auto minutes = static_cast<long long>(magnitude / 60);
    return fmt::format("{}{}:{:05.2f}", negative ? "-" : "", minutes,
                       magnitude - static_cast<double>(minutes) * 60);
}

std::string Summary(const BeatmapModel& map) {
    return fmt::format("{} notes, combo {}, {}", map.NoteCount(), map.ComboCount(),
                       FormatTime(Duration(map)));
}

std::string Describe(const ChartFile& file, const BeatmapModel& map) {
    std::int32_t fakes = 0;
    // Stays empty when there is no real note, which drops the "notes from" line; a plain 0 could
    // not be told from a note that starts at 0.
    std::optional<float> firstNote;
    float lastNoteEnd = 0;
    for (const auto& note : map.NoteList) {
        fakes += note.Fake ? 1 : 0;
        // Fake notes are counted but kept out of the first and last times. Duration, by contrast,
        // takes in the whole note list.
        if (!note.Fake) {
            const float start = BeatmapModelExtension::StartTime(note, map);
            firstNote = firstNote ? std::min(*firstNote, start) : start;
            lastNoteEnd = std::max(lastNoteEnd, BeatmapModelExtension::EndTime(note, map));
        }
    }
    std::string text;
    text += fmt::format("form:          {}{}\n", file.Form(), file.compressed ? ", compressed" : "");
    text += fmt::format("title:         {}\n", map.Title);
    text += fmt::format("composer:      {}\n", map.Composer);
    text += fmt::format("charter:       {}\n", map.Beatmapper);
    text += fmt::format("difficulty:    {} {}\n", map.Difficulty, map.DifficultyValue);
    text += fmt::format("song offset:   {} s\n", map.SongOffset);
    text += fmt::format("lines:         {}\n", map.LineCount);
    text += fmt::format("tempos:        {}\n", map.BPMList.size());
    for (const auto& tempo : map.BPMList) {
        text += fmt::format("  at {:>9}   {} BPM, {} beats per bar\n", FormatTime(tempo.Start), tempo.BPM,
                            tempo.BeatsPerBar);
    }
    text += fmt::format("notes:         {} ({} taps, {} holds, {} drags, {} fractures), {} fake\n",
                        map.NoteCount(), map.TapCount(), map.HoldCount(), map.DragCount(),
                        map.FractureCount(), fakes);
    text += fmt::format("combo:         {}\n", map.ComboCount());
    text += fmt::format("animations:    {}\n", map.AnimationList.size());
    text += fmt::format("storyboards:   {}\n", map.StoryBoardObjects.size());
    if (firstNote) {
        text += fmt::format("notes from:    {} to {}\n", FormatTime(*firstNote), FormatTime(lastNoteEnd));
    }
    text += fmt::format("duration:      {}\n", FormatTime(Duration(map)));
    text += "(in play, the song catalogue gives title, composer, illustrator, charter, difficulty and theme;\n"
            " a chart that leaves them out loads with \"test\" and \"Special\" in their place)\n";
    return text;
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes, int level) {
    const std::size_t size = bytes.size();
    // Room for data that does not shrink, after Zstandard's own bound plus 64 spare bytes. For
    // 1000 bytes this is 1000 + 3 + 63 + 64 = 1130; from 131072 bytes on, the third term is 0.
    std::vector<std::uint8_t> frame(size + (size >> 8) + (size < 131072 ? (131072 - size) >> 11 : 0) + 64);
    const std::int64_t written = BindingC::CompressingCompress(CORVIK_COMPRESSING_ZSTD, bytes.data(), size,
                                                               frame.data(), frame.size(), level);
    if (written < 0) {
        throw ChartToolException("compression failed: " + Corvik::Util::ExitCodeUtil::LastNativeError());
    }
    // The buffer was sized for the worst case, so it is cut to the bytes the codec reports.
    frame.resize(static_cast<std::size_t>(written));
    return frame;
}

std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& frame) {
    // The output size is asked for first, since the buffer has to exist before decompression; a
    // negative answer is an error, not a size.
    const std::int64_t size = BindingC::CompressingDecompressGetTargetBufferSize(CORVIK_COMPRESSING_ZSTD,
                                                                                 frame.data(), frame.size());
    if (size < 0) {
        throw ChartToolException("not a readable Zstandard frame: " +
                                 Corvik::Util::ExitCodeUtil::LastNativeError());
    }
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(size));
    const std::int64_t written = BindingC::CompressingDecompress(CORVIK_COMPRESSING_ZSTD, frame.data(),
                                                                 frame.size(), plain.data(), plain.size());
    if (written < 0) {
        throw ChartToolException("not a readable Zstandard frame: " +
                                 Corvik::Util::ExitCodeUtil::LastNativeError());
    }
    // The count actually written decides the final length, which may be below the size announced.
    plain.resize(static_cast<std::size_t>(written));
    return plain;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            // The temporary file is removed on failure, so a failed write leaves the old target as
            // it was.
            std::remove(partial.c_str());
            throw ChartToolException("cannot write " + path);
        }
    }
    // The stream went out of scope above, so the rename works on a closed file. On POSIX systems
    // it replaces an existing target in one step.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw ChartToolException("cannot write " + path);
    }
}

} // namespace Tools::Chart
