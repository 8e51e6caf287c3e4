// The score-change notice, queued behind the other popups.
#include "src/MainScene/ScoreChangeTip.h"

#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/PopupSequence.h"

namespace MainScene {

// Queues the notice once when the save lacks the mark and its score manager reports a V2 record;
// with no manager or no such record the mark stays unset, so a later Start checks again.
void ScoreChangeTip::Start() {
    using Save = PlayerFile::PlayerFile;
    const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
    if (Save::HasMark(Mark) || !scores || !scores->HasAnyV2Record())
        return;
    Save::SetMark(Mark, true);
    UI::PopupSequence::Enqueue([] {
        using Translation::Lang;
        // Confirming calls PopupNext, which lets the popups queued behind this one go on.
        UI::MessageBox::Show(
            Lang::Get(Translation::LangKeys::GENERAL_TIP), Lang::Get("score.break.change.tip"),
            [] { UI::PopupSequence::PopupNext(); }, std::string(Translation::LangKeys::GENERAL_CONFIRM));
    });
}

} // namespace MainScene
