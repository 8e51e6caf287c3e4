// Window settings through the installed backend.
#include "engine/render/Screen.h"

namespace Engine {

namespace {
// Headless: remembers what it is told.
class HeadlessWindow final : public WindowBackend {
public:
    Resolution CurrentResolution() const override {
        return {Platform::ScreenWidth(), Platform::ScreenHeight(), Platform::RefreshRate()};
    }
    std::vector<Resolution> Resolutions() const override { return {CurrentResolution()}; }
    void SetResolution(int, int, FullScreenMode mode, double) override { mode_ = mode; }
    FullScreenMode GetFullScreenMode() const override { return mode_; }
    bool VSync() const override { return vsync_; }
    void SetVSync(bool on) override { vsync_ = on; }
    std::string Title() const override { return title_; }
    void SetTitle(const std::string& title) override { title_ = title; }

private:
    FullScreenMode mode_ = FullScreenMode::Windowed;
    bool vsync_ = true;
    std::string title_ = "Orvane";
};

std::shared_ptr<WindowBackend>& Slot() {
    static std::shared_ptr<WindowBackend> backend = std::make_shared<HeadlessWindow>();
    return backend;
}
} // namespace

Resolution Screen::CurrentResolution() {
    return Slot()->CurrentResolution();
}
std::vector<Resolution> Screen::Resolutions() {
    return Slot()->Resolutions();
}
void Screen::SetResolution(int width, int height, FullScreenMode mode, double refreshRate) {
    Slot()->SetResolution(width, height, mode, refreshRate);
}
FullScreenMode Screen::GetFullScreenMode() {
    return Slot()->GetFullScreenMode();
}
void Screen::SetFullScreenMode(FullScreenMode mode) {
    SetResolution(Width(), Height(), mode, 0);
}
void Screen::SetFullScreen(bool on) {
    SetFullScreenMode(on ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}
bool Screen::VSync() {
    return Slot()->VSync();
}
void Screen::SetVSync(bool on) {
    Slot()->SetVSync(on);
}
std::string Screen::Title() {
    return Slot()->Title();
}
void Screen::SetTitle(const std::string& title) {
    Slot()->SetTitle(title);
}

void Screen::SetBackend(std::shared_ptr<WindowBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_shared<HeadlessWindow>();
}

} // namespace Engine
