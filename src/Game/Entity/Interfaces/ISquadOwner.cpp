/*
 * Keeps an owner's squads in line with the number requested for each slot. A request only changes
 * a number; Update later creates the missing squads, scuttles the surplus and builds fighters one
 * at a time, paid for in antimatter. A squad that is held sits in two lists, m_squads and the list
 * of its slot, which AddSquad and DropSquad change together. Around this core the code docks
 * squads before a jump, adds illusion fighters that expire, shares a table of hangar points, and
 * saves, loads and checksums the state.
 */
#include "Game/Entity/Interfaces/ISquadOwner.h"

#include "Engine/Archive/Archive.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/SharedMeshTable.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        int PlayerIndexOf(const Entity* entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(entity); }

        // The count goes to the player the entity belongs to at this moment, so an entity must
        // have its player set before it is counted. Without an owning player nothing is counted.
        void CountEntity(Entity& entity)
        {
            if (IPlayer* player = OwnerPlayerOf(&entity))
            {
                player->CountEntity(entity);
            }
        }

        ISquad* SquadOf(Entity* entity) { return entity != nullptr ? entity->GetISquadPtr() : nullptr; }

        // A null entity or one that takes no orders reads as Order::NONE. A caller that goes on to
        // push an order still has to test the order interface itself.
        int CurrentOrderOf(const Entity* entity)
        {
            const IOrder* order = entity != nullptr ? entity->GetIOrderPtr() : nullptr;
            return order != nullptr ? order->GetCurrentOrderType() : Order::NONE;
        }

        bool IsBoolBuffOn(const Entity* entity, BuffEntityBoolModifierType::Enum type)
        {
            const IBuffContainer* buffs = entity != nullptr ? entity->GetIBuffContainerPtr() : nullptr;
            return buffs != nullptr && buffs->IsBoolModifierOn(type);
        }

        // x + 1 for x >= 0, 1 / (1 - x) below: a penalty or bonus as a rate factor.
        float Factor(float x) { return x >= 0.0f ? x + 1.0f : 1.0f / (1.0f - x); }

        bool IsScuttling(Entity* squad)
        {
            const IScuttle* scuttle = squad != nullptr ? squad->GetIScuttlePtr() : nullptr;
            return scuttle != nullptr && scuttle->IsScuttled();
        }

        // One call both starts and cancels scuttling, so callers must look at IsScuttling first: a
        // second call on the same squad would undo the first.
        void ToggleScuttle(Entity* squad)
        {
            if (IScuttle* scuttle = squad != nullptr ? squad->GetIScuttlePtr() : nullptr)
            {
                scuttle->ToggleScuttle(PlayerIndexOf(squad));
            }
        }

        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        const Mesh* MeshOf(const Entity* entity)
        {
            const IMesh* mesh = entity != nullptr ? entity->GetIMeshPtr() : nullptr;
            return mesh != nullptr ? mesh->GetMesh() : nullptr;
        }
    }

    // There is no default case: an enumerator added later needs a case here too, or it ends at the
    // return after the switch.
    const char16_t* CanAddSquadRequest::GetStringID(Enum value)
    {
        switch (value)
        {
        case CanAdd:
            return u"IDS_CANADDSQUADREQUEST_CANADD";
        case SquadTypeUnavailable:
            return u"IDS_CANADDSQUADREQUEST_SQUADTYPEUNAVAILABLE";
        case NotEnoughCommandPoints:
            return u"IDS_CANADDSQUADREQUEST_NOTENOUGHCOMMANDPOINTS";
        case ResearchPrerequisitesNotMet:
            return u"IDS_CANADDSQUADREQUEST_RESEARCHPREREQUISITESNOTMET";
        }
        return u"";
    }

    // Only the squads and the requested number are archived. Pending request changes are not, so a
    // load leaves m_pendingRequestChanges as it was.
    void ISquadOwner::SquadTypeInfo::Read(Archive& archive)
    {
        // Emptied first so that the squads read do not join those held before the load.
        m_squads.Clear();
        ArchiveReader io{archive};
        TransferEntityPtrList(io, u"numSquads", m_squads);
        io.UnsignedInt(u"numRequested", m_numRequested);
    }

    void ISquadOwner::SquadTypeInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferEntityPtrList(io, u"numSquads", m_squads);
        io.UnsignedInt(u"numRequested", m_numRequested);
    }

    // Gates the whole of Update: while this is false, no squad is created or scuttled and no
    // fighter makes progress. An owner without a buff container counts as not disabled.
    bool ISquadOwner::CanBuildSquads() const
    {
        const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        return !IDamage::IsEntityDead(m_owner) && !IHyperspace::IsInLockedHyperspaceState(m_owner) &&
               (buffs == nullptr || !buffs->IsConstructionDisabled());
    }

    // Adds the buff on this owner and the research of its player. Either source may be missing and
    // then counts as 0, and the sum stays a fraction, as nothing is rounded here.
    float ISquadOwner::GetBonusFightersPerSquad() const
    {
        const IBuffContainer* buffs = m_owner != nullptr ? m_owner->GetIBuffContainerPtr() : nullptr;
        float bonus = buffs != nullptr ? buffs->GetFloatModifierValue(BuffEntityModifierType::FightersPerSquadron) : 0.0f;
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            bonus += player->GetResearchFloatModifier(ResearchFloatModifierType::CarrierFightersPerSquadAdjustment);
        }
        return bonus;
    }

    bool ISquadOwner::EntityHasSquads(const Entity* entity)
    {
        const ISquadOwner* owner = entity != nullptr ? entity->GetISquadOwnerPtr() : nullptr;
        return owner != nullptr && owner->HasSquads();
    }

    // ---- requests

    const EntityDefName* ISquadOwner::SlotName(int squadTypeIndex) const
    {
        const ISquadOwnerDef* def = GetSquadOwnerDef();
        if (def == nullptr || squadTypeIndex < 0 || squadTypeIndex >= SLOT_COUNT)
        {
            return nullptr;
        }
        const EntityDefName& name = def->squadTypes[squadTypeIndex].squadTypeEntityDef;
        return name.IsValid() ? &name : nullptr;
    }

    bool ISquadOwner::IsSlotValid(int squadTypeIndex) const { return SlotName(squadTypeIndex) != nullptr; }

    // The tests run in a fixed order and the first that fails is the answer, so a full owner
    // reports command points even if research is missing too. The research test is passed over
    // when there is no owning player or no squad definition to ask. postMessage reaches only the
    // research test, so the earlier refusals are silent.
    CanAddSquadRequest::Enum ISquadOwner::GetCanAddSquadRequest(int squadTypeIndex, bool postMessage,
                                                                 UISimulationContext::Enum context) const
    {
        if (!IsSlotValid(squadTypeIndex))
        {
            return CanAddSquadRequest::SquadTypeUnavailable;
        }
        if (GetTotalSquadCount(context) >= GetMaxNumSquads())
        {
            return CanAddSquadRequest::NotEnoughCommandPoints;
        }
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            const Entity* reference = GetSquadTypeRefEntity(squadTypeIndex);
            const ISquad* squad = reference != nullptr ? reference->GetISquadPtr() : nullptr;
            const ISquadDef* def = squad != nullptr ? squad->GetSquadDef() : nullptr;
            if (def != nullptr && !player->ArePrerequisitesMet(def->researchPrerequisites, false, postMessage))
            {
                return CanAddSquadRequest::ResearchPrerequisitesNotMet;
            }
        }
        return CanAddSquadRequest::CanAdd;
    }

    // Sums requests over all slots, not squads that exist, so a request takes up room as soon as
    // it is made. With 2 requested in one slot, 1 in another and nothing pending, the total is 3
    // even if no squad has been created yet.
    int ISquadOwner::GetTotalSquadCount(UISimulationContext::Enum context) const
    {
        int total = 0;
        for (const SquadTypeInfo& info : m_squadTypeInfos)
        {
            total += info.m_pendingRequestChanges.InContext(int(info.m_numRequested), context);
        }
        return total;
    }

    unsigned int ISquadOwner::GetNumRequested(int squadTypeIndex) const
    {
        const SquadTypeInfo* info = GetSquadTypeInfo(squadTypeIndex);
        return info != nullptr ? info->m_numRequested : 0u;
    }

    // Asking for at least 1 is what keeps the unsigned m_numRequested from wrapping below zero
    // when RemoveSquadRequest subtracts.
    bool ISquadOwner::CanRemoveSquadRequest(int squadTypeIndex, UISimulationContext::Enum context) const
    {
        const SquadTypeInfo* info = GetSquadTypeInfo(squadTypeIndex);
        if (info == nullptr)
        {
            return false;
        }
        return info->m_pendingRequestChanges.InContext(int(info->m_numRequested), context) >= 1;
    }

    // Has no checks of its own: the index must be a valid slot, because it is used directly and
    // the result of SlotName is dereferenced. The callers here ask GetCanAddSquadRequest first. No
    // squad is made here; the raised number makes Update create it.
    void ISquadOwner::AddRequest(int squadTypeIndex)
    {
        m_squadTypeInfos[squadTypeIndex].m_numRequested += 1;
        RefreshSelection();
        if (Galaxy* galaxy = GalaxyOf(m_owner))
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::SquadRequested,
                                                             *SlotName(squadTypeIndex), PlayerIndexOf(m_owner));
        }
    }

    void ISquadOwner::RefreshSelection() const
    {
        // The action grid shows the requested squads.
        g_Selection.OnEntityStateChanged(m_owner);
    }

    // The rule is tested again in the simulation context when the request is carried out, whatever
    // the interface concluded before. Only the owning player may act, and a refusal changes
    // nothing.
    bool ISquadOwner::AddSquadRequest(int actingPlayerIndex, int squadTypeIndex)
    {
        if (m_owner == nullptr || actingPlayerIndex != PlayerIndexOf(m_owner) ||
            GetCanAddSquadRequest(squadTypeIndex, false, UISimulationContext::Simulation) != CanAddSquadRequest::CanAdd)
        {
            return false;
        }
        AddRequest(squadTypeIndex);
        return true;
    }

    bool ISquadOwner::RemoveSquadRequest(int actingPlayerIndex, int squadTypeIndex)
    {
        if (m_owner == nullptr || actingPlayerIndex != PlayerIndexOf(m_owner) ||
            !CanRemoveSquadRequest(squadTypeIndex, UISimulationContext::Simulation))
        {
            return false;
        }
        // Only the number drops. A squad that already exists stays until the next Update finds
        // more squads than requests and scuttles one.
        m_squadTypeInfos[squadTypeIndex].m_numRequested -= 1;
        RefreshSelection();
        return true;
    }

    // Records a change without touching m_numRequested. Changes leave again oldest first through
    // RemoveOldestPendingRequestChange, so they are expected to be settled in the order they were
    // added.
    void ISquadOwner::AddPendingRequestChange(int squadTypeIndex, int change)
    {
        if (squadTypeIndex >= 0 && squadTypeIndex < SLOT_COUNT)
        {
            m_squadTypeInfos[squadTypeIndex].m_pendingRequestChanges.Add(change);
        }
    }

    void ISquadOwner::RemoveOldestPendingRequestChange(int squadTypeIndex)
    {
        if (squadTypeIndex < 0 || squadTypeIndex >= SLOT_COUNT)
        {
            return;
        }
        m_squadTypeInfos[squadTypeIndex].m_pendingRequestChanges.RemoveOldest();
    }

    // ---- update

    void ISquadOwner::Update(float elapsed)
    {
        if (!CanBuildSquads())
        {
            return;
        }
        // Runs before the slots are walked, so a squad requested here can be created in the same
        // update.
        AutoRequestSquads();
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            SquadTypeInfo& info = m_squadTypeInfos[i];
            // Catches up in one update: with 3 requested and 1 held, two squads are created. A
            // failed creation leaves the list as short as before, so without the break this loop
            // would never end. The request stays, and the next update tries again.
            while (info.m_numRequested > unsigned(info.m_squads.Size()))
            {
                if (CreateSquadOfSlot(i) == nullptr)
                {
                    break;
                }
            }
            if (info.m_numRequested < unsigned(info.m_squads.Size()))
            {
                ScuttleExcessSquads(i);
            }
            // Comes after creation, so a squad made in this update already gets its first step of
            // fighter construction.
            UpdateFighterConstruction(i, elapsed);
        }
    }

    // An entity without a squad interface is treated like a failed creation and never enters the
    // lists. AddSquad comes before CountEntity, so the squad has its owner when it is counted.
    Entity* ISquadOwner::CreateSquadOfSlot(int squadTypeIndex)
    {
        const EntityDefName* name = SlotName(squadTypeIndex);
        Galaxy* galaxy = GalaxyOf(m_owner);
        Entity* squad = name != nullptr && galaxy != nullptr ? galaxy->CreateEntity(*name) : nullptr;
        // A squad type that cannot be made is reported once by the galaxy;
        // the request stays for when it can.
        if (squad == nullptr || SquadOf(squad) == nullptr)
        {
            return nullptr;
        }
        AddSquad(squad);
        CountEntity(*squad);
        return squad;
    }

    // Acts only for players whose units the AI controls. On a mines mission it replaces the
    // requests outright; otherwise it adds at most one request per update.
    void ISquadOwner::AutoRequestSquads()
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr || !player->AreUnitsControlledByAI())
        {
            return;
        }
        // An owner on a mines mission wants its colonizing squads and nothing else.
        const IMissionRosterMember* member = m_owner->GetIMissionRosterMemberPtr();
        if (member != nullptr && member->GetMissionType() == MissionType::BuildMines)
        {
            // The other slots are cleared in a pass of their own, before anything is added,
            // because all slots share one maximum. With a maximum of 4, 3 requests elsewhere and 1
            // colonizing, adding first would find the owner full; clearing first leaves a total of
            // 1 and room for 3 more.
            for (int slot = 0; slot < SLOT_COUNT; ++slot)
            {
                if (!IsColonizingSlot(slot))
                {
                    m_squadTypeInfos[slot].m_numRequested = 0;
                }
            }
            for (int slot = 0; slot < SLOT_COUNT; ++slot)
            {
                // Each added request raises the total that GetCanAddSquadRequest compares with the
                // maximum, and that refusal ends the loop. The first colonizing slot that passes
                // the tests therefore takes all the room.
                while (IsColonizingSlot(slot) &&
                       GetCanAddSquadRequest(slot, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd)
                {
                    AddRequest(slot);
                }
            }
            // Setting the numbers to 0 above bypasses RemoveSquadRequest, so the selection has to
            // be told here.
            RefreshSelection();
            return;
        }
        // The draw is made before any test, so the number of draws from the deterministic stream
        // does not depend on the state of the slots. If the slot drawn is empty, refused or
        // colonizing, nothing is requested until the next update.
        const int slot = g_Core.GetDeterministicRandomStream().RandomIndex(SLOT_COUNT);
        if (GetCanAddSquadRequest(slot, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd &&
            !IsColonizingSlot(slot))
        {
            AddRequest(slot);
        }
    }

    // Judged by the ability found on the slot's reference entity, so no squad needs to exist yet.
    // An empty slot has no reference entity and counts as not colonizing.
    bool ISquadOwner::IsColonizingSlot(int squadTypeIndex) const
    {
        const Entity* reference = GetSquadTypeRefEntity(squadTypeIndex);
        return reference != nullptr && g_EntitySystem != nullptr && g_EntitySystem->GetColonizeAbility(reference).IsValid();
    }

    // Scuttling squads stay in the list for now, so they are counted and subtracted; otherwise
    // each update would scuttle more. With 3 squads and 1 requested, excess is 2 and the first two
    // are scuttled; on the next update it is 3 - 1 - 2 = 0 and nothing changes. If the request
    // then rises to 2, excess is -1 and one squad is called off.
    void ISquadOwner::ScuttleExcessSquads(int squadTypeIndex)
    {
        SquadTypeInfo& info = m_squadTypeInfos[squadTypeIndex];
        int scuttling = 0;
        for (Entity* squad : info.m_squads)
        {
            scuttling += IsScuttling(squad) ? 1 : 0;
        }
        int excess = info.m_squads.Size() - int(info.m_numRequested) - scuttling;
        for (Entity* squad : info.m_squads)
        {
            const bool isScuttling = IsScuttling(squad);
            if (!isScuttling && excess > 0)
            {
                ToggleScuttle(squad);
                --excess;
            }
            else if (isScuttling && excess < 0)
            {
                ToggleScuttle(squad);
                ++excess;
            }
        }
    }

    // Advances each squad of the slot on its own: every squad that is short of fighters has its
    // own progress, from 0 to 1, and pays for its own fighters.
    void ISquadOwner::UpdateFighterConstruction(int squadTypeIndex, float elapsed)
    {
        // Most slots of most carriers are empty: nothing to build, and
        // nothing to look up for it.
        if (m_squadTypeInfos[squadTypeIndex].m_squads.IsEmpty())
        {
            return;
        }
        const ISquadOwnerDef* def = GetSquadOwnerDef();
        const float cost = def != nullptr ? def->squadTypes[squadTypeIndex].squadAntiMatterCost : 0.0f;
        const Galaxy* galaxy = GalaxyOf(m_owner);
        for (Entity* squadEntity : m_squadTypeInfos[squadTypeIndex].m_squads)
        {
            ISquad* squad = SquadOf(squadEntity);
            const ISquadDef* squadDef = squad != nullptr ? squad->GetSquadDef() : nullptr;
            if (squadDef == nullptr || IsScuttling(squadEntity))
            {
                continue;
            }
            const int maximum = squad->GetMaxNumFighters();
            // This also skips a squad whose maximum is 0, so the division of the cost by maximum
            // below has a positive divisor.
            if (squad->GetNumRealFighters() >= maximum)
            {
                continue;
            }
            // A progress of exactly 0 means that the next fighter has not been started, so the
            // price is taken once, at the start. The slot's cost is for a full squad: at a cost of
            // 100 and 5 fighters, each costs 20. If the owner cannot pay, only this squad waits,
            // and the loop goes on to the next.
            if (squad->GetFighterConstructionPerc() == 0.0f && cost > 0.0f)
            {
                IAntiMatterPool* pool = m_owner->GetIAntiMatterPoolPtr();
                if (pool == nullptr || !pool->HasAntiMatterPool() || !pool->TryRemoveAntiMatter(cost / float(maximum)))
                {
                    continue;
                }
            }
            // The share of a fighter built in this step: 0.5 seconds of a 10 second build gives
            // 0.05, and a combined rate scalar of 0.5 makes it 0.025. A build time of 0 or less
            // starts from a whole fighter, which also avoids the division.
            float rate = squadDef->fighterConstructionTime > 0.0f ? elapsed / squadDef->fighterConstructionTime : 1.0f;
            rate *= GetFighterBuildRateScalar() * GetSquadBuildRateScalar();
            // Set after the scalars are applied, so that a penalty cannot slow an instant build.
            if ((galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant()) ||
                IsBoolBuffOn(m_owner, BuffEntityBoolModifierType::InstantBuildFighters))
            {
                rate = 1.0f;
            }
            const float progress = squad->GetFighterConstructionPerc() + rate;
            if (progress >= 1.0f)
            {
                // Whatever goes past 1 is dropped: 0.9 plus 0.3 leaves 0, not 0.2. So a squad
                // gains at most one fighter per update, and the return to exactly 0 is what makes
                // the next fighter be paid for.
                squad->SetFighterConstructionPerc(0.0f);
                BuildFighter(squadEntity);
            }
            else
            {
                squad->SetFighterConstructionPerc(progress);
            }
        }
    }

    // The combat penalty applies only while the owner was recently damaged. Its sign decides the
    // direction: -1 gives 1 / (1 + 1) = 0.5, half speed, while a positive value would speed
    // building up. Missing constants count as 0, which gives a factor of 1.
    float ISquadOwner::GetFighterBuildRateScalar() const
    {
        const IDamage* damage = m_owner != nullptr ? m_owner->GetIDamagePtr() : nullptr;
        if (damage == nullptr || !damage->WasRecentlyDamaged())
        {
            return 1.0f;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return Factor(constants != nullptr ? constants->GetInCombatFighterBuildRatePenalty() : 0.0f);
    }

    // Returns only entities that have a fighter interface, so callers may use GetIFighterPtr on
    // the result without testing it again.
    Entity* ISquadOwner::CreateFighter(const EntityDefName& definitionName)
    {
        Galaxy* galaxy = GalaxyOf(m_owner);
        Entity* fighter = galaxy != nullptr && definitionName.IsValid() ? galaxy->CreateEntity(definitionName) : nullptr;
        return fighter != nullptr && fighter->GetIFighterPtr() != nullptr ? fighter : nullptr;
    }

    // Setup comes before counting, because InitNewFighter gives the fighter its player and
    // CountEntity looks that player up.
    void ISquadOwner::BuildFighter(Entity* squadEntity)
    {
        ISquad* squad = SquadOf(squadEntity);
        const ISquadDef* def = squad != nullptr ? squad->GetSquadDef() : nullptr;
        Entity* fighter = def != nullptr ? CreateFighter(def->fighterEntityDef) : nullptr;
        if (fighter == nullptr)
        {
            return;
        }
        InitNewFighter(fighter, squadEntity);
        CountEntity(*fighter);
    }

    // Brings a new fighter to full hull and shields, arms it and only then hands it to the squad,
    // so that the squad receives a finished fighter. Regular and illusion fighters both pass
    // through here.
    void ISquadOwner::InitNewFighter(Entity* fighter, Entity* squadEntity)
    {
        ISquad* squad = SquadOf(squadEntity);
        if (fighter == nullptr || squad == nullptr)
        {
            return;
        }
        if (IPlayerOwned* owned = fighter->GetIPlayerOwnedPtr())
        {
            // The player comes from the squad, not from m_owner, because CreateIllusionSquad uses
            // this for a squad that belongs to the target's player.
            owned->SetPlayerIndex(PlayerIndexOf(squadEntity), 0);
        }
        if (IDamage* damage = fighter->GetIDamagePtr())
        {
            const Galaxy* galaxy = GalaxyOf(fighter);
            const float maxHull = damage->GetMaxHullPoints(galaxy);
            damage->SetCurrentHullPoints(maxHull);
            // A fighter without any hull to fill is marked dead at once rather than flying on with
            // 0 points.
            if (maxHull <= 0.0f)
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(galaxy));
        }
        if (IWeaponOwner* weapons = fighter->GetIWeaponOwnerPtr())
        {
            weapons->CreateWeapons();
        }
        squad->AddFighter(fighter);
    }

    // ---- squads

    const ISquadOwner::SquadTypeInfo* ISquadOwner::GetSquadTypeInfo(int squadTypeIndex) const
    {
        return squadTypeIndex >= 0 && squadTypeIndex < SLOT_COUNT ? &m_squadTypeInfos[squadTypeIndex] : nullptr;
    }

    // Matches by definition name and skips empty slots. If two slots name the same squad type, the
    // lower index is the answer.
    int ISquadOwner::GetSquadTypeIndex(const EntityDefName& definitionName) const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            const EntityDefName* name = SlotName(i);
            if (name != nullptr && *name == definitionName)
            {
                return i;
            }
        }
        return -1;
    }

    // Goes by the squad's definition, not by the slot lists, so it also works for a squad not yet
    // added, as AddSquad needs. A type that fits no slot is reported and gives -1, which callers
    // still have to handle.
    int ISquadOwner::GetSquadTypeIndexOfSquad(const Entity* squad) const
    {
        const EntityDef* def = squad != nullptr ? squad->GetDef() : nullptr;
        const int index = def != nullptr ? GetSquadTypeIndex(def->name) : -1;
        VerifyText(index != -1, u"squadTypeIndex != -1");
        return index;
    }

    ISquadOwner::SquadTypeInfo* ISquadOwner::GetSquadTypeInfoOfSquad(const Entity* squad)
    {
        const int index = GetSquadTypeIndexOfSquad(squad);
        SquadTypeInfo* info = index != -1 ? &m_squadTypeInfos[index] : nullptr;
        VerifyText(info != nullptr, u"info != NULL");
        return info;
    }

    Entity* ISquadOwner::GetSquadTypeRefEntity(int squadTypeIndex) const
    {
        const EntityDefName* name = SlotName(squadTypeIndex);
        return name != nullptr && g_EntitySystem != nullptr
                   ? g_EntitySystem->GetEntityRefForPlayer(*name, PlayerIndexOf(m_owner))
                   : nullptr;
    }

    // Needs m_owner to be set. The slot is looked up before either list is touched, so a squad
    // that is already held or fits no slot leaves both lists unchanged.
    void ISquadOwner::AddSquad(Entity* squadEntity)
    {
        ISquad* squad = SquadOf(squadEntity);
        if (squad == nullptr || !VerifyText(!m_squads.Contains(squadEntity), u"m_squads.Find(squad) == m_squads.ConstEnd()"))
        {
            return;
        }
        SquadTypeInfo* info = GetSquadTypeInfoOfSquad(squadEntity);
        if (info == nullptr)
        {
            return;
        }
        m_squads.PushBack(squadEntity);
        info->m_squads.PushBack(squadEntity);
        squad->SetOwner(m_owner);
        const IMove* move = m_owner->GetIMovePtr();
        // An owner whose move already contains a hyperspace segment orders the new squad in at
        // once, without waiting for UpdateAutoDock to work out the timing.
        if (m_owner->GetIHyperspacePtr() != nullptr && move != nullptr && move->GetHyperspaceMoveSegment() != nullptr)
        {
            if (IOrder* order = squadEntity->GetIOrderPtr())
            {
                order->PushAutoDockOrder();
            }
        }
    }

    // Takes the squad out of the lists first and clears its owner afterwards, so a call back into
    // this method from ClearOwner would find nothing left to remove. A squad that is not held here
    // keeps its owner.
    void ISquadOwner::RemoveSquad(Entity* squadEntity)
    {
        if (!DropSquad(squadEntity))
        {
            return;
        }
        if (ISquad* squad = SquadOf(squadEntity))
        {
            squad->ClearOwner();
        }
    }

    // Changes the lists only and leaves the squad itself alone. It tries every slot list instead
    // of looking the slot up, so removal does not depend on the squad's definition.
    bool ISquadOwner::DropSquad(Entity* squadEntity)
    {
        if (!m_squads.Contains(squadEntity))
        {
            return false;
        }
        m_squads.Remove(squadEntity);
        for (SquadTypeInfo& info : m_squadTypeInfos)
        {
            info.m_squads.RemoveIfPresent(squadEntity);
        }
        return true;
    }

    // Squads carry a player index of their own, which has to follow when the owner changes hands.
    // InitNewFighter reads the squad's index, so a stale one would give newly built fighters to
    // the former player.
    void ISquadOwner::SetSquadsPlayer()
    {
        const int playerIndex = PlayerIndexOf(m_owner);
        for (Entity* squadEntity : m_squads)
        {
            if (IPlayerOwned* owned = squadEntity->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(playerIndex, 0);
            }
            if (ISquad* squad = SquadOf(squadEntity))
            {
                squad->SetFightersPlayer();
            }
        }
    }

    // ---- launch and dock

    bool ISquadOwner::CanLaunchSquads(bool postMessage) const
    {
        if (!IsBoolBuffOn(m_owner, BuffEntityBoolModifierType::DisableFighterLaunch))
        {
            return true;
        }
        const Galaxy* galaxy = GalaxyOf(m_owner);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        if (postMessage && events != nullptr && m_owner != nullptr)
        {
            events->AddGameEvent(GameEvent(GameEventType::LaunchSquadsDisabledByDebuff, u"", m_owner));
        }
        return false;
    }

    void ISquadOwner::DockAllSquads()
    {
        for (Entity* squadEntity : m_squads)
        {
            if (ISquad* squad = SquadOf(squadEntity))
            {
                squad->DockAllFighters();
            }
        }
    }

    // Only squads under an AUTODOCK order are sent out again. Those under a plain DOCK order stay
    // in, which is why the automatic calls in this code push the auto dock order.
    void ISquadOwner::RelaunchAutoDockedSquads()
    {
        for (Entity* squadEntity : m_squads)
        {
            IOrder* order = squadEntity->GetIOrderPtr();
            if (order != nullptr && order->GetCurrentOrderType() == Order::AUTODOCK)
            {
                order->PushLaunchOrder(0);
            }
        }
    }

    // Calls squads in for two reasons, a coming jump and a ban on launching. The result says
    // whether either reason holds, not whether an order was given, so it stays true once all
    // squads are docking.
    bool ISquadOwner::UpdateAutoDock()
    {
        bool result = false;
        const IMove* move = m_owner != nullptr ? m_owner->GetIMovePtr() : nullptr;
        const IMove::MoveSegment* first = move != nullptr ? move->GetFirstMoveSegment() : nullptr;
        if (first != nullptr && (first->m_exitGravityWell || first->m_rotateToCharge || first->m_hyperspaceToPosition))
        {
            const GalaxyPosition destination = first->GetDestinationPosition(false);
            const IShipPhysics* physics = m_owner->GetIShipPhysicsPtr();
            const IHyperspace* drive = m_owner->GetIHyperspacePtr();
            float remainingChargeUp = 0.0f;
            if (drive != nullptr)
            {
                // Kept at 0 or above, so that charge progress beyond the full time does not add to
                // the spare time below.
                remainingChargeUp = std::max(0.0f, drive->GetChargeUpTime() - drive->GetChargeUpTimeProgress());
            }
            const float ownerTime = physics != nullptr ? physics->GetTimeToReach(destination) : 0.0f;
            // A squad is called in when its first fighter needs at least as long to the
            // destination as the owner has to spare. With 30 seconds of travel and 10 of charge
            // left, spare is 20: a leader 25 seconds away is ordered in, one 12 seconds away flies
            // on. If the charge outlasts the travel, spare is negative and no leader is left out.
            const float spare = ownerTime - remainingChargeUp;
            for (Entity* squadEntity : m_squads)
            {
                const int current = CurrentOrderOf(squadEntity);
                const ISquad* squad = SquadOf(squadEntity);
                const Entity* leader = squad != nullptr ? squad->GetFirstFighter() : nullptr;
                const IShipPhysics* leaderPhysics = leader != nullptr ? leader->GetIShipPhysicsPtr() : nullptr;
                // Squads already docking are passed over so that orders do not pile up. A squad
                // without a first fighter, or with one that has no physics, has no travel time to
                // compare.
                if (current == Order::DOCK || current == Order::AUTODOCK || leaderPhysics == nullptr)
                {
                    continue;
                }
                if (leaderPhysics->GetTimeToReach(destination) >= spare)
                {
                    if (IOrder* order = squadEntity->GetIOrderPtr())
                    {
                        order->PushAutoDockOrder();
                    }
                }
            }
            result = true;
        }
        if (!CanLaunchSquads(false))
        {
            // Here timing plays no part: every squad that takes orders and is not yet docking is
            // ordered in, including those without a leader.
            for (Entity* squadEntity : m_squads)
            {
                const int current = CurrentOrderOf(squadEntity);
                IOrder* order = squadEntity->GetIOrderPtr();
                if (order != nullptr && current != Order::DOCK && current != Order::AUTODOCK)
                {
                    order->PushAutoDockOrder();
                }
            }
            result = true;
        }
        return result;
    }

    // ---- illusions

    void ISquadOwner::AddIllusionFighters(int count, float lifetime)
    {
        if (m_owner == nullptr || count <= 0)
        {
            return;
        }
        if (m_squads.IsEmpty())
        {
            if (VerifyText(GetCanAddSquadRequest(1, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd,
                           u"GetCanAddSquadRequest(1, false, UISimulationContext::Simulation) == CanAddSquadRequest::CanAdd"))
            {
                // The squad is created on the spot because the fighters need it now, and Update
                // would only get to it later. The request must be raised as well, or the next
                // Update would find one squad too many and scuttle it.
                AddRequest(1);
                CreateSquadOfSlot(1);
            }
        }
        // Without a squad there is nothing to share the fighters over.
        const int squadCount = m_squads.Size();
        // Creation above may have failed, so the count is taken again here; it is also the divisor
        // below.
        if (squadCount == 0)
        {
            return;
        }
        const float expiry = float(g_TimeSystem.GetGameSeconds()) + lifetime;
        // The remainder goes to the first squads, one each: 7 fighters over 3 squads give each = 2
        // and extra = 1, so the shares are 3, 2 and 2. A share that cannot be created is not
        // passed on to another squad.
        const int each = count / squadCount;
        int extra = count % squadCount;
        for (Entity* squadEntity : m_squads)
        {
            ISquad* squad = SquadOf(squadEntity);
            const ISquadDef* def = squad != nullptr ? squad->GetSquadDef() : nullptr;
            const int share = each + (extra > 0 ? 1 : 0);
            extra = std::max(0, extra - 1);
            for (int i = 0; i < share && def != nullptr; ++i)
            {
                Entity* fighter = CreateFighter(def->fighterIllusionEntityDef);
                if (fighter == nullptr)
                {
                    break;
                }
                InitNewFighter(fighter, squadEntity);
                fighter->GetIFighterPtr()->MakeIllusion(expiry);
                CountEntity(*fighter);
            }
        }
    }

    // Makes a separate squad of illusions for the target's player. It never enters m_squads, so
    // Update neither counts nor scuttles it. The result is null if there is no target, no galaxy
    // or no squad interface.
    Entity* ISquadOwner::CreateIllusionSquad(const EntityDefName& squadDefinitionName, Entity* target, float lifetime)
    {
        Galaxy* galaxy = GalaxyOf(target);
        Entity* squadEntity = target != nullptr && galaxy != nullptr ? galaxy->CreateEntity(squadDefinitionName) : nullptr;
        ISquad* squad = SquadOf(squadEntity);
        if (squad == nullptr)
        {
            return nullptr;
        }
        if (IPlayerOwned* owned = squadEntity->GetIPlayerOwnedPtr())
        {
            owned->SetPlayerIndex(PlayerIndexOf(target), 0);
        }
        if (IChild* child = squadEntity->GetIChildPtr())
        {
            // Puts the new squad under the same orbit body as the target. If the target has none
            // above it, the parent handed over is null.
            child->SetParent(GravityWellOf(target));
        }
        CountEntity(*squadEntity);
        const float expiry = float(g_TimeSystem.GetGameSeconds()) + lifetime;
        const ISquadDef* def = squad->GetSquadDef();
        const int count = squad->GetMaxNumFighters();
        for (int i = 0; i < count && def != nullptr; ++i)
        {
            // Uses the regular fighter definition, unlike AddIllusionFighters, so it is
            // MakeIllusion that sets these fighters apart. CreateFighter is not used because it
            // works in the galaxy of m_owner, while this squad belongs in the target's.
            Entity* fighter = galaxy->CreateEntity(def->fighterEntityDef);
            if (fighter == nullptr || fighter->GetIFighterPtr() == nullptr)
            {
                break;
            }
            InitNewFighter(fighter, squadEntity);
            fighter->GetIFighterPtr()->MakeIllusion(expiry);
            CountEntity(*fighter);
        }
        // Done after the fighters are in, and also when creation stopped early, so a squad that is
        // only partly filled is still linked to the target and returned.
        squad->SetIllusionOwner(target);
        squad->UpdateParent();
        return squadEntity;
    }

    // ---- hangar points

    void ISquadOwner::SetupMeshDefData(SquadOwnerMeshDefData* data)
    {
        if (!VerifyText(m_meshDefData == nullptr, u"iSquadOwnerMeshDefData == NULL") || data == nullptr)
        {
            return;
        }
        const Mesh* mesh = MeshOf(m_owner);
        if (mesh == nullptr || !mesh->GetData().IsLoaded())
        {
            return;
        }
        m_meshDefData = data;
        if (data->setupReferenceCount == 0)
        {
            data->hangarPointIndices.Clear();
            const DynamicArray<MeshPoint>& points = mesh->GetData().GetPoints();
            // Stores positions in the mesh's point list, not pointers, and stops at
            // MAX_HANGAR_POINTS; further matching points are left out.
            for (int i = 0; i < points.Size() && data->hangarPointIndices.Size() < SquadOwnerMeshDefData::MAX_HANGAR_POINTS;
                 ++i)
            {
                if (points[i].m_Name == u"Hangar")
                {
                    data->hangarPointIndices.Add(i);
                }
            }
        }
        ++data->setupReferenceCount;
    }

    // The counterpart of SetupMeshDefData. The lambda says how this kind of table is emptied.
    void ISquadOwner::ReleaseMeshDefData()
    {
        ReleaseSharedMeshTable(m_meshDefData, u"setupReferenceCount >= 0",
                               [](SquadOwnerMeshDefData& table) { table.hangarPointIndices.Clear(); });
    }

    int ISquadOwner::GetHangarPointCount() const
    {
        if (!VerifyText(m_meshDefData != nullptr && m_meshDefData->setupReferenceCount > 0,
                        u"iSquadOwnerMeshDefData != NULL && (iSquadOwnerMeshDefData->setupReferenceCount > 0)"))
        {
            return 0;
        }
        return m_meshDefData->hangarPointIndices.Size();
    }

    // The index counts hangar points, not mesh points: with stored indices 4 and 9, index 1 gives
    // mesh point 9. The first check must stay ahead of the second, which reads through
    // m_meshDefData.
    const MeshPoint* ISquadOwner::GetHangarPoint(int index) const
    {
        if (!VerifyText(m_meshDefData != nullptr && m_meshDefData->setupReferenceCount > 0,
                        u"iSquadOwnerMeshDefData != NULL && (iSquadOwnerMeshDefData->setupReferenceCount > 0)") ||
            !VerifyText(index >= 0 && index < m_meshDefData->hangarPointIndices.Size(),
                        u"index < iSquadOwnerMeshDefData->hangarPointIndices.Size()"))
        {
            return nullptr;
        }
        const Mesh* mesh = MeshOf(m_owner);
        if (!VerifyText(mesh != nullptr && mesh->GetData().IsLoaded(), u"mesh != NULL && mesh->GetData().isLoaded"))
        {
            return nullptr;
        }
        const int pointIndex = m_meshDefData->hangarPointIndices[index];
        const DynamicArray<MeshPoint>& points = mesh->GetData().GetPoints();
        // The table is shared and the mesh is fetched anew, so the stored index is tested against
        // this mesh's own points.
        return pointIndex >= 0 && pointIndex < points.Size() ? &points[pointIndex] : nullptr;
    }

    // ---- life and state

    void ISquadOwner::OnDestroy()
    {
        ReleaseMeshDefData();
        DisownSquads();
    }

    // RemoveSquad changes m_squads, so the loop takes the first entry afresh each time instead of
    // holding an iterator. Each pass shortens the list, which ends it.
    void ISquadOwner::DisownSquads()
    {
        while (!m_squads.IsEmpty())
        {
            Entity* squadEntity = *m_squads.Begin();
            RemoveSquad(squadEntity);
        }
    }

    // Only lets go of the pointers: no squad has its owner cleared and the shared table keeps its
    // reference count, unlike in OnDestroy. The requested numbers stay.
    void ISquadOwner::Forget()
    {
        m_meshDefData = nullptr;
        m_squads.Clear();
        for (SquadTypeInfo& info : m_squadTypeInfos)
        {
            info.m_squads.Clear();
        }
    }

    // One body for both directions. The slot count is written ahead of the entries so that a
    // reader can tell how many follow.
    template <class IO>
    void ISquadOwner::Transfer(IO& io)
    {
        TransferEntityPtrList(io, u"numSquads", m_squads);
        unsigned int count = SLOT_COUNT;
        io.UnsignedInt(u"numSquadTypes", count);
        // Decided at compile time, so that the writer does not need to offer what the reading
        // branch uses, such as GetArchive.
        if constexpr (IO::IS_READING)
        {
            // Another count than the slots is a damaged file: said in words
            // where it stands, the read fails, and the entries there are
            // still read, so that the file stays in step.
            Archive& archive = io.GetArchive();
            if (!ArchiveCountedField::CheckCount(archive, u"numSquadTypes", int(count), 1, 1, u"squadTypeInfo"))
            {
                return;
            }
            if (count != unsigned(SLOT_COUNT))
            {
                ArchiveCountedField::ReportFixedCount(archive, u"numSquadTypes", int(count), SLOT_COUNT);
            }
            // Only as many entries as there are slots go into the array. With 4 slots and a count
            // of 6, read is 4 and the other two go to the spare entry below.
            const unsigned int read = std::min(count, unsigned(SLOT_COUNT));
            for (unsigned int i = 0; i < read; ++i)
            {
                io.Object(u"squadTypeInfo", m_squadTypeInfos[int(i)]);
            }
            // Entries past the fourth have no slot: read into one that
            // stands aside (its pointers are fixed up after the load, so it
            // must outlive this call).
            m_excessSquadTypeInfo.m_squads.Clear();
            for (unsigned int i = read; i < count; ++i)
            {
                io.Object(u"squadTypeInfo", m_excessSquadTypeInfo);
            }
        }
        else
        {
            for (SquadTypeInfo& info : m_squadTypeInfos)
            {
                io.Object(u"squadTypeInfo", info);
            }
        }
    }

    // Transfer also serves loading and so cannot be const; the cast is needed for that, and the
    // writing branch assigns none of the members itself.
    void ISquadOwner::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<ISquadOwner*>(this)->Transfer(io);
    }

    void ISquadOwner::Load(Archive& archive)
    {
        m_squads.Clear();
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Covers the squads and the requested numbers but not the pending changes, which sit outside
    // the saved state as well. The unsigned sum may wrap around, which is well defined.
    uint32_t ISquadOwner::GetCheckSum() const
    {
        uint32_t sum = CalculateEntityListCheckSum(m_squads);
        for (const SquadTypeInfo& info : m_squadTypeInfos)
        {
            sum += info.m_numRequested;
            sum += CalculateEntityListCheckSum(info.m_squads);
        }
        return sum;
    }

    void ISquadOwner::DebugDrawHangarPoints() const
    {
        const ISpatial* own = m_owner != nullptr ? m_owner->GetISpatialPtr() : nullptr;
        if (own == nullptr)
        {
            return;
        }
        const Color color = Color::GetNamedColor(137);
        const Matrix33& orientation = own->GetOrientation();
        for (int i = 0; i < GetHangarPointCount(); ++i)
        {
            const MeshPoint* point = GetHangarPoint(i);
            if (point == nullptr)
            {
                continue;
            }
            // Points are stored relative to the mesh, so the position is turned by the owner's
            // orientation and then added to its position. The forward vector is a direction: it is
            // turned but not moved.
            Vector3 offset = point->m_Position;
            offset.Transform(orientation);
            Vector3 forward = point->m_Orientation.GetForward();
            forward.Transform(orientation);
            const GalaxyPosition at = own->GetPosition() + offset;
            GalaxyDebugDraw::Sphere(at, 1.0f, color);
            GalaxyDebugDraw::Ray(at, forward * 10.0f, color);
        }
    }
}
