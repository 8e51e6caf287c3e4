// SongList rows: SongListItem (a song of the list: title, composer, level label and grade of the
// current difficulty, veiled while hidden) and DifficultyListItem (a difficulty tab or the jump
// button), with the row templates the screen's lists are made from.
#pragma once

#include "src/Tweska/Core/VexListViewItem.h"

#include <optional>
#include <string>

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace SongList {

class SongListItem : public Tweska::Core::VexListViewItem {
public:
    static constexpr const char* Template = "SongList/SongListItem";
    static constexpr float Height = 110;
    // Registers the row template (idempotent).
    static void RegisterTemplate();

    Engine::Label* Title = nullptr;
    Engine::Label* Composer = nullptr;
    Engine::Label* Difficulty = nullptr;
    Engine::Image* Grade = nullptr;
    Engine::Image* Background = nullptr;
    float ComposerAlpha = 0.7f;

    Tweska::Core::VexStateParameters ConfigDefaultState() override;
    Tweska::Core::VexStateParameters ConfigSelectedState() override;
    void OnSelect(Engine::PointerEventData* pointerEvent) override;
    void UpdateAppearance() override;
    // Opacity by the row's place: full at 0.45, 0.2 from 0.5 away on.
    void AdjustAppearance(float pos) override;
    // The opacity of a row at pos.
    static float OpacityAt(float pos);
};

class DifficultyListItem : public Tweska::Core::VexListViewItem {
public:
    static constexpr const char* Template = "SongList/DifficultyListItem";
    static constexpr float Width = 150;
    static void RegisterTemplate();

    Engine::Image* Background = nullptr;
    Engine::Image* Lit = nullptr;
    Engine::Label* Name = nullptr;

    Tweska::Core::VexStateParameters ConfigDefaultState() override;
    Tweska::Core::VexStateParameters ConfigSelectedState() override;
    // A tab selects its chart and flashes its description (SongListView::ShowTip); the jump button jumps to the
    // chapter's last song of the next difficulty class (back to the current tab when none).
    void OnSelect(Engine::PointerEventData* pointerEvent) override;
    void UpdateAppearance() override;
    // The description key of a difficulty ("DZ.Description" …; "SP.Description" for any other).
    static const char* DescriptionKey(const std::string& difficulty);

protected:
    void Update() override;

private:
    std::optional<std::string> revertTo_;
};

} // namespace SongList
