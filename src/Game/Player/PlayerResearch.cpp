/*
 * Runs one player's research: creates the subjects of the player's race, keeps an upgrade queue
 * per field, advances the queues and turns the levels reached into modifiers. The modifiers are
 * cached in two sums, one for the levels held and one that counts queued levels too;
 * RecalculateModifiers rebuilds either from the subject list, and the getters read the cache.
 * Subjects are found by name through an index that is rebuilt on the next lookup after the list
 * has changed. Finished and queued labs set the tiers of each field.
 */
#include "Game/Player/PlayerResearch.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IExperience.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"
#include "Game/Research/ModifierMultiplier.h"
#include "Game/Research/ResearchPrerequisites.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Both overloads take null, so the result of a lookup can be passed straight in and tested
        // once.
        IResearchSubject* SubjectOf(Entity* entity) { return entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr; }
        const IResearchSubject* SubjectOf(const Entity* entity)
        {
            return entity != nullptr ? entity->GetIResearchSubjectPtr() : nullptr;
        }

        // The result can be Invalid, so the queue functions test it with IsField before they use
        // it as an index.
        int FieldOf(const Entity& subject)
        {
            const IResearchSubject* research = subject.GetIResearchSubjectPtr();
            const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
            return def != nullptr ? def->researchField : ResearchField::Invalid;
        }

        bool IsField(int field) { return field >= 0 && field < PlayerResearch::FIELD_COUNT; }

        // A linked type can be summed per planet type, upgrade path or weapon class, which is why
        // GetFloatModifier, with no such argument, reports a request for one.
        bool IsLinkedType(int type)
        {
            return ResearchFloatModifierTable::GetLink(type) != ResearchFloatModifierTable::Link::None;
        }

        // Built (finished) modules of the role, and all of them.
        void CountLabs(const EntityList& modules, int role, int& built, int& builtAndQueued)
        {
            // Adds to both counts without resetting them, because UpdateFieldTiers calls this once
            // for each lab role of a field.
            for (const Entity* module : modules)
            {
                const IPlanetModule* planetModule = module->GetIPlanetModulePtr();
                const IPlanetModuleDefinition* def =
                    planetModule != nullptr ? planetModule->GetPlanetModuleDefinition() : nullptr;
                if (def == nullptr || def->planetModuleRoleType != role)
                {
                    continue;
                }
                const IBuildOverTime* construction = module->GetIBuildOverTimePtr();
                ++builtAndQueued;
                // A module without a construction part has nothing left to finish and counts as
                // built.
                if (construction == nullptr || construction->IsConstructionFinished())
                {
                    ++built;
                }
            }
        }

        // GetDefinition stands in while GetPlayerDef is null. The result can still be null, so
        // callers test it.
        const IPlayerDef* RaceOf(const IPlayer& player)
        {
            return player.GetPlayerDef() != nullptr ? player.GetPlayerDef() : player.GetDefinition();
        }
    }

    // Labels and order have to stay the same as in Write.
    void PlayerResearch::FieldInfo::Read(Archive& archive)
    {
        archive.ReadInt(u"builtModuleCount", builtModuleCount);
        archive.ReadInt(u"builtAndQueuedModuleCount", builtAndQueuedModuleCount);
        archive.ReadInt(u"currentTier", currentTier);
        archive.ReadInt(u"futureTier", futureTier);
    }

    void PlayerResearch::FieldInfo::Write(Archive& archive)
    {
        archive.WriteInt(u"builtModuleCount", builtModuleCount);
        archive.WriteInt(u"builtAndQueuedModuleCount", builtAndQueuedModuleCount);
        archive.WriteInt(u"currentTier", currentTier);
        archive.WriteInt(u"futureTier", futureTier);
    }

    // Puts the sums into the neutral state that RecalculateModifiers adds to; without it a second
    // pass would pile its values on those of the first.
    void PlayerResearch::ModifierSums::Clear()
    {
        for (float& value : floats)
        {
            value = 0.0f;
        }
        for (bool& flag : bools)
        {
            flag = false;
        }
        for (int i = 0; i < LinkedPlanetType::EnumSize; ++i)
        {
            populationCap[i] = 0.0f;
            // True is the neutral value here: a planet type that no research table names may be
            // colonized, while one that is named gets its flag from the subject's level.
            colonizable[i] = true;
        }
        for (int i = 0; i < AllianceType::EnumSize; ++i)
        {
            pactUnlocked[i] = false;
            pactUnlockNames[i] = EntityDefName();
        }
        for (int i = 0; i < PlanetUpgradePathType::EnumSize; ++i)
        {
            upgradeBuildRate[i] = 0.0f;
            upgradeCost[i] = 0.0f;
        }
        for (int i = 0; i < WeaponClassType::EnumSize; ++i)
        {
            weaponDamage[i] = 0.0f;
            weaponIgnoresShields[i] = 0.0f;
            weaponRange[i] = 0.0f;
            weaponRateOfFire[i] = 0.0f;
        }
    }

    uint32_t PlayerResearch::ModifierSums::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const float& value : floats)
        {
            sum += CalculateCheckSum(value);
        }
        for (const float& value : populationCap)
        {
            sum += CalculateCheckSum(value);
        }
        // Pointers to the weapon tables, so that one loop covers the four of them without copying
        // any.
        for (const auto* perClass : {&weaponDamage, &weaponIgnoresShields, &weaponRange, &weaponRateOfFire})
        {
            for (const float& value : *perClass)
            {
                sum += CalculateCheckSum(value);
            }
        }
        for (bool flag : bools)
        {
            sum += flag ? 1u : 0u;
        }
        for (bool flag : colonizable)
        {
            sum += flag ? 1u : 0u;
        }
        for (bool flag : pactUnlocked)
        {
            sum += flag ? 1u : 0u;
        }
        for (const EntityDefName& name : pactUnlockNames)
        {
            // A fresh start value for each name, so its share of the sum does not depend on the
            // names before it.
            uint32_t text = 0;
            sum += CalculateStringCheckSum(text, name.GetText());
        }
        return sum;
    }

    PlayerResearch::FloatPerFleetSubjectLevel::FloatPerFleetSubjectLevel()
    {
        // Start value for the levels that no subject fills in; BuildFloatTable goes back to the
        // same 0 before it writes.
        for (float& value : *this)
        {
            value = 0.0f;
        }
    }

    // A level outside the table is reported and answered with 0, so a bad level never reads past
    // the end.
    float PlayerResearch::FloatPerFleetSubjectLevel::Get(int level) const
    {
        if (!VerifyText(level >= 0 && level < Size(), u"level >= 0 && level < Size()"))
        {
            return 0.0f;
        }
        return (*this)[level];
    }

    PlayerResearch::BrushRefPerFleetSubjectLevel::BrushRefPerFleetSubjectLevel()
    {
        for (const BrushRef*& picture : *this)
        {
            picture = nullptr;
        }
    }

    // Null has two sources: a level outside the table, which is reported, and a level for which no
    // picture was found, which is not. Callers have to expect it either way.
    const BrushRef* PlayerResearch::BrushRefPerFleetSubjectLevel::Get(int level) const
    {
        if (!VerifyText(level >= 0 && level < Size(), u"level >= 0 && level < Size()"))
        {
            return nullptr;
        }
        return (*this)[level];
    }

    PlayerResearch::PlayerResearch(Entity* player)
        : m_pPlayerEntity(player)
    {
    }

    PlayerResearch::~PlayerResearch() = default;

    // Null when there is no entity or the entity has no player part, so each caller tests the
    // result or passes it on to a test.
    IPlayer* PlayerResearch::GetOwnIPlayer() const
    {
        return m_pPlayerEntity != nullptr ? m_pPlayerEntity->GetIPlayerPtr() : nullptr;
    }

    // One field list for both directions keeps a save and a load in the same order. The modifier
    // sums, the slot tables and the research-available flag are not in it; they follow from the
    // subjects and have to be calculated again after a load.
    template <class IO>
    void PlayerResearch::Transfer(IO& io)
    {
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            io.Object(ResearchField::ToName(field), m_FieldInfos[field]);
        }
        if constexpr (IO::IS_READING)
        {
            // A load replaces the lists, so entries from before it must not stay among those read.
            m_ResearchSubjects.Clear();
            for (EntityList& queue : m_UpgradeQueues)
            {
                queue.Clear();
            }
        }
        TransferEntityPtrList(io, u"researchSubjectCount", m_ResearchSubjects);
        // Only a read changes the list: a save leaves the index as it was,
        // so the next lookup after an autosave does not rebuild it.
        if constexpr (IO::IS_READING)
        {
            m_IsSubjectIndexStale = true;
        }
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            FixedString<128> label;
            // The field's name is part of the label, so renaming a field changes the archive's
            // format.
            String::Format(label, u"researchSubjectsQueuedForUpgrade:%s", ResearchField::ToName(field));
            TransferEntityPtrList(io, label.Get(), m_UpgradeQueues[field]);
        }
        io.Float(u"timeOfNextRebellion", m_TimeOfNextRebellion);
    }

    void PlayerResearch::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerResearch::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The cached modifier sums are included although they follow from the subjects, so two games
    // that agree on levels and queues but not on the cache still get different sums.
    uint32_t PlayerResearch::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const FieldInfo& info : m_FieldInfos)
        {
            sum += uint32_t(info.builtModuleCount) + uint32_t(info.builtAndQueuedModuleCount) +
                   uint32_t(info.currentTier) + uint32_t(info.futureTier);
        }
        sum += CalculateEntityListCheckSum(m_ResearchSubjects);
        for (const EntityList& queue : m_UpgradeQueues)
        {
            sum += CalculateEntityListCheckSum(queue);
        }
        sum += m_CurrentSums.GetCheckSum();
        sum += m_FutureSums.GetCheckSum();
        sum += CalculateCheckSum(m_TimeOfNextRebellion);
        return sum;
    }

    // Creates one entity for each research name of the race, gives it to the player and lists it,
    // then builds what depends on the list. Nothing is cleared first, so a second call without
    // ReleaseResearchSubjects would add a second set.
    void PlayerResearch::CreateResearchSubjects()
    {
        IPlayer* player = GetOwnIPlayer();
        Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        const IPlayerDef* race = player != nullptr ? RaceOf(*player) : nullptr;
        if (player == nullptr || galaxy == nullptr || race == nullptr)
        {
            return;
        }
        for (const EntityDefName& name : race->entities.researchInfo.names)
        {
            Entity* subject = galaxy->CreateEntity(name);
            if (subject == nullptr)
            {
                // A name that yields no entity is passed over, and the rest of the race's list is
                // still created.
                continue;
            }
            if (IPlayerOwned* owned = subject->GetIPlayerOwnedPtr())
            {
                owned->SetPlayerIndex(player->GetPlayerIndex(), 0);
            }
            m_ResearchSubjects.PushBack(subject);
        }
        m_IsSubjectIndexStale = true;
        // Stands before the calculations below, which read the new subjects.
        galaxy->FlushCreatedEntities();
        // Needed even though nothing has been researched yet: a table's base value counts at level
        // 0 as well.
        RecalculateModifiers(false);
        RecalculateModifiers(true);
        BuildSlotLevelTables();
    }

    // Releases the subjects and empties the lists that point to them. The name index is not
    // cleared, just marked stale; lookups never read it in that state, and a rebuild starts by
    // emptying it.
    void PlayerResearch::ReleaseResearchSubjects()
    {
        Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        if (galaxy != nullptr)
        {
            for (Entity* subject : m_ResearchSubjects)
            {
                // A subject already on its way out must not be handed in for release a second
                // time.
                if (!galaxy->IsEntityBeingReleased(*subject))
                {
                    galaxy->ReleaseEntity(*subject);
                }
            }
        }
        m_ResearchSubjects.Clear();
        m_IsSubjectIndexStale = true;
        for (EntityList& queue : m_UpgradeQueues)
        {
            queue.Clear();
        }
        // Comes after the lists are emptied, so they hold no pointer to a subject while the
        // releases are carried out.
        if (galaxy != nullptr)
        {
            galaxy->ProcessReleases();
        }
    }

    // Appends to the queue of the subject's own field, so within a field the order of calls is the
    // order in which subjects are considered. There is no test for duplicates: a subject may stand
    // in the queue more than once.
    void PlayerResearch::AddToUpgradeQueue(Entity& researchSubject)
    {
        const IPlayer* player = GetOwnIPlayer();
        VerifyText(player != nullptr &&
                       IPlayerOwned::GetEntityPlayerOwnerIndex(&researchSubject) == player->GetPlayerIndex(),
                   u"IPlayerOwned::GetEntityPlayerOwnerIndex(researchSubject) == thisEntity->GetIPlayerPtr()->GetIndex()");
        const int field = FieldOf(researchSubject);
        if (!Verify(IsField(field)))
        {
            return;
        }
        m_UpgradeQueues[field].PushBack(&researchSubject);
        UpdateResearchAvailable();
        // A queue entry alters the future sum alone, as the current one does not count queued
        // levels.
        RecalculateModifiers(true);
    }

    void PlayerResearch::RemoveFromUpgradeQueue(Entity& researchSubject)
    {
        const int field = FieldOf(researchSubject);
        if (!Verify(IsField(field)))
        {
            return;
        }
        EntityList& queue = m_UpgradeQueues[field];
        // The loop runs on after a match and so ends with the subject's last entry. With A, B, A
        // queued, the second A is taken out and the one at the front keeps its place;
        // UpdateResearch, in contrast, takes out the first.
        EntityList::Iterator remove = queue.End();
        for (EntityList::Iterator it = queue.Begin(); it != queue.End(); ++it)
        {
            if (*it == &researchSubject)
            {
                remove = it;
            }
        }
        if (VerifyText(remove != queue.End(), u"iRemove != listToRemoveFrom->End()"))
        {
            queue.Erase(remove);
        }
        UpdateResearchAvailable();
        RecalculateModifiers(true);
    }

    // Walks the queue in order and returns the first entry that can be upgraded. A blocked entry
    // is passed over but stays queued: with A blocked and B ready, B is returned, and A is tried
    // first again on the next call.
    Entity* PlayerResearch::GetFirstRunnableQueuedSubject(int field) const
    {
        if (!Verify(IsField(field)))
        {
            return nullptr;
        }
        for (Entity* entity : m_UpgradeQueues[field])
        {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject != nullptr && subject->GetUpgradeStatus(false, true, UISimulationContext::Simulation) ==
                                          IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                return entity;
            }
        }
        return nullptr;
    }

    // Advances at most one subject per field, so the fields progress side by side while the
    // entries of one field take turns. A field with no runnable entry does nothing in this step.
    void PlayerResearch::UpdateResearch(float timeStep)
    {
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            Entity* entity = GetFirstRunnableQueuedSubject(field);
            IResearchSubject* subject = SubjectOf(entity);
            if (subject != nullptr && subject->UpdateUpgradeProgress(timeStep))
            {
                EntityList& queue = m_UpgradeQueues[field];
                // Searched for only after the progress call, so no iterator is held across it. The
                // first match is the entry that was just advanced; End means it has already gone
                // from the queue.
                EntityList::Iterator first = queue.Find(entity);
                if (first != queue.End())
                {
                    queue.Erase(first);
                }
            }
        }
    }

    // Looks for one subject that can be upgraded now or lacks nothing but the price. Research the
    // player cannot pay for therefore still counts as available, and the search ends at the first
    // hit.
    void PlayerResearch::UpdateResearchAvailable()
    {
        m_IsResearchAvailable = false;
        for (const Entity* entity : m_ResearchSubjects)
        {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject == nullptr)
            {
                continue;
            }
            const IResearchSubject::UpgradeStatus::Enum status =
                subject->GetUpgradeStatus(false, false, UISimulationContext::UserInterface);
            if (status == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED ||
                status == IResearchSubject::UpgradeStatus::CANNOT_AFFORD)
            {
                m_IsResearchAvailable = true;
                return;
            }
        }
    }

    // Counts the labs anew instead of adjusting earlier counts, so it has to run after a lab is
    // queued, finished or lost. With needs of 1, 2 and 4 labs for the first tiers and more for any
    // later one, 3 finished labs and 1 unfinished give a current tier of 1 and a future tier of 2.
    void PlayerResearch::UpdateFieldTiers()
    {
        const IPlayer* player = GetOwnIPlayer();
        const Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            FieldInfo& info = m_FieldInfos[field];
            // Stays at -1 when not even the first tier's need is met, which tells that case from
            // tier 0.
            info.currentTier = -1;
            info.futureTier = -1;
            info.builtModuleCount = 0;
            info.builtAndQueuedModuleCount = 0;
            if (player != nullptr)
            {
                for (PlanetModuleRoleType::Enum role : ResearchField::GetLabModuleRoles(field))
                {
                    CountLabs(player->GetOwnedPlanetModules(), role, info.builtModuleCount,
                              info.builtAndQueuedModuleCount);
                }
            }
            for (int tier = 0; tier < TIER_COUNT; ++tier)
            {
                // Without constants each tier needs 0 labs, so the field ends up at its last tier.
                const int needed = constants != nullptr ? constants->GetTierLabCount(tier) : 0;
                if (info.builtModuleCount >= needed)
                {
                    // Overwritten by each further tier whose need is met, so the highest such tier
                    // remains.
                    info.currentTier = tier;
                }
                if (info.builtAndQueuedModuleCount >= needed)
                {
                    info.futureTier = tier;
                }
            }
        }
        // Comes last, so that an upgrade status that depends on the tiers is judged by the new
        // ones.
        UpdateResearchAvailable();
    }

    // Const because it fills only a cache. The stale mark is taken away after the loop has run to
    // its end, so an index that was left half built is never used for a lookup.
    void PlayerResearch::RebuildSubjectIndex() const
    {
        m_SubjectsByDefIndex.clear();
        for (Entity* entity : m_ResearchSubjects)
        {
            // A list read from a save holds NULL until its fix-ups run.
            if (entity == nullptr)
            {
                return;
            }
            const EntityDef* def = entity->GetDef();
            if (def == nullptr)
            {
                continue;
            }
            def->name.Resolve();
            // A name with no index yet ends the rebuild and leaves the stale mark, so
            // GetResearchSubject goes through the list this time and tries the rebuild again at
            // the next lookup.
            if (def->name.GetCachedIndex() < 0)
            {
                return;
            }
            // Of two subjects with the same definition emplace keeps the first, which is also the
            // one the search through the list would return.
            m_SubjectsByDefIndex.emplace(def->name.GetCachedIndex(), entity);
        }
        m_IsSubjectIndexStale = false;
    }

    // Looks the name up by its cached index where it has one, and otherwise compares names along
    // the list. Null means that the player has no such subject.
    Entity* PlayerResearch::GetResearchSubject(const EntityDefName& name) const
    {
        name.Resolve();
        if (name.GetCachedIndex() >= 0)
        {
            if (m_IsSubjectIndexStale)
            {
                RebuildSubjectIndex();
            }
            // Asked again because the rebuild may have given up; an index that is complete settles
            // the question, even when the answer is null.
            if (!m_IsSubjectIndexStale)
            {
                const auto found = m_SubjectsByDefIndex.find(name.GetCachedIndex());
                return found != m_SubjectsByDefIndex.end() ? found->second : nullptr;
            }
        }
        for (Entity* entity : m_ResearchSubjects)
        {
            const EntityDef* def = entity->GetDef();
            if (def != nullptr && def->name == name)
            {
                return entity;
            }
        }
        return nullptr;
    }

    // Returns -1 for a subject the player does not have, which tells it from one that is still at
    // level 0.
    int PlayerResearch::GetResearchSubjectLevel(const EntityDefName& name) const
    {
        const IResearchSubject* research = SubjectOf(static_cast<const Entity*>(GetResearchSubject(name)));
        return research != nullptr ? research->GetCurrentLevel() : -1;
    }

    // Compares the level held with the one needed; with countQueued, 1 level held and 1 queued
    // meet a need of 2. A subject the player lacks never meets the need, not even one of 0. The
    // rest of the function serves the message and no longer changes the result, which is false.
    bool PlayerResearch::IsPrerequisiteMet(const ResearchPrerequisite& prerequisite, bool countQueued,
                                           bool showMessage) const
    {
        Entity* entity = GetResearchSubject(prerequisite.subject);
        IResearchSubject* subject = SubjectOf(entity);
        if (subject != nullptr)
        {
            int level = subject->GetCurrentLevel();
            if (countQueued)
            {
                level += subject->GetQueuedLevels(UISimulationContext::Simulation);
            }
            if (level >= prerequisite.level)
            {
                return true;
            }
        }
        if (!showMessage)
        {
            return false;
        }
        Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        // A local player index of -1 means there is nobody at this machine to show the message to.
        if (galaxy == nullptr || galaxy->GetGame().GetLocalPlayerIndex() == -1 || events == nullptr)
        {
            return false;
        }
        const IResearchSubject* named = subject;
        if (subject != nullptr)
        {
            subject->SetRequiredAsPrerequisiteTime(g_TimeSystem.GetRealTime());
        }
        else if (g_EntitySystem != nullptr)
        {
            // The player has no such subject, so the entity system is asked for one, merely to get
            // a name for the message.
            const IPlayer* player = GetOwnIPlayer();
            named = SubjectOf(g_EntitySystem->GetEntityRefForPlayer(prerequisite.subject,
                                                                     player != nullptr ? player->GetPlayerIndex() : -1));
        }
        const IResearchSubjectDefinition* def = named != nullptr ? named->GetResearchSubjectDef() : nullptr;
        const char16_t* name = def != nullptr ? g_StringSystem.GetString(def->nameStringID.Get()) : u"";
        // A need of exactly one level has its own text. Both texts are formatted with the same
        // arguments, level first and name second.
        const char16_t* key = prerequisite.level == 1 ? u"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEONEPOINT"
                                                      : u"IDS_GAMEMESSAGE_RESEARCHNEEDPREREQUISITEMANYPOINTS";
        FixedString<512> text;
        String::Format(text, g_StringSystem.GetString(key), prerequisite.level, name);
        // The entity is null here when the player lacks the subject; the event is added all the
        // same.
        events->AddGameEvent(GameEvent(GameEventType::ResearchNeedPrerequisite, text.Get(), entity));
        return false;
    }

    // Stops at the first prerequisite not met, so a call sends one message at most even if several
    // are missing. An empty list counts as met.
    bool PlayerResearch::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool countQueued,
                                             bool showMessage) const
    {
        for (const ResearchPrerequisite& prerequisite : prerequisites.prerequisites)
        {
            if (!IsPrerequisiteMet(prerequisite, countQueued, showMessage))
            {
                return false;
            }
        }
        return true;
    }

    bool PlayerResearch::GetPrerequisiteSubject(const ResearchPrerequisites& prerequisites, Entity** missing) const
    {
        bool exists = false;
        for (const ResearchPrerequisite& prerequisite : prerequisites.prerequisites)
        {
            Entity* entity = GetResearchSubject(prerequisite.subject);
            const IResearchSubject* subject = SubjectOf(entity);
            exists = subject != nullptr;
            if (subject != nullptr && missing != nullptr &&
                subject->GetCurrentLevel() + subject->GetQueuedLevels(UISimulationContext::Simulation) <
                    prerequisite.level)
            {
                *missing = entity;
            }
            if (missing != nullptr)
            {
                break;
            }
        }
        return exists;
    }

    // Rebuilds one of the two sums from nothing. Each float table adds level * perLevelValue +
    // baseValue: a subject at level 2 with 1 more queued, 0.1 per level and a base of 0.05 adds
    // 0.25 to the current sum and 0.35 to the future one.
    void PlayerResearch::RecalculateModifiers(bool future)
    {
        ModifierSums& sums = future ? m_FutureSums : m_CurrentSums;
        sums.Clear();
        for (const Entity* entity : m_ResearchSubjects)
        {
            const IResearchSubject* subject = SubjectOf(entity);
            const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
            if (def == nullptr)
            {
                continue;
            }
            const int level = subject->GetCurrentLevel();
            float floatLevel = float(level);
            if (future)
            {
                floatLevel += float(subject->GetQueuedLevels(UISimulationContext::Simulation));
            }
            for (const ResearchFloatModifierTable& table : def->floatModifierTables)
            {
                const int type = table.modifierType;
                // Such a type has no place in floats and would index outside it.
                if (type < 0 || type >= ResearchFloatModifierType::EnumSize)
                {
                    continue;
                }
                const float value = floatLevel * table.perLevelValue + table.baseValue;
                // A table that names its planet type, path or weapon class is added to that slot,
                // and the continue keeps it out of the plain sum. One that names none breaks out
                // of the switch and lands in floats, which the getters add to each slot; leaving
                // out a continue would count a value twice.
                switch (ResearchFloatModifierTable::GetLink(type))
                {
                case ResearchFloatModifierTable::Link::PlanetType:
                    if (table.linkedPlanetType != LinkedPlanetType::Invalid)
                    {
                        sums.populationCap[table.linkedPlanetType] += value;
                        continue;
                    }
                    break;
                case ResearchFloatModifierTable::Link::UpgradePath:
                    if (table.linkedPlanetUpgradeType != PlanetUpgradePathType::Invalid)
                    {
                        // Any path-linked type other than the build rate goes to the cost sums, so
                        // a further linked type would need its own branch here.
                        auto& perPath = type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment
                                            ? sums.upgradeBuildRate
                                            : sums.upgradeCost;
                        perPath[table.linkedPlanetUpgradeType] += value;
                        continue;
                    }
                    break;
                case ResearchFloatModifierTable::Link::WeaponClass:
                    if (table.linkedWeaponClass != WeaponClassType::Invalid)
                    {
                        // The last branch takes whatever type is left, so here too a new
                        // weapon-linked type would need a branch before it.
                        auto& perClass = type == ResearchFloatModifierType::WeaponDamageAdjustment ? sums.weaponDamage
                                         : type == ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment
                                             ? sums.weaponIgnoresShields
                                         : type == ResearchFloatModifierType::WeaponRangeAdjustment
                                             ? sums.weaponRange
                                             : sums.weaponRateOfFire;
                        perClass[table.linkedWeaponClass] += value;
                        continue;
                    }
                    break;
                case ResearchFloatModifierTable::Link::None:
                    break;
                }
                sums.floats[type] += value;
            }
            // Bool tables follow the effective level in both sums.
            const bool enabled = level >= 1;
            for (const ResearchBoolModifierTable& table : def->boolModifierTables)
            {
                switch (table.modifierType)
                {
                case ResearchBoolModifierType::Invalid:
                    break;
                case ResearchBoolModifierType::PlanetIsColonizable:
                    // A table without a planet type names no flag to assign.
                    if (table.linkedPlanetType != LinkedPlanetType::Invalid)
                    {
                        // Replaces the true set by Clear, so a planet type tied to research stays
                        // closed until the subject has reached level 1.
                        sums.colonizable[table.linkedPlanetType] = enabled;
                    }
                    break;
                case ResearchBoolModifierType::UnlockPact:
                    if (table.allianceType != AllianceType::Invalid)
                    {
                        sums.pactUnlocked[table.allianceType] = enabled;
                        // Stored while the pact is still locked as well, so GetPactUnlockName can
                        // answer before the research is done.
                        sums.pactUnlockNames[table.allianceType] = table.pactUnlockEntityDefName;
                    }
                    break;
                default:
                    if (table.modifierType >= 0 && table.modifierType < ResearchBoolModifierType::EnumSize)
                    {
                        // One subject with a level is enough: a later subject without one cannot
                        // clear the flag again.
                        sums.bools[table.modifierType] = sums.bools[table.modifierType] || enabled;
                    }
                    break;
                }
            }
        }
        UpdateResearchAvailable();
    }

    // Reads one figure from the cached current or future sum. A linked type is reported but still
    // answered, with just the part that came from tables naming no link; a type out of range gives
    // 0.
    float PlayerResearch::GetFloatModifier(ResearchFloatModifierType::Enum type, bool useFuture) const
    {
        VerifyText(!IsLinkedType(type), u"modifierType is not a linked type");
        if (!VerifyText(type >= 0 && type < ResearchFloatModifierType::EnumSize,
                        u"modifierType >= 0 && modifierType < ResearchFloatModifierType::EnumSize"))
        {
            return 0.0f;
        }
        return (useFuture ? m_FutureSums : m_CurrentSums).floats[type];
    }

    float PlayerResearch::GetFloatModifierFactor(ResearchFloatModifierType::Enum type) const
    {
        return GetModifierMultiplier(GetResearchFloatModifier(type));
    }

    float PlayerResearch::GetShipSlotsFactor(bool useFuture) const
    {
        return GetModifierMultiplier(GetFloatModifier(ResearchFloatModifierType::PlanetSlotsShipsAdjustment, useFuture));
    }

    // Adds the part for this planet type to the part from tables that name none: 0.2 for the type
    // and 0.1 for all give 0.3. A planet type out of range gets the general part alone.
    float PlayerResearch::GetPopulationCapAdjustment(LinkedPlanetType::Enum planetType) const
    {
        const float linked = planetType >= 0 && planetType < LinkedPlanetType::EnumSize
                                 ? m_CurrentSums.populationCap[planetType]
                                 : 0.0f;
        return linked + m_CurrentSums.floats[ResearchFloatModifierType::PlanetPopulationCapAdjustment];
    }

    // The build rate and the cost have a part per path, to which the general part is added. Any
    // other type is reported and answered with its general sum, provided it is in range.
    float PlayerResearch::GetPlanetUpgradeAdjustment(PlanetUpgradePathType::Enum path,
                                                     ResearchFloatModifierType::Enum type) const
    {
        float linked = 0.0f;
        const bool isPath = path >= 0 && path < PlanetUpgradePathType::EnumSize;
        if (type == ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment)
        {
            linked = isPath ? m_CurrentSums.upgradeBuildRate[path] : 0.0f;
        }
        else if (type == ResearchFloatModifierType::PlanetUpgradeCostAdjustment)
        {
            linked = isPath ? m_CurrentSums.upgradeCost[path] : 0.0f;
        }
        else
        {
            VerifyText(false, u"false");
        }
        const float unlinked = type >= 0 && type < ResearchFloatModifierType::EnumSize ? m_CurrentSums.floats[type] : 0.0f;
        return linked + unlinked;
    }

    float PlayerResearch::GetPlanetUpgradeBuildRateFactor(PlanetUpgradePathType::Enum path) const
    {
        return GetModifierMultiplier(
            GetPlanetUpgradeAdjustment(path, ResearchFloatModifierType::PlanetUpgradeBuildRateAdjustment));
    }

    // Works like GetPlanetUpgradeAdjustment, except that a type without a table per weapon class
    // is answered with 0 and not with its general sum.
    float PlayerResearch::GetWeaponClassAdjustment(WeaponClassType::Enum weaponClass,
                                                   ResearchFloatModifierType::Enum type) const
    {
        const FixedArray<float, WeaponClassType::EnumSize>* perClass = nullptr;
        switch (type)
        {
        case ResearchFloatModifierType::WeaponDamageAdjustment:
            perClass = &m_CurrentSums.weaponDamage;
            break;
        case ResearchFloatModifierType::WeaponIgnoresShieldsAdjustment:
            perClass = &m_CurrentSums.weaponIgnoresShields;
            break;
        case ResearchFloatModifierType::WeaponRangeAdjustment:
            perClass = &m_CurrentSums.weaponRange;
            break;
        case ResearchFloatModifierType::WeaponRateOfFireAdjustment:
            perClass = &m_CurrentSums.weaponRateOfFire;
            break;
        default:
            VerifyText(false, u"false");
            return 0.0f;
        }
        // A weapon class out of range loses its own part but still gets the general one added
        // below.
        const float linked =
            weaponClass >= 0 && weaponClass < WeaponClassType::EnumSize ? (*perClass)[weaponClass] : 0.0f;
        return linked + m_CurrentSums.floats[type];
    }

    float PlayerResearch::GetWeaponClassFactor(WeaponClassType::Enum weaponClass,
                                               ResearchFloatModifierType::Enum type) const
    {
        return GetModifierMultiplier(GetWeaponClassAdjustment(weaponClass, type));
    }

    // Starts from the race's base speed, applies the race's multiplier for travel between stars
    // where that is asked for, and scales the result by research. Without a race the speed is 0,
    // which a caller must not divide by.
    float PlayerResearch::GetHyperspaceSpeed(bool betweenSystems, bool usingPhaseGate) const
    {
        const IPlayer* player = GetOwnIPlayer();
        const IPlayerDef* race = player != nullptr ? RaceOf(*player) : nullptr;
        if (race == nullptr)
        {
            return 0.0f;
        }
        float speed = race->hyperspaceData.baseHyperspaceSpeed;
        if (betweenSystems)
        {
            speed *= race->hyperspaceData.hyperspaceSpeedBetweenStarsMultiplier;
        }
        float modifier = GetResearchFloatModifier(betweenSystems
                                                      ? ResearchFloatModifierType::HyperspaceBetweenSystemSpeedAdjustment
                                                      : ResearchFloatModifierType::HyperspaceInSystemSpeedAdjustment);
        if (usingPhaseGate)
        {
            // Added before the conversion to a factor, not applied as a second factor: adjustments
            // of 0.2 and 0.3 are converted together as 0.5.
            modifier += GetResearchFloatModifier(ResearchFloatModifierType::HyperspaceSpeedPhaseGateAdjustment);
        }
        return speed * GetModifierMultiplier(modifier);
    }

    // The modifier is the share that is lost: at 0.25, an amount of 100 leaves 75.
    float PlayerResearch::ApplyIncomeLost(float amount) const
    {
        return amount - amount * GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
    }

    int PlayerResearch::GetCapitalShipSlotLevel() const
    {
        // The sum is a float and a level begun does not count, so 2.9 gives level 2. Floor rounds
        // down below zero too, where a plain cast would turn -0.5 into 0.
        return int(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipMaxSlotLevel)));
    }

    int PlayerResearch::GetShipSlotLevel() const
    {
        return int(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::ShipMaxSlotLevel)));
    }

    // A type out of range is simply not set; unlike in GetFloatModifier it is not reported.
    bool PlayerResearch::GetBoolModifier(ResearchBoolModifierType::Enum type) const
    {
        return type >= 0 && type < ResearchBoolModifierType::EnumSize && m_CurrentSums.bools[type];
    }

    // A planet type out of range cannot be colonized, whereas a valid one that no research names
    // can, through the true set in Clear.
    bool PlayerResearch::IsPlanetTypeColonizable(LinkedPlanetType::Enum planetType) const
    {
        return planetType >= 0 && planetType < LinkedPlanetType::EnumSize && m_CurrentSums.colonizable[planetType];
    }

    bool PlayerResearch::IsPactUnlocked(AllianceType::Enum type) const
    {
        return type >= 0 && type < AllianceType::EnumSize && m_CurrentSums.pactUnlocked[type];
    }

    const EntityDefName& PlayerResearch::GetPactUnlockName(AllianceType::Enum type) const
    {
        // Static because a reference is returned, and a plain local would be gone by the time the
        // caller reads it.
        static const EntityDefName NONE;
        return type >= 0 && type < AllianceType::EnumSize ? m_CurrentSums.pactUnlockNames[type] : NONE;
    }

    // Sorts the subjects into a table by the slot level they lead to when fully researched. A
    // subject that reaches level 3 in levelType and 40 in valueType writes 40 to table[3]. The
    // levels held now play no part, and of two subjects that lead to the same level the later one
    // stays.
    void PlayerResearch::BuildFloatTable(FloatPerFleetSubjectLevel& table, ResearchFloatModifierType::Enum levelType,
                                         ResearchFloatModifierType::Enum valueType)
    {
        for (float& value : table)
        {
            value = 0.0f;
        }
        for (const Entity* entity : m_ResearchSubjects)
        {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject == nullptr || !subject->HasFloatModifier(levelType))
            {
                continue;
            }
            const int level = int(std::floor(subject->GetTotalFloatModifierValueAtMaxLevel(levelType)));
            // A level that does not fit is reported and its subject left out; the other subjects
            // are still entered.
            if (!VerifyText(level >= 0 && level < table.Size(), u"level >= 0 && level < table->Size()"))
            {
                continue;
            }
            table[level] = subject->GetTotalFloatModifierValueAtMaxLevel(valueType);
            // Nothing has been researched at level 0, so its entry comes from the level 1
            // subject's base value, the part that counts without any research.
            if (level == 1)
            {
                table[0] = subject->GetFloatModifierBaseValue(valueType);
            }
        }
    }

    // Picks subjects and levels in the same way as BuildFloatTable. The table stores the address
    // of the icon inside the HUD definition, not a copy, so the definition has to outlive the
    // table.
    void PlayerResearch::BuildPictureTable(BrushRefPerFleetSubjectLevel& table,
                                           ResearchFloatModifierType::Enum levelType)
    {
        for (const BrushRef*& picture : table)
        {
            picture = nullptr;
        }
        for (const Entity* entity : m_ResearchSubjects)
        {
            const IResearchSubject* subject = SubjectOf(entity);
            if (subject == nullptr || !subject->HasFloatModifier(levelType))
            {
                continue;
            }
            const int level = int(std::floor(subject->GetTotalFloatModifierValueAtMaxLevel(levelType)));
            if (!VerifyText(level >= 0 && level < table.Size(), u"level >= 0 && level < table->Size()"))
            {
                continue;
            }
            const IHUD* hud = entity->GetIHUDPtr();
            IHUDDefinition* hudDef = hud != nullptr ? hud->GetHUDDefinition() : nullptr;
            const BrushRef* picture = hudDef != nullptr ? &hudDef->GetHUDIcon() : nullptr;
            table[level] = picture;
            if (level == 1)
            {
                // Level 0 has no subject of its own and shares the picture of level 1.
                table[0] = picture;
            }
        }
    }

    // The tables rest on the values at maximum level, so they stay right while research goes on
    // and need building only when the set of subjects changes. They are not archived, so a load
    // calls for it too.
    void PlayerResearch::BuildSlotLevelTables()
    {
        using T = ResearchFloatModifierType;
        BuildFloatTable(m_CapitalShipSlotsPerLevel, T::CapitalShipMaxSlotLevel, T::CapitalShipMaxSlots);
        BuildFloatTable(m_ShipSlotsPerLevel, T::ShipMaxSlotLevel, T::ShipMaxSlots);
        // Filed under the ship slot level, so one level gives both the ship slots and the share of
        // income they cost.
        BuildFloatTable(m_IncomeLostPerLevel, T::ShipMaxSlotLevel, T::IncomePercLost);
        BuildPictureTable(m_CapitalShipSlotPictures, T::CapitalShipMaxSlotLevel);
        BuildPictureTable(m_ShipSlotPictures, T::ShipMaxSlotLevel);
    }

    // Gives each owned capital ship below the level cap experience in proportion to the time
    // passed, so the gain does not depend on how the time is cut into steps.
    void PlayerResearch::ApplyConstantExperienceGain(float timeStep)
    {
        const float rate = GetResearchFloatModifier(ResearchFloatModifierType::ExperienceConstantGainRate);
        IPlayer* player = GetOwnIPlayer();
        // Written as a negated comparison, so a rate that is not a number ends here as well.
        if (!(rate > 0.0f) || player == nullptr)
        {
            return;
        }
        const int cap =
            int(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::ExperienceConstantGainLevelCap)));
        for (Entity* ship : player->GetOwnedCapitalShips())
        {
            IExperience* experience = ship->GetIExperiencePtr();
            // The + 1 turns the index into a level: with a cap of 3, a ship at index 1 is level 2
            // and still gains, while one at index 2 no longer does.
            if (experience != nullptr && experience->GetExperienceLevelIndex() + 1 < cap)
            {
                experience->AddExperience(timeStep * rate);
            }
        }
    }

    // Once this player has a rebellion level and the time set is past, starts one rebellion on a
    // random planet of each other side that owns any. Nothing happens without a rebel player, who
    // is to own what is spawned.
    void PlayerResearch::UpdateRebellion()
    {
        const int level = int(std::floor(GetResearchFloatModifier(ResearchFloatModifierType::RebellionLevel)));
        if (level < 1)
        {
            return;
        }
        IPlayer* player = GetOwnIPlayer();
        Galaxy* galaxy = GalaxyOf(m_pPlayerEntity);
        PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        Entity* rebel = players != nullptr ? players->GetRebelPlayer() : nullptr;
        const IPlayer* rebelPlayer = rebel != nullptr ? rebel->GetIPlayerPtr() : nullptr;
        if (player == nullptr || rebelPlayer == nullptr)
        {
            return;
        }
        const GameplayConstants* constants = galaxy->GetGameOptions().GetGameplayConstants();
        const int count = constants != nullptr ? constants->GetRebellionInfoCount() : 0;
        // A level past the table uses its last rebellion.
        if (level > count && !m_HasReportedRebellionLevel)
        {
            // Remembered, so that a level past the table is reported once and not at each update.
            m_HasReportedRebellionLevel = true;
            VerifyText(false, count > 0 ? u"rebellionLevel <= rebellionInfoCount" : u"rebellionInfo != NULL");
        }
        // Levels count from 1 and the table from 0. With 3 entries, level 2 uses entry 1, and
        // level 5 is held at entry 2.
        const RebellionInfo* info = count > 0 ? constants->GetRebellionInfo(level > count ? count - 1 : level - 1) : nullptr;
        if (info == nullptr)
        {
            return;
        }
        const float now = float(g_TimeSystem.GetGameSeconds());
        // Due once the stored time lies strictly before now. The next time is counted from now and
        // not from the time that was due, so missed intervals are not made up.
        if (!(m_TimeOfNextRebellion < now))
        {
            return;
        }
        // The draws come from the deterministic stream, so their number and order are part of the
        // game's course; neither they nor the order of the slots below may depend on anything
        // local to one machine.
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        m_TimeOfNextRebellion = now + random.RandomFloat(info->minInterval, info->maxInterval);
        const PlayerSetup* setup = galaxy->GetGame().GetPlayerSetup();
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            // Without a setup each slot reads as Invalid and is skipped, though the next time has
            // already been set.
            const int status = setup != nullptr ? int(setup->GetSlot(slot).status) : int(PlayerSetupSlotStatus::Invalid);
            if (status != PlayerSetupSlotStatus::Human && status != PlayerSetupSlotStatus::AI)
            {
                continue;
            }
            Entity* victimEntity = galaxy->GetPlayer(slot);
            const IPlayer* victim = victimEntity != nullptr ? victimEntity->GetIPlayerPtr() : nullptr;
            if (victim == nullptr || player->IsFriendlyPlayer(slot))
            {
                continue;
            }
            const EntityList& planets = victim->GetOwnedPlanets();
            // Tested before the draw: an index needs at least one planet to choose from, and a
            // victim without planets uses up no random number.
            if (planets.IsEmpty())
            {
                continue;
            }
            Entity* planet = *planets.ConstGetIterator(random.RandomIndex(planets.Size()));
            galaxy->SpawnRebellion(*info, rebelPlayer->GetPlayerIndex(), *planet);
        }
    }

    // The modifiers are those of the entity's owner; an entity without one keeps its price.
    // Credits have a factor of their own, metal and crystal share one. Each factor is the
    // reciprocal of a multiplier, so a multiplier of 1.25 turns 100 into 80.
    Price PlayerResearch::ApplyPriceModifiers(const Price& price, const Entity& entity)
    {
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        const Entity* ownerEntity = owned != nullptr ? owned->GetPlayer() : nullptr;
        const IPlayer* owner = ownerEntity != nullptr ? ownerEntity->GetIPlayerPtr() : nullptr;
        if (owner == nullptr)
        {
            return price;
        }
        const float credits = 1.0f / GameplayConstants::ModifierAsMultiplier(
                                         owner->GetResearchFloatModifier(ResearchFloatModifierType::CreditCostAdjustment));
        const float resources = 1.0f / GameplayConstants::ModifierAsMultiplier(
                                           owner->GetResearchFloatModifier(ResearchFloatModifierType::ResourceCostAdjustment));
        return Price(price.m_Credits * credits, price.m_Metal * resources, price.m_Crystal * resources);
    }

    // Prints the lab counts of all fields before the first queue entry. The queued names follow in
    // field and queue order without a heading; an entry with no entity or definition gives an
    // empty line, so the number of lines still shows the number of entries.
    void PlayerResearch::PrintDebugText(DebugTextRender::StringList& lines) const
    {
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            DebugTextRender::PrintWithColors(lines, u"%s Labs: C:%d C+Q:%d", ResearchField::ToName(field),
                                             GetBuiltLabCount(field), GetBuiltAndQueuedLabCount(field));
        }
        for (int field = 0; field < FIELD_COUNT; ++field)
        {
            for (const Entity* subject : m_UpgradeQueues[field])
            {
                const EntityDef* def = subject != nullptr ? subject->GetDef() : nullptr;
                DebugTextRender::PrintWithColors(lines, u"%s", def != nullptr ? def->name.GetText() : u"");
            }
        }
    }
}
