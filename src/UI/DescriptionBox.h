// UI::DescriptionBox: the dialog that describes a character's skill or an item with its picture,
// title and text, sliding in from below.
#pragma once

#include "src/Quenta/UI/ManagedUI.h"

#include <memory>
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

protected:
    void Begin() override {}
    void AboutToOpen(std::shared_ptr<Data> data) override;
    void AboutToClose() override {}
};

struct DescriptionBoxData {
    std::shared_ptr<Engine::Sprite> Icon;
    bool IsCharacter = false;
    bool IsItem = false;
    std::string Title;
    std::string Content;
};

} // namespace UI
