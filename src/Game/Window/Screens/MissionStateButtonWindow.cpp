/*
 * Steps the type of the composed quest through those the local player may offer. A press moves
 * m_State, MakeStateAllowed carries it on to an allowed type or closes the composer, and Apply
 * copies it into the quest and asks the composer to validate. The early return in Apply, taken
 * when the quest already has the type, keeps repeated calls from resetting the quest or validating
 * again.
 */
#include "Game/Window/Screens/MissionStateButtonWindow.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/QuantityButtonWindow.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

namespace Kvar
{
    namespace
    {
        // In C++ the remainder of a negative number is negative, so the size is added before the
        // second remainder. Were the size 10, -1 would stay -1, become 9 and remain 9, while 10
        // would give 0.
        int Wrapped(int type) { return (type % QuestType::EnumSize + QuestType::EnumSize) % QuestType::EnumSize; }
    }

    void MissionStateButtonWindow<QuestType>::Def::Read(Archive& archive)
    {
        MissionButton::Def::Read(archive);
        for (int i = 0; i < QuestType::EnumSize; ++i)
        {
            // The position in NAMES becomes the index into states, which is later read with
            // m_State, so the names must stand in the order of the enum.
            archive.ReadObject(QuestType::NAMES[i], states[i]);
        }
    }

    MissionStateButtonWindow<QuestType>::MissionStateButtonWindow(Def& def, OfferMissionWindowInterface& part,
                                                                  ValidateMissionCallback& composer,
                                                                  const QuantityButtonWindow* const (&killButtons)[4])
        : MissionButton(u"MissionStateButtonWindow", def, part, MissionType, composer), m_StateDef(def)
    {
        for (int i = 0; i < 4; ++i)
        {
            // Only the pointers are copied: the four buttons must outlive this one, and their
            // order must match the cases in Apply.
            m_KillButtons[i] = killButtons[i];
        }
    }

    void MissionStateButtonWindow<QuestType>::SetState(int type) { m_State = QuestType::Enum(Wrapped(type)); }

    bool MissionStateButtonWindow<QuestType>::IsAllowed(int type) const
    {
        IPlayer* local = Local();
        if (local == nullptr)
        {
            return false;
        }
        const QuestInfo& quest = Quest();
        PlayerDiplomacyAI& diplomacy = local->GetDiplomacyAI();
        if (!diplomacy.GetQuestManager().HasValidTarget(quest.receiverIndex, type, quest.isPirateQuest))
        {
            return false;
        }
        // A pirate quest skips the price check. For a player, level 0 is tested because Apply
        // starts a new type at that level.
        return quest.isPirateQuest || diplomacy.CanAffordQuest(type, 0);
    }

    void MissionStateButtonWindow<QuestType>::MakeStateAllowed()
    {
        if (IsAllowed(m_State))
        {
            return;
        }
        const int step = m_LastPressForward ? 1 : -1;
        int type = m_State;
        // Tries each other type once and ends on the starting one, which was already refused. With
        // 10 types, going forward from 3 tests 4 to 9, then 0 to 3.
        for (int i = 0; i < QuestType::EnumSize; ++i)
        {
            type = Wrapped(type + step);
            if (IsAllowed(type))
            {
                m_State = QuestType::Enum(type);
                Apply();
                return;
            }
        }
        // Nothing may be offered: the composer closes.
        m_Part.isComposerOpen = false;
    }

    void MissionStateButtonWindow<QuestType>::Apply()
    {
        QuestInfo& quest = Quest();
        if (quest.type == m_State)
        {
            return;
        }
        quest.type = m_State;
        switch (m_State)
        {
        case QuestType::KillShips: quest.killValue = m_KillButtons[0]->GetValue(); break;
        case QuestType::KillCapitalShips: quest.killValue = m_KillButtons[1]->GetValue(); break;
        case QuestType::KillTacticalStructures: quest.killValue = m_KillButtons[2]->GetValue(); break;
        case QuestType::KillCivilianStructures: quest.killValue = m_KillButtons[3]->GetValue(); break;
        case QuestType::BombAnyPlanet: quest.killValue = 1.0f; break;
        default: quest.killValue = 0.0f; break;
        }
        quest.level = 0;
        // Comes last, so that validation sees the new type together with its kill value and level.
        m_Composer.ValidateMission();
    }

    void MissionStateButtonWindow<QuestType>::Validate() { MakeStateAllowed(); }

    void MissionStateButtonWindow<QuestType>::Reset()
    {
        m_State = QuestType::BombAnyPlanet;
        MakeStateAllowed();
        // MakeStateAllowed applies only when it had to move on, so a state allowed at once is
        // written here. After a move this call finds the type already set and returns.
        Apply();
    }

    void MissionStateButtonWindow<QuestType>::OnPress(bool forward)
    {
        // Stored before the search, which reads it to keep skipping in the direction of the press.
        m_LastPressForward = forward;
        m_State = QuestType::Enum(Wrapped(m_State + (forward ? 1 : -1)));
        MakeStateAllowed();
        Apply();
    }

    const char16_t* MissionStateButtonWindow<QuestType>::GetText()
    {
        const char16_t* text = m_StateDef.states[m_State].GetText();
        return text != nullptr ? text : u"";
    }

    Brush* MissionStateButtonWindow<QuestType>::GetIconBrush() { return m_StateDef.states[m_State].icon.GetBrush(); }
}
