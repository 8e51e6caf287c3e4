// chart: check charts the way the game loads them, describe them, and convert between plain and compressed
// form.
#include "tools/chart/ChartTool.h"

#include "src/Charts/BeatmapCsvWriter.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using namespace Tools::Chart;

// Runs one of five commands on chart files and turns the outcome into an exit code. main splits
// off the command word and Parse sorts the rest into options and files before the word is matched,
// so a bad option is reported first. Each command checks its file count, reads the file, and,
// apart from decompress, loads the chart before going on. Faults thrown as ChartToolException end
// in main with kUsageError, and other standard exceptions with kChartFailed.
constexpr const char* kUsage =
    "usage:\n"
    "  chart validate [--env KEY=VALUE]... CHART...\n"
    "      loads each chart as the game does; prints its counts and duration, or the line or\n"
    "      field of the first fault, and warnings about values play would read otherwise\n"
    "  chart info [--env KEY=VALUE]... CHART\n"
    "      metadata, tempos, note kinds, combo, animations, storyboards and times\n"
    "  chart compress [--level N] CHART OUTPUT\n"
    "      checks the chart, then writes it as a Zstandard frame, the form the game ships (level 1..22, "
    "default 19)\n"
    "  chart decompress CHART OUTPUT\n"
    "      writes the plain chart of a compressed one\n"
    "  chart export [--env KEY=VALUE]... CHART OUTPUT\n"
    "      loads the chart as the game does and writes it as chart text (the game's text export)\n"
    "CHART is a chart in the text or the JSON form, plain or compressed (told apart by its first bytes).\n";

// A chart that did not load, or a std::exception other than ChartToolException.
constexpr int kChartFailed = 1;
// Goes with ChartToolException as well, so an unreadable file or a corrupt frame met by decompress
// also exits with 2.
constexpr int kUsageError = 2;

struct Arguments {
    // A key given twice keeps its later value.
    Corvik::Beatmaps::BeatmapContext::EnvironmentMap env;
    int level = 19;
    std::vector<std::string> files;
};

Arguments Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not take it for a file: in "--level 5 a.txt", i
        // goes from 0 to 1 and the next round sees a.txt. The reference points into args, which
        // outlives the loop.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw ChartToolException(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--env") {
            const std::string& pair = value();
            // Splits at the first equals sign: A=b=c gives key A with value b=c, and A= gives an
            // empty value. A missing key, as in =b, is refused.
            const auto equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) {
                throw ChartToolException("--env takes KEY=VALUE, not \"" + pair + "\"");
            }
            parsed.env[pair.substr(0, equals)] = pair.substr(equals + 1);
        } else if (a == "--level") {
            const std::string& level = value();
            try {
                std::size_t used = 0;
                parsed.level = std::stoi(level, &used);
                // stoi stops at the first character it cannot use, so "19x" yields 19 with used 2
                // against a length of 3 and is refused.
                if (used != level.size() || parsed.level < 1 || parsed.level > 22) {
                    throw std::invalid_argument(level);
                }
            } catch (const std::exception&) {
                // Also catches what stoi throws for text without a number or a number too large
                // for int, so they share one message.
                throw ChartToolException("--level takes 1 to 22, not \"" + level + "\"");
            }
        } else if (a.size() > 1 && a[0] == '-') {
            throw ChartToolException("unknown option " + a);
        } else {
            // A lone "-" ends up here as a file name, since the option test wants at least two
            // characters.
            parsed.files.push_back(a);
        }
    }
    return parsed;
}

int Validate(const Arguments& args) {
    if (args.files.empty()) {
        throw ChartToolException("validate needs at least one chart");
    }
    int status = 0;
    for (const auto& path : args.files) {
        const ChartFile file = ChartFile::Read(path);
        const LoadResult result = Load(file, args.env);
        if (!result.map) {
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(), result.error.c_str());
            // One bad chart does not end the run: the remaining ones are still loaded, and later
            // successes leave the status failed. A file that cannot be read throws instead and
            // does end it.
            status = kChartFailed;
            continue;
        }
        // Warnings do not change the status, so a chart that has them still counts as ok.
        for (const auto& warning : Warnings(*result.map)) {
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
        }
        std::printf("%s: ok, %s\n", path.c_str(), Summary(*result.map).c_str());
    }
    return status;
}

