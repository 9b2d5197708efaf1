/*
 * Groups ships under one fleet entity and keeps the ship list, each member's link back to the
 * fleet and the pip clouds in step. AddShip and RemoveShip change these together; SetShips
 * rebuilds a fleet by emptying it, pulling the ships out of their old fleets and naming the leader
 * last, because SetLeader accepts only a listed ship. SetLeader hands the fleet to the leader's
 * player and has UpdateFollowers line the others up behind it. When the last ship is removed, the
 * caller's flag decides whether the fleet is released or kept for refilling.
 */
#include "Game/Entity/Interfaces/IFleet.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFleetDefinition.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/ShipGroups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A fleet entity without a container saves the object empty.
        class EmptyPipCloudContainer final : public Archivable
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        IFleetMember* MemberOf(Entity* ship) { return ship != nullptr ? ship->GetIFleetMemberPtr() : nullptr; }
    }

    // The ranges climb in steps of 2500. None is not zero but 2500; an unknown value is reported
    // and gives 0.
    float GetCohesionRangeDistance(int range)
    {
        switch (range)
        {
        case CohesionRange::None:
            return 2500.0f;
        case CohesionRange::Near:
            return 5000.0f;
        case CohesionRange::Far:
            return 7500.0f;
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
    }

    IFleet::IFleet(Entity* owner, const IFleetDefinition* definition)
        : m_owner(owner)
        , m_def(definition)
        , m_cohesionRange(definition != nullptr ? definition->defaultCohesionRange : CohesionRange::Near)
    {
    }

    // All three checks come before the first change, so a refused ship leaves list and link as
    // they were. A ship still in another fleet must be removed there first. No leader is chosen
    // here: the caller follows up with SetLeader.
    void IFleet::AddShip(Entity* ship)
    {
        IFleetMember* member = MemberOf(ship);
        if (!VerifyText(member != nullptr, u"ship->GetIFleetMemberPtr() != NULL") ||
            !VerifyText(!ships.Contains(ship), u"ships.Find(ship) == ships.ConstEnd()") ||
            !VerifyText(member->m_fleet == nullptr, u"ship->GetIFleetMemberPtr()->GetFleet() == NULL"))
        {
            return;
        }
        ships.PushBack(ship);
        member->m_fleet = m_owner;
        if (PipCloudContainer* pipClouds = GetPipClouds())
        {
            Galaxy* galaxy = m_owner->GetGalaxy();
            if (!pipClouds->IsSetup() && galaxy != nullptr)
            {
                pipClouds->CreatePipClouds(*galaxy, *m_owner);
            }
            pipClouds->AddEntityToPipCloud(*ship, false);
        }
    }

    PipCloudContainer* IFleet::GetPipClouds() const
    {
        IPipCloudContainer* holder = m_owner != nullptr ? m_owner->GetIPipCloudContainerPtr() : nullptr;
        return holder != nullptr ? &holder->GetPipCloudContainer() : nullptr;
    }

    void IFleet::RebuildPipClouds()
    {
        PipCloudContainer* pipClouds = GetPipClouds();
        if (pipClouds == nullptr || !VerifyText(pipClouds->IsEmpty(), u"pipCloudContainer.IsEmpty()"))
        {
            return;
        }
        for (Entity* ship : ships)
        {
            pipClouds->AddEntityToPipCloud(*ship, false);
        }
    }

    // Order matters: the ship leaves the list before a new leader is sought, so it can't be
    // chosen, and the release comes last because it gives up the fleet's own entity. A ship that
    // did not lead leaves without the others being regrouped here.
    void IFleet::RemoveShip(Entity* ship, bool releaseWhenEmpty)
    {
        IFleetMember* member = MemberOf(ship);
        if (!VerifyText(member != nullptr && member->m_fleet == m_owner,
                        u"ship->GetIFleetMemberPtr()->GetFleet() == thisEntity"))
        {
            return;
        }
        const EntityList::Iterator found = ships.Find(ship);
        if (!VerifyText(found != ships.End(), u"iFind != ships.End()"))
        {
            return;
        }
        ships.Erase(found);
        member->m_fleet = nullptr;
        PipCloudContainer* pipClouds = GetPipClouds();
        if (pipClouds != nullptr)
        {
            pipClouds->RemoveEntity(*ship);
        }
        if (IOrder* orders = ship->GetIOrderPtr())
        {
            orders->CacheCurrentOrbitBody();
        }
        if (!ships.IsEmpty())
        {
            // From A (leader), B and C, taking out B leaves A leading; taking out A makes
            // ChooseLeader pick from B and C, and the winner takes over A's auto attack range.
            if (ship == m_leader)
            {
                Entity* leader = ChooseLeader(ships);
                SetLeader(leader);
                const IAttacker* oldAttacker = ship->GetIAttackerPtr();
                IAttacker* newAttacker = leader != nullptr ? leader->GetIAttackerPtr() : nullptr;
                if (oldAttacker != nullptr && newAttacker != nullptr)
                {
                    newAttacker->AdoptAutoAttackRange(oldAttacker->GetAutoAttackRange());
                }
            }
            return;
        }
        m_leader = nullptr;
        if (releaseWhenEmpty)
        {
            if (pipClouds != nullptr)
            {
                pipClouds->ReleasePipClouds();
            }
            ShipGroups::ReleaseGroup(*m_owner);
        }
    }

    void IFleet::RemoveAllShips(bool releaseWhenEmpty)
    {
        ShipGroups::RemoveAllShips(*this, ships, releaseWhenEmpty);
        m_leader = nullptr;
    }

    // An empty list dissolves the fleet. Otherwise the icon and window entry are settled first,
    // while the leader's former fleet still exists, since moving its ships below may release it.
    void IFleet::SetShips(Entity* leader, const EntityList& newShips)
    {
        if (PipCloudContainer* pipClouds = GetPipClouds())
        {
            pipClouds->ResetAll();
        }
        if (newShips.IsEmpty())
        {
            RemoveAllShips(true);
            return;
        }
        // A copy, because the caller may pass this or another fleet's own ship list, which the
        // removals below shrink.
        const EntityList listed = newShips;
        const IFleetMember* leaderMember = MemberOf(leader);
        // Only a fleet that the new leader was leading counts as former; a leader who was a plain
        // member brings no icon or window entry along.
        Entity* formerFleet = leaderMember != nullptr && leaderMember->IsFleetLeader() ? leaderMember->GetFleet()
                                                                                        : nullptr;
        if (formerFleet != nullptr && formerFleet != m_owner && formerFleet->GetIFleetPtr() != nullptr)
        {
            m_iconIndex = formerFleet->GetIFleetPtr()->m_iconIndex;
            // The player's collapsed or expanded entry goes with the fleet too.
            const IEmpireWindow* former = formerFleet->GetIEmpireWindowPtr();
            if (IEmpireWindow* own = m_owner->GetIEmpireWindowPtr(); former != nullptr && own != nullptr)
            {
                own->GetInfo(0).areChildrenVisible = former->GetInfo(0).areChildrenVisible;
            }
        }
        else if (formerFleet != m_owner)
        {
            // Reached when the leader led no fleet. If it already led this very fleet, neither
            // branch runs, and icon and window entry stay.
            Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(leader);
            if (IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr)
            {
                // The counter is advanced, then read: from 4 it goes to 5, this fleet gets 5 and
                // the next new one 6.
                player->SetNextFleetIconIndex(player->GetNextFleetIconIndex() + 1);
                m_iconIndex = player->GetNextFleetIconIndex();
            }
            // A fleet that continues none starts collapsed in the empire window.
            if (IEmpireWindow* own = m_owner->GetIEmpireWindowPtr())
            {
                own->GetInfo(0).areChildrenVisible = false;
            }
        }
        // Must not release: the fleet is empty only until the loop below refills it.
        RemoveAllShips(false);
        for (Entity* ship : listed)
        {
            IFleetMember* member = MemberOf(ship);
            if (member == nullptr)
            {
                continue;
            }
            if (member->m_fleet != nullptr)
            {
                if (IFleet* old = member->m_fleet->GetIFleetPtr())
                {
                    // AddShip refuses a ship that still belongs to a fleet, so it leaves the old
                    // one first; true lets a fleet drained this way be released.
                    old->RemoveShip(ship, true);
                }
            }
            AddShip(ship);
        }
        SetLeader(leader);
    }

    // Ownership follows the leader: a fleet of player 2 given a leader of player 3 becomes player
    // 3's. A ship outside the list is refused and the old leader stays.
    void IFleet::SetLeader(Entity* leader)
    {
        if (!VerifyText(leader != nullptr, u"_leader != NULL") ||
            !VerifyText(ships.Contains(leader), u"ships.Find(_leader) != ships.ConstEnd()"))
        {
            return;
        }
        m_leader = leader;
        const int leaderPlayer = IPlayerOwned::GetEntityPlayerOwnerIndex(leader);
        IPlayerOwned* fleetOwner = m_owner->GetIPlayerOwnedPtr();
        if (fleetOwner != nullptr && fleetOwner->GetPlayerIndex() != leaderPlayer)
        {
            fleetOwner->SetPlayerIndex(leaderPlayer, 0);
        }
        UpdateFollowers();
    }

    // The formation step runs before the loop, so offsets it changes are the ones read there. A
    // leader already in a formation has that one refilled with the fleet's ships; otherwise a new
    // one is made only when the game option is on.
    void IFleet::UpdateFollowers()
    {
        if (m_leader == nullptr)
        {
            return;
        }
        const IFormationMember* leaderMember = m_leader->GetIFormationMemberPtr();
        Entity* formation = leaderMember != nullptr ? leaderMember->GetFormation() : nullptr;
        if (IFormation* leaderFormation = formation != nullptr ? formation->GetIFormationPtr() : nullptr)
        {
            leaderFormation->SetShips(m_leader, ships);
        }
        else if (const Galaxy* galaxy = m_owner->GetGalaxy();
                 galaxy != nullptr && galaxy->GetGameOptions().IsAutomaticFormationOn())
        {
            IFormation::CreateForShips(ships, m_leader);
        }
        for (Entity* ship : ships)
        {
            // The leader is passed over, or it would be told to keep station on itself.
            if (ship == m_leader)
            {
                continue;
            }
            if (IOrder* orders = ship->GetIOrderPtr())
            {
                const IFormationMember* member = ship->GetIFormationMemberPtr();
                const Vector3 offset = member != nullptr ? member->GetOffset() : Vector3();
                orders->SetPreAutoAction(m_leader, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, offset));
            }
            if (IMove* move = ship->GetIMovePtr())
            {
                move->ClearFollow();
            }
        }
    }

    // The well holding the most ships wins and only its ships may lead, so a lone straggler
    // elsewhere is not chosen over the main body. Ships in hyperspace count for their destination.
    Entity* IFleet::ChooseLeader(const EntityList& candidates)
    {
        if (candidates.IsEmpty())
        {
            return nullptr;
        }
        // The wells in order of first appearance, with their ship counts.
        // Fleets form and lose ships all game long: the list's storage is
        // kept from one choice to the next, so a choice allocates nothing.
        static std::vector<std::pair<const Entity*, int>> wells;
        wells.clear();
        for (const Entity* ship : candidates)
        {
            const Entity* well = IHyperspace::GetOrbitBodyOrHyperspaceDestination(ship);
            // A ship with no well is reported but still counted, under NULL as a key of its own,
            // so the list of wells is not empty below.
            VerifyText(well != nullptr, u"orbitBody != NULL");
            bool counted = false;
            for (auto& entry : wells)
            {
                if (entry.first == well)
                {
                    ++entry.second;
                    counted = true;
                    break;
                }
            }
            if (!counted)
            {
                wells.emplace_back(well, 1);
            }
        }
        const std::pair<const Entity*, int>* best = &wells.front();
        for (const auto& entry : wells)
        {
            // Strictly greater, so a tie goes to the well met first: counts of 2, 3 and 3 pick the
            // second. The choice thus rests on list order, not on addresses.
            if (entry.second > best->second)
            {
                best = &entry;
            }
        }
        EntityList shipsToConsider;
        for (Entity* ship : candidates)
        {
            if (IHyperspace::GetOrbitBodyOrHyperspaceDestination(ship) == best->first)
            {
                shipsToConsider.PushBack(ship);
            }
        }
        VerifyText(shipsToConsider.Size() > 0, u"shipsToConsider.Size() > 0");
        return IFormation::ChooseLeader(shipsToConsider);
    }

    // Gathers before creating, so no fleet entity is made for a body without ships. The ships
    // leave their former fleets inside SetShips.
    Entity* IFleet::CreateFleetAt(const EntityList& entities, Entity* orbitBody)
    {
        EntityList there;
        for (Entity* entity : entities)
        {
            if (GetEntityOrbitBody(entity) == orbitBody)
            {
                there.PushBack(entity);
            }
        }
        if (there.IsEmpty())
        {
            return nullptr;
        }
        Entity* leader = ChooseLeader(there);
        Galaxy* galaxy = leader != nullptr ? leader->GetGalaxy() : nullptr;
        Entity* fleet = galaxy != nullptr ? galaxy->CreateEntity(EntityDefName(u"Fleet")) : nullptr;
        IFleet* made = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr;
        if (!VerifyText(made != nullptr, u"fleet != 0"))
        {
            return nullptr;
        }
        made->SetShips(leader, there);
        return fleet;
    }

    // List each body once. A body listed twice would gather the same ships into a second fleet,
    // and the first, drained by that, is released while still in the result. Bodies without ships
    // add nothing.
    void IFleet::CreateFleetsPerOrbitBody(const EntityList& orbitBodies, const EntityList& entities,
                                          EntityList& fleets)
    {
        for (Entity* orbitBody : orbitBodies)
        {
            if (Entity* fleet = CreateFleetAt(entities, orbitBody))
            {
                fleets.PushBack(fleet);
            }
        }
    }

    // Compares leaders instead of fleets. An empty list or a single ship passes without a look at
    // its fleet; from two ships on, one without a leader fails the test.
    bool IFleet::AreAllInOneFleet(const EntityList& list)
    {
        if (list.Size() <= 1)
        {
            return true;
        }
        const Entity* leader = nullptr;
        for (const Entity* ship : list)
        {
            const IFleetMember* member = ship->GetIFleetMemberPtr();
            const Entity* shipLeader = member != nullptr ? member->GetFleetLeader() : nullptr;
            if (shipLeader == nullptr || (leader != nullptr && shipLeader != leader))
            {
                return false;
            }
            leader = shipLeader;
        }
        return true;
    }

    // The ships may belong to different fleets. With B following A and D leading another fleet,
    // the list A, B, D passes, while B, D fails because A is absent.
    bool IFleet::AreFleetLeadersAllListed(const EntityList& list)
    {
        if (list.Size() <= 1)
        {
            return true;
        }
        for (const Entity* ship : list)
        {
            const IFleetMember* member = ship->GetIFleetMemberPtr();
            Entity* leader = member != nullptr ? member->GetFleetLeader() : nullptr;
            if (leader == nullptr || !list.Contains(leader))
            {
                return false;
            }
        }
        return true;
    }

    // The container's key is written even when the fleet has no container, so Load meets the same
    // keys in the same order for each fleet.
    void IFleet::Save(Archive& archive) const
    {
        ArchivableEntityPtrList(u"ships", &ships).Write(archive);
        EntityIDField::Write(archive, u"leader", m_leader);
        EmptyPipCloudContainer empty;
        PipCloudContainer* pipClouds = GetPipClouds();
        archive.WriteObject(u"pipCloudContainer", pipClouds != nullptr ? *pipClouds : (Archivable&)empty);
        unsigned int iconIndex = unsigned(m_iconIndex);
        archive.WriteUnsignedInt(u"iconIndex", iconIndex);
    }

    void IFleet::Load(Archive& archive)
    {
        ships.Clear();
        ArchivableEntityPtrList(u"ships", &ships).Read(archive);
        m_leader = nullptr;
        // The leader is known only by ID here. The fixup is given the address of m_leader to fill
        // in later, so the fleet must stay in place until then and nothing may rely on a leader
        // meanwhile.
        g_EntityArchive.AddFixup(&m_leader, EntityIDField::Read(archive, u"leader"));
        EmptyPipCloudContainer empty;
        PipCloudContainer* pipClouds = GetPipClouds();
        archive.ReadObject(u"pipCloudContainer", pipClouds != nullptr ? *pipClouds : (Archivable&)empty);
        unsigned int iconIndex = unsigned(m_iconIndex);
        archive.ReadUnsignedInt(u"iconIndex", iconIndex);
        m_iconIndex = int(iconIndex);
    }

    // The sum does not depend on ship order, and the leader counts twice: ships 10 and 11 under
    // leader 10 with icon 3 give 10 + 11 + 10 + 3 = 34.
    uint32_t IFleet::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const Entity* ship : ships)
        {
            sum += ship != nullptr ? uint32_t(ship->GetEntityID()) : 0u;
        }
        return sum + (m_leader != nullptr ? uint32_t(m_leader->GetEntityID()) : 0u) + uint32_t(m_iconIndex);
    }
}
