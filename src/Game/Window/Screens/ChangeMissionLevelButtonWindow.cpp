/*
 * Steps a quest through the levels the local player can afford and fills it from the chosen
 * level's definition. Pressing, validating and resetting all end in LoadLevel, which finds the
 * level's quest entity by name, copies its definition into the shared quest and has the composer
 * refresh from it. The last level and type asked for are remembered to avoid repeating that work.
 */
#include "Game/Window/Screens/ChangeMissionLevelButtonWindow.h"

#include "Engine/Debug/Verify.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

namespace Kvar
{
    ChangeMissionLevelButtonWindow::ChangeMissionLevelButtonWindow(IconAndTextDef& def,
                                                                   OfferMissionWindowInterface& part,
                                                                   ValidateMissionCallback& composer)
        : MissionButton(u"ChangeMissionLevelButtonWindow", def, part, Level, composer), m_IconDef(def)
    {
    }

    bool ChangeMissionLevelButtonWindow::IsLevelAvailable(int type, int level) const
    {
        const IPlayer* local = Local();
        return local != nullptr && local->GetDiplomacyAI().CanAffordQuest(type, level);
    }

    void ChangeMissionLevelButtonWindow::LoadLevel(int level)
    {
        QuestInfo& quest = Quest();
        const IPlayer* local = Local();
        // The type is compared as well as the level, because level 2 of one quest type is a
        // different definition from level 2 of another.
        if (local == nullptr || (level == m_LoadedLevel && quest.type == m_LoadedType))
        {
            return;
        }
        // Recorded before the checks below, so a pair that cannot be resolved is not looked up
        // again until the level or the type changes.
        m_LoadedLevel = level;
        m_LoadedType = quest.type;
        const PlayerDiplomacyAIDef& def = local->GetDiplomacyAI().GetDef();
        // The type has to be checked before it indexes questTypeLevelInfos, so the order of these
        // conditions matters.
        if (quest.type < 0 || quest.type >= QuestType::EnumSize || level < 0 ||
            level >= def.questTypeLevelInfos[quest.type].questDefNames.Size() || g_EntitySystem == nullptr)
        {
            return;
        }
        Entity* ref = g_EntitySystem->GetEntityRefForPlayer(def.questTypeLevelInfos[quest.type].questDefNames[level],
                                                            local->GetPlayerIndex());
        const IQuest* levelQuest = ref != nullptr ? ref->GetIQuestPtr() : nullptr;
        if (levelQuest == nullptr || levelQuest->GetQuestDefinition() == nullptr)
        {
            return;
        }
        // The quest is changed only once its definition has been found; each earlier return leaves
        // it as it was.
        quest.SetFromDefinition(*levelQuest->GetQuestDefinition(), level);
        m_Composer.RefreshFromQuest();
    }

    void ChangeMissionLevelButtonWindow::Validate()
    {
        const IPlayer* local = Local();
        const QuestInfo& quest = Quest();
        int level = quest.level;
        // If level 3 is too dear and the previous affordable one is 1, level 1 is loaded. A
        // negative answer is stopped by LoadLevel's range check and leaves the quest unchanged.
        if (local != nullptr && !IsLevelAvailable(quest.type, level))
        {
            level = local->GetDiplomacyAI().GetPreviousAffordableQuestLevel(quest.type, level);
        }
        LoadLevel(level);
    }

    void ChangeMissionLevelButtonWindow::OnPress(bool forward)
    {
        const IPlayer* local = Local();
        if (local == nullptr)
        {
            return;
        }
        const QuestInfo& quest = Quest();
        const PlayerDiplomacyAI& diplomacy = local->GetDiplomacyAI();
        const int next = forward ? diplomacy.GetNextAffordableQuestLevel(quest.type, quest.level)
                                 : diplomacy.GetPreviousAffordableQuestLevel(quest.type, quest.level);
        // A result of -1 means that no level can be stepped to; the quest then keeps its level.
        if (!VerifyText(next > -1, u"nextLevel > -1"))
        {
            return;
        }
        LoadLevel(next);
    }

    const char16_t* ChangeMissionLevelButtonWindow::GetText()
    {
        return m_IconDef.buttonTextId.IsEmpty() ? u"" : HUDWindowPaint::Text(m_IconDef.buttonTextId.Get());
    }
}