int Info(const Arguments& args) {
    if (args.files.size() != 1) {
        throw ChartToolException("info takes one chart");
    }
    const ChartFile file = ChartFile::Read(args.files[0]);
    const LoadResult result = Load(file, args.env);
    if (!result.map) {
        std::fprintf(stderr, "%s: error: %s\n", args.files[0].c_str(), result.error.c_str());
        return kChartFailed;
    }
    std::fputs(Describe(file, *result.map).c_str(), stdout);
    return 0;
}

int Compress(const Arguments& args) {
    if (args.files.size() != 2) {
        throw ChartToolException("compress takes a chart and an output file");
    }
    const ChartFile file = ChartFile::Read(args.files[0]);
    // Refusing a frame here guarantees that the bytes packed below are a plain chart, not a frame
    // inside a frame.
    if (file.compressed) {
        throw ChartToolException(args.files[0] + " is compressed already");
    }
    // The load is only a check. What gets packed is the file's own bytes, so its layout survives
    // unchanged.
    const LoadResult result = Load(file, {});
    if (!result.map) {
        std::fprintf(stderr, "%s: error: %s\n", args.files[0].c_str(), result.error.c_str());
        return kChartFailed;
    }
    // Qualified because the plain name would find this file's own Compress, which takes Arguments.
    const auto frame = Tools::Chart::Compress(file.bytes, args.level);
    WriteFile(args.files[1], frame);
    std::printf("%s: %zu bytes, %zu compressed\n", args.files[1].c_str(), file.bytes.size(), frame.size());
    return 0;
}

int Decompress(const Arguments& args) {
    if (args.files.size() != 2) {
        throw ChartToolException("decompress takes a chart and an output file");
    }
    const ChartFile file = ChartFile::Read(args.files[0]);
    if (!file.compressed) {
        throw ChartToolException(args.files[0] + " is not compressed");
    }
    // The content is inflated but not loaded, so even a chart the loader refuses can be unpacked.
    const auto plain = file.Plain();
    WriteFile(args.files[1], plain);
    std::printf("%s: %zu bytes\n", args.files[1].c_str(), plain.size());
    return 0;
}

int Export(const Arguments& args) {
    if (args.files.size() != 2) {
        throw ChartToolException("export takes a chart and an output file");
    }
    const ChartFile file = ChartFile::Read(args.files[0]);
    const LoadResult result = Load(file, args.env);
    if (!result.map) {
        std::fprintf(stderr, "%s: error: %s\n", args.files[0].c_str(), result.error.c_str());
        return kChartFailed;
    }
    // The text is made anew from the loaded map, so a JSON chart comes out as chart text too.
    const std::string text = Charts::BeatmapCsvWriter::ToCsv(*result.map);
    WriteFile(args.files[1], std::vector<std::uint8_t>(text.begin(), text.end()));
    std::printf("%s: %s\n", args.files[1].c_str(), Summary(*result.map).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        // Help that was asked for goes to stdout with exit code 0; a missing command prints the
        // same text to stderr with 2.
        std::fputs(kUsage, all.empty() ? stderr : stdout);
        return all.empty() ? kUsageError : 0;
    }
    const std::string command = all[0];
    try {
        const Arguments args = Parse(std::vector<std::string>(all.begin() + 1, all.end()));
        if (command == "validate") {
            return Validate(args);
        }
        if (command == "info") {
            return Info(args);
        }
        if (command == "compress") {
            return Compress(args);
        }
        if (command == "decompress") {
            return Decompress(args);
        }
        if (command == "export") {
            return Export(args);
        }
        std::fprintf(stderr, "chart: unknown command \"%s\"\n%s", command.c_str(), kUsage);
        return kUsageError;
    } catch (const ChartToolException& e) {
        std::fprintf(stderr, "chart: %s\n", e.what());
        return kUsageError;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chart: %s\n", e.what());
        return kChartFailed;
    }
}
