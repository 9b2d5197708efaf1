/*
 * Answers who leads a ship's fleet, picks a fleet for a lone ship to join, and takes ships out of
 * their fleets when an order splits them from their leader. The member holds only the fleet
 * entity, so the leader is looked up through the fleet on each call and no copy can go stale.
 * Joining runs in stages: permission, gravity well and owner checks, scoring of the candidate
 * fleets, settings taken from the chosen leader, then the attachment itself. Attaching and
 * detaching go through the fleet's own methods, never through a direct change to the member's
 * pointer here. After a load that pointer stays null until the archive's fixups fill it in.
 */
#include "Game/Entity/Interfaces/IFleetMember.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/HUD/HotKeyGroups.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/GalaxyDebugDraw.h"

#include <span>

namespace Kvar
{
    namespace
    {
        // Gives null both for no entity and for an entity without a fleet part, so callers test
        // just the result. The const cast lets const queries share this helper with code that
        // changes the fleet.
        IFleet* FleetOf(const Entity* fleet) { return fleet != nullptr ? const_cast<Entity*>(fleet)->GetIFleetPtr() : nullptr; }

        // How well a fleet suits the joining ship: its capital ships for a
        // capital ship; for a frigate, the roles its frigates share with it.
        int ScoreFleetFor(const Entity& joining, const IFleet& fleet)
        {
            int score = 0;
            const IFrigate* joiningFrigate = joining.GetIFrigatePtr();
            const IFrigateDefinition* joiningDef = joiningFrigate != nullptr ? joiningFrigate->GetFrigateDef() : nullptr;
            for (const Entity* ship : fleet.GetShips())
            {
                if (joining.GetICapitalShipPtr() != nullptr)
                {
                    // Frigates add nothing for a joining capital ship: a fleet of two capital
                    // ships and five frigates scores 2.
                    score += ship->GetICapitalShipPtr() != nullptr ? 1 : 0;
                    continue;
                }
                const IFrigate* frigate = ship->GetIFrigatePtr();
                const IFrigateDefinition* def = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
                if (joiningDef != nullptr && def != nullptr)
                {
                    // Counts add up over the fleet, so three frigates that each count 1 against
                    // the joiner's roles give 3. A ship without a frigate definition adds nothing,
                    // and a joiner without one scores 0 everywhere, which leaves the choice to
                    // fleet size.
                    score += def->CountRoles(std::span(joiningDef->roles.GetData(), size_t(joiningDef->roles.Size())));
                }
            }
            return score;
        }
    }

    // A null definition leaves automatic joining off.
    IFleetMember::IFleetMember(Entity* owner, const IFleetMemberDefinition* definition)
        : m_owner(owner)
        , m_isAutoJoinFleetEnabled(definition != nullptr && definition->autoJoinFleetDefault)
    {
    }

    Entity* IFleetMember::GetFleetLeader() const
    {
        const IFleet* fleet = FleetOf(m_fleet);
        return fleet != nullptr ? fleet->GetLeader() : nullptr;
    }

    // The fleet test comes first because a null leader would otherwise equal a null owner.
    bool IFleetMember::IsFleetLeader() const { return m_fleet != nullptr && GetFleetLeader() == m_owner; }

    // A ship whose fleet has no leader set is neither leader nor follower.
    bool IFleetMember::IsFollower() const
    {
        const Entity* leader = GetFleetLeader();
        return leader != nullptr && leader != m_owner;
    }

    // Takes any entity: null, or one that cannot be in a fleet, gives false.
    bool IFleetMember::IsEntityFleetLeader(const Entity* entity)
    {
        const IFleetMember* member = entity != nullptr ? entity->GetIFleetMemberPtr() : nullptr;
        return member != nullptr && member->IsFleetLeader();
    }

    bool IFleetMember::IsEntityFollower(const Entity* entity)
    {
        const IFleetMember* member = entity != nullptr ? entity->GetIFleetMemberPtr() : nullptr;
        return member != nullptr && member->IsFollower();
    }

    bool IFleetMember::CanAutoJoinFleet() const
    {
        if (!m_isAutoJoinFleetEnabled || m_fleet != nullptr ||
            DoesFrigateHaveRole(m_owner, FrigateRoleType::StarBaseConstructor))
        {
            return false;
        }
        // A cargo ship with a cargo to carry, or a module constructor, is on
        // work of its own.
        if (IsCargoOrConstructorShip(m_owner))
        {
            return false;
        }
        const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
        // A ship without a player passes here; AutoJoinFleet turns it away with its own owner
        // check.
        return player == nullptr || !player->IsComputerPlayerOn();
    }

