// content-gen: makes the content pack (songs, charts, chapter data, pictures, sounds) into a folder.
#include "tools/chart/ChartTool.h"
#include "tools/content/Art.h"
#include "tools/content/ChapterData.h"
#include "tools/content/Charts.h"
#include "tools/content/FoolContent.h"
#include "tools/content/GardenContent.h"
#include "tools/content/Music.h"
#include "tools/content/Output.h"
#include "tools/content/Pack.h"
#include "tools/content/SideStoryContent.h"
#include "tools/content/Sounds.h"
#include "tools/content/Story.h"
#include "tools/content/Video.h"
#include "tools/veximg/VeximgPacker.h"

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/AudioEncoder.h"

#include <algorithm>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tools::Content;
namespace fs = std::filesystem;

// The fixed Ogg stream serial of every Opus stream the pack holds.
constexpr std::uint32_t PackOggSerial = 0x4f52564e; // "ORVN"

std::vector<std::uint8_t> PackSong(const SongPlan& plan) {
    const auto audio = RenderSong(plan);
    const auto at = [](double s) { return static_cast<std::uint64_t>(std::llround(s * SongSampleRate)); };
    auto kso = Sonvare::Native::BuildKso(*audio, Sonvare::Native::KsoCodec::OggOpus, at(plan.previewStart),
                                         at(plan.previewLength), 0.3);
    FixOggSerial(kso, 48, PackOggSerial);
    return kso;
}

// Runs jobs on a few threads; each job writes its own files.
void RunAll(const std::vector<std::function<void()>>& jobs, unsigned threads) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::string error;
    std::mutex errorLock;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t i; !failed && (i = next++) < jobs.size();) {
                try {
                    jobs[i]();
                } catch (const std::exception& e) {
                    std::lock_guard lock(errorLock);
                    failed = true;
                    error = e.what();
                }
            }
        });
    for (auto& t : pool)
        t.join();
    if (failed)
        throw std::runtime_error(error);
}

// The files one run writes, so that files an earlier run made and this one no longer makes can go.
class Written {
public:
    explicit Written(fs::path root) : root_(std::move(root)) {}
    template <typename Bytes>
    void operator()(const std::string& path, const Bytes& bytes) {
        {
            // Two generators of one file would race each other and leave whichever ran last.
            std::lock_guard lock(mutex_);
            if (!paths_.insert(path).second)
                throw std::runtime_error("two generators write " + path);
        }
        WriteIfChanged(root_ / path, bytes);
    }
    // Removes what the previous run's list names and this run did not write, then keeps this list.
    void Finish() const {
        const fs::path list = root_ / ".content-gen-files";
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);)
            if (Removable(line) && !paths_.contains(line))
                fs::remove(root_ / line);
        std::string text;
        for (const auto& p : paths_)
            text += p + "\n";
        WriteIfChanged(list, text);
    }

private:
    // Only a relative path that stays inside the folder.
    static bool Removable(const std::string& line) {
        const fs::path p(line);
        if (line.empty() || p.is_absolute())
            return false;
        for (const auto& part : p)
            if (part == "..")
                return false;
        return true;
    }

    fs::path root_;
    std::mutex mutex_;
    std::set<std::string> paths_;
};

