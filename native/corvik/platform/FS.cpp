// Directory pickers through the desktop's dialog tools, and opening a folder in the file manager.
#include "native/corvik/api/CorvikPlatform.h"
#include "native/corvik/core/Boundary.h"
#include "native/corvik/core/Process.h"

#include <sys/stat.h>

#include <thread>

using namespace Corvik::Native;

namespace {

// Longest path a dialog tool may answer.
constexpr size_t kMaxPath = 64 * 1024;

// Asks the user for a folder with zenity, else kdialog; the chosen path.
std::string PickDirectory() {
    std::string output;
    int exit = 0;
    // kdialog is tried only when zenity is not found; a zenity that fails or is cancelled does not
    // lead to it.
    if (const auto zenity = FindProgram("zenity")) {
        exit = RunAndWait(*zenity, {"zenity", "--file-selection", "--directory", "--title=Choose a folder"},
                          &output, kMaxPath);
    } else if (const auto kdialog = FindProgram("kdialog")) {
        exit = RunAndWait(*kdialog, {"kdialog", "--getexistingdirectory", DataHome()}, &output, kMaxPath);
    } else {
        Fail(CORVIK_E_NOT_SUPPORTED, "no directory dialog (zenity or kdialog) installed");
    }
    // Both tools exit with 1 when the user cancels, so that case gets its own error; other
    // non-zero exits count as failures.
    if (exit == 1) {
        Fail(CORVIK_E_CANCELLED, "no folder chosen");
    }
    if (exit != 0) {
        Fail(CORVIK_E_IO, "the directory dialog failed with exit status " + std::to_string(exit));
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    if (output.empty() || output[0] != '/') {
        Fail(CORVIK_E_IO, "the directory dialog answered no absolute path");
    }
    return output;
}

} // namespace

int64_t CorvikFSSelectDirectorySync(char* buffer, uint64_t bufferSize) {
    return Guard([&] {
        // Checked before the dialog opens, so that the user is not asked for a folder that could
        // not be handed back.
        if (buffer == nullptr) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "null buffer");
        }
        return CopyToBuffer(PickDirectory(), buffer, bufferSize, nullptr);
    });
}

int64_t CorvikFSSelectDirectoryAsync(void* extraPtr, CorvikFolderSelectorCallback callback) {
    return Guard([&] {
        if (callback == nullptr) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "null callback");
        }
        if (!FindProgram("zenity") && !FindProgram("kdialog")) {
            Fail(CORVIK_E_NOT_SUPPORTED, "no directory dialog (zenity or kdialog) installed");
        }
        // The dialog blocks until it is answered, so it runs on a detached thread, and the
        // callback is called on that thread. extraPtr must stay valid until then.
        std::thread([extraPtr, callback] {
            std::string path;
            // Guard turns a failure into a status, so the callback also hears of a cancelled
            // dialog, with an empty path. The path's characters last only for the duration of the
            // callback.
            const int64_t status = Guard([&] { path = PickDirectory(); });
            callback(static_cast<int32_t>(status), extraPtr, path.c_str());
        }).detach();
    });
}

int64_t CorvikFSOpenDirectoryAndSelect(const char* path, int32_t selected) {
    return Guard([&] {
        const std::string target(TextIn(path));
        // The leading '/' also keeps xdg-open from taking the argument for an option.
        if (target.empty() || target[0] != '/' || HasControlCharacter(target)) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "the path must be absolute and free of control characters");
        }
        struct stat info {};
        if (::stat(target.c_str(), &info) != 0) {
            Fail(CORVIK_E_NOT_FOUND, "no such path: " + target);
        }
        // Selecting an item means showing the folder that holds it; a file is always shown there.
        std::string folder = target;
        if (selected != 0 || !S_ISDIR(info.st_mode)) {
            // Without this, "/home/a/" would be cut at its last slash and give "/home/a" instead
            // of the parent "/home".
            while (folder.size() > 1 && folder.back() == '/') {
                folder.pop_back();
            }
            const auto slash = folder.rfind('/');
            // For "/a" the only slash is at 0 and the substring would be empty, so the root is
            // named outright; "/" itself also ends up here.
            folder = slash == 0 ? "/" : folder.substr(0, slash);
        }
        const auto xdgOpen = FindProgram("xdg-open");
        if (!xdgOpen) {
            Fail(CORVIK_E_NOT_SUPPORTED, "xdg-open is not installed");
        }
        StartDetached(*xdgOpen, {"xdg-open", folder});
    });
}