    // Every check that can fail comes before the first change, so a false result leaves the ship,
    // its settings and the fleets as they were.
    bool IFleetMember::AutoJoinFleet()
    {
        if (!CanAutoJoinFleet())
        {
            return false;
        }
        Entity* orbitBody = GetEntityOrbitBody(m_owner);
        IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
        if (!VerifyText(body != nullptr, u"orbitBody != 0"))
        {
            return false;
        }
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        if (!VerifyText(IPlayerOwned::GetEntityPlayerOwner(m_owner) != nullptr, u"playerOwner != 0"))
        {
            return false;
        }
        const PlayerOrbitBodyInfo* orbitBodyInfo = body->GetPlayerOrbitBodyInfo(playerIndex);
        if (!VerifyText(orbitBodyInfo != nullptr, u"orbitBodyInfo != 0"))
        {
            return false;
        }
        const EntityList* known = &orbitBodyInfo->GetOwnedCapitalShipsAndFrigates();
        IFleet* best = nullptr;
        int bestScore = 0;
        int bestShips = 0;
        // Looking only at leaders meets each fleet once, however many of its ships are listed. A
        // fleet whose leader is not in this list is passed over, even if its followers are.
        for (const Entity* entity : *known)
        {
            // Only the player's own fleets take its ships.
            if (!IsEntityFleetLeader(entity) || IPlayerOwned::GetEntityPlayerOwnerIndex(entity) != playerIndex)
            {
                continue;
            }
            IFleet* fleet = FleetOf(entity->GetIFleetMemberPtr()->GetFleet());
            if (fleet == nullptr)
            {
                continue;
            }
            const int score = ScoreFleetFor(*m_owner, *fleet);
            const int shipCount = fleet->GetShips().Size();
            // Size decides only between fleets scoring 0; equal scores above 0 keep the fleet
            // found first. With score 0 and 3 ships, then 0 and 5, then 2 and 1, the choice moves
            // each time and ends on the third; a later fleet with score 2 and 9 ships does not
            // replace it.
            if (best == nullptr || score > bestScore || (bestScore == 0 && score == 0 && shipCount > bestShips))
            {
                best = fleet;
                bestScore = score;
                bestShips = shipCount;
            }
        }
        if (best == nullptr)
        {
            return false;
        }
        Entity* fleetLeader = best->GetLeader();
        if (!VerifyText(fleetLeader != nullptr, u"fleetLeader != 0"))
        {
            return false;
        }
        IFormationMember* ownMember = m_owner->GetIFormationMemberPtr();
        const IFormationMember* leaderMember = fleetLeader->GetIFormationMemberPtr();
        if (ownMember != nullptr && leaderMember != nullptr)
        {
            // The newcomer takes over the leader's formation setting, and below its
            // automatic-attack range, so it acts like the fleet it enters.
            ownMember->SetMoveWithFormation(leaderMember->GetMoveWithFormation());
            if (Galaxy* galaxy = m_owner->GetGalaxy())
            {
                galaxy->GetSelectionNotices().RefreshActionGrid();
            }
        }
        IAttacker* ownAttacker = m_owner->GetIAttackerPtr();
        const IAttacker* leaderAttacker = fleetLeader->GetIAttackerPtr();
        if (ownAttacker != nullptr && leaderAttacker != nullptr)
        {
            ownAttacker->AdoptAutoAttackRange(leaderAttacker->GetAutoAttackRange());
        }
        // The player's hot-key group of this fleet takes the newcomer too.
        if (HotKeyGroups* groups = HotKeyGroups::Get())
        {
            // Called before AddShip, so the list passed holds the fleet's ships without the
            // newcomer.
            groups->AddEntityToControlGroup(*m_owner, best->GetShips());
        }
        best->AddShip(m_owner);
        // Must follow AddShip, so that the newcomer is among the followers being updated.
        best->UpdateFollowers();
        return true;
    }

    // Leaders are gathered in a first pass, so the result does not depend on the order of the
    // list. With leader A and followers B and C, ordering A and B keeps B in the fleet, while
    // ordering B and C without A takes both out.
    void IFleetMember::LeaveFleetsForOrder(const EntityList& orderedShips, const Entity* target)
    {
        EntityList leaders;
        for (Entity* ship : orderedShips)
        {
            if (IsEntityFleetLeader(ship))
            {
                leaders.PushBack(ship);
            }
        }
        const Entity* targetWell = target != nullptr ? GetEntityOrbitBody(target) : nullptr;
        for (Entity* ship : orderedShips)
        {
            IFleetMember* member = ship->GetIFleetMemberPtr();
            if (member == nullptr || member->m_fleet == nullptr)
            {
                continue;
            }
            IFleet* fleet = FleetOf(member->m_fleet);
            if (!VerifyText(fleet != nullptr, u"fleet != 0"))
            {
                continue;
            }
            Entity* leader = fleet->GetLeader();
            if (leaders.Contains(leader))
            {
                continue;
            }
            // Without a target this exception cannot apply, and followers ordered without their
            // leader leave.
            if (target != nullptr && GetEntityOrbitBody(leader) == targetWell)
            {
                continue;
            }
            fleet->RemoveShip(ship, true);
        }
    }

    void IFleetMember::Save(Archive& archive) const
    {
        EntityIDField::Write(archive, u"fleet", m_fleet);
        bool enabled = m_isAutoJoinFleetEnabled;
        archive.WriteBool(u"isAutoJoinFleetEnabled", enabled);
    }

    void IFleetMember::Load(Archive& archive)
    {
        // Until the fixup runs the ship counts as being in no fleet. The fixup is given this
        // field's address, so the member must stay in place until then.
        m_fleet = nullptr;
        g_EntityArchive.AddFixup(&m_fleet, EntityIDField::Read(archive, u"fleet"));
        archive.ReadBool(u"isAutoJoinFleetEnabled", m_isAutoJoinFleetEnabled);
    }

    uint32_t IFleetMember::GetCheckSum() const
    {
        // No fleet adds 0, not the saved -1: fleet ID 40 with joining enabled gives 41, no fleet
        // with it disabled gives 0.
        return (m_fleet != nullptr ? uint32_t(m_fleet->GetEntityID()) : 0u) + (m_isAutoJoinFleetEnabled ? 1u : 0u);
    }

    void IFleetMember::RenderDebugLine() const
    {
        const Entity* leader = GetFleetLeader();
        // A leader gets no line, as it would run from the ship to itself.
        if (m_owner != nullptr && leader != nullptr && leader != m_owner)
        {
            GalaxyDebugDraw::LineBetweenOnScreen(*m_owner, *leader, Color::GetNamedColor(50));
        }
    }
}
