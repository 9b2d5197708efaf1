/*
 * Keeps a formation's ship list, its leader and the members' links back to it in step, and works
 * out where each ship flies around the leader. SetShips runs the whole path: empty the formation,
 * pull each ship out of its former one, add it, set the leader, then lay out. AddShip, RemoveShip
 * and SetLeader leave the layout alone, so new offsets need a call to UpdateLayout afterwards. The
 * creation functions at the end make formation entities and fill them through SetShips. The
 * layout's result is each member's m_offset, which IFormationMember turns into a position to fly
 * to.
 */
#include "Game/Entity/Interfaces/IFormation.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/EntityIDField.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/HyperspaceState.h"
#include "Game/Entity/Support/ShipGroups.h"
#include "Game/Galaxy/Galaxy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The leader order's key: capital ships first, by experience level,
        // then frigates by firepower.
        struct LeaderKey
        {
            // Lower leads: 0 is a capital ship, 1 a frigate, 2 neither. The fields below are
            // compared only between ships of the same kind, so a level is never weighed against
            // firepower.
            int kind = 2;
            int experienceLevel = 0;
            float damagePerSecond = 0.0f;
        };

        // The ship must not be null. A frigate without weapons counts as 0 damage per second; a
        // ship of neither kind is reported and keeps kind 2, so it leads only when the list has no
        // capital ship or frigate.
        LeaderKey LeaderKeyOf(const Entity* ship)
        {
            LeaderKey key;
            if (const ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
            {
                key.kind = 0;
                key.experienceLevel = capitalShip->GetExperienceLevel();
            }
            else if (ship->GetIFrigatePtr() != nullptr)
            {
                key.kind = 1;
                const IWeaponOwner* weapons = ship->GetIWeaponOwnerPtr();
                key.damagePerSecond = weapons != nullptr ? weapons->GetTotalDamagePerSecond() : 0.0f;
            }
            else
            {
                VerifyText(false, u"false");
            }
            return key;
        }

        // One ship's working copy during a layout: position is where it is now, relative to the
        // leader and in the leader's frame; offset is the place it is given.
        struct Imposter
        {
            Entity* ship = nullptr;
            Vector3 position;
            Vector3 offset;
            // The place in its list before the sort: ties keep their order.
            int order = 0;
        };

        // Width counts the places stacked along y, height the columns along x.
        struct Grid
        {
            int width = 1;
            int height = 1;
        };

        // A larger ratio gives a longer, flatter block. Ten frigates at ratio 2: sqrt(5) is 2.2,
        // so width 2 and height 5. Both sides are held to at least 1, so an empty list still gives
        // a width that can be divided by.
        Grid GridOf(size_t count, float ratio)
        {
            Grid grid;
            grid.width = std::max(1, int(std::floor(std::sqrt(float(count) / ratio))));
            grid.height = std::max(1, int(count) / grid.width);
            return grid;
        }

        // One rank of frigates and of the rest, laid out side by side and
        // centred across.
        void LayOutRank(std::vector<Imposter>& frigates, std::vector<Imposter>& others, int rank)
        {
            // A stable sort would take a buffer from the heap at each
            // layout; the list's order breaking ties sorts the same.
            const auto byAcross = [](const Imposter& a, const Imposter& b) {
                return a.position.x < b.position.x || (!(b.position.x < a.position.x) && a.order < b.order);
            };
            const Grid frigateGrid = GridOf(frigates.size(), 2.0f);
            const Grid otherGrid = GridOf(others.size(), 4.0f);
            // Forward is positive z, so ranks go back along negative z: rank 2 lies at -3000.
            const float back = -IFormation::RANK_SPACING * float(rank);
            const auto place = [&](std::vector<Imposter>& list, const Grid& grid, float spacing) {
                for (size_t i = 0; i < list.size(); ++i)
                {
                    list[i].order = int(i);
                }
                // Sorting by present x lets ships keep their order across, so fewer of them cross
                // paths on the way to their places.
                std::sort(list.begin(), list.end(), byAcross);
                for (size_t i = 0; i < list.size(); ++i)
                {
                    // Places fill a column along y before moving on in x. With width 2 and spacing
                    // 250, index 5 goes to column 2, row 1: x 500, y 250.
                    list[i].offset = Vector3(spacing * float(int(i) / grid.width),
                                             spacing * float(int(i) % grid.width), back);
                }
            };
            place(frigates, frigateGrid, IFormation::FRIGATE_SPACING);
            place(others, otherGrid, IFormation::OTHER_SPACING);
            if (!frigates.empty() && !others.empty())
            {
                // Frigates and the rest share the rank by interleaving: k is how many frigate
                // columns stand together before a gap is opened for a column of the others. Eight
                // frigates (2 by 4) and two others (1 by 2) give k = 6 / 3 = 2.
                const int k = std::max(1, (frigateGrid.height + otherGrid.height) / (otherGrid.height + 1));
                for (size_t i = 0; i < frigates.size(); ++i)
                {
                    // The integer division by k adds 1000 after each k columns: in the same
                    // example the frigate columns at 0, 250, 500 and 750 move to 0, 250, 1500 and
                    // 1750.
                    frigates[i].offset.x += 1000.0f * float(int(i) / frigateGrid.width / k);
                }
                for (size_t i = 0; i < others.size(); ++i)
                {
                    // Each column of the others also has to clear the frigate columns before it, k
                    // of them at 250 each. In the example they land at 1000 and 2500, one in the
                    // gap and one past the last frigates.
                    others[i].offset.x += float(int(i) / otherGrid.width + 1) * (250.0f * float(k)) + 500.0f;
                }
            }
            // Offsets in x never fall along a sorted list, so the last entry is the widest. The
            // example spans 2500, and taking off 1250 centres it on 0. Both lists move by the same
            // half, which keeps the interleaving.
            const float lastFrigate = frigates.empty() ? 0.0f : frigates.back().offset.x;
            const float lastOther = others.empty() ? 0.0f : others.back().offset.x;
            const float half = std::max(lastFrigate, lastOther) * 0.5f;
            for (Imposter& imposter : frigates)
            {
                imposter.offset.x -= half;
            }
            for (Imposter& imposter : others)
            {
                imposter.offset.x -= half;
            }
        }

        // The weight of a ship in the jump readiness test; 0 when its definition is not there.
        float SlotCountOf(const Entity* ship)
        {
            if (const IFrigate* frigate = ship->GetIFrigatePtr())
            {
                const IFrigateDefinition* def = frigate->GetFrigateDef();
                return def != nullptr ? def->slotCount : 0.0f;
            }
            const ICapitalShip* capitalShip = ship->GetICapitalShipPtr();
            const ICapitalShipDefinition* def = capitalShip != nullptr ? capitalShip->GetCapitalShipDef() : nullptr;
            return def != nullptr ? def->slotCount : 0.0f;
        }
    }

    // Refuses, with a report, a ship that has no member part, is already listed or still belongs
    // to a formation; callers detach it first. The leader is not chosen here, and the offset stays
    // zero until the next layout.
    void IFormation::AddShip(Entity* ship)
    {
        IFormationMember* member = ship != nullptr ? ship->GetIFormationMemberPtr() : nullptr;
        if (!VerifyText(member != nullptr, u"ship->GetIFormationMemberPtr() != NULL") ||
            !VerifyText(!ships.Contains(ship), u"ships.Find(ship) == ships.ConstEnd()") ||
            !VerifyText(member->GetFormation() == nullptr, u"ship->GetIFormationMemberPtr()->GetFormation() == NULL"))
        {
            return;
        }
        ships.PushBack(ship);
        member->m_formation = m_owner;
        member->m_offset = Vector3();
    }

    // Detaches one ship, clearing both the list entry and the member's own link. The ships left
    // behind keep their offsets until UpdateLayout runs.
    void IFormation::RemoveShip(Entity* ship, bool releaseWhenEmpty)
    {
        IFormationMember* member = ship != nullptr ? ship->GetIFormationMemberPtr() : nullptr;
        if (!VerifyText(member != nullptr && member->GetFormation() == m_owner,
                        u"ship->GetIFormationMemberPtr()->GetFormation() == thisEntity"))
        {
            return;
        }
        const EntityList::Iterator found = ships.Find(ship);
        if (!VerifyText(found != ships.End(), u"iFind != ships.End()"))
        {
            return;
        }
        ships.Erase(found);
        member->m_formation = nullptr;
        member->m_offset = Vector3();
        if (!ships.IsEmpty())
        {
            if (ship == m_leader)
            {
                // The ship is already out of the list, so it cannot be chosen again, and
                // SetLeader's check that the leader is listed holds.
                SetLeader(ChooseLeader(ships));
            }
            return;
        }
        m_leader = nullptr;
        // SetFormation passes true so that an emptied formation does not linger.
        if (releaseWhenEmpty)
        {
            ShipGroups::ReleaseGroup(*m_owner);
        }
    }

    void IFormation::RemoveAllShips(bool releaseWhenEmpty)
    {
        ShipGroups::RemoveAllShips(*this, ships, releaseWhenEmpty);
        m_leader = nullptr;
    }

    void IFormation::SetShips(Entity* leader, const EntityList& newShips)
    {
        if (newShips.IsEmpty())
        {
            RemoveAllShips(true);
            return;
        }
        // The list may be this formation's own.
        const EntityList listed = newShips;
        // No release here: this same entity is about to be filled again.
        RemoveAllShips(false);
        for (Entity* ship : listed)
        {
            IFormationMember* member = ship != nullptr ? ship->GetIFormationMemberPtr() : nullptr;
            if (member == nullptr)
            {
                continue;
            }
            // AddShip turns down a ship that still has a formation. Leaving goes through the old
            // formation's RemoveShip, which picks a new leader there or releases it if emptied.
            member->SetFormation(nullptr);
            AddShip(ship);
        }
        // Has to follow the adding, since SetLeader accepts only a listed ship. If the leader is
        // refused, m_leader stays null, UpdateLayout returns at once and the offsets stay zero.
        SetLeader(leader);
        UpdateLayout();
    }

    void IFormation::SetLeader(Entity* leader)
    {
        if (!VerifyText(leader != nullptr, u"_leader != NULL") ||
            !VerifyText(ships.Contains(leader), u"ships.Find(_leader) != ships.ConstEnd()"))
        {
            return;
        }
        m_leader = leader;
    }

    // Sorts the ships into lists by rank and kind, lays out each rank, then shifts the result so
    // that the leader is at the origin. Without ships or a leader it changes nothing.
    void IFormation::UpdateLayout()
    {
        const IFormationMember* leaderMember = m_leader != nullptr ? m_leader->GetIFormationMemberPtr() : nullptr;
        if (ships.IsEmpty() || leaderMember == nullptr)
        {
            return;
        }
        const IOrder* leaderOrders = m_leader->GetIOrderPtr();
        const Matrix33 frame = leaderMember->GetFormationOrientation(leaderMember->GetFormationDirection(
            leaderOrders != nullptr ? leaderOrders->GetFirstOrderSegmentWithTarget() : nullptr));
        // The inverse takes world vectors into the leader's frame, where x is across and z is
        // forward, as LayOutRank expects.
        const Matrix33 toFrame = Matrix33::Inverse(frame);
        const GalaxyPosition leaderPosition = ISpatial::PositionOf(m_leader);

        constexpr unsigned RANKS = IFormationMemberDefinition::MAX_FORMATION_RANK + 1;
        // A layout is made at every formation's change: the ranks' lists
        // keep their storage from one layout to the next, so a layout
        // allocates nothing once they held as many ships.
        static std::vector<Imposter> frigates[RANKS];
        static std::vector<Imposter> others[RANKS];
        for (unsigned rank = 0; rank < RANKS; ++rank)
        {
            // The lists are static and so shared by all formations: what the last layout left must
            // go first, and two layouts must not run at once.
            frigates[rank].clear();
            others[rank].clear();
        }
        for (Entity* ship : ships)
        {
            const IFormationMember* member = ship->GetIFormationMemberPtr();
            Imposter imposter;
            imposter.ship = ship;
            imposter.position = leaderPosition.GetVectorTo(ISpatial::PositionOf(ship));
            imposter.position.Transform(toFrame);
            // GetFormationRank caps its result at MAX_FORMATION_RANK, which keeps this index
            // within the RANKS lists.
            const unsigned rank = member->GetFormationRank();
            std::vector<Imposter>& list = ship->GetIFrigatePtr() != nullptr ? frigates[rank] : others[rank];
            if (ship == m_leader)
            {
                // Being first gives the leader the lowest order, so it wins ties in the sort
                // against ships at the same x.
                list.insert(list.begin(), imposter);
            }
            else
            {
                list.push_back(imposter);
            }
        }
        Vector3 leaderOffset;
        for (unsigned rank = 0; rank < RANKS; ++rank)
        {
            LayOutRank(frigates[rank], others[rank], int(rank));
            for (const std::vector<Imposter>* list : {&frigates[rank], &others[rank]})
            {
                for (const Imposter& imposter : *list)
                {
                    imposter.ship->GetIFormationMemberPtr()->m_offset = imposter.offset;
                    if (imposter.ship == m_leader)
                    {
                        leaderOffset = imposter.offset;
                    }
                }
            }
        }
        // A second pass, because the leader's place is known only once its own rank is laid out.
        // With the leader at (0, 0, -1500) in rank 1, a front ship at (-125, 0, 0) ends at (-125,
        // 0, 1500), ahead of it.
        for (Entity* ship : ships)
        {
            ship->GetIFormationMemberPtr()->m_offset -= leaderOffset;
        }
    }

    bool IFormation::AreAllMembersReady(const Entity* ship) const
    {
        const IFormationMember* member = ship != nullptr ? ship->GetIFormationMemberPtr() : nullptr;
        // A ship that flies on its own waits for nobody.
        if (member == nullptr || !member->GetMoveWithFormation())
        {
            return true;
        }
        const Entity* orbitBody = GetEntityOrbitBody(ship);
        if (orbitBody == nullptr)
        {
            return false;
        }
        int shipsAtPlanet = 0;
        float slotCountTotal = 0.0f;
        float readyTotal = 0.0f;
        for (const Entity* other : ships)
        {
            // Members at other orbit bodies neither hold the ship back nor count towards the
            // share.
            if (GetEntityOrbitBody(other) != orbitBody)
            {
                continue;
            }
            ++shipsAtPlanet;
            const IHyperspace* hyperspace = other->GetIHyperspacePtr();
            if (hyperspace == nullptr)
            {
                continue;
            }
            const IMove* move = other->GetIMovePtr();
            const IMove::MoveSegment* front = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
            const bool following = front != nullptr && front->m_follow;
            // Only the leader may have a follow move in front; another ship that does is reported
            // and left out of both totals.
            if (!VerifyText(!following || m_leader == other, u"!following || GetLeader() == ship"))
            {
                continue;
            }
            const float slots = SlotCountOf(other);
            slotCountTotal += slots;
            // Ready means already in some hyperspace state, or turned for the jump.
            if (hyperspace->GetHyperspaceState() != HyperspaceState::None || (move != nullptr && move->IsChargeRotationDone()))
            {
                readyTotal += slots;
            }
        }
        VerifyText(shipsAtPlanet > 0, u"shipsAtPlanet.Size() > 0");
        if (!VerifyText(slotCountTotal > 0.0f, u"slotCountTotal > 0.f"))
        {
            return false;
        }
        const float fraction = readyTotal / slotCountTotal;
        // The share is by slots, not by ships: with 100 slots present, 95 ready is enough and 85
        // is not, so one large ship can hold back many small ones.
        return fraction >= READY_FRACTION;
    }

    float IFormation::GetFormationSpeed() const
    {
        float speed = std::numeric_limits<float>::max();
        for (const Entity* ship : ships)
        {
            const IShipPhysics* physics = ship->GetIShipPhysicsPtr();
            const float shipSpeed = physics != nullptr ? physics->GetMaxSpeedLinear() : 0.0f;
            // Ships without physics or with no top speed are passed over, so they do not bring the
            // group's speed down to 0.
            if (shipSpeed > 0.0f && shipSpeed < speed)
            {
                speed = shipSpeed;
            }
        }
        return speed;
    }

    // Candidates must not hold null. Given two frigates and a capital ship, the capital ship wins
    // whatever their firepower.
    Entity* IFormation::ChooseLeader(const EntityList& candidates)
    {
        Entity* best = nullptr;
        LeaderKey bestKey;
        for (Entity* ship : candidates)
        {
            const LeaderKey key = LeaderKeyOf(ship);
            // Strictly better only: the first of equals leads.
            if (best == nullptr || key.kind < bestKey.kind ||
                (key.kind == bestKey.kind && key.kind == 0 && key.experienceLevel > bestKey.experienceLevel) ||
                (key.kind == bestKey.kind && key.kind == 1 && key.damagePerSecond > bestKey.damagePerSecond))
            {
                best = ship;
                bestKey = key;
            }
        }
        return best;
    }

    Entity* IFormation::CreateForShips(const EntityList& newShips, Entity* leader)
    {
        // Returning here also covers an empty list, for which the leader may be null.
        if (newShips.Size() <= 1)
        {
            for (Entity* ship : newShips)
            {
                if (IFormationMember* member = ship->GetIFormationMemberPtr())
                {
                    member->LeaveFormation();
                }
            }
            return nullptr;
        }
        Galaxy* galaxy = leader != nullptr ? leader->GetGalaxy() : nullptr;
        Entity* formation = galaxy != nullptr ? galaxy->CreateEntity(EntityDefName(u"Formation")) : nullptr;
        IFormation* made = formation != nullptr ? formation->GetIFormationPtr() : nullptr;
        if (!VerifyText(made != nullptr, u"formation != 0"))
        {
            return nullptr;
        }
        made->SetShips(leader, newShips);
        return formation;
    }

    // Ships elsewhere are left as they are. A body with one listed ship adds nothing to
    // formations, but that ship does leave its old one.
    void IFormation::CreateFormationsPerOrbitBody(EntityList& formations, const EntityList& orbitBodies,
                                                  const EntityList& newShips)
    {
        for (const Entity* orbitBody : orbitBodies)
        {
            EntityList there;
            for (Entity* ship : newShips)
            {
                if (GetEntityOrbitBody(ship) == orbitBody)
                {
                    there.PushBack(ship);
                }
            }
            if (Entity* formation = CreateForShips(there, ChooseLeader(there)))
            {
                formations.PushBack(formation);
            }
        }
    }

    void IFormation::Save(Archive& archive) const
    {
        ArchivableEntityPtrList(u"ships", &ships).Write(archive);
        EntityIDField::Write(archive, u"leader", m_leader);
    }

    void IFormation::Load(Archive& archive)
    {
        ships.Clear();
        ArchivableEntityPtrList(u"ships", &ships).Read(archive);
        m_leader = nullptr;
        // Only the leader's ID is saved, so m_leader stays null until the entity archive resolves
        // the fixup registered on its address.
        g_EntityArchive.AddFixup(&m_leader, EntityIDField::Read(archive, u"leader"));
    }

    // A plain sum, so list order does not matter. The leader counts twice, which makes a change of
    // leader show: ships 5 and 7 give 19 under 7 and 17 under 5.
    uint32_t IFormation::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const Entity* ship : ships)
        {
            sum += ship != nullptr ? uint32_t(ship->GetEntityID()) : 0u;
        }
        return sum + (m_leader != nullptr ? uint32_t(m_leader->GetEntityID()) : 0u);
    }
}
