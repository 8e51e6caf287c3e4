// Storyboard objects: the registry, visibility and culling, and the apply step.
#include "src/GamePlay/StoryBoard.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/PlayFieldState.h"

#include <algorithm>
#include <cmath>

namespace GamePlay {

namespace {
using Key = Corvik::Beatmaps::AnimationKey;
}

// Keeps a registry of storyboard objects, decides each frame which of them show, and applies their
// animation. UpdateAllStatus walks the registry: IsGraphActive works out opacity first, then
// position and scale, and answers whether the object is visible. UpdateGraphics runs only after a
// yes, because it relies on the values just stored. Objects join through Initialize and leave in
// their destructor.
StoryBoard::StoryBoard(StoryBoardType type) : Type(type) {}

StoryBoard::~StoryBoard() { std::erase(StoryBoards(), this); }

std::vector<StoryBoard*>& StoryBoard::StoryBoards() {
    static std::vector<StoryBoard*> all;
    return all;
}

void StoryBoard::Initialize() {
    if (Sprite != nullptr) {
        InitializeAnimator(Sprite->GetColor());
    } else if (Text != nullptr) {
        InitializeAnimator(Text->Settings().color);
    }
    // Each call adds an entry, so a second call would update the object twice a frame; the
    // destructor removes every copy.
    StoryBoards().push_back(this);
}

void StoryBoard::UpdateAllStatus() {
    auto& all = StoryBoards();
    for (std::size_t i = 0; i < all.size(); ++i) {
        StoryBoard& sb = *all[i];
        const bool visible = IsGraphActive(sb);
        if (visible != sb.visibleCache) {
            sb.visibleCache = visible;
            if (sb.GameObj != nullptr) {
                sb.GameObj->SetActive(visible);
            }
        }
        if (visible) {
            UpdateGraphics(sb);
        }
    }
}

bool StoryBoard::IsGraphActive(StoryBoard& sb) {
    const ChartAnimation::ChartAnimationCalculator* c = sb.BindCalculator.get();
    sb.alpha = c != nullptr ? c->Value(Key::Transparency, 0.0f) : 0.0f;
    if (PlayFieldState::FailAnimationDone) {
        sb.alpha = 0;
    }
    if (PlayFieldState::ChartFinished) {
        // 0.25 s after the finish the factor is 0.75; from one second on it is 0, which hides the
        // object below.
        sb.alpha *= 1.0f - std::min(Audio::AudioTimeUpdater::Time() - PlayFieldState::ChartFinishedTime, 1.0f);
    }
    if (sb.alpha <= 0.0f) {
        return false;
    }
    // c can't be null here: without a calculator alpha is 0 and the return above is taken.
    sb.x = c->Value(Key::PositionX, 0.0f) + c->Value(Key::RelativeX, 0.0f);
    sb.y = c->Value(Key::PositionY, 0.0f) + c->Value(Key::RelativeY, 0.0f);
    sb.scale = c->Value(Key::Size, 1.0f);
    // The current stretch is the fallback, so an unanimated width or height keeps its value.
    sb.scaleX = c->Value(Key::StoryBoardWidth, sb.scaleX);
    sb.scaleY = c->Value(Key::StoryBoardHeight, sb.scaleY);
    if (sb.Type == StoryBoardType::Text) {
        return true;
    }
    const Engine::Rect& r = Charts::GameSettings::ScreenRect;
    // Size reaches out in full on both sides of the centre: 2 at scaleX -3 and scale 0.5 gives 3
    // each way. The absolute value keeps mirrored objects from getting a negative extent.
    const float ex = sb.Size.x * std::fabs(sb.scaleX * sb.scale);
    const float ey = sb.Size.y * std::fabs(sb.scaleY * sb.scale);
    return !(sb.x + ex < r.x || sb.y + ey < r.y || sb.x - ex > r.x + r.width || sb.y - ey > r.y + r.height);
}

void StoryBoard::UpdateGraphics(StoryBoard& sb) {
    switch (sb.Type) {
    case StoryBoardType::Text: sb.ApplyGraphics(sb.Trans, sb.Text); break;
    case StoryBoardType::Mesh:
        // A mesh object that has no mesh is drawn through its sprite instead.
        if (sb.MeshParts.Mesh != nullptr) {
            sb.ApplyGraphics(sb.Trans, sb.MeshParts);
            break;
        }
        sb.ApplyGraphics(sb.Trans, sb.Sprite, ChartAnimation::AnimationCullPolicy::StoryBoards);
        break;
    default: sb.ApplyGraphics(sb.Trans, sb.Sprite, ChartAnimation::AnimationCullPolicy::StoryBoards); break;
    }
}

} // namespace GamePlay
