/*
 * Decides whether the owner takes on another player's request to attack or defend a planet, and
 * keeps track of the one mission that results. HandleAllyRequest is the entry point: it checks the
 * request, asks ShouldAcceptAllyRequest, finishes the mission in progress and starts the new one.
 * m_pMission is the shared state; it is saved, loaded and included in the checksum, and
 * OnMissionFinished clears it when that mission ends. Taunts depend on which player is active, but
 * the decisions do not.
 */
#include "Game/AI/AllyRequestManager.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

#include <utility>

namespace Kvar
{
    // The mission must have ended, or been cleared, before the manager goes away.
    AllyRequestManager::~AllyRequestManager() { VerifyText(m_pMission == nullptr, u"mission == NULL"); }

    // The label has to match the one in Write, and both sides handle the same single pointer.
    void AllyRequestManager::Read(Archive& archive) { ArchivableEntityPtr(u"mission", &m_pMission).Read(archive); }

    void AllyRequestManager::Write(Archive& archive)
    {
        ArchivableEntityPtr(u"mission", &std::as_const(m_pMission)).Write(archive);
    }

    // The lowest relationship at which a request is considered. The caller tests with less-than,
    // so exactly 7.5 is enough for an attack, while 7.4 is enough only for a defence.
    float AllyRequestManager::GetMinRelationship(int requestType)
    {
        switch (requestType)
        {
        case AttackPlanet:
            return 7.5f;
        case DefendPlanet:
            return 6.0f;
        case Cancel:
            return 0.0f;
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
    }

    AIAttackType::Enum AllyRequestManager::GetMissionAttackType(int requestType)
    {
        switch (requestType)
        {
        case AttackPlanet:
            return AIAttackType::AllyRequestAttackPlanet;
        case DefendPlanet:
            return AIAttackType::AllyRequestDefendPlanet;
        case Cancel:
            return AIAttackType::Invalid;
        default:
            VerifyText(false, u"false");
            return AIAttackType::Invalid;
        }
    }

    bool AllyRequestManager::IsLocalPlayer(int playerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        // The test for -1 keeps "no player" from matching an active player index that is also -1.
        return galaxy != nullptr && playerIndex != -1 && playerIndex == galaxy->GetActivePlayerIndex();
    }

    bool AllyRequestManager::IsValidRequester(int playerIndex) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        // The range is checked before GetPlayer is called, so an index from a request cannot reach
        // past the player list.
        return galaxy != nullptr && playerIndex >= 0 && playerIndex < galaxy->GetPlayerCount() &&
               PlayerOf(galaxy->GetPlayer(playerIndex)) != nullptr;
    }

    // A manager given no diplomacy likes nobody (every request is refused as
    // not liked enough) and taunts through the owner's computer player.
    float AllyRequestManager::GetClampedRelationship(int playerIndex) const
    {
        return m_pDiplomacy != nullptr ? m_pDiplomacy->GetClampedRelationship(playerIndex) : 0.0f;
    }

    void AllyRequestManager::SendTaunt(TauntType::Enum type) const
    {
        if (m_pDiplomacy != nullptr)
        {
            m_pDiplomacy->SendTaunt(type);
        }
        else if (IPlayer* owner = PlayerOf(m_pOwner))
        {
            owner->TauntFromPlayer(type);
        }
    }

    // Returns false in every case, so that a caller can refuse and send the reason in one return
    // statement. The taunt goes out only if the requester is the active player.
    bool AllyRequestManager::Refuse(int requesterIndex, TauntType::Enum type) const
    {
        if (IsLocalPlayer(requesterIndex))
        {
            SendTaunt(type);
        }
        return false;
    }

    bool AllyRequestManager::IsServing(const Entity* target) const
    {
        const IMission* mission = m_pMission != nullptr ? m_pMission->GetIMissionPtr() : nullptr;
        // A null target is not being served, even if the mission itself has no target.
        return target != nullptr && mission != nullptr && mission->GetTarget() == target;
    }

    void AllyRequestManager::OnMissionFinished(const Entity& mission)
    {
        // Compared by address, so the end of some other mission leaves the pointer alone.
        if (m_pMission == &mission)
        {
            m_pMission = nullptr;
        }
    }

    uint32_t AllyRequestManager::GetCheckSum() const
    {
        // The entity ID stands for the mission, and 0 for having none.
        return m_pMission != nullptr ? uint32_t(m_pMission->GetEntityID()) : 0u;
    }

