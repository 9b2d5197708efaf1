/*
 * Keeps the buffs on one entity and turns them into numbers and switches the rest of the game can
 * ask for. A new buff is checked against its stacking limit and waits in a pending list; merging
 * moves it to the running list, whose started buffs are summed into cached modifiers. Updates and
 * owner events walk a copy of that list, since a buff's actions may change it. Finishing a buff
 * runs its last actions and queues its release; removing it takes it off the list, clears its
 * owner and sums again. The getters read the cached sums, so these must be rebuilt after a change
 * of the running list.
 */
#include "Game/Entity/Interfaces/IBuffContainer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    namespace
    {
        using Bool = BuffEntityBoolModifierType;

        // The switches whose readers apply their own rules (the getters
        // below, and the abilities' for the first two): reading them raw is a
        // caller's mistake.
        struct OwnGetter
        {
            Bool::Enum type;
            const char16_t* assertion;
        };
        constexpr OwnGetter OWN_GETTERS[] = {
            {Bool::DisableAbilities, u"modifierType != BuffEntityBoolModifierType::DisableAbilities"},
            {Bool::DisableAbilitiesUltimate, u"modifierType != BuffEntityBoolModifierType::DisableAbilitiesUltimate"},
            {Bool::DisableWeapons, u"modifierType != BuffEntityBoolModifierType::DisableWeapons"},
            {Bool::DisableWeaponsUltimate, u"modifierType != BuffEntityBoolModifierType::DisableWeaponsUltimate"},
            {Bool::DisableConstruction, u"modifierType != BuffEntityBoolModifierType::DisableConstruction"},
            {Bool::DisableModuleFunctionality,
             u"modifierType != BuffEntityBoolModifierType::DisableModuleFunctionality"},
            {Bool::DisablePhaseJump, u"modifierType != BuffEntityBoolModifierType::DisablePhaseJump"},
            {Bool::DisableLinearEngines, u"modifierType != BuffEntityBoolModifierType::DisableLinearEngines"},
            {Bool::DisableAngularEngines, u"modifierType != BuffEntityBoolModifierType::DisableAngularEngines"},
            {Bool::DisableRegeneration, u"modifierType != BuffEntityBoolModifierType::DisableRegeneration"},
            {Bool::CannotBeDamaged, u"modifierType != BuffEntityBoolModifierType::CannotBeDamaged"},
            {Bool::CancelCannotBeDamaged, u"modifierType != BuffEntityBoolModifierType::CancelCannotBeDamaged"},
        };

        // Each switch's assertion by its index (NULL for a switch read raw):
        // the view reads switches of every drawn entity every frame, so a
        // read looks its switch up instead of walking the list.
        struct OwnGetterTable
        {
            // Starts out as NULL throughout, so a switch missing from the list above passes
            // without an assertion.
            const char16_t* assertions[Bool::EnumSize] = {};

            constexpr OwnGetterTable()
            {
                for (const OwnGetter& getter : OWN_GETTERS)
                {
                    assertions[getter.type] = getter.assertion;
                }
            }
        };
        // Being constexpr, the table is filled at compile time: a listed switch with an index
        // outside the array would stop the build instead of writing past its end.
        constexpr OwnGetterTable OWN_GETTER_TABLE;

        // Types arrive as plain numbers from definitions and callers, so they are tested against
        // the enum size before they index a modifier array.
        bool IsFloatType(int type) { return type >= 0 && type < BuffEntityModifierType::EnumSize; }
        bool IsBoolType(int type) { return type >= 0 && type < Bool::EnumSize; }

        using Trigger = InstantActionTriggerType;

        // The buff part is dereferenced unchecked. ApplyBuff verifies the part before an entity
        // enters the lists; code that may meet unfilled entries, such as the destructor, has to
        // test for NULL first.
        IBuff& BuffOf(Entity* buff) { return *buff->GetIBuffPtr(); }
        const IBuff& BuffOf(const Entity* buff) { return *buff->GetIBuffPtr(); }

        // A copy of a buff list to walk while the buffs' actions may change
        // the list (a replaced copy is removed at once). The copies share
        // one stack that grows to the deepest nesting once and is reused, so
        // a steady tick allocates nothing.
        class BuffSnapshot
        {
        public:
            // Takes the next free stretch of the shared stack. With 3 buffs in an outer walk and 2
            // in a nested one, the outer holds places 0 to 2 (begin 0, end 3) and the nested one 3
            // and 4 (begin 3, end 5).
            explicit BuffSnapshot(const EntityList& list)
            {
                DynamicVector<Entity*, 1>& stack = Stack();
                m_Begin = stack.Size();
                for (Entity* buff : list)
                {
                    stack.Add(buff);
                }
                m_End = stack.Size();
            }
            // Cuts the stack back to where this copy began. That is right as long as copies end in
            // the reverse order of their creation, which local variables in nested scopes
            // guarantee.
            ~BuffSnapshot()
            {
                DynamicVector<Entity*, 1>& stack = Stack();
                while (stack.Size() > m_Begin)
                {
                    stack.Erase(stack.End() - 1);
                }
            }
            // A second object with the same range would cut the stack twice and take entries from
            // a walk that is still running.
            BuffSnapshot(const BuffSnapshot&) = delete;
            BuffSnapshot& operator=(const BuffSnapshot&) = delete;

            int Size() const { return m_End - m_Begin; }
            // Goes through the stack by index and holds no pointer into it, because a nested copy
            // may make the vector grow and move its storage.
            Entity* operator[](int i) const { return Stack()[m_Begin + i]; }

        private:
            static DynamicVector<Entity*, 1>& Stack()
            {
                static DynamicVector<Entity*, 1> stack;
                return stack;
            }

            int m_Begin;
            int m_End;
        };

        // Level comparisons of the stacking rule: the best level starts above every level.
        constexpr int NO_LEVEL_YET = 4;

        // Tells whether a copy is a better one to give up than the best found so far. Both rules
        // look for the lowest level and differ in ties. For levels 2, 1, 1 in list order,
        // PrioritizeOldBuffs ends on the third copy and PrioritizeNewBuffs on the second.
        bool IsCandidate(OnReapplyDuplicateType::Enum rule, int level, int bestLevel)
        {
            switch (rule)
            {
            // Equal levels pass, so the later copy wins the tie and the longest carried one is
            // spared.
            case OnReapplyDuplicateType::PrioritizeOldBuffs: return level <= bestLevel;
            // Equal levels fail, so the earliest copy of the lowest level stays the choice and is
            // the one to make room.
            case OnReapplyDuplicateType::PrioritizeNewBuffs: return level < bestLevel;
            default: VerifyText(false, u"false"); return false;
            }
        }
    }

    IBuffContainer::IBuffContainer(Entity* ownerEntity)
        : m_pOwnerEntity(ownerEntity)
    {
        // ResetModifiers would also write to the owner; this part touches nothing but the
        // container's own sums and lists.
        ClearModifiers();
    }

    // How many containers hold a proxy sensor while their owner is not a planet. It is shared by
    // the containers, and each one adds at most 1, remembered in its own flag.
    int IBuffContainer::s_ProxySensorsOffPlanets = 0;

    // Brings the shared counter in line with this container's sensor list. It has to run after
    // each change of the list. Since it acts on a change of the flag alone, calling it twice in a
    // row counts once.
    void IBuffContainer::CountProxySensor()
    {
        // The list is tested first, so the owner is not asked anything while there is no sensor
        // player.
        const bool counts = !m_ProxySensorPlayers.IsEmpty() && m_pOwnerEntity != nullptr &&
                            m_pOwnerEntity->GetIPlanetPtr() == nullptr;
        if (counts != m_IsCountedProxySensor)
        {
            m_IsCountedProxySensor = counts;
            s_ProxySensorsOffPlanets += counts ? 1 : -1;
        }
    }

    IBuffContainer::~IBuffContainer()
    {
        // The flag tells whether this container is in the counter. Without taking it out here, the
        // counter would stay 1 too high for good.
        if (m_IsCountedProxySensor)
        {
            m_IsCountedProxySensor = false;
            --s_ProxySensorsOffPlanets;
        }
        ReleaseAttachPoints();
        // The owner is being destroyed around this container and must not be
        // asked anything: every buff, merged or not, only lets go of it and
        // is queued for release. A saved game refused while it was read
        // leaves its entries unfilled (NULL): they name nothing to let go.
        for (const EntityList* list : {&m_Buffs, &m_AddedBuffs})
        {
            for (Entity* buff : *list)
            {
                if (buff == nullptr || buff->GetIBuffPtr() == nullptr)
                {
                    continue;
                }
                IBuff& running = BuffOf(buff);
                // The buff has already been let go of or belongs to someone else, so its effect
                // and release are not this container's business.
                if (running.GetOwner() != m_pOwnerEntity)
                {
                    continue;
                }
                running.ClearOwner();
                running.StopEffect();
                Galaxy* galaxy = buff->GetGalaxy();
                // A buff may already be queued, for instance by FinishBuff, and must not be queued
                // a second time.
                if (galaxy != nullptr && !galaxy->IsEntityBeingReleased(*buff))
                {
                    galaxy->ReleaseEntity(*buff);
                }
            }
        }
    }

    // Finds the mesh points at which buff effects can be attached. The result lives in the
    // definition and is shared: the first container to come fills it, later ones just raise the
    // reference count, and ReleaseAttachPoints empties it with the last.
    void IBuffContainer::SetupAttachPoints(const Mesh& mesh, IBuffContainerDef* def)
    {
        // Without a loaded mesh no definition is taken, so the count stays as it was and the
        // attach point queries answer with none.
        if (!mesh.GetData().IsLoaded() || def == nullptr)
        {
            return;
        }
        // A second setup without a release in between would raise the count twice while
        // ReleaseAttachPoints lowers it once.
        VerifyText(m_pDef == nullptr, u"def == NULL");
        m_pDef = def;
        if (def->setupReferenceCount == 0)
        {
            const DynamicArray<MeshPoint>& points = mesh.GetData().GetPoints();
            for (int index = 0; index < BuffEffectAttachPointCount; ++index)
            {
                BuffEffectAttachInfo attach;
                // The indices below Ability stand for the attach type of the same number; those
                // from Ability on are ability slots. Index Ability + 2 thus becomes type Ability
                // with ability index 2. For the lower types the ability index comes out negative.
                attach.attachType = index < int(BuffEffectAttachType::Ability) ? BuffEffectAttachType::Enum(index)
                                                                               : BuffEffectAttachType::Ability;
                attach.abilityIndex = index - int(BuffEffectAttachType::Ability);
                const FixedString<32> name = attach.GetAttachPointName();
                IBuffContainerDef::MeshPointsVector& found = def->meshPoints[index];
                for (int i = 0; i < points.Size(); ++i)
                {
                    if (!String::IsEqual(points[i].m_Name.Get(), name.Get()))
                    {
                        continue;
                    }
                    // The vector has a fixed room. Points beyond it are reported and left out, and
                    // the ones found earlier stay in use.
                    if (found.Size() == IBuffContainerDef::MAX_POINTS_PER_ATTACH_POINT)
                    {
                        ReportError(u"Too many buff attach points (%s) found on Mesh (%s).\n", name.Get(),
                                    mesh.GetData().GetFileName().Get());
                        continue;
                    }
                    // Stores the point's index rather than its address, which GetAttachPoint later
                    // looks up in the mesh it is given.
                    found.Add(i);
                }
            }
        }
        ++def->setupReferenceCount;
    }

    // Gives back this container's share in the definition. With no definition taken, or after an
    // earlier release, it does nothing, so the destructor can call it regardless.
    void IBuffContainer::ReleaseAttachPoints()
    {
        if (m_pDef == nullptr)
        {
            return;
        }
        --m_pDef->setupReferenceCount;
        VerifyText(m_pDef->setupReferenceCount >= 0, u"def->setupReferenceCount >= 0");
        // The last user is gone. The points must be emptied here because the next setup starts at
        // a count of 0 and appends to whatever the vectors hold.
        if (m_pDef->setupReferenceCount == 0)
        {
            for (int i = 0; i < BuffEffectAttachPointCount; ++i)
            {
                m_pDef->meshPoints[i].Clear();
            }
        }
        m_pDef = nullptr;
    }

    int IBuffContainer::GetNumAttachPoints(const BuffEffectAttachInfo& attachInfo) const
    {
        const int index = attachInfo.GetAttachPointIndex();
        // A negative index is answered quietly with 0, one that is too large also raises the
        // assertion. Both are settled before the index reaches the array.
        if (index < 0 || !VerifyText(index < BuffEffectAttachPointCount, u"index < BuffEffectAttachPointCount") ||
            m_pDef == nullptr)
        {
            return 0;
        }
        return m_pDef->meshPoints[index].Size();
    }

    // n counts from 0 among the points of one attach place. NULL comes back for an n out of range,
    // which includes the case that no attach points were set up.
    const MeshPoint* IBuffContainer::GetAttachPoint(const Mesh& mesh, const BuffEffectAttachInfo& attachInfo,
                                                    int n) const
    {
        if (n < 0 || n >= GetNumAttachPoints(attachInfo))
        {
            return nullptr;
        }
        const int point = m_pDef->meshPoints[attachInfo.GetAttachPointIndex()][n];
        // The index was found on the mesh given to SetupAttachPoints; the mesh passed here is
        // checked again because it may have fewer points.
        return point < mesh.GetData().GetPoints().Size() ? &mesh.GetPoint(point) : nullptr;
    }

    // The owner pointer serves as the mark of membership: RemoveBuff clears it, so a comparison
    // replaces a search of the lists. A buff that is finished but not yet removed still counts as
    // carried.
    bool IBuffContainer::IsCarried(const Entity* buff) const
    {
        // A copy replaced by an earlier buff's action while the list was
        // walked has left the container.
        return BuffOf(buff).GetOwner() == m_pOwnerEntity;
    }

    // An owner without a damage part cannot die and counts as alive.
    bool IBuffContainer::IsOwnerDead() const
    {
        const IDamage* damage = m_pOwnerEntity->GetIDamagePtr();
        return damage != nullptr && damage->IsDead();
    }

    // Puts a new buff on the owner unless the stacking rule refuses it. The steps are: read the
    // definition from the reference entity, pick a copy that has to make way, compare its level
    // with the new one, then create the buff and leave it pending. A refusal by level is silent; a
    // bad buff type raises an assertion.
    void IBuffContainer::ApplyBuff(const EntityDefName& buffType, Entity* firstSpawner, Entity* firstSpawnerPlayerOwner,
                                   Entity* lastSpawner, Entity* target, int level, float range, float startDelay)
    {
        if (firstSpawnerPlayerOwner != nullptr)
        {
            VerifyText(firstSpawnerPlayerOwner->GetIPlayerPtr() != nullptr,
                       u"firstSpawnerPlayerOwner->GetIPlayerPtr() != NULL");
        }
        if (IsOwnerDead() || g_EntitySystem == nullptr)
        {
            return;
        }
        // The reference entity gives access to the definition before anything is created, so a
        // refused buff costs no entity. It is asked for under the owner's player index.
        const Entity* dummyBuff = g_EntitySystem->GetEntityRefForPlayer(
            buffType, IPlayerOwned::GetEntityPlayerOwnerIndex(m_pOwnerEntity));
        if (!VerifyText(dummyBuff != nullptr && dummyBuff->GetIBuffPtr() != nullptr,
                        u"dummyBuff->GetIBuffPtr() != 0"))
        {
            return;
        }
        const IBuffDef& def = BuffOf(dummyBuff).GetBuffDef();
        // A limit of 0 or less switches the whole stacking check off, including the rule about the
        // same spawner.
        if (def.stackingLimit > 0)
        {
            const OnReapplyDuplicateType::Enum rule = def.onReapplyDuplicateType;
            int count = 0;
            Entity* replaceable = nullptr;
            int replaceableLevel = NO_LEVEL_YET;
            Entity* sameSpawner = nullptr;
            int sameSpawnerLevel = NO_LEVEL_YET;
            // Pending copies count as well. With a limit of 1, two applications before the next
            // merge would otherwise both find no copy and both get in.
            for (const EntityList* list : {&m_Buffs, &m_AddedBuffs})
            {
                for (Entity* buff : *list)
                {
                    const IBuff& copy = BuffOf(buff);
                    if (buff->GetDef() == nullptr || buff->GetDef()->name != buffType)
                    {
                        continue;
                    }
                    // With a limit per player, copies from other players are neither counted nor
                    // replaced: under a limit of 1, two players can have one copy each on the same
                    // owner.
                    if (def.buffStackingLimitType == BuffStackingLimitType::PerPlayer &&
                        copy.GetFirstSpawnerPlayerOwner() != firstSpawnerPlayerOwner)
                    {
                        continue;
                    }
                    ++count;
                    // Two searches run side by side: the weakest copy of them all, used when the
                    // limit is reached, and the weakest from the same first spawner, used when
                    // that spawner may not stack.
                    if (IsCandidate(rule, copy.GetLevel(), replaceableLevel))
                    {
                        replaceable = buff;
                        replaceableLevel = copy.GetLevel();
                    }
                    if (copy.GetFirstSpawner() == firstSpawner && IsCandidate(rule, copy.GetLevel(), sameSpawnerLevel))
                    {
                        sameSpawner = buff;
                        sameSpawnerLevel = copy.GetLevel();
                    }
                }
            }
            Entity* victim = nullptr;
            // A spawner that may not stack replaces its own copy even while there is room: with a
            // limit of 3 and one copy from this spawner, that copy is the one to go.
            if (!def.allowFirstSpawnerToStack && sameSpawner != nullptr)
            {
                victim = sameSpawner;
            }
            else if (count >= def.stackingLimit)
            {
                // At the limit the weakest copy is the candidate. With a limit of 3 and levels 2,
                // 1, 2 the count is 3 and the copy of level 1 is chosen.
                victim = replaceable;
            }
            if (victim != nullptr)
            {
                const int victimLevel = BuffOf(victim).GetLevel();
                // The candidate goes only for a new buff that is good enough. Against a copy of
                // level 2, a new level 1 is refused under both rules, a new level 3 replaces it
                // under both, and a new level 2 replaces it under PrioritizeNewBuffs alone.
                switch (rule)
                {
                case OnReapplyDuplicateType::PrioritizeNewBuffs:
                    if (victimLevel > level)
                    {
                        return;
                    }
                    break;
                case OnReapplyDuplicateType::PrioritizeOldBuffs:
                    if (victimLevel >= level)
                    {
                        return;
                    }
                    break;
                default: VerifyText(false, u"false"); return;
                }
                // Finishing comes first because the last actions need the owner, which RemoveBuff
                // clears. The removal then follows at once, so that the old copy is out of the
                // lists and sums before the new one is added.
                FinishBuff(victim);
                RemoveBuff(victim);
            }
        }
        Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        Entity* buff = galaxy != nullptr ? galaxy->CreateEntity(buffType) : nullptr;
        if (!VerifyText(buff != nullptr && buff->GetIBuffPtr() != nullptr, u"buff->GetIBuffPtr() != NULL"))
        {
            return;
        }
        IBuff& added = BuffOf(buff);
        added.Init(firstSpawner, firstSpawnerPlayerOwner, lastSpawner, m_pOwnerEntity, target, level, range,
                   startDelay);
        // The buff stays out of the running list until MergeAddedBuffs, so it adds nothing to the
        // sums yet and a walk in progress does not meet it.
        m_AddedBuffs.PushBack(buff);
        galaxy->OnBuffAdded(*m_pOwnerEntity);
        // Phasing out is reported now, without waiting for the merge. A buff with a start delay
        // reports no switch yet and so does not come in here, and a CancelPhaseOut counts if it is
        // already in the sums.
        if (added.HasBoolModifier(Bool::PhaseOut) && !IsOn(Bool::CancelPhaseOut))
        {
            galaxy->OnEntityPhasedOut(*m_pOwnerEntity);
        }
    }

    // Ends a buff in its regular way. The finishing actions run first, as they may still use the
    // owner and start effects, which the next call then winds down. The buff keeps its owner and
    // its place in the list; taking it out is left to RemoveBuff.
    void IBuffContainer::FinishBuff(Entity* buff)
    {
        IBuff& running = BuffOf(buff);
        running.PerformInstantActionsForTrigger(Trigger::OnBuffFinish);
        running.StopEffect();
        if (Galaxy* galaxy = buff->GetGalaxy())
        {
            galaxy->ReleaseEntity(*buff);
        }
    }

    // Finishes the first running buff of the type. Pending buffs are not searched, and a missing
    // one raises an assertion, so callers should know that the buff exists.
    void IBuffContainer::RemoveBuffOfType(const EntityDefName& buffType)
    {
        Entity* buff = GetBuffOfType(buffType);
        if (VerifyText(buff != nullptr, u"DoesBuffExist(buffType)"))
        {
            FinishBuff(buff);
        }
    }

    // Lets go of the running and the pending buffs in one of two ways. While the owner stays, the
    // finishing actions are performed and the buffs keep their owner pointer. When the owner is
    // going, no action runs and the pointer is cleared first.
    void IBuffContainer::RemoveAllBuffs(bool isOwnerGoing)
    {
        // Buffs not merged yet are let go of too, so that none keeps a
        // pointer to an owner that is going away.
        for (const EntityList* list : {&m_Buffs, &m_AddedBuffs})
        {
            // The copy of the pending list is taken after the running buffs have finished, so a
            // buff applied by their finishing actions is caught in the second round.
            BuffSnapshot buffs(*list);
            for (int i = 0; i < buffs.Size(); ++i)
            {
                Entity* buff = buffs[i];
                IBuff& running = BuffOf(buff);
                if (isOwnerGoing)
                {
                    VerifyText(running.GetOwner() == m_pOwnerEntity, u"entity == owner");
                    running.ClearOwner();
                }
                else
                {
                    running.PerformInstantActionsForTrigger(Trigger::OnBuffFinish);
                }
                running.StopEffect();
                OnBuffRemoved(buff, isOwnerGoing);
                Galaxy* galaxy = buff->GetGalaxy();
                if (galaxy != nullptr && !galaxy->IsEntityBeingReleased(*buff))
                {
                    galaxy->ReleaseEntity(*buff);
                }
            }
        }
        // A buff without owner is not handed back when released, so the
        // lists must not keep it.
        if (isOwnerGoing)
        {
            // Clearing the weapon list along with the other two keeps OnWeaponFired from meeting
            // buffs that have been let go of.
            m_Buffs.Clear();
            m_AddedBuffs.Clear();
            m_WeaponPassiveBuffs.Clear();
        }
    }

    // Takes one buff out, whichever list holds it; for a buff in neither, nothing happens. It
    // performs no finishing actions, which are FinishBuff's part.
    void IBuffContainer::RemoveBuff(Entity* buff)
    {
        for (EntityList* list : {&m_Buffs, &m_AddedBuffs})
        {
            const EntityList::Iterator found = list->Find(buff);
            if (found == list->End())
            {
                continue;
            }
            list->Erase(found);
            IBuff& running = BuffOf(buff);
            VerifyText(running.GetOwner() == m_pOwnerEntity, u"entity == owner");
            running.ClearOwner();
            // Comes after the erase, so the new sums lack this buff, and before OnBuffRemoved, so
            // whatever that sets off reads sums already without it.
            RecalculateModifiers();
            OnBuffRemoved(buff, false);
        }
    }

    void IBuffContainer::OnEntityReleased(Entity* entity)
    {
        for (Entity* buff : m_Buffs)
        {
            BuffOf(buff).DetachEntity(entity);
        }
    }

    void IBuffContainer::MergeAddedBuffs()
    {
        // Without a new buff the sums are still right, and the walk over the running buffs is
        // saved.
        if (m_AddedBuffs.IsEmpty())
        {
            return;
        }
        // The new buffs go to the end in the order they were applied. The searches below return
        // the first match, so that order decides which copy they find.
        m_Buffs.Append(m_AddedBuffs);
        m_AddedBuffs.Clear();
        RecalculateModifiers();
    }

    Entity* IBuffContainer::GetBuffOfType(const EntityDefName& buffType) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (buff->GetDef() != nullptr && buff->GetDef()->name == buffType)
            {
                return buff;
            }
        }
        return nullptr;
    }

    // Like GetBuffOfType, but the first spawner's player has to match too. Passing NULL finds a
    // buff that no player stands behind.
    Entity* IBuffContainer::GetBuffOfTypeForPlayer(const EntityDefName& buffType, const Entity* player) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (buff->GetDef() != nullptr && buff->GetDef()->name == buffType &&
                BuffOf(buff).GetFirstSpawnerPlayerOwner() == player)
            {
                return buff;
            }
        }
        return nullptr;
    }

    // Goes by the definition and does not ask whether the buff has started, so one that still
    // waits for its start time is found as well.
    Entity* IBuffContainer::GetModuleConstructionBuff() const
    {
        for (Entity* buff : m_Buffs)
        {
            const IBuffDef& def = BuffOf(buff).GetBuffDef();
            for (int i = 0; i < def.overTimeActions.Size(); ++i)
            {
                if (def.overTimeActions[i].buffOverTimeActionType == BuffOverTimeActionType::DoModuleConstruction)
                {
                    return buff;
                }
            }
        }
        return nullptr;
    }

    // HasFloatModifier answers for a waiting buff too, so the buff returned may not have begun to
    // add its value.
    Entity* IBuffContainer::GetFirstBuffWithFloatModifier(BuffEntityModifierType::Enum type) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).HasFloatModifier(type))
            {
                return buff;
            }
        }
        return nullptr;
    }

    bool IBuffContainer::HasPhaseGateEndPointForPlayer(const Entity* player) const
    {
        for (Entity* buff : m_Buffs)
        {
            const IBuff& running = BuffOf(buff);
            // A waiting buff reports no switch, so the gate counts from the buff's start on.
            if (running.GetFirstSpawnerPlayerOwner() == player && running.HasBoolModifier(Bool::IsPhaseGateEndPoint))
            {
                return true;
            }
        }
        return false;
    }

    bool IBuffContainer::IsChannelling() const
    {
        for (Entity* buff : m_Buffs)
        {
            // The definition would say yes from the moment of the merge; the start test keeps a
            // waiting buff from counting as channelling.
            if (BuffOf(buff).IsStarted() && BuffOf(buff).GetBuffDef().isChannelling)
            {
                return true;
            }
        }
        return false;
    }

    bool IBuffContainer::HasInterruptableBuff() const
    {
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).IsStarted() && BuffOf(buff).GetBuffDef().isInterruptable)
            {
                return true;
            }
        }
        return false;
    }

    // The first buff with physics values decides; those of later buffs are neither added nor mixed
    // in. The axis and angular speed getters search the same way, so the three values come from
    // the same buff. On false the output is left as it was.
    bool IBuffContainer::GetPhysicsVelocity(Vector3& velocity) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).HasPhysicsValues())
            {
                velocity = BuffOf(buff).GetPhysicsVelocity();
                return true;
            }
        }
        return false;
    }

    bool IBuffContainer::GetPhysicsRotationAxis(Vector3& axis) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).HasPhysicsValues())
            {
                axis = BuffOf(buff).GetPhysicsRotationAxis();
                return true;
            }
        }
        return false;
    }

    bool IBuffContainer::GetPhysicsAngularSpeed(float& angularSpeed) const
    {
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).HasPhysicsValues())
            {
                angularSpeed = BuffOf(buff).GetPhysicsAngularSpeed();
                return true;
            }
        }
        return false;
    }

    void IBuffContainer::OnAbilityUsed()
    {
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            // An action of an earlier buff in this walk may have removed this one, which the copy
            // still lists.
            if (!IsCarried(buffs[i]))
            {
                continue;
            }
            // The actions run before the event is noted on the buff, so they see its flag as it
            // was before this ability use. The two hyperspace events keep the same order.
            BuffOf(buffs[i]).PerformInstantActionsForTrigger(Trigger::OnAbilityUsed);
            BuffOf(buffs[i]).OnAbilityUsed();
        }
    }

    void IBuffContainer::OnHyperspaceEnter()
    {
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            if (!IsCarried(buffs[i]))
            {
                continue;
            }
            BuffOf(buffs[i]).PerformInstantActionsForTrigger(Trigger::OnHyperspaceEnter);
            BuffOf(buffs[i]).OnHyperspaceEnter();
        }
    }

    void IBuffContainer::OnHyperspaceExit()
    {
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            if (!IsCarried(buffs[i]))
            {
                continue;
            }
            BuffOf(buffs[i]).PerformInstantActionsForTrigger(Trigger::OnHyperspaceExit);
            BuffOf(buffs[i]).OnHyperspaceExit();
        }
    }

    void IBuffContainer::OnDamageTaken(Entity* damageDealer, float hullDamage, float shieldDamage, float totalDamage,
                                       bool canPropagate, const DamageInfo& damageInfo)
    {
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            if (!IsCarried(buffs[i]))
            {
                continue;
            }
            IBuff& running = BuffOf(buffs[i]);
            // Here the noting comes first, unlike in the events above: actions that read the
            // buff's damage totals see this hit included. With 30 hull damage so far and a hit of
            // 10, they read 40.
            running.AddDamageTaken(hullDamage, shieldDamage);
            running.PerformInstantActionsForTrigger(Trigger::OnDamageTaken, running.GetTarget(),
                                                    WeaponClassType::Invalid, -1.0f, damageDealer, hullDamage,
                                                    shieldDamage, totalDamage, canPropagate, damageInfo);
        }
    }

    void IBuffContainer::OnWeaponFired(Entity* weaponTarget, WeaponClassType::Enum weaponClass, float impactDelay)
    {
        // Every shot that lands asks: most owners carry no such buff.
        if (m_WeaponPassiveBuffs.IsEmpty())
        {
            return;
        }
        // Walking the member itself would not do: an action that removes a buff causes a
        // recalculation, which empties and refills this list.
        BuffSnapshot buffs(m_WeaponPassiveBuffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            if (!IsCarried(buffs[i]))
            {
                continue;
            }
            BuffOf(buffs[i]).PerformInstantActionsForTrigger(Trigger::OnWeaponFired, weaponTarget, weaponClass,
                                                             impactDelay);
        }
    }

    // The death actions of the running buffs come first, with the killer as their target, and then
    // the finishing actions in RemoveAllBuffs. A buff that defines both therefore performs both,
    // in that order.
    void IBuffContainer::OnOwnerDeath(Entity* killer)
    {
        {
            BuffSnapshot buffs(m_Buffs);
            for (int i = 0; i < buffs.Size(); ++i)
            {
                if (!IsCarried(buffs[i]))
                {
                    continue;
                }
                BuffOf(buffs[i]).PerformInstantActionsForTrigger(Trigger::OnOwnerDeath, killer,
                                                                 WeaponClassType::Invalid, 0.0f);
            }
        }
        RemoveAllBuffs(false);
    }

    // Finishes the channelling buffs that have started; one still waiting for its start time is
    // left alone and will start later.
    void IBuffContainer::InterruptChannelling()
    {
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            const IBuff& running = BuffOf(buffs[i]);
            if (IsCarried(buffs[i]) && running.IsStarted() && running.GetBuffDef().isChannelling)
            {
                FinishBuff(buffs[i]);
            }
        }
    }

    void IBuffContainer::Interrupt(bool isUltimate)
    {
        // Immunity holds off an ordinary interruption as a whole. An ultimate one passes this test
        // and finishes the interruptable buffs regardless.
        if (!isUltimate && IsOn(Bool::ImmuneToNonUltimateDisable))
        {
            return;
        }
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            const IBuff& running = BuffOf(buffs[i]);
            if (IsCarried(buffs[i]) && running.IsStarted() && running.GetBuffDef().isInterruptable)
            {
                FinishBuff(buffs[i]);
            }
        }
    }

    // Winds down the effects and leaves the buffs themselves running, with their modifiers and
    // actions.
    void IBuffContainer::StopBuffEffects()
    {
        for (Entity* buff : m_Buffs)
        {
            BuffOf(buff).StopEffect();
        }
    }

    void IBuffContainer::KeepBuffEffectsAlive()
    {
        for (Entity* buff : m_Buffs)
        {
            BuffOf(buff).GetEffectReference().KeepAlive();
        }
    }

    // Advances the running buffs by one step. Buffs applied by their actions wait in the pending
    // list and get their first update after the merge. For a dead owner nothing runs, so the buffs
    // neither start nor finish here.
    void IBuffContainer::Update(float timeStep)
    {
        if (IsOwnerDead())
        {
            return;
        }
        bool anyStarted = false;
        BuffSnapshot buffs(m_Buffs);
        for (int i = 0; i < buffs.Size(); ++i)
        {
            Entity* buff = buffs[i];
            IBuff& running = BuffOf(buff);
            if (!IsCarried(buff))
            {
                continue;
            }
            bool startedNow = false;
            running.Update(timeStep, startedNow);
            // RecalculateModifiers skips waiting buffs, so a start changes the sums although the
            // list stays the same.
            if (startedNow)
            {
                OnBuffStarted(buff);
                anyStarted = true;
            }
            // Asked right after the update, so a buff can start and finish within the same step.
            if (running.IsFinished())
            {
                Galaxy* galaxy = buff->GetGalaxy();
                // Finished once: a buff waiting for its release is not finished again.
                if (galaxy == nullptr || !galaxy->IsEntityBeingReleased(*buff))
                {
                    FinishBuff(buff);
                }
            }
        }
        // One recalculation serves the whole walk: three buffs starting in the same step cost one
        // new sum, not three.
        if (anyStarted)
        {
            RecalculateModifiers();
        }
    }

    namespace
    {
        // A missing player raises the assertion and gives NULL, on which the callers skip their
        // notice.
        IPlayer* FirstSpawnerPlayerOf(const IBuff& buff)
        {
            Entity* player = buff.GetFirstSpawnerPlayerOwner();
            IPlayer* part = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            VerifyText(part != nullptr, u"player != NULL");
            return part;
        }

        // A culture buff came or went: an orbit body works out its leading
        // culture again.
        void UpdateDominantCultureOf(Entity& owner)
        {
            // Owners that are not orbit bodies have no culture to work out and are passed over.
            if (IOrbitBody* body = owner.GetIOrbitBodyPtr())
            {
                body->GetCultureInfo().UpdateDominantCulture();
            }
        }
    }

    // Tells the world outside the container that a buff has begun to count: the player's gate and
    // field lists, the culture and the orbit body's knowledge. Update calls it once per buff, in
    // the step in which the buff reports its start.
    void IBuffContainer::OnBuffStarted(Entity* buff)
    {
        const IBuff& running = BuffOf(buff);
        // Before its start a buff denies its switches, so a call made too early would skip the
        // notices that depend on them.
        VerifyText(running.IsStarted(), u"buff->GetIBuffPtr()->IsStarted()");
        if (running.HasBoolModifier(Bool::IsPhaseGateEndPoint))
        {
            if (IPlayer* player = FirstSpawnerPlayerOf(running))
            {
                player->AddPhaseGateEndPoint(*m_pOwnerEntity);
            }
        }
        if (running.HasBoolModifier(Bool::DisableModuleFunctionality) && m_pOwnerEntity->GetIPlanetModulePtr() != nullptr)
        {
            if (IPlayer* player = FirstSpawnerPlayerOf(running))
            {
                player->UpdateFieldTiers();
            }
        }
        if (running.HasFloatModifier(BuffEntityModifierType::CultureSpread) ||
            running.HasFloatModifier(BuffEntityModifierType::CultureSpreadRateForOwner))
        {
            UpdateDominantCultureOf(*m_pOwnerEntity);
        }
        UpdateCachedPlayerOrbitBodyInfoState(buff);
    }

    void IBuffContainer::OnBuffRemoved(Entity* buff, bool isOwnerGoing)
    {
        const IBuff& running = BuffOf(buff);
        // OnBuffStarted did not run for a buff that was still waiting, so there is nothing to take
        // back.
        if (!running.IsStarted())
        {
            return;
        }
        if (running.HasBoolModifier(Bool::IsPhaseGateEndPoint))
        {
            if (IPlayer* player = FirstSpawnerPlayerOf(running))
            {
                player->RemovePhaseGateEndPoint(*m_pOwnerEntity, !isOwnerGoing);
            }
        }
        if (running.HasBoolModifier(Bool::DisableModuleFunctionality) && m_pOwnerEntity->GetIPlanetModulePtr() != nullptr)
        {
            if (IPlayer* player = FirstSpawnerPlayerOf(running))
            {
                player->UpdateFieldTiers();
            }
        }
        if (running.HasFloatModifier(BuffEntityModifierType::CultureSpread) && !isOwnerGoing)
        {
            UpdateDominantCultureOf(*m_pOwnerEntity);
        }
        UpdateCachedPlayerOrbitBodyInfoState(buff);
    }

    void IBuffContainer::UpdateCachedPlayerOrbitBodyInfoState(Entity* buff)
    {
        const IBuff& running = BuffOf(buff);
        // Both switches have to come from this one buff; the container's combined switches are not
        // consulted.
        const bool state = running.HasBoolModifier(Bool::CanBeCaptured) && running.HasBoolModifier(Bool::CannotBeDamaged);
        // The orbit body's knowledge is touched when the state flips. Most buffs have neither
        // switch and leave here with false against false.
        if (state == m_CachedPlayerOrbitBodyInfoState)
        {
            return;
        }
        m_CachedPlayerOrbitBodyInfoState = state;
        const IChild* child = m_pOwnerEntity->GetIChildPtr();
        Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(2, true) : nullptr;
        IOrbitBody* body = orbitBody != nullptr ? orbitBody->GetIOrbitBodyPtr() : nullptr;
        if (AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr)
        {
            knowledge->OnEntityRemoved(*m_pOwnerEntity);
            knowledge->OnEntityAdded(*m_pOwnerEntity);
        }
    }

    // One list of fields serves reading and writing, so the names and order in a saved game cannot
    // drift apart. The buff list is a parameter because Save may pass a merged copy in place of
    // the member.
    template <class IO>
    void IBuffContainer::Transfer(IO& io, EntityList& buffs)
    {
        TransferEntityPtrList(io, u"buffs", buffs);
        TransferEntityPtrList(io, u"proxySensorPlayers", m_ProxySensorPlayers);
        TransferEntityPtrList(io, u"proxyHyperspaceDetectorPlayers", m_ProxyHyperspaceDetectorPlayers);
        TransferEntityPtrList(io, u"weaponPassiveBuffs", m_WeaponPassiveBuffs);
        io.Bool(u"cachedPlayerOrbitBodyInfoState", m_CachedPlayerOrbitBodyInfoState);
    }

    void IBuffContainer::Load(Archive& archive)
    {
        // A load fills the lists from empty; the modifiers wait for the
        // galaxy's rebuild after the whole game is read.
        m_Buffs.Clear();
        m_ProxySensorPlayers.Clear();
        m_ProxyHyperspaceDetectorPlayers.Clear();
        m_WeaponPassiveBuffs.Clear();
        ArchiveReader io{archive};
        Transfer(io, m_Buffs);
        // The sensor list has just been replaced. The flag still tells whether this container was
        // counted before the load, so the shared counter moves by the difference alone.
        CountProxySensor();
    }

    void IBuffContainer::Save(Archive& archive) const
    {
        // Writing changes nothing; the key list is shared with Load.
        IBuffContainer& self = const_cast<IBuffContainer&>(*this);
        ArchiveWriter io{archive};
        if (m_AddedBuffs.IsEmpty())
        {
            self.Transfer(io, self.m_Buffs);
            return;
        }
        // A buff applied since the last merge (outside a tick) is saved as
        // its merge will leave it, after the others: a load keeps no pending
        // list, and its rebuild of the modifiers is what the merge does. The
        // saving game itself stays as it was, as on every machine that does
        // not save.
        EntityList merged;
        // The order matches MergeAddedBuffs: running buffs first, then the pending ones as they
        // were applied.
        merged.Append(m_Buffs);
        merged.Append(m_AddedBuffs);
        self.Transfer(io, merged);
    }

    // Feeds the same terms either to a total or to a line of text, depending on the type passed
    // in. The log line therefore shows the very parts that GetCheckSum adds up.
    template <class Terms>
    void IBuffContainer::ListCheckSumTerms(Terms& terms) const
    {
        terms.Term(u" Bu:", CalculateEntityListCheckSum(m_Buffs));
        terms.Term(u" PP:", CalculateEntityListCheckSum(m_ProxySensorPlayers));
        terms.Term(u" PH:", CalculateEntityListCheckSum(m_ProxyHyperspaceDetectorPlayers));
        terms.Term(u" WP:", CalculateEntityListCheckSum(m_WeaponPassiveBuffs));
        terms.Term(u" CF:", GetFloatModifiersCheckSum());
        terms.Term(u" CB:", uint32_t(GetNumBoolModifiersOn()));
        terms.Term(u" CP:", m_CachedPlayerOrbitBodyInfoState ? 1u : 0u);
    }

    uint32_t IBuffContainer::GetCheckSum() const
    {
        CheckSumTermTotal total;
        ListCheckSumTerms(total);
        return total.Get();
    }

    void IBuffContainer::WriteCheckSumText() const
    {
        const Galaxy* galaxy = m_pOwnerEntity->GetGalaxy();
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<32> start;
        // The sum is unsigned but printed as a signed number, so large values appear negative:
        // 4294967295 is written as -1.
        String::Format(start, u"BC:%d", int(GetCheckSum()));
        CheckSumTermLine line;
        line.Text(start.Get());
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
    }

    void IBuffContainer::RenderDebugText(DebugTextRender::StringList& lines) const
    {
        DebugTextRender::PrintWithColors(lines, u"numBuffs:%d", m_Buffs.Size());
        for (const Entity* buff : m_Buffs)
        {
            const IBuff& running = BuffOf(buff);
            const Entity* firstSpawner = running.GetFirstSpawner();
            // An ID of -1 marks a buff whose first spawner is not set.
            DebugTextRender::PrintWithColors(lines, u"%s(%d)[ID:%d FSID:%d]", buff->GetDef()->name.GetText(),
                                             running.GetLevel(), buff->GetEntityID(),
                                             firstSpawner != nullptr ? firstSpawner->GetEntityID() : -1);
        }
    }

    // Builds the sums, switches and derived lists from nothing instead of subtracting what left. A
    // switch does not know how many buffs set it, and subtracting floats would leave rounding
    // remains. The additions follow the list order, which matters because the float sums enter the
    // checksum.
    void IBuffContainer::RecalculateModifiers()
    {
        ResetModifiers();
        for (Entity* buff : m_Buffs)
        {
            const IBuff& running = BuffOf(buff);
            // Tested before the start check, so physics values mark the owner whether or not the
            // buff has started. It must stay behind ResetModifiers, which clears the owner's
            // motion mark.
            if (running.HasPhysicsValues() && m_pOwnerEntity != nullptr)
            {
                m_pOwnerEntity->MarkMotionBuff();
            }
            if (!running.IsStarted())
            {
                continue;
            }
            AddBuffModifiers(running.GetBuffDef(), running.GetLevel());
            AddWeaponPassiveBuff(buff);
            AddProxySensorPlayer(buff);
        }
    }

    void IBuffContainer::AddWeaponPassiveBuff(Entity* buff)
    {
        if (BuffOf(buff).HasInstantActionTrigger(Trigger::OnWeaponFired))
        {
            // The list stands for the buffs OnWeaponFired has to visit; a double entry would
            // perform a buff's actions twice per shot.
            m_WeaponPassiveBuffs.PushBackUnique(buff);
        }
    }

    void IBuffContainer::AddProxySensorPlayer(Entity* buff)
    {
        const IBuff& running = BuffOf(buff);
        if (!running.HasBoolModifier(Bool::ProxySensor))
        {
            return;
        }
        Entity* player = running.GetFirstSpawnerPlayerOwner();
        if (!VerifyText(player != nullptr, u"player != 0"))
        {
            return;
        }
        // Two sensors of the same player on one owner make one entry.
        m_ProxySensorPlayers.PushBackUnique(player);
        CountProxySensor();
        // The sensor shows the player the planet or star it sits on.
        const IOrbitBody* body = m_pOwnerEntity != nullptr ? m_pOwnerEntity->GetIOrbitBodyPtr() : nullptr;
        AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
        const IPlayer* playerPart = player->GetIPlayerPtr();
        const int playerIndex = playerPart != nullptr ? playerPart->GetPlayerIndex() : -1;
        // A player entity without its player part gives index -1 and is turned away here, as is an
        // index beyond the table.
        if (knowledge != nullptr && playerIndex >= 0 && playerIndex < knowledge->Size())
        {
            knowledge->Get(playerIndex).MarkDetected();
        }
    }

    // Adds up the values of the buffs whose first spawner belongs to the player, reading the buffs
    // directly since the cached sums do not keep players apart.
    float IBuffContainer::GetFloatModifierSumForPlayer(BuffEntityModifierType::Enum type, const Entity* player,
                                                       bool cap) const
    {
        float sum = 0.0f;
        for (Entity* buff : m_Buffs)
        {
            if (BuffOf(buff).GetFirstSpawnerPlayerOwner() == player)
            {
                sum += BuffOf(buff).GetFloatModifierValue(type);
            }
        }
        // The cap works at the top alone: 0.5 + 0.4 + 0.6 = 1.5 becomes 1.0, while a sum of -0.4
        // is returned as it is.
        return cap && sum > 1.0f ? 1.0f : sum;
    }

    float IBuffContainer::GetInstantActionValue(int valueType) const
    {
        float sum = 0.0f;
        for (Entity* buff : m_Buffs)
        {
            sum += BuffOf(buff).GetInstantActionValue(valueType);
        }
        return sum;
    }

    float IBuffContainer::GetOverTimeActionValue(int valueType) const
    {
        float sum = 0.0f;
        for (Entity* buff : m_Buffs)
        {
            sum += BuffOf(buff).GetOverTimeActionValue(valueType);
        }
        return sum;
    }

    // Empties the sums and tells the owner so: its copy of the view switches and its motion mark
    // would otherwise keep the state of buffs that are gone.
    void IBuffContainer::ResetModifiers()
    {
        ClearModifiers();
        CopyViewSwitches();
        if (m_pOwnerEntity != nullptr)
        {
            m_pOwnerEntity->SetHasMotionBuffModifiers(false);
        }
    }

    // Packs the switches the view needs into one byte on the owner, so that drawing can read them
    // there. It has to follow each change of the switches. For two set switches with the bits 1
    // and 4 the byte is 5.
    void IBuffContainer::CopyViewSwitches()
    {
        if (m_pOwnerEntity == nullptr)
        {
            return;
        }
        uint8_t switches = 0;
        for (const Bool::Enum type : VIEW_SWITCHES)
        {
            if (m_BoolModifiers[type])
            {
                // The or-operation yields an int, hence the cast back. Bits above the eighth would
                // be lost in it.
                switches = uint8_t(switches | ViewSwitchBit(type));
            }
        }
        m_pOwnerEntity->SetViewSwitches(switches);
    }

    void IBuffContainer::ClearModifiers()
    {
        // Every entity with buffs comes here each time its buffs are summed
        // again: a walk of the whole arrays, not a checked index per entry.
        for (BuffFloatPerConstraint& sums : m_FloatModifiers)
        {
            sums.sums[0] = 0.0f;
            sums.sums[1] = 0.0f;
        }
        for (bool& modifier : m_BoolModifiers)
        {
            modifier = false;
        }
        // These two lists are derived from the started buffs like the sums, and
        // RecalculateModifiers fills them again.
        m_WeaponPassiveBuffs.Clear();
        m_ProxySensorPlayers.Clear();
        // The constructor comes here with an empty list: the owner is not asked.
        CountProxySensor();
    }

    void IBuffContainer::AddBuffModifiers(const IBuffDef& definition, int level)
    {
        bool motion = false;
        for (int i = 0; i < definition.entityModifiers.Size(); ++i)
        {
            const BuffEntityModifier& modifier = definition.entityModifiers[i];
            if (!VerifyText(IsFloatType(modifier.buffEntityModifierType), u"unknown entity modifier type"))
            {
                continue;
            }
            const float value = modifier.value.GetValue(level);
            // Gains and losses are summed apart: values 0.3, -0.2 and 0.1 give 0.4 in slot 0 and
            // -0.2 in slot 1. A value of 0 goes to slot 0.
            m_FloatModifiers[modifier.buffEntityModifierType][value >= 0.0f ? 0 : 1] += value;
            motion = motion || IsMotionFloatType(modifier.buffEntityModifierType);
        }
        for (int i = 0; i < definition.entityBoolModifiers.Size(); ++i)
        {
            const Bool::Enum type = definition.entityBoolModifiers[i];
            if (VerifyText(IsBoolType(type), u"unknown entity bool modifier type"))
            {
                // One buff is enough to set a switch, and further ones change nothing. How many
                // did so is not kept.
                m_BoolModifiers[type] = true;
                // A float modifier marks the owner for motion if its type bears on it; a switch
                // does so whatever its type.
                motion = true;
            }
        }
        // The mark is set here and not cleared, so a buff without such modifiers leaves the mark
        // of an earlier buff standing.
        if (motion && m_pOwnerEntity != nullptr)
        {
            m_pOwnerEntity->SetHasMotionBuffModifiers(true);
        }
        CopyViewSwitches();
    }

    float IBuffContainer::ReportUnknownFloatModifierType()
    {
        VerifyText(false, u"unknown entity modifier type");
        // 0 is the neutral value: a sum over modifiers stays unchanged by an unknown type.
        return 0.0f;
    }

    // Reads a switch as it is. For a switch with a getter of its own the call raises that switch's
    // assertion, yet still returns the raw state.
    bool IBuffContainer::IsBoolModifierOn(BuffEntityBoolModifierType::Enum type) const
    {
        if (IsBoolType(type) && OWN_GETTER_TABLE.assertions[type] != nullptr)
        {
            VerifyText(false, OWN_GETTER_TABLE.assertions[type]);
        }
        return IsOn(type);
    }

    bool IBuffContainer::IsOn(BuffEntityBoolModifierType::Enum type) const
    {
        // An unknown type raises the assertion and reads as off; the array is not touched then.
        return VerifyText(IsBoolType(type), u"unknown entity bool modifier type") && m_BoolModifiers[type];
    }

    bool IBuffContainer::IsImmuneToNonUltimateDisable() const { return IsOn(Bool::ImmuneToNonUltimateDisable); }

    // One CancelPhaseOut outweighs the PhaseOut switch, no matter how many buffs set that.
    bool IBuffContainer::IsPhasedOut() const { return IsOn(Bool::PhaseOut) && !IsOn(Bool::CancelPhaseOut); }

    bool IBuffContainer::IsCannotBeDamagedOn() const
    {
        return IsOn(Bool::CannotBeDamaged) && !IsOn(Bool::CancelCannotBeDamaged);
    }

    // Immunity to non-ultimate disabling lifts DisableWeapons but neither DisableWeaponsUltimate
    // nor being phased out. An owner that has nothing to fire gets false even with the switches
    // on.
    bool IBuffContainer::AreWeaponsDisabled() const
    {
        // Asked before every salvo: the modifiers, rarely on, go first.
        if (!IsOn(Bool::DisableWeaponsUltimate) && !IsPhasedOut() &&
            !(IsOn(Bool::DisableWeapons) && !IsImmuneToNonUltimateDisable()))
        {
            return false;
        }
        if (GetEntityWeaponCount(*m_pOwnerEntity) > 0)
        {
            return true;
        }
        // A planet bomber may carry no ordinary weapons; its ability to bomb counts as a weapon
        // too.
        const IBombPlanet* bomber = m_pOwnerEntity->GetIBombPlanetPtr();
        const IBombPlanetDefinition* bombing = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
        return bombing != nullptr && bombing->canBomb;
    }

    bool IBuffContainer::IsConstructionDisabled() const
    {
        // The switches first: they are off for nearly every builder, which
        // then needs no look at what kind of builder it is.
        if (!IsPhasedOut() && !(IsOn(Bool::DisableConstruction) && !IsImmuneToNonUltimateDisable()))
        {
            return false;
        }
        // Planet modules and owners with squads are the ones that construct; for others the answer
        // stays false even when phased out.
        const ISquadOwner* squadOwner = m_pOwnerEntity->GetISquadOwnerPtr();
        return m_pOwnerEntity->GetIPlanetModulePtr() != nullptr || (squadOwner != nullptr && squadOwner->HasSquads());
    }

    bool IBuffContainer::IsModuleFunctionalityDisabled() const
    {
        return m_pOwnerEntity->GetIPlanetModulePtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisableModuleFunctionality) && !IsImmuneToNonUltimateDisable()));
    }

    bool IBuffContainer::IsPhaseJumpDisabled() const
    {
        // JumpBlockerImmune and the immunity to non-ultimate disabling both lift DisablePhaseJump.
        // Neither helps an owner that is phased out.
        return m_pOwnerEntity->GetIHyperspacePtr() != nullptr &&
               (IsPhasedOut() || (IsOn(Bool::DisablePhaseJump) && !IsOn(Bool::JumpBlockerImmune) &&
                                  !IsImmuneToNonUltimateDisable()));
    }

    // Asked at every physics step of a unit with modifiers: the switches,
    // off for nearly every unit, go before the owner's line.
    bool IBuffContainer::AreLinearEnginesDisabled() const
    {
        return (IsPhasedOut() || (IsOn(Bool::DisableLinearEngines) && !IsImmuneToNonUltimateDisable())) &&
               m_pOwnerEntity->GetIShipPhysicsPtr() != nullptr;
    }

    bool IBuffContainer::AreAngularEnginesDisabled() const
    {
        return (IsPhasedOut() || (IsOn(Bool::DisableAngularEngines) && !IsImmuneToNonUltimateDisable())) &&
               m_pOwnerEntity->GetIShipPhysicsPtr() != nullptr;
    }

    bool IBuffContainer::IsRegenerationDisabled() const
    {
        // The question makes sense for an owner with a damage part or an antimatter pool; without
        // either there is nothing to regenerate and the answer is false.
        const bool applies =
            m_pOwnerEntity->GetIDamagePtr() != nullptr || m_pOwnerEntity->GetIAntiMatterPoolPtr() != nullptr;
        return applies && (IsPhasedOut() || (IsOn(Bool::DisableRegeneration) && !IsImmuneToNonUltimateDisable()));
    }

    // Unlike the getters above, this one does not look at the phased out state: only the two
    // ability switches decide, and immunity lifts the ordinary one.
    bool IBuffContainer::AreAbilitiesDisabled() const
    {
        return m_pOwnerEntity->GetIAbilityContainerPtr() != nullptr &&
               (IsOn(Bool::DisableAbilitiesUltimate) ||
                (IsOn(Bool::DisableAbilities) && !IsImmuneToNonUltimateDisable()));
    }

    uint32_t IBuffContainer::GetFloatModifiersCheckSum() const
    {
        uint32_t sum = 0;
        for (int i = 0; i < m_FloatModifiers.Size(); ++i)
        {
            // The two sides are hashed apart, so 0.4 and -0.4 do not pass for an empty pair
            // although they cancel out. The unsigned total simply wraps around on overflow.
            sum += CalculateCheckSum(m_FloatModifiers[i][0]) + CalculateCheckSum(m_FloatModifiers[i][1]);
        }
        return sum;
    }

    int IBuffContainer::GetNumBoolModifiersOn() const
    {
        int count = 0;
        for (int i = 0; i < m_BoolModifiers.Size(); ++i)
        {
            count += m_BoolModifiers[i] ? 1 : 0;
        }
        return count;
    }
}
