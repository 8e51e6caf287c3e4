// A large chart in the text form, generated alike every time, for the chart loading benchmarks and
// the tests that hold the parser's shortcuts to its general reader.
#pragma once

#include <fmt/format.h>

#include <random>
#include <string>

namespace TestSupport {

// A chart in the text form shaped like a dense real one: a few tempo changes, notes of every
// kind on many of its lines, most animation segments on lines, some on notes, a few on
// storyboard objects. The same arguments give the same bytes.
inline std::string GeneratedTextChart(int notes = 10000, int animations = 20000, int lines = 24) {
    std::mt19937 random(2024);
    std::string text = "ver,9\nprp,\"Title\",\"Generated\"\nprp,\"SongOffset\",0.05\n"
                       "tmg,0,172,4\ntmg,60,86,4\ntmg,90,172,4\ntmg,150,200,4\n";
    text += fmt::format("lns,{}\n", lines);
    text += "sbo,0,\"sky.png\",0\nsbo,1,\"Hello ${user.name}\",2\nsbo,2,\"glass.png\",1\n";
    for (int i = 0; i < notes; ++i) {
        const int whole = i / 8;
        const int numerator = static_cast<int>(random() % 8);
        const int type = static_cast<int>(random() % 10) == 0   ? 1
                         : static_cast<int>(random() % 25) == 0 ? 2
                                                                : 0;
        const int length = type == 0 && random() % 6 == 0 ? 2 : 0;
        text +=
            fmt::format("not,{},0,{}\t{}\t8,{}\t{}\t8,{},{},F\n", static_cast<int>(random() % lines), whole,
                        numerator, whole + length, numerator, type, random() % 50 == 0 ? 'T' : 'F');
    }
    for (int i = 0; i < animations; ++i) {
        const int whole = i / 16;
        const int key = static_cast<int>(random() % 14);
        const int data = i % 10 < 7 ? 0 : i % 10 < 9 ? 1 : 2;
        const int target = data == 0   ? static_cast<int>(random() % lines)
                           : data == 1 ? static_cast<int>(random() % notes)
                                       : static_cast<int>(random() % 3);
        text += fmt::format("ani,0,{}\t0\t4,{}\t{}\t4,{},\"{:.2f}\",\"{:.2f}\",{},{},{},{},F,\"\"\n", whole,
                            whole + 1, static_cast<int>(random() % 4), key, (random() % 2000) / 10.0 - 100,
                            (random() % 2000) / 10.0 - 100, data, target, static_cast<int>(random() % 16),
                            static_cast<int>(random() % 3));
    }
    return text;
}

} // namespace TestSupport
