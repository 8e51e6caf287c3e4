// The chart-index command line.
#include "tools/chart-index/ChartIndexTool.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/Searching/Indexing/ChartIndexWriter.h"
#include "src/Searching/Util/ChartDocuments.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ChartIndexTool {

namespace {

// Turns a command line into one of two conversions: chapter data into a JSON array of chart
// documents, or such an array into an index database. The two meet only through the documents
// file, which the first writes and the second parses. The helpers report trouble by throwing, and
// Main turns a std::exception into a message and exit code 1; arguments that fit neither form
// print the usage and give 2.
constexpr const char* Usage = "usage: chart-index documents CHAPTERS.json DOCUMENTS.json\n"
                              "       chart-index build DOCUMENTS.json INDEX.db [--locale LOCALE]\n";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target and renames, so a reader never sees half a file.
void WriteAll(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings a late write failure to light; the stream's destructor would
        // swallow it.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + partial);
        }
    }
    // The inner scope has closed the stream by now, so a complete file is moved over the target.
    std::filesystem::rename(partial, target);
}

int Documents(const std::string& chapters, const std::string& output, std::ostream& out) {
    using General::Catalogue::BeatmapUtils;
    // The catalogue is shared static state, so it must be filled before FromCatalogue runs and
    // reset only once the documents are built.
    BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(ReadAll(chapters)));
    const auto documents = Searching::ChartDocuments::FromCatalogue();
    BeatmapUtils::Reset();
    WriteAll(output, nlohmann::json(documents).dump(2) + "\n");
    out << documents.size() << " chart documents written to " << output << "\n";
    return 0;
}

int Build(const std::string& documentsPath, const std::string& output, const std::string& locale,
          std::ostream& out) {
    const auto documents =
        nlohmann::json::parse(ReadAll(documentsPath)).get<std::vector<Searching::ChartDocument>>();
    const std::filesystem::path target(output);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    Searching::ChartIndexWriter::Write(documents, target, locale);
    out << "index of " << documents.size() << " charts written to " << output << "\n";
    return 0;
}

} // namespace

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() == 3 && args[0] == "documents") {
            return Documents(args[1], args[2], out);
        }
        // Five arguments count only when the fourth is --locale; with three, the locale is "en".
        if ((args.size() == 3 || (args.size() == 5 && args[3] == "--locale")) && args[0] == "build") {
            return Build(args[1], args[2], args.size() == 5 ? args[4] : "en", out);
        }
    } catch (const std::exception& e) {
        err << "chart-index: " << e.what() << "\n";
        return 1;
    }
    err << Usage;
    return 2;
}

} // namespace ChartIndexTool
