/*
 * Keeps the composed quest's target in step with a selected player index. Pressing, validating and
 * resetting go through Move, which looks for an accepted index, and then Apply, which writes it
 * into the shared quest and has the composer validate the mission. Text, icon and colours are
 * looked up from the selected index when asked for, so a new selection needs no refresh here.
 */
#include "Game/Window/Screens/PlayerTargetButtonWindow.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/PlayerThemeType.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

namespace Kvar
{
    PlayerTargetButtonWindow::PlayerTargetButtonWindow(Def& def, OfferMissionWindowInterface& part,
                                                       ValidateMissionCallback& composer)
        : MissionButton(u"PlayerTargetButtonWindow", def, part, TargetPlayer, composer)
    {
    }

    bool PlayerTargetButtonWindow::IsValidTarget(int playerIndex) const
    {
        const IPlayer* local = Local();
        const QuestInfo& quest = Quest();
        // Without a local player no index is valid, and Move then leaves the selection alone. The
        // answer depends on the quest's current receiver, type and pirate flag, so it can change
        // while the selection stays the same.
        return local != nullptr &&
               local->GetDiplomacyAI().GetQuestManager().GetCanOfferQuestStatusForTarget(
                   quest.receiverIndex, playerIndex, quest.type, quest.isPirateQuest) == CanOfferQuestStatus::OK;
    }

    void PlayerTargetButtonWindow::Move(bool forward, bool checkCurrentFirst)
    {
        const PlayerSystem* players = PlayerSystem::GetGamePlayerSystem();
        const int count = players != nullptr ? players->GetPlayerCount() : 0;
        if (count <= 0 || (checkCurrentFirst && IsValidTarget(m_Selected)))
        {
            return;
        }
        const int start = m_Selected;
        int index = start;
        for (int i = 0; i < count; ++i)
        {
            // Adding count before the second remainder keeps a backward step in range: with 4
            // players, back from 0 gives (-1 + 4) % 4 = 3, and forward from 3 gives 0.
            index = ((index + (forward ? 1 : -1)) % count + count) % count;
            if (IsValidTarget(index))
            {
                break;
            }
        }
        // After a whole round without a valid target the index is back where it started.
        if (!IsValidTarget(index))
        {
            // This also covers a start outside the player range, where the round ends elsewhere:
            // with 4 players and start 9, forward steps visit 2, 3, 0 and 1.
            index = start;
        }
        if (index != start)
        {
            m_Selected = index;
            Apply();
        }
    }

    void PlayerTargetButtonWindow::OnPress(bool forward)
    {
        Move(forward, false);
        Apply();
    }

    void PlayerTargetButtonWindow::Validate()
    {
        Move(true, true);
        // A quest without its target yet takes the selected one.
        Apply();
    }

    void PlayerTargetButtonWindow::Reset()
    {
        m_Selected = 0;
        Move(true, true);
        // Move applies only an index that changed, so this call writes 0 into the quest when the
        // selection stayed at 0.
        Apply();
    }

    void PlayerTargetButtonWindow::Apply()
    {
        QuestInfo& quest = Quest();
        if (quest.targetIndex == m_Selected)
        {
            return;
        }
        quest.targetIndex = m_Selected;
        m_Composer.ValidateMission();
    }

    const char16_t* PlayerTargetButtonWindow::GetText()
    {
        const IPlayer* player = HUDWindowPaint::Player(m_Selected);
        // Cleared first, so an index without a player gives an empty text rather than the previous
        // name.
        m_Name.Clear();
        if (player != nullptr)
        {
            m_Name.SetTruncated(player->GetName().Get());
        }
        return m_Name.Get();
    }

    Brush* PlayerTargetButtonWindow::GetIconBrush()
    {
        IPlayer* player = HUDWindowPaint::Player(m_Selected);
        return player != nullptr ? player->GetThemeRef().GetTheme(PlayerThemeType::Icon) : nullptr;
    }

    Color PlayerTargetButtonWindow::GetTextColor() { return g_HUDColor.GetPlayerDisplayColor(m_Selected, alpha); }

    Color PlayerTargetButtonWindow::GetIconColor() { return g_HUDColor.GetPlayerDisplayColor(m_Selected, alpha); }
}
