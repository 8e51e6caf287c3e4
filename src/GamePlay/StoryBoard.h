// GamePlay::StoryBoard: the chart's storyboard objects (pictures, texts, meshes), their visibility, culling and apply step each frame.
#pragma once

#include "src/ChartAnimation/ChartAnimatable.h"

#include <vector>

namespace Engine {
class Transform;
class GameObject;
class SpriteRenderer;
class TextRenderer;
} // namespace Engine

namespace GamePlay {

// One storyboard object. Its animated values come from its bound calculator (registered by the
// field); each frame UpdateAllStatus decides whether it shows (its transparency must be animated
// to show at all; it goes with the failed field and fades over the second after the chart
// finished; pictures and meshes are culled against GameSettings::ScreenRect, texts never) and
// applies the animation to its scene parts. Without scene parts (headless) the values are kept
// all the same.
class StoryBoard : public ChartAnimation::ChartAnimatable {
public:
    enum class StoryBoardType { Image = 0, Text = 1, Mesh = 2 };

    explicit StoryBoard(StoryBoardType type);
    ~StoryBoard() override;
    StoryBoard(const StoryBoard&) = delete;
    StoryBoard& operator=(const StoryBoard&) = delete;

    StoryBoardType Type;
    // The object's extent for culling (world units at scale 1).
    Engine::Vector2 Size{};
    bool visibleCache = false;

    // Scene parts (optional): the object, its transform and its renderer of the object's kind.
    Engine::GameObject* GameObj = nullptr;
    Engine::Transform* Trans = nullptr;
    Engine::SpriteRenderer* Sprite = nullptr;
    Engine::TextRenderer* Text = nullptr;
    // A mesh object's renderer, its four-corner mesh and its picture's size in world units.
    ChartAnimation::MeshTarget MeshParts{};

    // Caches the scene parts' colour and joins the registry.
    virtual void Initialize();

    // Every live object, in creation order.
    static std::vector<StoryBoard*>& StoryBoards();
    // The per-frame step over the registry (after the notes', lines' and themes' updates).
    static void UpdateAllStatus();
    static bool IsGraphActive(StoryBoard& sb);
    static void UpdateGraphics(StoryBoard& sb);
};

} // namespace GamePlay
