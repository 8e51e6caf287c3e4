// UI::DescriptionBox: the dialog that describes a character's skill or an item with its picture,
// title and text, sliding in from below.
#pragma once

#include "src/Quenta/UI/ManagedUI.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
} // namespace Engine

namespace UI {

class DescriptionBox : public Quenta::ManagedUI<DescriptionBox, std::shared_ptr<struct DescriptionBoxData>> {
public:
    using Data = DescriptionBoxData;
    static constexpr const char* TemplatePath = "UI/DescriptionBox";

    Engine::RectTransform* Box = nullptr;
    Engine::GameObject* AvatarBack = nullptr;
    Engine::GameObject* ObtainSection = nullptr;
    Engine::GameObject* ItemPreview = nullptr;
    Engine::Image* Icon = nullptr;
    Engine::Label* Title = nullptr;
    Engine::Label* Content = nullptr;
    // The where-to-obtain row: shown for an item with a tip, tapping it runs the tip's jump.
    Engine::Image* TipIcon = nullptr;
    Engine::Label* TipTitle = nullptr;

    void InvokeObtainTip();

protected:
    void Begin() override {}
    void AboutToOpen(std::shared_ptr<Data> data) override;
    void AboutToClose() override {}

private:
    std::function<void(DescriptionBox*)> tipJump_;
};

struct DescriptionBoxData {
    std::shared_ptr<Engine::Sprite> Icon;
    bool IsCharacter = false;
    bool IsItem = false;
    std::string Title;
    std::string Content;
    // Where to obtain the item; none hides the row. The jump gets the open box.
    struct ObtainTip {
        std::shared_ptr<Engine::Sprite> Icon;
        std::string Title;
        std::function<void(DescriptionBox*)> Jump;
    };
    std::optional<ObtainTip> Tip;
};

} // namespace UI
