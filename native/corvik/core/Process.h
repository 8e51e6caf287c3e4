// Starting helper programs (xdg-mime, xdg-open, dialog tools) with argument arrays, never a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::Native {

// The full path of an executable found on PATH, or nothing.
std::optional<std::string> FindProgram(std::string_view name);

// Runs program with args (args[0] being the program name), stdin from /dev/null, waits for it
// and returns its exit status (-1 when it did not exit normally). When output is given it
// receives at most maxOutput bytes of the program's standard output. Fails with CORVIK_E_IO
// when the program cannot be started.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               std::string* output = nullptr, size_t maxOutput = 0);

// Starts program without waiting; a background thread reaps it. Fails with CORVIK_E_IO when
// it cannot be started.
void StartDetached(const std::string& program, const std::vector<std::string>& args);

// True when text holds a control character (below U+0020 or DEL).
bool HasControlCharacter(std::string_view text);

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string DataHome();

} // namespace Corvik::Native
