/*
 * Answers the quests that other players have sent to the owner. Update looks up each sender's
 * quest for the owner and has it judged, pirate quests by WillRaidForPirateQuest and the others by
 * WillAcceptQuest, then carries it out or rejects it. A rejected quest or an accepted pirate quest
 * is ended at once, while CarryOutQuest leaves the quest open, so the same quest is judged and
 * carried out again at later updates until it is done. Attack quests share the two archived
 * fields, which StartQuestAttack sets and DropAttackMission clears.
 */
#include "Game/AI/PlayerQuestAI.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Support/AIAttackType.h"
#include "Game/Entity/Support/MissionType.h"
#include "Game/Entity/Support/PlanetUpgradeModuleSlotType.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The roll a computer receiver judges a quest against: drawn once, in [0, 20).
        constexpr float QUEST_AI_ROLL_RANGE = 20.0f;
        // Lowest relationship toward the sender at which a resource quest is granted for its own
        // sake; exactly 1.5 is enough.
        constexpr float QUEST_AI_GIFT_RELATIONSHIP = 1.5f;
        // A target whose clamped total is at or below this is attacked on request, without a roll.
        constexpr float QUEST_AI_HOSTILE_RELATIONSHIP = 2.0f;

        // The sender's relationship total toward the player, clamped to [0, its maximum].
        float QuestClampedTotal(const PlayerDiplomacyAI& diplomacy, int playerIndex)
        {
            // A negative maximum is raised to 0 because std::clamp needs its lower bound not above
            // the upper one. With a maximum of 10, a total of -3 gives 0 and 14 gives 10. The
            // helper also serves for the owner's own total toward a quest's target.
            const float max = std::max(0.0f, diplomacy.GetDef().maxRelationship);
            return std::clamp(diplomacy.GetRelationshipModifierTotal(playerIndex), 0.0f, max);
        }

        int CountPlanetModulesOfSlot(const Entity& planet, int slotType)
        {
            const IPlanet* part = planet.GetIPlanetPtr();
            if (part == nullptr)
            {
                return 0;
            }
            int count = 0;
            for (const Entity* module : part->GetPlanetModules())
            {
                const IPlanetModule* moduleParts = module->GetIPlanetModulePtr();
                const IPlanetModuleDefinition* def =
                    moduleParts != nullptr ? moduleParts->GetPlanetModuleDefinition() : nullptr;
                // The conditional binds more loosely than &&, so both tests decide between 1 and
                // 0. A module without a definition adds nothing.
                count += def != nullptr && int(def->planetUpgradeSlotType) == slotType ? 1 : 0;
            }
            return count;
        }

        int CountKnownShipsAt(Entity& planet, int playerIndex)
        {
            IOrbitBody* body = planet.GetIOrbitBodyPtr();
            // The record read is that of the player passed in, which is the quest's target and not
            // the owner. A planet without such a record counts as 0.
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
            return info != nullptr ? info->GetOwnedCapitalShipsAndFrigates().Size() : 0;
        }

        // The target's planet with the highest count (the first of equals), else its home planet.
        template <class Count>
        Entity* PickQuestPlanet(const IPlayer& target, const Count& count)
        {
            Entity* best = nullptr;
            // Starting at 0 with a strict comparison means a planet that counts 0 is never picked.
            // Counts of 0, 3, 3 give the second planet; 0, 0 gives the home planet.
            int bestCount = 0;
            for (Entity* planet : target.GetOwnedPlanets())
            {
                const int n = count(*planet);
                if (n > bestCount)
                {
                    best = planet;
                    bestCount = n;
                }
            }
            return best != nullptr ? best : target.GetHomePlanet();
        }
    }

    template <class IO>
    void PlayerQuestAI::Transfer(IO& io)
    {
        io.Bool(u"doingAttackMission", m_DoingAttackMission);
        // DropAttackMission sets this index to -1, so that value too has to survive a save and a
        // load.
        IntAsUnsigned(io, u"attackMissionSenderIndex", m_AttackMissionSenderIndex);
    }

    void PlayerQuestAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerQuestAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    IPlayer* PlayerQuestAI::GetOwnerPlayer() const { return PlayerOf(m_pOwner); }

    IPlayer* PlayerQuestAI::GetPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // An index below 0 or past the last player yields null, so callers can pass a quest's
        // target index unchecked and test the result.
        return players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                   ? PlayerOf(players->GetAnyPlayer(playerIndex))
                   : nullptr;
    }

    void PlayerQuestAI::Update()
    {
        const IPlayer* owner = GetOwnerPlayer();
        const Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        if (owner == nullptr || players == nullptr)
        {
            return;
        }
        const int own = owner->GetPlayerIndex();
        for (int i = 0; i < players->GetAllPlayersCount(); ++i)
        {
            IPlayer* sender = PlayerOf(players->GetAnyPlayer(i));
            if (sender == nullptr || sender == owner)
            {
                continue;
            }
            // Quests are kept by their sender and looked up by receiver, so the owner has to ask
            // every other player in turn.
            Entity* entity = sender->GetDiplomacyAI().GetQuestManager().GetSentQuest(own);
            IQuest* quest = entity != nullptr ? entity->GetIQuestPtr() : nullptr;
            // An ended quest waits only for its removal: it is answered once.
            if (quest == nullptr || quest->IsDone())
            {
                continue;
            }
            // Tested before the quest type, since pirate quests are paid raids and none of the
            // rules in WillAcceptQuest apply to them.
            if (quest->IsPirateQuest())
            {
                if (WillRaidForPirateQuest(*sender, *quest))
                {
                    AcceptPirateQuest(*quest, *sender);
                }
                else
                {
                    RejectQuest(*quest, *sender);
                }
            }
            else if (WillAcceptQuest(*quest, *sender))
            {
                // The quest stays open after this, so the call is repeated at each update while
                // the quest is still accepted. Every branch of CarryOutQuest has to bear being run
                // again.
                CarryOutQuest(*quest, *sender);
            }
            else
            {
                RejectQuest(*quest, *sender);
            }
        }
    }

    bool PlayerQuestAI::WillRaidForPirateQuest(const IPlayer& sender, const IQuest& quest) const
    {
        const Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        const PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        // The offered credits must cover the cheapest raid, and an equal amount is enough: with a
        // minimum of 500, an offer of 499 is refused and 500 goes on to the next test.
        if (raids == nullptr || quest.GetReward().m_Credits < float(raids->GetMinRaidCost()))
        {
            return false;
        }
        const PirateQuestInfo* info = raids->GetQuestInfo(sender.GetPlayerIndex());
        // A sender without a record has no pirate quest running; one with a running quest is
        // turned down until it is over.
        return info == nullptr || !info->isDoingPirateQuest;
    }

    void PlayerQuestAI::AcceptPirateQuest(IQuest& quest, const IPlayer& sender) const
    {
        // Ended before the raid is started, so Update does not answer it a second time even if no
        // raid comes of it. The planet and the reward are still read from the quest below, so End
        // must leave them in place.
        quest.End(QuestEndReason::Completed);
        Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        PirateRaidSystem* raids = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
        if (raids != nullptr)
        {
            // A planet gone since the offer is passed as none, which the raids refuse.
            raids->StartPirateQuest(sender.GetPlayerIndex(), galaxy->GetEntityByID(quest.GetPlanetId()),
                                    quest.GetReward().m_Credits);
        }
    }

    void PlayerQuestAI::RejectQuest(IQuest& quest, const IPlayer& sender) const
    {
        quest.End(QuestEndReason::Rejected);
        const Galaxy* galaxy = m_pOwner != nullptr ? GalaxyOf(m_pOwner) : nullptr;
        IPlayer* owner = GetOwnerPlayer();
        // Without a galaxy the index is -1, which the test below refuses, so no taunt is sent.
        const int local = galaxy != nullptr ? galaxy->GetActivePlayerIndex() : -1;
        // Only the galaxy's active player gets a taunt, spoken by the owner; any other sender just
        // has the quest ended.
        if (owner != nullptr && local >= 0 && sender.GetPlayerIndex() == local)
        {
            PlayerDiplomacyAI& diplomacy = owner->GetDiplomacyAI();
            diplomacy.SendTaunt(diplomacy.GetQuestRejectionTaunt(local), nullptr);
        }
    }

    // Asks whether the sender's relationship level toward the owner would change if extra were
    // added to its clamped total. If a level began at 5, a total of 4.5 with an extra of 1 would
    // cross it and a total of 3 would not. The levels are compared for difference, so a change
    // means a rise only while extra is positive. The owner must exist; WillAcceptQuest checks that
    // first.
    bool PlayerQuestAI::WouldRaiseSenderLevel(const IPlayer& sender, float extra) const
    {
        const PlayerDiplomacyAI& diplomacy = sender.GetDiplomacyAI();
        const float rel = QuestClampedTotal(diplomacy, GetOwnerPlayer()->GetPlayerIndex());
        return diplomacy.GetRelationshipLevel(rel + extra) != diplomacy.GetRelationshipLevel(rel);
    }

    // The tests run in order and the first that decides ends the judgement: refusals on the target
    // come first, then the reasons to accept outright, and the roll is left for last. The owner is
    // used without a check, so it must have been tested by the caller.
    bool PlayerQuestAI::AcceptsByGeneralRule(IQuest& quest, const IPlayer& sender) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        const int own = owner->GetPlayerIndex();
        const int type = quest.GetQuestType();
        const int t = quest.GetTargetPlayerIndex();
        const IPlayer* target = GetPlayer(t);
        const int senderIndex = sender.GetPlayerIndex();
        // 1. 2.
        if (type != QuestType::GiveResources &&
            (t > 9 || target == nullptr || target->GetVictoryStatus() == IPlayer::VICTORY_LOST))
        {
            return false;
        }
        // Only bombing is refused because of a peace treaty with the target; the other attack
        // quests go on to the later tests.
        if (type == QuestType::BombAnyPlanet && target != nullptr &&
            target->IsAllied(own, AllianceType::PeaceTreaty, UISimulationContext::Simulation))
        {
            return false;
        }
        // 3.
        const PlayerDiplomacyAI& diplomacy = owner->GetDiplomacyAI();
        const PlayerDiplomacyAI::PlayerInfo* info = diplomacy.GetPlayerInfo(t);
        // A missing record counts as not adjacent, and so does a distance of 0 or of 2 and more.
        const bool neighbour = type == QuestType::GiveResources || (info != nullptr && info->empireDistance == 1);
        if (neighbour && sender.IsAllied(own, AllianceType::PeaceTreaty, UISimulationContext::Simulation))
        {
            // A peace partner's request against a neighbour is granted whatever the relationship
            // values are.
            return true;
        }
        // 4. 5.
        if (WouldRaiseSenderLevel(sender, quest.GetHappinessChangeForSuccess()) ||
            QuestClampedTotal(diplomacy, t) <= QUEST_AI_HOSTILE_RELATIONSHIP)
        {
            // Reached when success would move the sender to another level, or when the owner's own
            // total toward the target is 2 or less. A total of -5 clamps to 0 and passes, while
            // 2.1 goes on to the roll. If maxRelationship itself is 2 or less, every target
            // passes.
            return true;
        }
        // 6. Drawn once per quest: a pending quest meets the same roll each step.
        if (quest.GetCachedAIRoll() < 0.0f)
        {
            // A negative cached roll means none has been drawn. Since an accepted quest is judged
            // again at each update, a fresh draw each time could reject one already under way. The
            // stream is shared, so drawing more or less often here shifts the numbers its later
            // users get.
            quest.SetCachedAIRoll(g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, QUEST_AI_ROLL_RANGE));
        }
        // The roll lies below 20, so a relationship of 20 or more always accepts and a negative
        // one never does. At 5, rolls from 0 to 5 accept, about one in four if the draw is even.
        return diplomacy.GetRelationship(senderIndex, true) >= quest.GetCachedAIRoll();
    }

    bool PlayerQuestAI::WillAcceptQuest(IQuest& quest, const IPlayer& sender) const
    {
        const IPlayer* owner = GetOwnerPlayer();
        if (owner == nullptr)
        {
            return false;
        }
        const int own = owner->GetPlayerIndex();
        switch (quest.GetQuestType())
        {
        case QuestType::BombAnyPlanet:
        case QuestType::KillShips:
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
            return AcceptsByGeneralRule(quest, sender);
        case QuestType::GiveResources:
        {
            const Price& remaining = quest.GetPriceRemaining();
            // All three resources must be covered in full. With 500 credits and 100 metal still to
            // pay, an owner holding 600 credits and 99 metal refuses.
            if (owner->GetResourceAmount(Resource::Credits) < remaining.m_Credits ||
                owner->GetResourceAmount(Resource::Metal) < remaining.m_Metal ||
                owner->GetResourceAmount(Resource::Crystal) < remaining.m_Crystal)
            {
                return false;
            }
            // Being able to pay is not enough: the owner must like the sender well enough, or the
            // gift must change the sender's level toward it.
            return owner->GetDiplomacyAI().GetRelationship(sender.GetPlayerIndex(), true) >=
                       QUEST_AI_GIFT_RELATIONSHIP ||
                   WouldRaiseSenderLevel(sender, quest.GetHappinessChangeForSuccess());
        }
        // A cease-fire with the sender is the whole condition; relationship values play no part.
        case QuestType::SendEnvoy:
            return sender.IsAllied(own, AllianceType::CeaseFire, UISimulationContext::Simulation);
        // A new quest type is rejected until it has a case here, and it then needs one in
        // CarryOutQuest as well.
        default:
            return false;
        }
    }

    // Keeps the owner to one quest attack at a time. An accepted quest comes through here at every
    // update, so without the check for running missions each update would start another attack.
    // Once the mission is over and the quest is still open, the next call starts a new one. The
    // owner must not be null, which CarryOutQuest has tested.
    void PlayerQuestAI::StartQuestAttack(const IPlayer& sender, Entity* target)
    {
        IPlayer* owner = GetOwnerPlayer();
        m_DoingAttackMission = true;
        EntityList running;
        owner->GetMissionManagement().CollectAttackMissions(running, AIAttackType::AttackQuest);
        if (running.Size() != 0)
        {
            return;
        }
        // Set only after the check above, so a second sender's quest does not take over the attack
        // already running for the first.
        m_AttackMissionSenderIndex = sender.GetPlayerIndex();
        // With no target nothing is started, and as no mission is then running, a later update can
        // try again.
        if (target != nullptr)
        {
            owner->GetMissionManagement().StartAttackPlanetMission(target, AIAttackType::AttackQuest,
                                                                   sender.GetPlayerIndex(), true);
        }
    }

    void PlayerQuestAI::CarryOutQuest(IQuest& quest, const IPlayer& sender)
    {
        IPlayer* owner = GetOwnerPlayer();
        if (owner == nullptr)
        {
            return;
        }
        const IPlayer* target = GetPlayer(quest.GetTargetPlayerIndex());
        const int t = quest.GetTargetPlayerIndex();
        switch (quest.GetQuestType())
        {
        case QuestType::GiveResources:
            // The gift goes to the quest's target player, not to the sender parameter. Each amount
            // is the smaller of what the owner holds and what is still due: 600 held and 500 due
            // gives 500, and a resource with nothing due is skipped.
            for (const Resource::Enum resource : {Resource::Credits, Resource::Metal, Resource::Crystal})
            {
                const float amount =
                    std::min(owner->GetResourceAmount(resource), quest.GetPriceRemaining().GetAmount(resource));
                if (amount > 0.0f && target != nullptr)
                {
                    owner->GiveResourceToPlayer(t, resource, amount);
                }
            }
            break;
        case QuestType::KillShips:
        case QuestType::KillCapitalShips:
            // Aims at the planet where the target's own record lists the most capital ships and
            // frigates. Without a target player, null is passed on and no mission starts.
            StartQuestAttack(sender, target != nullptr ? PickQuestPlanet(*target, [t](Entity& planet) {
                return CountKnownShipsAt(planet, t);
            })
                                                       : nullptr);
            break;
        case QuestType::KillCivilianStructures:
        case QuestType::KillTacticalStructures:
        {
            // Both structure quests choose their planet in the same way and differ only in the
            // module slot that is counted.
            const int slot = quest.GetQuestType() == QuestType::KillCivilianStructures
                                 ? int(PlanetUpgradeModuleSlotType::Civilian)
                                 : int(PlanetUpgradeModuleSlotType::Tactical);
            StartQuestAttack(sender, target != nullptr ? PickQuestPlanet(*target, [slot](Entity& planet) {
                return CountPlanetModulesOfSlot(planet, slot);
            })
                                                       : nullptr);
            break;
        }
        case QuestType::BombAnyPlanet:
        {
            const Galaxy* galaxy = GalaxyOf(m_pOwner);
            // The planet is named by the quest here, so nothing is counted and the target player
            // is not consulted.
            StartQuestAttack(sender, galaxy != nullptr ? galaxy->GetEntityByID(quest.GetPlanetId()) : nullptr);
            break;
        }
        case QuestType::SendEnvoy:
        {
            PlayerDiplomacyAI& diplomacy = owner->GetDiplomacyAI();
            const int senderIndex = sender.GetPlayerIndex();
            // Acts only when the foster target changes. Without this test the repeated calls for
            // an open quest would cancel the foster missions at every update.
            if (senderIndex >= 0 && senderIndex != diplomacy.GetFosterTargetIndex())
            {
                diplomacy.SetFosterTargetIndex(senderIndex);
                diplomacy.CancelFosterMissions();
            }
            break;
        }
        default:
            // Every type that WillAcceptQuest can accept has a case above, so this is reached only
            // if the two switches fall out of step.
            VerifyText(false, u"false");
            break;
        }
    }

    void PlayerQuestAI::DropAttackMission(int senderIndex)
    {
        // Only the sender for whom the attack was recorded can call it off; the index of any other
        // player leaves the attack running.
        if (!m_DoingAttackMission || senderIndex != m_AttackMissionSenderIndex)
        {
            return;
        }
        // Both fields are cleared before the owner is looked up, so the state is reset even when
        // there is no owner whose missions could be ended.
        m_DoingAttackMission = false;
        m_AttackMissionSenderIndex = -1;
        IPlayer* owner = GetOwnerPlayer();
        if (owner == nullptr)
        {
            return;
        }
        EntityList attacks;
        // Gathers all quest attacks without asking for whom they were started, relying on
        // StartQuestAttack to let only one run at a time. The local list also keeps the loop off
        // the owner's own mission storage while missions finish.
        owner->GetMissionManagement().CollectAttackMissions(attacks, AIAttackType::AttackQuest);
        for (Entity* mission : attacks)
        {
            if (IMission* part = mission->GetIMissionPtr())
            {
                part->Finish();
            }
        }
    }
}
