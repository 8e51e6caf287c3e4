/*
 * Reads and writes the one HP value held by the JudgeResult singleton, so drivers share it, and
 * takes a driver's icon from its bound form before trying the catalogue.
 */
#include "src/Characters/CharacterDriverBase.h"

#include "src/Characters/CharacterManager.h"
#include "src/Judgements/JudgeResult.h"

namespace Characters {

bool CharacterDriverBase::IsFailed() { return Judgements::JudgeResult::Instance().HP() <= 0.0f; }

std::string CharacterDriverBase::IconOf(const char* characterID) const {
    if (BindingForm)
        return BindingForm->Icon;
    // An unknown id gives null, so data is tested before Forms.
    if (const CharacterData* data = CharacterManager::GetCharacterData(characterID); data && !data->Forms.empty())
        return data->Forms.front().Icon;
    return {};
}

float CharacterDriverBase::HP() { return Judgements::JudgeResult::Instance().HP(); }
void CharacterDriverBase::SetHP(float value) { Judgements::JudgeResult::Instance().SetHP(value); }

} // namespace Characters
