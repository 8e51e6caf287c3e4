// Corvik::Images::VeximgPicture: a UI component that shows a Veximg picture through its object's UI image.
#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class TextAsset;
}

namespace Corvik::Images {

class Veximg;

// Shows the Veximg file in Image on the UI image of the same object: it loads when the component
// starts (Veximg::FromTextAsset, then the image's sprite with a full-rectangle mesh), gives its use
// of the picture back when destroyed, and loads again when Image is set after the start.
class VeximgPicture : public Engine::Behaviour {
public:
    const std::shared_ptr<const Engine::TextAsset>& Image() const { return image_; }
    // Settings change: disposes the picture shown, forgets it and loads the new one (once started).
    void SetImage(std::shared_ptr<const Engine::TextAsset> image);
    // The picture shown; null until loaded (or without Image).
    const std::shared_ptr<Veximg>& Img() const { return img_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Load();
    void Release();

    std::shared_ptr<const Engine::TextAsset> image_;
    std::shared_ptr<Veximg> img_;
    bool started_ = false;
};

} // namespace Corvik::Images