    void AllyRequestManager::HandleAllyRequest(int actingPlayerIndex, int requesterIndex, int requestType,
                                               Entity* target)
    {
        // The payload is the sender's word: only the sender may ask for itself.
        if (requesterIndex != actingPlayerIndex || !IsValidRequester(requesterIndex) || requestType < AttackPlanet ||
            requestType > Cancel)
        {
            return;
        }
        IMission* running = m_pMission != nullptr ? m_pMission->GetIMissionPtr() : nullptr;
        if (requestType == Cancel)
        {
            // A mission can be cancelled only by the player it was started for; anyone else's
            // Cancel is ignored.
            if (running != nullptr && running->GetSourcePlayerIndex() == requesterIndex)
            {
                running->Finish();
                m_pMission = nullptr;
            }
            return;
        }
        // Asked before the running mission is touched, so a refused request leaves it going.
        if (!ShouldAcceptAllyRequest(requesterIndex, requestType, target))
        {
            return;
        }
        if (running != nullptr)
        {
            // Read before Finish, while the mission is still in progress. The player who loses the
            // mission is told only if it is someone other than the new requester.
            const int source = running->GetSourcePlayerIndex();
            if (source != requesterIndex && IsLocalPlayer(source))
            {
                SendTaunt(TauntType::AllyRequestOverridden);
            }
            running->Finish();
            // Cleared here too, so the result does not rely on Finish leading to
            // OnMissionFinished.
            m_pMission = nullptr;
        }
        IPlayer* owner = PlayerOf(m_pOwner);
        if (owner != nullptr)
        {
            // Attack and defence both use this mission call, and the attack type tells them apart.
            // A null result simply means that no mission is running.
            m_pMission = owner->GetMissionManagement().StartAttackPlanetMission(
                target, GetMissionAttackType(requestType), requesterIndex, true);
        }
    }

    // The checks run in a fixed order and the first that fails picks the taunt. It changes no
    // mission but does send taunts, so it is not a silent query.
    bool AllyRequestManager::ShouldAcceptAllyRequest(int requesterIndex, int requestType, const Entity* target) const
    {
        const IPlayer* owner = PlayerOf(m_pOwner);
        if (owner == nullptr)
        {
            return false;
        }
        // An invalid requester counts as 0, which is below the thresholds for both attack and
        // defence.
        const float relationship = IsValidRequester(requesterIndex) ? GetClampedRelationship(requesterIndex) : 0.0f;
        if (relationship < GetMinRelationship(requestType))
        {
            return Refuse(requesterIndex, TauntType::AllyRequestRejectionNotHappyEnough);
        }
        const IMission* running = m_pMission != nullptr ? m_pMission->GetIMissionPtr() : nullptr;
        // A request loses only to a better-liked requester. If the running mission's player stands
        // at 8.0, then 7.8 is refused, while 8.0 passes on to the next checks. Players compared
        // with themselves are equal, so they can replace their own mission.
        if (running != nullptr && running->GetTarget() != nullptr &&
            relationship < GetClampedRelationship(running->GetSourcePlayerIndex()))
        {
            return Refuse(requesterIndex, TauntType::AllyRequestRejectionHasBetterOffer);
        }
        const int targetOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(target);
        switch (requestType)
        {
        case AttackPlanet:
            // A planet without an owner (-1) offends nobody, so both owner checks are skipped.
            if (targetOwner != -1)
            {
                if (owner->IsFriendlyPlayer(targetOwner))
                {
                    return Refuse(requesterIndex, TauntType::AllyRequestRejectionAttackingFriend);
                }
                // The requester must be liked better than the target's owner by at least the
                // margin. At 8.0 against 7.0, the difference compared is 1.0.
                if (relationship - GetClampedRelationship(targetOwner) < ATTACK_FRIEND_MARGIN)
                {
                    return Refuse(requesterIndex, TauntType::AllyRequestRejectionNotHappyEnough);
                }
            }
            break;
        case DefendPlanet:
            if (targetOwner != -1 && owner->IsEnemyPlayer(targetOwner))
            {
                return Refuse(requesterIndex, TauntType::AllyRequestRejectionDefendingEnemy);
            }
            break;
        case Cancel:
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
        // Applies to attack and defence alike, and comes last so that the refusals based on
        // relationships take precedence.
        if (!owner->IsReachableFromOwnedPlanets(target))
        {
            return Refuse(requesterIndex, TauntType::AllyRequestRejectionNoPath);
        }
        if (IsLocalPlayer(requesterIndex))
        {
            SendTaunt(TauntType::AllyRequestAccept);
        }
        return true;
    }
}