void Generate(const fs::path& out, unsigned threads) {
    Written write(out);
    std::vector<std::function<void()>> jobs;
    for (const auto& song : PackEntries()) {
        if (song.nightPlan) {
            jobs.push_back([&write, &song] { write(SongFolder(song) + "/day.kso", PackSong(song.plan)); });
            jobs.push_back([&write, &song] { write(SongFolder(song) + "/night.kso", PackSong(*song.nightPlan)); });
            jobs.push_back([&write, &song] { write(AudioPath(song) + ".ksoaudio", NightSelectorDocument(song)); });
        } else if (song.anomalyPlan) {
            jobs.push_back([&write, &song] { write(SongFolder(song) + "/normal.kso", PackSong(song.plan)); });
            jobs.push_back([&write, &song] { write(SongFolder(song) + "/anomaly.kso", PackSong(*song.anomalyPlan)); });
            jobs.push_back([&write, &song] { write(AudioPath(song) + ".ksoaudio", AnomalySelectorDocument(song)); });
        } else {
            jobs.push_back([&write, &song] { write(AudioPath(song) + ".kso", PackSong(song.plan)); });
        }
        for (const auto& chart : song.charts)
            jobs.push_back([&write, &song, &chart] {
                const std::string text = WriteChart(song, chart);
                const std::vector<std::uint8_t> bytes(text.begin(), text.end());
                const auto loaded = Tools::Chart::Load({bytes, false}, {});
                if (!loaded.map)
                    throw std::runtime_error(chart.id + ": " + loaded.error);
                write(ChartPath(song, chart) + ".bytes", Tools::Chart::Compress(bytes, 19));
            });
    }
    jobs.push_back([&write] { write("Music/ResultLoop.kso", PackSong(ResultLoop())); });
    // The Sundown anomaly's closing track: the Sundown song itself, played from 96 s.
    jobs.push_back([&write] { write("Anomalies/Sundown.kso", PackSong(PackSongPlan("sundown"))); });
    // The result music of the songs tagged "electrode_core".
    jobs.push_back([&write] {
        const SongPlan summary{"electrode_core_summary", "Electrode Core Summary", 100, 4, 16, 55, false, 151, 0, 0};
        write("Anomalies/Electrode Core Summary.kso", PackSong(summary));
    });
    // The glitch sound that carries the Dovezevure story play into the Rei chart.
    jobs.push_back([&write] {
        auto glitch = Sonvare::Native::BuildKso(*RenderReiGlitch(), Sonvare::Native::KsoCodec::OggOpus, 0, 0, 0.3);
        FixOggSerial(glitch, 48, PackOggSerial);
        write("Anomalies/rei_glitch.kso", glitch);
    });
    // The title music is a plain Ogg Opus file: the title's music player loops it from a position.
    jobs.push_back([&write] {
        auto theme =
            Sonvare::Native::EncodeAudio(*RenderSong(TitleTheme()), Sonvare::Native::KsoCodec::OggOpus, 0.4);
        FixOggSerial(theme, 0, PackOggSerial);
        write("Music/Title.bytes", theme);
    });
    jobs.push_back([&write] { write("Catalogue/Chapters.json", WriteChapterData()); });
    for (auto& picture : PackPictures())
        jobs.push_back([&write, picture] {
            const Engine::PixelImage image = picture.draw();
            if (picture.veximg) {
                Tools::Veximg::PackOptions options;
                options.quality = 82;
                write(picture.path + ".bytes", Tools::Veximg::Pack(image, options));
            } else {
                write(picture.path + ".png", image.EncodePng());
            }
        });
    for (auto& sound : PackSounds())
        jobs.push_back([&write, sound] { write(sound.path + ".bytes", EncodeWav16(*sound.render())); });
    jobs.push_back([&write] { write("PV/DuvorudIzo-android.webm", EncodeClip()); });
    jobs.push_back([&write] {
        auto soundtrack = Sonvare::Native::EncodeAudio(*RenderClipSound(), Sonvare::Native::KsoCodec::OggOpus, 0.4);
        FixOggSerial(soundtrack, 0, PackOggSerial);
        write("PV/DuvorudIzo-audio.bytes", soundtrack);
    });
    // The April-fools duck shop: its chart, the intro (plain Ogg Opus) and drop (KSO) loops, voices
    // and pictures.
    jobs.push_back([&write] { write("Fool/Chart.json", FoolChartText()); });
    jobs.push_back([&write] {
        auto intro = Sonvare::Native::EncodeAudio(*RenderSong(FoolIntro()), Sonvare::Native::KsoCodec::OggOpus, 0.4);
        FixOggSerial(intro, 0, PackOggSerial);
        write("Fool/Intro.bytes", intro);
    });
    jobs.push_back([&write] { write("Fool/Drop.kso", PackSong(FoolDrop())); });
    for (auto& sound : FoolSounds())
        jobs.push_back([&write, sound] { write(sound.path + ".bytes", EncodeWav16(*sound.render())); });
    for (auto& picture : FoolPictures())
        jobs.push_back([&write, picture] { write(picture.path + ".png", picture.draw().EncodePng()); });
    for (const auto& script : StoryScripts())
        jobs.push_back([&write, script] {
            write(StoryScriptPath(script.key) + ".bytes",
                  Tools::Chart::Compress({script.text.begin(), script.text.end()}, 19));
        });
    jobs.push_back([&write] { write("AVG/StoryList.json", WriteStoryList()); });
    jobs.push_back([&write] { write("Localization/story.yaml", WriteStoryCatalogue()); });
    for (auto& track : StoryTracks())
        jobs.push_back([&write, track] {
            auto bytes = Sonvare::Native::EncodeAudio(*track.render(), Sonvare::Native::KsoCodec::OggOpus, 0.4);
            FixOggSerial(bytes, 0, PackOggSerial);
            write(track.path + ".bytes", bytes);
        });
    // The garden's pictures and sounds.
    for (auto& picture : GardenPictures())
        jobs.push_back([&write, picture] { write(picture.path + ".png", picture.draw().EncodePng()); });
    for (auto& sound : GardenSounds())
        jobs.push_back([&write, sound] { write(sound.path + ".bytes", EncodeWav16(*sound.render())); });
    for (const auto& [path, text] : TipFiles())
        jobs.push_back([&write, path, text] { write(path, text); });
    RunAll(jobs, threads);
    write.Finish();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: content-gen OUTPUT-FOLDER [THREADS]\n"
                             "Makes the content pack's songs, charts, chapter data, pictures and sounds.\n");
        return 2;
    }
    try {
        const unsigned threads = argc == 3 ? static_cast<unsigned>(std::stoul(argv[2])) : 3u;
        Generate(argv[1], std::max(1u, threads));
        // Hand back Cairo's and fontconfig's caches, so leak checkers see only our own memory.
        cairo_debug_reset_static_data();
        FcFini();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content-gen: %s\n", e.what());
        return 1;
    }
}
