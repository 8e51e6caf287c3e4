// veximg: pack PNG pictures into Veximg containers, unpack them to PNG, and describe them.
#include "tools/veximg/VeximgPacker.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Goes to stderr with exit code 2 when the command or the number of files is wrong. The defaults
// named here repeat those of PackOptions and have to change together with them.
constexpr const char* kUsage =
    "usage:\n"
    "  veximg pack [options] input.png output.veximg\n"
    "      --quality Q         colour quality 0..100 (default 80)\n"
    "      --lossless          store colour exactly (RGB, full chroma)\n"
    "      --yuv444            full chroma resolution instead of 4:2:0\n"
    "      --alpha-quality Q   transparency quality 0..100, or \"lossless\" (default)\n"
    "      --alpha | --no-alpha  store transparency always / never (default: when any pixel is not opaque)\n"
    "      --speed S           encoder speed 0 (slowest, smallest) .. 9 (default 6)\n"
    "  veximg unpack input.veximg output.png\n"
    "  veximg info input.veximg\n";

// Reads in binary mode so that no line-end translation alters the bytes. An empty file gives an
// empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Tools::Veximg::VeximgToolException("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The bytes go to a neighbouring file first and take the final name by a rename, so an
    // existing file at path is left alone while they are being written.
    const std::string partial = path + ".partial";
    {
        // The inner block ends the stream's life, which closes the file before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::remove(partial.c_str());
            throw Tools::Veximg::VeximgToolException("cannot write " + path);
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        throw Tools::Veximg::VeximgToolException("cannot write " + path);
    }
}

// Accepts text only if stoi consumes all of it: "12" passes, "12x" stops after 2 of 3 characters
// and is refused. Empty text and values too large for an int throw inside stoi and get the same
// message. Ranges are left to Tools::Veximg::Pack, so "-3" passes here.
int Number(const std::string& text, const char* what) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw Tools::Veximg::VeximgToolException(std::string(what) + " \"" + text + "\" is not a number");
    }
    return value;
}

int Pack(const std::vector<std::string>& args) {
    Tools::Veximg::PackOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not see it again as an option or file. Whatever
        // follows is taken: in "--quality --lossless" the second word becomes the value, and
        // Number rejects it.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw Tools::Veximg::VeximgToolException(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--quality") {
            options.quality = Number(value(), "quality");
        } else if (a == "--lossless") {
            options.lossless = true;
        } else if (a == "--yuv444") {
            options.yuv444 = true;
        } else if (a == "--alpha-quality") {
            const std::string& v = value();
            // "lossless" clears any earlier number, so the last --alpha-quality given decides.
            options.alphaQuality = v == "lossless" ? std::nullopt : std::optional(Number(v, "alpha quality"));
        } else if (a == "--alpha") {
            options.withAlpha = true;
        } else if (a == "--no-alpha") {
            options.withAlpha = false;
        } else if (a == "--speed") {
            options.speed = Number(value(), "speed");
        } else if (a.starts_with("--")) {
            throw Tools::Veximg::VeximgToolException("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // Checked after all the options, so a bad option is reported first, as an exception with exit
    // code 1.
    if (files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto image = Engine::PixelImage::ReadPng(files[0]);
    const auto container = Tools::Veximg::Pack(image, options);
    WriteFile(files[1], container);
    // Decodes the container again to measure the colour loss. The output is already written by
    // now, so a failure here gives exit code 1 but leaves the file in place. Equal colours give an
    // infinite PSNR.
    const auto back = Tools::Veximg::Unpack(container);
    std::printf("%s: %d x %d, %zu bytes, colour PSNR %.2f dB\n", files[1].c_str(), image.width, image.height,
                container.size(), Tools::Veximg::ColourPsnr(image, back));
    return 0;
}

int Unpack(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Decoding finishes before WritePng starts, so a container that cannot be read produces no
    // PNG.
    Tools::Veximg::Unpack(ReadFile(args[0])).WritePng(args[1]);
    return 0;
}

int Info(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto info = Tools::Veximg::Inspect(ReadFile(args[0]));
    // Indexed by the decoder's pixel layout; the bounds check below prints "?" for a value outside
    // the table.
    static constexpr const char* layouts[] = {"I400", "I420", "I422", "I444"};
    std::printf("%u x %u, colour %llu bytes (%s, matrix %lld, %s range), transparency %llu bytes\n",
                info.width, info.height, static_cast<unsigned long long>(info.colourBytes),
                info.pixelLayout >= 0 && info.pixelLayout < 4 ? layouts[info.pixelLayout] : "?",
                static_cast<long long>(info.matrix), info.fullRange ? "full" : "limited",
                static_cast<unsigned long long>(info.alphaBytes));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Needed before argv + 2 is formed: with no command that pointer would lie past argv + argc.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Failures in any command end here as one line on stderr and exit code 1, distinct from 2 for
    // wrong usage.
    try {
        if (command == "pack") {
            return Pack(args);
        }
        if (command == "unpack") {
            return Unpack(args);
        }
        if (command == "info") {
            return Info(args);
        }
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veximg: %s\n", e.what());
        return 1;
    }
}
