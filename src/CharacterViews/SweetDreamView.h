// CharacterViews: the sweet-dream mode in the play scene: the true and smoothed HP bars with the
// number, the cover that darkens as HP falls, the character's portrait with its name, the bars of
// the characters that add their own (overflow, lost maximum, sunny, perfect heat) and the buff
// column. It only reads the mode's state; it is built while the mode is on.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class Image;
class Label;
class Transform;
} // namespace Engine

namespace Corvik::Images {
class Veximg;
}

namespace CharacterViews {

class SweetDreamView final : public Engine::Behaviour {
public:
    // Builds the view on its own canvas (1920 x 1080 design space) while the mode is on.
    static SweetDreamView* Build();
    // World units of the play field per design pixel (the buff column stands in world units).
    static constexpr float PixelsPerWorldUnit = 108.0f;
    // The top of the buff column in world units.
    static constexpr float BuffColumnX = 7.6f, BuffColumnY = 3.2f;

    void Update() override;
    void OnDestroy() override;

    struct BuffSlot {
        Engine::Image* Back = nullptr;
        Engine::Label* Letter = nullptr;
        Engine::Image* Avatar = nullptr;
        std::string ShownIcon;
        Engine::Image* BarBack = nullptr;
        Engine::Image* BarFill = nullptr;
        Engine::Label* Stack = nullptr;
    };

private:
    Engine::Canvas* canvas_ = nullptr;
    Engine::Image* cover_ = nullptr;
    Engine::Image* smooth_ = nullptr;
    Engine::Image* true_ = nullptr;
    Engine::Image* overflow_ = nullptr;
    Engine::Image* lostMax_ = nullptr;
    Engine::Image* sunny_ = nullptr;
    Engine::Image* heatBack_ = nullptr;
    Engine::Image* heatFill_ = nullptr;
    Engine::Image* boostMark_ = nullptr;
    Engine::Image* gardenBg_ = nullptr;
    Engine::Label* number_ = nullptr;
    Engine::Label* name_ = nullptr;
    std::vector<BuffSlot> slots_;
    // The icons shown, by resource (null for one that is missing).
    std::map<std::string, std::shared_ptr<Corvik::Images::Veximg>> icons_;
    const std::shared_ptr<Corvik::Images::Veximg>& IconOf(const std::string& uri);
    Engine::Transform* column_ = nullptr;
};

} // namespace CharacterViews
