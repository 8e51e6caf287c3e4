// The veximg tool's command line: pack, describe and unpack a PNG; usage and input errors as exit codes.
#include "ImageTestSupport.h"

#include <sys/wait.h>

#include <fstream>

namespace {

using namespace ImageTest;

// Runs the built tool as a child process and judges it by its exit code and the files it leaves in
// a temporary folder. RunTool passes the arguments through the shell, drops the output and gives
// -1 when the shell did not exit normally, which matches no expected code. One test takes a
// picture through pack, info and unpack; the parameterized one runs a table of faulty command
// lines.
int RunTool(const std::string& arguments) {
    const int status = std::system((std::string(VEXIMG_TOOL) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VeximgTool, PacksAndUnpacksAPng) {
    TempFolder folder;
    const auto original = Illustration(40, 30);
    original.WritePng(folder / "in.png");
    // The / of TempFolder binds tighter than +, so each path is complete before it is joined to
    // the command.
    ASSERT_EQ(RunTool("pack --lossless " + folder / "in.png" + " " + folder / "out.veximg"), 0);
    EXPECT_EQ(RunTool("info " + folder / "out.veximg"), 0);
    ASSERT_EQ(RunTool("unpack " + folder / "out.veximg" + " " + folder / "back.png"), 0);
    const auto back = Engine::PixelImage::ReadPng(folder / "back.png");
    EXPECT_EQ(back.pixels, original.pixels);
}

struct ErrorCase {
    const char* name;
    std::string arguments;
    int exitCode;
};

// GoogleTest finds this by the argument's namespace and shows the case name instead of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class VeximgToolErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(VeximgToolErrors, ExitWithAStatus) {
    TempFolder folder;
    Illustration(8, 8).WritePng(folder / "in.png");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool starts.
    std::ofstream(folder / "junk.veximg") << "Veximg00 and nothing else";
    std::string arguments = GetParam().arguments;
    // Each @ becomes the folder with its trailing slash: "@in.png" turns into "<folder>/in.png".
    for (std::size_t at; (at = arguments.find('@')) != std::string::npos;) {
        arguments.replace(at, 1, folder / "");
    }
    EXPECT_EQ(RunTool(arguments), GetParam().exitCode);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.veximg"));
}

// Exit code 2 stands for a missing or unknown command or operand, 1 for a refused option value or
// input file.
INSTANTIATE_TEST_SUITE_P(
    Commands, VeximgToolErrors,
    ::testing::Values(ErrorCase{"NoCommand", "", 2}, ErrorCase{"UnknownCommand", "shrink @in.png", 2},
                      ErrorCase{"MissingOutput", "pack @in.png", 2},
                      ErrorCase{"QualityOutOfRange", "pack --quality 101 @in.png @out.veximg", 1},
                      ErrorCase{"QualityNotANumber", "pack --quality high @in.png @out.veximg", 1},
                      ErrorCase{"UnknownOption", "pack --fast @in.png @out.veximg", 1},
                      ErrorCase{"MissingPng", "pack @none.png @out.veximg", 1},
                      ErrorCase{"NotAContainer", "unpack @junk.veximg @out.png", 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
