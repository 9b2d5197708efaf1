/*
 * Keeps a squad's fighter list in step with each fighter's link back to the squad, its parent and
 * two running counts. Fighters enter through AddFighter and leave through TakeOutFighter or
 * ReleaseFighters. The counts follow these changes, and a count of -1 makes the next question walk
 * the list. The step methods wear down ownerless fighters, end expired illusions and derive the
 * squad's parent and last known basis from who is undocked and who owns it. Losing the owner or a
 * fighter leads to ReleaseIfAbandoned, which hands an ownerless, empty squad to the galaxy.
 */
#include "Game/Entity/Interfaces/ISquad.h"

#include "Engine/Archive/Archive.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStats.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/SquadSystem.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        int PlayerIndexOf(const Entity* entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(entity); }

        Entity* WellAbove(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        IFighter* FighterOf(Entity* entity) { return entity != nullptr ? entity->GetIFighterPtr() : nullptr; }
        const IFighter* FighterOf(const Entity* entity) { return entity != nullptr ? entity->GetIFighterPtr() : nullptr; }

        bool IsIllusion(const Entity* fighter)
        {
            const IFighter* part = FighterOf(fighter);
            return part != nullptr && part->IsIllusion();
        }

        void Kill(Entity* fighter, bool playDeathEffects)
        {
            if (IDamage* damage = fighter != nullptr ? fighter->GetIDamagePtr() : nullptr)
            {
                damage->SetIsDead(playDeathEffects);
            }
        }

        void SetParentOf(Entity* entity, Entity* parent)
        {
            if (IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr)
            {
                child->SetParent(parent);
            }
        }

        float GameSecondsNow() { return float(g_TimeSystem.GetGameSeconds()); }
    }

    void ISquad::SetOwner(Entity* ownerEntity)
    {
        // A squad that has an owner refuses another until ClearOwner has run. A null owner is
        // turned away as well, so giving up an owner goes through ClearOwner and its release
        // check.
        if (!VerifyText(m_owner == nullptr, u"m_owner == NULL") || ownerEntity == nullptr)
        {
            return;
        }
        // Set before UpdateParent, which looks for the well above m_owner first.
        m_owner = ownerEntity;
        UpdateParent();
        if (IPlayerOwned* owned = m_entity != nullptr ? m_entity->GetIPlayerOwnedPtr() : nullptr)
        {
            owned->SetPlayerIndex(PlayerIndexOf(ownerEntity), 0);
        }
        if (IAbilityContainer* abilities = m_entity != nullptr ? m_entity->GetIAbilityContainerPtr() : nullptr)
        {
            abilities->CreateAbilities(false);
        }
    }

    void ISquad::ClearOwner()
    {
        if (!VerifyText(m_owner != nullptr, u"m_owner != NULL"))
        {
            return;
        }
        // Cleared before the two calls below: UpdateParent then falls back to the illusion owner
        // or the squad itself, and ReleaseIfAbandoned would return at once while an owner is set.
        m_owner = nullptr;
        UpdateParent();
        ReleaseIfAbandoned(nullptr);
    }

    void ISquad::ReleaseIfAbandoned(Entity* killer)
    {
        // An owned squad without fighters stays, so that it can be filled again, and an ownerless
        // one lives on until its last fighter leaves. The illusion owner does not hold a squad: a
        // conjured one without an owner goes with its last fighter.
        if (m_owner != nullptr || !m_fighters.IsEmpty() || m_entity == nullptr || m_isBeingDestroyed)
        {
            return;
        }
        Galaxy* galaxy = GalaxyOf(m_entity);
        // Losing the owner and losing a fighter both lead here, so a squad already on its way out
        // is neither released nor entered in the statistics a second time.
        if (galaxy == nullptr || galaxy->IsEntityBeingReleased(*m_entity))
        {
            return;
        }
        // The entity is still read below for its player and for the statistics, so the release
        // must not free it on the spot.
        galaxy->ReleaseEntity(*m_entity);
        if (IPlayer* loser = OwnerPlayerOf(m_entity))
        {
            loser->RecordLoss(*m_entity);
        }
        if (IPlayer* winner = OwnerPlayerOf(killer))
        {
            winner->RecordKill(*m_entity);
        }
    }

    void ISquad::AddFighter(Entity* fighter)
    {
        IFighter* part = FighterOf(fighter);
        if (part == nullptr || !VerifyText(!m_fighters.Contains(fighter), u"m_fighters.Find(fighter) == m_fighters.ConstEnd()"))
        {
            return;
        }
        m_fighters.PushBack(fighter);
        // An unknown count stays at -1, as the next walk of the list finds the new fighter anyway.
        // Adding 1 to -1 would give 0, which passes for a known count.
        if (part->IsIllusion() && m_illusionFighters >= 0)
        {
            ++m_illusionFighters;
        }
        if (!part->IsDocked() && m_undockedFighters >= 0)
        {
            ++m_undockedFighters;
        }
        // Linked only once listed and counted: a fighter reports docking and launching to its
        // squad, and the counts have to include it by then.
        part->SetSquad(m_entity);
        SetParentOf(fighter, m_entity);
        IStats::IncrementStat(m_entity, UnitStatType::NumFightersBuilt);
        if (m_owner != nullptr)
        {
            IStats::IncrementStat(m_owner, UnitStatType::NumFightersBuilt);
        }
    }

    // The new parent is looked up first, as TakeOutFighter may end in the release of the squad
    // entity it is looked up from.
    void ISquad::RemoveFighter(Entity* fighter, Entity* killer) { TakeOutFighter(fighter, killer, WellAbove(m_entity)); }

    void ISquad::RemoveDestroyedFighter(Entity* fighter) { TakeOutFighter(fighter, nullptr, nullptr); }

    void ISquad::TakeOutFighter(Entity* fighter, Entity* killer, Entity* newParent)
    {
        IFighter* part = FighterOf(fighter);
        if (part == nullptr || !VerifyText(part->GetSquad() != nullptr, u"m_squad != NULL"))
        {
            return;
        }
        const EntityList::Iterator listed = m_fighters.Find(fighter);
        // A fighter that is not listed is a valid case: ReleaseFighters takes it off the list
        // before killing it, while its link still names the squad. The counts then stay as they
        // are, but link, parent and statistics are settled all the same.
        if (listed != m_fighters.End())
        {
            m_fighters.Erase(listed);
            // Tests above 0 where AddFighter tests from 0 up: -1 stays unknown, and a count of 0
            // is not lowered to -1, which would turn it into an unknown one.
            if (part->IsIllusion() && m_illusionFighters > 0)
            {
                --m_illusionFighters;
            }
            if (!part->IsDocked() && m_undockedFighters > 0)
            {
                --m_undockedFighters;
            }
        }
        part->SetSquad(nullptr);
        SetParentOf(fighter, newParent);
        IStats::IncrementStat(m_entity, UnitStatType::NumFightersLost);
        if (m_owner != nullptr)
        {
            IStats::IncrementStat(m_owner, UnitStatType::NumFightersLost);
        }
        // Comes last: it must see the shortened list to know that the squad is empty, and it may
        // release m_entity, which the statistics above still use.
        ReleaseIfAbandoned(killer);
    }

    void ISquad::ReleaseFighters()
    {
        // Takes the front fighter each round instead of walking the list, because a death can call
        // back into the squad and change the list under an iterator.
        while (!m_fighters.IsEmpty())
        {
            Entity* fighter = *m_fighters.Begin();
            m_fighters.PopFront();
            // Counted down here because TakeOutFighter no longer finds the fighter in the list.
            // The undocked count is not followed in this loop but reset after it.
            if (IsIllusion(fighter) && m_illusionFighters > 0)
            {
                --m_illusionFighters;
            }
            Kill(fighter, true);
            if (IFighter* part = FighterOf(fighter))
            {
                part->Forget();
            }
        }
        // A kill may dock or launch a fighter already out of the list.
        m_undockedFighters = -1;
    }

    void ISquad::SetFightersPlayer()
    {
        // The player comes from the squad entity, not from m_owner, so the squad's own index has
        // to be up to date before this is called.
        const int playerIndex = PlayerIndexOf(m_entity);
        for (Entity* fighter : m_fighters)
        {
            if (IPlayerOwned* owned = fighter->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(playerIndex, 0);
            }
        }
    }

    void ISquad::DockAllFighters()
    {
        for (Entity* fighter : m_fighters)
        {
            IFighter* part = FighterOf(fighter);
            // A docked fighter is passed over, so that it cannot report docking twice and pull the
            // undocked count below the truth.
            if (part != nullptr && !part->IsDocked())
            {
                part->SetIsDocked(true);
            }
        }
    }

    int ISquad::GetMaxNumFighters() const
    {
        const float base = m_def != nullptr ? float(m_def->baseMaxNumFighters) : 0.0f;
        const ISquadOwner* owner = m_owner != nullptr ? m_owner->GetISquadOwnerPtr() : nullptr;
        const float bonus = owner != nullptr ? owner->GetBonusFightersPerSquad() : 0.0f;
        // The sum is rounded down, not its parts: a base of 5 with a bonus of 1.75 gives 6.75 and
        // so 6 fighters. A fractional bonus tells only once it completes a whole fighter.
        return int(std::floor(base + bonus));
    }

    int ISquad::GetNumRealFighters() const { return m_fighters.Size() - GetIllusionCount(); }

    // The result is kept, so after a load the first question must wait until the listed fighters
    // are filled in. Asked earlier, it would store too low a count, and nothing would make it walk
    // the list again.
    int ISquad::GetIllusionCount() const
    {
        if (m_illusionFighters < 0)
        {
            int count = 0;
            for (const Entity* fighter : m_fighters)
            {
                count += IsIllusion(fighter) ? 1 : 0;
            }
            m_illusionFighters = count;
        }
        return m_illusionFighters;
    }

    // Adds without looking at the fighter, so the caller must report each one just once, when it
    // turns from real to illusion. There is no counterpart for the way back.
    void ISquad::OnFighterMadeIllusion()
    {
        if (m_illusionFighters >= 0)
        {
            ++m_illusionFighters;
        }
    }

    Entity* ISquad::GetFirstFighter() const { return m_fighters.IsEmpty() ? nullptr : *m_fighters.ConstBegin(); }

    void ISquad::OnFighterDockedChanged(bool docked)
    {
        if (m_undockedFighters >= 0)
        {
            m_undockedFighters += docked ? -1 : 1;
        }
        // Only a fighter out of step with the list takes it below zero:
        // counted again when next asked.
        if (m_undockedFighters < 0)
        {
            m_undockedFighters = -1;
        }
    }

    int ISquad::GetUndockedCount() const
    {
        if (m_undockedFighters < 0)
        {
            int count = 0;
            for (const Entity* fighter : m_fighters)
            {
                const IFighter* part = FighterOf(fighter);
                // The same test as in GetFirstUndockedFighter, so that HasUndockedFighter and that
                // search agree. A fighter without a fighter part counts as docked in both.
                count += part != nullptr && !part->IsDocked() ? 1 : 0;
            }
            m_undockedFighters = count;
        }
        return m_undockedFighters;
    }

    bool ISquad::HasUndockedFighter() const { return GetUndockedCount() > 0; }

    Entity* ISquad::GetFirstUndockedFighter() const
    {
        for (Entity* fighter : m_fighters)
        {
            const IFighter* part = FighterOf(fighter);
            if (part != nullptr && !part->IsDocked())
            {
                return fighter;
            }
        }
        return nullptr;
    }

    // Illusions are included here and in the maximum alike, which keeps the share in
    // GetHullPointsPerc consistent.
    float ISquad::GetTotalHullPoints() const
    {
        float total = 0.0f;
        for (const Entity* fighter : m_fighters)
        {
            if (const IDamage* damage = fighter->GetIDamagePtr())
            {
                total += damage->GetCurrentHullPoints();
            }
        }
        return total;
    }

    float ISquad::GetTotalMaxHullPoints(const Galaxy* galaxy) const
    {
        if (!VerifyText(galaxy != nullptr, u"galaxy != NULL"))
        {
            return 0.0f;
        }
        float total = 0.0f;
        for (const Entity* fighter : m_fighters)
        {
            if (const IDamage* damage = fighter->GetIDamagePtr())
            {
                total += damage->GetMaxHullPoints(galaxy);
            }
        }
        // Empty places count as whole fighters. With 5 places, 3 fighters listed and 100 hull
        // points each, the maximum is 300 + 2 * 100 = 500, so three unhurt fighters stand at 0.6.
        // Illusions fill a place, and a list longer than the maximum adds nothing.
        const int missing = GetMaxNumFighters() - m_fighters.Size();
        if (missing > 0 && m_def != nullptr && g_EntitySystem != nullptr && m_def->fighterEntityDef.IsValid())
        {
            // A missing fighter has no entity to ask, so its hull points come from the reference
            // entity for the squad's player. If there is none, the total covers the listed
            // fighters alone and the share comes out higher.
            const Entity* reference = g_EntitySystem->GetEntityRefForPlayer(m_def->fighterEntityDef, PlayerIndexOf(m_entity));
            const IDamage* damage = reference != nullptr ? reference->GetIDamagePtr() : nullptr;
            if (damage != nullptr)
            {
                total += float(missing) * damage->GetMaxHullPoints(galaxy);
            }
        }
        return total;
    }

    float ISquad::GetHullPointsPerc(const Galaxy* galaxy) const
    {
        // A null galaxy also ends up here as a maximum of 0, which gives a share of 0 and no
        // division.
        const float maximum = GetTotalMaxHullPoints(galaxy);
        return maximum > 0.0f ? GetTotalHullPoints() / maximum : 0.0f;
    }

    // The first fighter stands for the whole squad. While it steers to pass through its
    // destination, its speed serves as the radius if that is larger: a speed of 350 gives 350, a
    // speed of 150 leaves DEFAULT_RADIUS, 200. The result is therefore not below 200.
    float ISquad::GetRadius() const
    {
        const Entity* first = GetFirstFighter();
        const IShipPhysics* physics = first != nullptr ? first->GetIShipPhysicsPtr() : nullptr;
        if (physics != nullptr && physics->GetDestination().m_goal == SteeringGoal::PassThrough)
        {
            const ILinearVelocity* velocity = first->GetILinearVelocityPtr();
            const float speed = velocity != nullptr ? velocity->GetLinearVelocity().GetLength() : 0.0f;
            if (speed >= DEFAULT_RADIUS)
            {
                return speed;
            }
        }
        return DEFAULT_RADIUS;
    }

    float ISquad::GetUserInterfaceRadius() const
    {
        const Entity* first = GetFirstFighter();
        const IUserInterface* ui = first != nullptr ? first->GetIUserInterfacePtr() : nullptr;
        return ui != nullptr ? ui->GetMinZoomDistance() : GetRadius();
    }

    void ISquad::DecayWithoutOwner(float elapsed)
    {
        if (m_owner != nullptr || m_def == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_entity);
        // A fighter that dies leaves m_fighters at once: the ones the decay
        // kills die after the walk, in the order it found them.
        EntityList dying;
        for (Entity* fighter : m_fighters)
        {
            IDamage* damage = fighter->GetIDamagePtr();
            // Illusions are left out because they end by their expiry time, and fighters already
            // dead must not be put on the dying list.
            if (damage == nullptr || IsIllusion(fighter) || damage->IsDead())
            {
                continue;
            }
            // The rate is a share of the maximum hull per unit of time, so weak and strong
            // fighters last equally long. At a rate of 0.01, 2 units of time take 0.01 * 2 * 500 =
            // 10 points from a 500-point hull, and a full hull is gone after 100 units.
            const float loss = m_def->decayWithoutOwnerRate * elapsed * damage->GetMaxHullPoints(galaxy);
            damage->SetCurrentHullPoints(std::max(0.0f, damage->GetCurrentHullPoints() - loss));
            if (damage->GetCurrentHullPoints() <= 0.0f)
            {
                dying.PushBack(fighter);
            }
        }
        for (Entity* fighter : dying)
        {
            IDamage* damage = fighter->GetIDamagePtr();
            // Asked again because a death earlier in this loop may have brought this one about
            // too.
            if (!damage->IsDead())
            {
                damage->SetIsDead();
            }
        }
    }

    // Unlike SetOwner, this accepts a new value at any time, null included, and leaves the parent
    // to the next UpdateParent.
    void ISquad::SetIllusionOwner(Entity* illusionOwner)
    {
        m_illusionOwner = illusionOwner;
        if (m_entity != nullptr)
        {
            SquadSystem::NoteIllusionOwner(*m_entity, illusionOwner);
        }
    }

    void ISquad::ExpireIllusionFighters()
    {
        if (GetIllusionCount() == 0)
        {
            return;
        }
        const float now = GameSecondsNow();
        for (Entity* fighter : m_fighters)
        {
            const IFighter* part = FighterOf(fighter);
            // An illusion whose expiry time equals the present time lasts until a later step.
            if (part != nullptr && part->IsIllusion() && part->GetIllusionExpiryTime() < now)
            {
                // Kill books statistics only for deaths with effects.
                Kill(fighter, false);
            }
        }
    }

    void ISquad::UpdateParent()
    {
        IChild* child = m_entity != nullptr ? m_entity->GetIChildPtr() : nullptr;
        if (child == nullptr)
        {
            return;
        }
        Entity* newParent = nullptr;
        if (HasUndockedFighter())
        {
            // The carrier decides the well, and without one the entity the squad was conjured for.
            // With neither, the search starts at the squad itself, so a squad left on its own
            // stays in the well it is flying in.
            newParent = WellAbove(m_owner != nullptr ? m_owner : m_illusionOwner != nullptr ? m_illusionOwner : m_entity);
        }
        // Compared first, so that a call with nothing to change leaves the tree untouched.
        if (child->GetParent() != newParent)
        {
            child->SetParent(newParent);
        }
    }

    void ISquad::UpdateLastKnownBasis()
    {
        const Entity* source = GetFirstUndockedFighter();
        if (source == nullptr)
        {
            source = m_owner;
        }
        const ISpatial* spatial = source != nullptr ? source->GetISpatialPtr() : nullptr;
        if (spatial != nullptr)
        {
            m_lastKnownBasis.AssignOrthonormalized(spatial->GetBasis());
        }
    }

    void ISquad::OnDestroy()
    {
        // The squad goes now: the last fighter's removal must not ask for
        // its release again, nor the owner clear a link that is going.
        m_isBeingDestroyed = true;
        // Runs while m_owner is still set, so that a fighter taken out by its death can be counted
        // as lost for the owner too.
        ReleaseFighters();
        if (m_owner != nullptr)
        {
            if (ISquadOwner* owner = m_owner->GetISquadOwnerPtr())
            {
                owner->DropSquad(m_entity);
            }
            m_owner = nullptr;
        }
    }

    // Calls neither owner nor fighters, since in a teardown of the whole galaxy they may be gone
    // already. The counts become 0 and not -1, because an empty list is known to hold none.
    void ISquad::Forget()
    {
        m_owner = nullptr;
        m_illusionOwner = nullptr;
        m_fighters.Clear();
        m_illusionFighters = 0;
        m_undockedFighters = 0;
    }

    // Serves both directions, so the order of the fields here is the order in the archive. The two
    // counts are not stored, as Load has them counted again; m_entity and m_def come from the
    // constructor.
    template <class IO>
    void ISquad::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"owner", m_owner);
        TransferEntityPtr(io, u"illusionOwner", m_illusionOwner);
        TransferEntityPtrList(io, u"numFighters", m_fighters);
        io.Object(u"lastKnownBasis", m_lastKnownBasis);
        io.Float(u"fighterConstructionPerc", m_fighterConstructionPerc);
    }

    void ISquad::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Writing leaves the fields as they are, so the cast only lets a const method share
        // Transfer with Load.
        const_cast<ISquad*>(this)->Transfer(io);
    }

    void ISquad::Load(Archive& archive)
    {
        m_fighters.Clear();
        m_illusionFighters = -1;
        m_undockedFighters = -1;
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Uses entity IDs, since addresses differ between machines, and unsigned sums, which wrap in a
    // defined way. The two counts must stay out: one may be -1 on one machine and already known on
    // another while the fighters are the same.
    uint32_t ISquad::GetCheckSum() const
    {
        uint32_t sum = 0;
        sum += m_owner != nullptr ? uint32_t(m_owner->GetEntityID()) : 0u;
        sum += m_illusionOwner != nullptr ? uint32_t(m_illusionOwner->GetEntityID()) : 0u;
        sum += CalculateEntityListCheckSum(m_fighters);
        sum += CalculateTransformCheckSum(m_lastKnownBasis);
        sum += CalculateCheckSum(m_fighterConstructionPerc);
        return sum;
    }

    bool ISquad::GetDebugText(int line, StringBuffer text) const
    {
        switch (line)
        {
        case 0:
        {
            const IOrder* order = m_entity != nullptr ? m_entity->GetIOrderPtr() : nullptr;
            String::Format(text, u"order:%s", order != nullptr ? OrderToString(order->GetCurrentOrderType()) : u"");
            return true;
        }
        case 1:
            String::Format(text, u"fighterDef:%s", m_def != nullptr ? m_def->fighterEntityDef.GetText() : u"");
            return true;
        case 2:
            String::Format(text, u"numFighters:%d", m_fighters.Size());
            return true;
        default:
            break;
        }
        int index = line - 3;
        for (const Entity* fighter : m_fighters)
        {
            if (index-- == 0)
            {
                const IFighter* part = FighterOf(fighter);
                String::Format(text, u"[%d] IsDocked?%d", fighter->GetEntityID(),
                               part != nullptr && part->IsDocked() ? 1 : 0);
                return true;
            }
        }
        return false;
    }
}
