#include "Game/Galaxy/Galaxy.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Core/RebellionInfo.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/HyperspaceSpawnType.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Galaxy/GalaxyContents.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Galaxy/OrbitBodyRingSearch.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Galaxy/ShipSpawner.h"
#include "Game/Galaxy/ShutdownReleaseOrder.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/GalaxyViewData.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>
#include <limits>

namespace Kvar
{
    namespace
    {
        // The record and the systems' indexes are far larger than the
        // caches: a flush loads the next entity's slots while the current
        // one registers or detaches.
        void LoadAhead(const GalaxyContents& contents, const Entity& next)
        {
            contents.records.Prefetch(&next);
            contents.systems.PrefetchPlaces(next);
        }

        // Out of its type list and the index; no search of a list.
        void UnregisterGalaxyEntity(GalaxyContents& contents, Entity& entity, GalaxyContents::Record& record)
        {
            contents.typeLists[record.type].Erase(record.typePosition);
            const auto [first, last] = contents.registeredByID.equal_range(entity.GetEntityID());
            for (auto i = first; i != last; ++i)
            {
                if (i->second == &record)
                {
                    contents.registeredByID.erase(i);
                    break;
                }
            }
            record.isRegistered = false;
        }

        // The walk of the type lists in type order ends on the last type with
        // a match; within a type the first registered matches.
        const GalaxyContents::Record* FindRegisteredRecord(const GalaxyContents* contents, int entityID)
        {
            if (contents == nullptr)
            {
                return nullptr;
            }
            const auto [first, last] = contents->registeredByID.equal_range(entityID);
            const GalaxyContents::Record* best = nullptr;
            for (auto i = first; i != last; ++i)
            {
                const GalaxyContents::Record& record = *i->second;
                if (best == nullptr || record.type > best->type ||
                    (record.type == best->type && record.registration < best->registration))
                {
                    best = &record;
                }
            }
            return best;
        }

        // What every galaxy answers until its owner installs its own: shared,
        // stateless, and built before any code runs.
        constinit GalaxyGame s_NeutralGalaxyGame;
        constinit GalaxyGameOptions s_NeutralGalaxyGameOptions;
        constinit GalaxyDebugSwitches s_NeutralGalaxyDebugSwitches;
        constinit GalaxyHudNotices s_NeutralGalaxyHudNotices;
        constinit GalaxyChatMessages s_NeutralGalaxyChatMessages;
        constinit GalaxySelectionNotices s_NeutralGalaxySelectionNotices;
        constinit GalaxyViewData s_NeutralGalaxyViewData;

        template <class Interface>
        Interface* InstalledOrNeutral(Interface* installed, Interface& neutral)
        {
            return installed != nullptr ? installed : &neutral;
        }
    }

    Galaxy::Galaxy(EntityPool* entityPool)
        : m_pEntityPool(entityPool)
        , m_pGame(&s_NeutralGalaxyGame)
        , m_pGameOptions(&s_NeutralGalaxyGameOptions)
        , m_pDebugSwitches(&s_NeutralGalaxyDebugSwitches)
        , m_pHudNotices(&s_NeutralGalaxyHudNotices)
        , m_pChatMessages(&s_NeutralGalaxyChatMessages)
        , m_pSelectionNotices(&s_NeutralGalaxySelectionNotices)
        , m_Tutorial(this)
        , m_pTutorialNotices(&m_Tutorial)
        , m_pViewData(&s_NeutralGalaxyViewData)
    {
    }

    void Galaxy::SetGame(GalaxyGame* game) { m_pGame = InstalledOrNeutral(game, s_NeutralGalaxyGame); }
    void Galaxy::SetGameOptions(GalaxyGameOptions* options)
    {
        m_pGameOptions = InstalledOrNeutral(options, s_NeutralGalaxyGameOptions);
    }
    void Galaxy::SetDebugSwitches(GalaxyDebugSwitches* switches)
    {
        m_pDebugSwitches = InstalledOrNeutral(switches, s_NeutralGalaxyDebugSwitches);
    }
    void Galaxy::SetHudNotices(GalaxyHudNotices* notices)
    {
        m_pHudNotices = InstalledOrNeutral(notices, s_NeutralGalaxyHudNotices);
    }
    void Galaxy::SetChatMessages(GalaxyChatMessages* messages)
    {
        m_pChatMessages = InstalledOrNeutral(messages, s_NeutralGalaxyChatMessages);
    }
    void Galaxy::SetSelectionNotices(GalaxySelectionNotices* notices)
    {
        m_pSelectionNotices = InstalledOrNeutral(notices, s_NeutralGalaxySelectionNotices);
    }
    void Galaxy::SetTutorialNotices(GalaxyTutorialNotices* notices)
    {
        m_pTutorialNotices = InstalledOrNeutral<GalaxyTutorialNotices>(notices, m_Tutorial);
    }
    void Galaxy::SetViewData(GalaxyViewData* viewData)
    {
        m_pViewData = InstalledOrNeutral(viewData, s_NeutralGalaxyViewData);
    }

    Galaxy::~Galaxy()
    {
        CheckIsEmpty();
        if (s_pRunningGalaxy == this)
        {
            s_pRunningGalaxy = nullptr;
        }
        // A load that never resolved its pointers must not call a galaxy that went.
        if (g_EntityArchive.GetPostLoadHook() == this)
        {
            g_EntityArchive.SetPostLoadHook(nullptr);
        }
    }

    GalaxyContents& Galaxy::MakeContents() const
    {
        // Made at first reach, a const one too (the player system): the
        // contents are the galaxy's own, its systems act on it.
        m_pContents = std::make_unique<GalaxyContents>(const_cast<Galaxy&>(*this));
        return *m_pContents;
    }

    void Galaxy::CheckIsEmpty() const
    {
        VerifyText(!m_IsStartedUp, u"m_IsStartedUp == false");
        VerifyText(m_NextEntityID == 0, u"m_NextEntityID == 0");
        if (m_pContents != nullptr)
        {
            for (int i = 0; i < EntityType::EnumSize; ++i)
            {
                VerifyText(m_pContents->typeLists[i].Size() == 0, u"m_EntityListOfType.At(i).Size() == 0");
            }
        }
    }

    void Galaxy::StartUpSystems()
    {
        CheckIsEmpty();
        if (!VerifyText(!m_IsStartedUp, u"!m_IsStartedUp"))
        {
            return;
        }
        VerifyText(GetContents().systems.IsEmpty(), u"m_AntiMatterPoolList.Size() == 0");
        m_IsStartedUp = true;
        g_MusicSystem.ResetForNewGame();
        m_pTutorialNotices->OnGalaxyStartup();
        GetContents().systems.pirateRaids.Start();
        GetContents().systems.ResetMarket();
        g_Settings.AddCallback(this);
    }

    void Galaxy::Startup(const GalaxySetup& setup)
    {
        // A second start-up is reported (StartUpSystems) and changes nothing.
        const bool wasStartedUp = m_IsStartedUp;
        if (!wasStartedUp)
        {
            m_GalaxySetup = setup;
        }
        StartUpSystems();
        if (wasStartedUp)
        {
            return;
        }
        GalaxyGenerator generator(*this);
        if (!generator.Generate(m_GalaxySetup))
        {
            // Nothing was made: the galaxy goes back to where it stood.
            m_IsStartedUp = false;
            g_Settings.RemoveCallback(this);
            m_pTutorialNotices->OnGalaxyShutdown();
            ReportError(u"The galaxy was not started: it has no scenario to be built from.\n");
            return;
        }
        GetContents().systems.pipClouds.StartUp();
        g_SoundSystem.SetMovingSoundUpdater(&GetContents().systems.soundPositions);
        // The bodies are known now: the first route search allocates nothing,
        // nor does the first tick size the computer players' searches or
        // fault in the move segments' first page.
        GetPathFinder().ResizeOpenNodes();
        GetContents().systems.ai.ReservePlayerSearches();
        IMove::PrepareSegmentPool();
    }

    void Galaxy::FreeContents()
    {
        if (!VerifyText(!m_IsStartedUp, u"!m_IsStartedUp"))
        {
            return;
        }
        CheckIsEmpty();
        m_pContents.reset();
    }

    void Galaxy::Shutdown(bool isQuitting)
    {
        if (!VerifyText(m_IsStartedUp, u"m_IsStartedUp"))
        {
            return;
        }
        m_IsStartedUp = false;
        g_Settings.RemoveCallback(this);
        g_SoundSystem.SetMovingSoundUpdater(nullptr);
        GalaxyContents& contents = GetContents();
        FlushCreatedEntities();
        ProcessReleases();
        m_NextEntityID = 0;
        // Owned entities (weapons, buffs, modules, squads) go with their owners' releases.
        for (EntityType::Enum type : SHUTDOWN_RELEASE_ORDER)
        {
            ReleaseAllEntitiesOfType(type);
        }
        // A galaxy started without its pip clouds (the test world) has no node to release.
        if (contents.systems.pipClouds.GetHyperspaceNode() != nullptr)
        {
            contents.systems.pipClouds.ShutDown();
        }
        contents.systems.players.Shutdown(isQuitting);
        ProcessReleases();
        VerifyText(m_NextEntityID == 0, u"m_NextEntityID == 0");
        for (int i = 0; i < EntityType::EnumSize; ++i)
        {
            VerifyText(contents.typeLists[i].Size() == 0, u"m_EntityListOfType.At(entityType).Size() == 0");
        }
        m_GalaxySetup = GalaxySetup();
        m_pTutorialNotices->OnGalaxyShutdown();
        contents.systems.Reset();
        m_IsPlanetLost = false;
        m_LostPlanetPlayerIndex = -1;
        // Every raid mission went with the players' releases.
        contents.systems.pirateRaids.CheckReleased();
        g_SkyboxRenderer.ReleaseBackdrop();
    }

    void Galaxy::ReleaseAllEntitiesOfType(EntityType::Enum type)
    {
        for (Entity* entity : GetContents().typeLists[type])
        {
            if (VerifyText(entity != nullptr, u"entity != NULL") && !IsEntityBeingReleased(*entity))
            {
                ReleaseEntity(*entity);
            }
        }
        ProcessReleases();
    }

    void Galaxy::Update()
    {
        if (m_IsLoadScreenStopPending)
        {
            m_IsLoadScreenStopPending = false;
            m_pGameOptions->StopLoadScreen();
        }
        if (!m_IsStartedUp)
        {
            return;
        }
        GalaxyContents& contents = GetContents();
        VerifyText(contents.createdEntities.Size() == 0, u"m_CreatedEntities.Size() == 0");
        VerifyText(contents.releasedEntities.Size() == 0, u"m_ReleasedEntities.Size() == 0");
        // Routes asked for during the tick are cached for the tick.
        GetPathFinder().SetUpdating(true);
        m_IsInTick = true;
        contents.systems.Update(g_TimeSystem.GetGameTimeTick());
        contents.systems.DetachDeadEntities();
        FlushCreatedEntities();
        ProcessReleases();
        contents.systems.MakeRoom();
        m_IsInTick = false;
        GetPathFinder().SetUpdating(false);
    }

    unsigned int Galaxy::GetSensorFrame() const
    {
        return m_pContents != nullptr ? m_pContents->systems.sensors.GetLastUpdateFrame() : 0;
    }

    void Galaxy::UpdateVisibility()
    {
        if (m_pContents != nullptr)
        {
            m_pContents->systems.sensors.UpdateVisibility();
        }
    }

    int Galaxy::GetActivePlayerIndex() const
    {
        const PlayerSystem* players = GetPlayerSystem();
        return players != nullptr ? players->GetActivePlayerIndex() : -1;
    }

    bool Galaxy::IsFullVisibilityEnabled() const { return SensorSystem::IsFullVisibilityEnabled(*this); }

    bool Galaxy::IsVisibleToActivePlayer(const Entity& entity) const
    {
        return SensorSystem::IsVisibleToActivePlayer(*this, entity);
    }

    GalaxySystems* Galaxy::GetSystems() const
    {
        return m_pContents != nullptr ? &m_pContents->systems : nullptr;
    }

    void Galaxy::SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int playerIndex, Entity& gravityWell,
                            float minFleetPoints, float maxFleetPoints, float scale, float arrivalDelay,
                            int hyperspaceSpawnType)
    {
        ShipSpawner::Spawn(ships, nullptr, &gravityWell, playerIndex, minFleetPoints, maxFleetPoints, scale,
                           arrivalDelay, hyperspaceSpawnType);
    }

    void Galaxy::SpawnRebellion(const RebellionInfo& info, int rebelPlayerIndex, Entity& planet)
    {
        ShipSpawner::Spawn(info.spawnShips, nullptr, &planet, rebelPlayerIndex, info.spawnShips.minFleetPoints,
                           info.spawnShips.maxFleetPoints, 1.0f, info.strength, HyperspaceSpawnType::Rebellion);
    }

    Market* Galaxy::GetMarket() const
    {
        // A galaxy without the constants' "marketDef" has no market to trade at.
        const GameplayConstants* constants = m_pGameOptions->GetGameplayConstants();
        if (m_pContents == nullptr || constants == nullptr || constants->GetMarketDef() == nullptr)
        {
            return nullptr;
        }
        return &m_pContents->systems.market;
    }

    PirateRaidSystem* Galaxy::GetPirateRaidSystem() const
    {
        // A galaxy without the constants' "pirateRaidDef" has no pirate raids.
        const GameplayConstants* constants = m_pGameOptions->GetGameplayConstants();
        if (m_pContents == nullptr || constants == nullptr || constants->GetPirateRaidDef() == nullptr)
        {
            return nullptr;
        }
        return &m_pContents->systems.pirateRaids;
    }

    MarketStats* Galaxy::GetMarketStats() const
    {
        return m_pContents != nullptr ? &m_pContents->systems.marketStats : nullptr;
    }

    Entity* Galaxy::CreateEntity(const EntityDefName& name)
    {
        if (!VerifyText(m_IsStartedUp || m_IsInReadContents, u"m_IsStartedUp || m_isInReadContents"))
        {
            return nullptr;
        }
        Entity* entity = m_pEntityPool != nullptr ? m_pEntityPool->CreateEntity(name) : nullptr;
        if (!VerifyText(entity != nullptr, u"entity != NULL"))
        {
            return nullptr;
        }
        EntityDef* def = entity->GetDef();
        if (def != nullptr)
        {
            ++def->instanceCount;
        }
        AddCreatedEntity(*entity, def != nullptr ? def->type : EntityType::Invalid);
        // While reading, the reader sets both from the archive.
        if (!m_IsInReadContents)
        {
            entity->SetGalaxy(this);
            entity->SetEntityID(m_NextEntityID++);
        }
        return entity;
    }

    void Galaxy::AddCreatedEntity(Entity& entity, EntityType::Enum type)
    {
        GalaxyContents& contents = GetContents();
        bool isNew = false;
        GalaxyContents::Record& record = contents.records.Insert(&entity, &isNew);
        if (!VerifyText(isNew, u"the entity is in the galaxy already"))
        {
            return;
        }
        record.entity = &entity;
        record.type = type;
        record.isCreated = true;
        record.createdPosition = contents.createdEntities.Insert(contents.createdEntities.End(), &entity);
    }

    void Galaxy::ReleaseEntity(Entity& entity)
    {
        GalaxyContents& contents = GetContents();
        GalaxyContents::Record* found = contents.records.Find(&entity);
        if (!VerifyText(found != nullptr, u"the released entity is in the galaxy") || found->isBeingReleased)
        {
            return;
        }
        found->isBeingReleased = true;
        contents.releasedEntities.PushBack(&entity);
    }

    bool Galaxy::IsEntityBeingReleased(const Entity& entity) const
    {
        if (m_pContents == nullptr)
        {
            return false;
        }
        const GalaxyContents::Record* found = m_pContents->records.Find(&entity);
        return found != nullptr && found->isBeingReleased;
    }

    int Galaxy::GetCreatedEntityCount() const
    {
        return m_pContents != nullptr ? m_pContents->createdEntities.Size() : 0;
    }

    int Galaxy::GetReleasedEntityCount() const
    {
        return m_pContents != nullptr ? m_pContents->releasedEntities.Size() : 0;
    }

    void Galaxy::FlushCreatedEntities()
    {
        RegisterCreatedEntities();
        GetContents().systems.buffs.FlushAddedBuffs();
        // What a set-up or a load registers gets its room here, where no
        // tick is timed: the first tick would otherwise grow every table the
        // set-up filled (the wells' indexes, the target notes) on fresh pages.
        if (m_IsStartedUp && !m_IsInTick)
        {
            GetContents().systems.MakeRoom();
            GetContents().systems.buffs.SortInNotedOutsideTick();
        }
    }

    void Galaxy::RegisterCreatedEntities()
    {
        GalaxyContents& contents = GetContents();
        // Entities created while others register (a carrier's squads) are
        // registered in this flush too; each leaves the list before it
        // registers, so a flush asked for meanwhile never registers it twice.
        while (!contents.createdEntities.IsEmpty())
        {
            Entity* entity = *contents.createdEntities.Begin();
            contents.createdEntities.PopFront();
            if (!contents.createdEntities.IsEmpty())
            {
                LoadAhead(contents, **contents.createdEntities.Begin());
            }
            AddEntityToSystems(*entity);
        }
    }

    void Galaxy::AddEntityToSystems(Entity& entity)
    {
        GalaxyContents& contents = GetContents();
        // One look-up serves the whole registration: the record leaves the
        // created state here too.
        GalaxyContents::Record& record = contents.records.Insert(&entity);
        record.isCreated = false;
        if (!VerifyText(record.type >= 0 && record.type < EntityType::EnumSize, u"i < MAX_SIZE"))
        {
            record.type = EntityType::Ability;
        }
        EntityList& typeList = contents.typeLists[record.type];
        record.typePosition = typeList.Insert(typeList.End(), &entity);
        record.isRegistered = true;
        record.registration = contents.nextRegistration++;
        contents.registeredByID.emplace(entity.GetEntityID(), &record);
        if (IOrbitBody* orbitBody = entity.GetIOrbitBodyPtr())
        {
            orbitBody->OnAddedToGalaxy();
        }
        contents.systems.AddEntityToSystems(entity);
    }

    void Galaxy::RemoveEntityFromSystems(Entity& entity, bool released)
    {
        GetContents().systems.RemoveEntityFromSystems(entity, released);
    }

    void Galaxy::DetachReleasedEntity(Entity& entity)
    {
        GalaxyContents& contents = GetContents();
        GalaxyContents::Record& record = contents.records.Insert(&entity);
        if (record.isRegistered)
        {
            UnregisterGalaxyEntity(contents, entity, record);
        }
        RemoveEntityFromSystems(entity, true);
        if (IRelease* release = entity.GetIReleasePtr())
        {
            release->Release();
        }
        // The weapons are entities of their own that name their owner: they
        // go with it, whatever its type lets go of on its own (a fighter
        // lets go of nothing), or they would outlive it.
        if (IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr())
        {
            weapons->ReleaseWeapons();
        }
        // A container's pip clouds are its own: they go with it (a star's,
        // a planet's and the hyperspace node's at the shut-down; a fleet's
        // went with its last ship), released in this flush.
        if (IPipCloudContainer* holder = entity.GetIPipCloudContainerPtr())
        {
            holder->GetPipCloudContainer().ReleasePipClouds();
        }
    }

    void Galaxy::ProcessReleases()
    {
        GalaxyContents& contents = GetContents();
        // A loop where one might recurse: a long chain of owners releasing
        // owners must not deepen the stack.
        while (!contents.releasedEntities.IsEmpty())
        {
            // Entities released while others detach are walked too.
            for (auto i = contents.releasedEntities.Begin(); i != contents.releasedEntities.End(); ++i)
            {
                auto next = i;
                if (++next != contents.releasedEntities.End())
                {
                    LoadAhead(contents, **next);
                }
                DetachReleasedEntity(**i);
            }
            // The batch is a plain copy: list nodes for it would be taken
            // from the pool and given back for every entity released.
            std::vector<Entity*> batch;
            batch.swap(contents.releaseBatch);
            batch.assign(contents.releasedEntities.begin(), contents.releasedEntities.end());
            contents.releasedEntities.Clear();
            for (size_t i = 0; i < batch.size(); ++i)
            {
                Entity* entity = batch[i];
                if (i + 1 < batch.size())
                {
                    contents.records.Prefetch(batch[i + 1]);
                }
                const GalaxyContents::Record* found = contents.records.Find(entity);
                if (found == nullptr)
                {
                    continue;
                }
                // Released before its flush: reported, and it leaves the
                // created list too, which would register it after its destruction.
                if (!VerifyText(!found->isCreated, u"!m_CreatedEntities.Contains(*i)"))
                {
                    contents.createdEntities.Erase(found->createdPosition);
                }
                // A destruction that asks for this entity's release again finds
                // it marked and lists nothing, so no list holds it afterwards.
                DestroyEntity(*entity);
                contents.records.Erase(entity);
            }
            batch.clear();
            contents.releaseBatch.swap(batch);
        }
    }

    void Galaxy::DestroyEntity(Entity& entity)
    {
        if (VerifyText(m_pEntityPool != nullptr, u"an entity of the pool"))
        {
            m_pEntityPool->DestroyEntity(&entity);
        }
    }

    Entity* Galaxy::GetEntityByID(int entityID) const
    {
        const GalaxyContents::Record* record = FindRegisteredRecord(m_pContents.get(), entityID);
        return record != nullptr && !record->isBeingReleased ? record->entity : nullptr;
    }

    Entity* Galaxy::FindRegisteredEntity(int entityID) const
    {
        const GalaxyContents::Record* record = FindRegisteredRecord(m_pContents.get(), entityID);
        return record != nullptr ? record->entity : nullptr;
    }

    std::vector<Entity*> Galaxy::GetRegisteredEntities() const
    {
        std::vector<Entity*> entities;
        if (m_pContents == nullptr)
        {
            return entities;
        }
        for (const EntityList& list : m_pContents->typeLists)
        {
            for (Entity* entity : list)
            {
                entities.push_back(entity);
            }
        }
        const auto& records = m_pContents->records;
        std::sort(entities.begin(), entities.end(), [&records](const Entity* a, const Entity* b) {
            return records.Find(a)->registration < records.Find(b)->registration;
        });
        return entities;
    }

    const EntityList* Galaxy::GetEntityListOfType(EntityType::Enum type) const
    {
        if (m_pContents == nullptr || type < 0 || type >= EntityType::EnumSize)
        {
            return nullptr;
        }
        return &m_pContents->typeLists[type];
    }

    uint64_t Galaxy::GetTypeListOrder(const Entity* entity, EntityType::Enum type) const
    {
        if (m_pContents == nullptr)
        {
            return 0;
        }
        const GalaxyContents::Record* found = m_pContents->records.Find(entity);
        if (found == nullptr || !found->isRegistered || found->type != type)
        {
            return 0;
        }
        // Registration appends to the type list, so its count is the list's order.
        return found->registration + 1;
    }

    const EntityList* Galaxy::GetOrbitBodyEntities() const
    {
        return m_pContents != nullptr ? &m_pContents->systems.orbit.GetOrbitBodies() : nullptr;
    }

    const EntityList* Galaxy::GetShipsInHyperspace() const
    {
        return m_pContents != nullptr ? &m_pContents->systems.orbit.GetShipsInHyperspace() : nullptr;
    }

    Entity* Galaxy::FindNearestEntity(const EntityList& entities, const GalaxyPosition& position)
    {
        Entity* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Entity* entity : entities)
        {
            const ISpatial* spatial = entity->GetISpatialPtr();
            if (!Verify(spatial != nullptr))
            {
                continue;
            }
            const float distance = position.GetVectorTo(spatial->GetPosition()).GetLength();
            if (distance < best)
            {
                best = distance;
                nearest = entity;
            }
        }
        return nearest;
    }

    Entity* Galaxy::FindNearestStar(const GalaxyPosition& position) const
    {
        const EntityList* stars = GetEntityListOfType(EntityType::Star);
        return stars != nullptr ? FindNearestEntity(*stars, position) : nullptr;
    }

    void Galaxy::PrintEntityCounts(DebugTextRender::StringList& lines) const
    {
        for (int i = 0; i < EntityType::EnumSize; ++i)
        {
            const EntityList* list = GetEntityListOfType(EntityType::Enum(i));
            DebugTextRender::PrintWithColors(lines, u"Type: %s | Count: %d", EntityTypeToString(i),
                                             list != nullptr ? list->Size() : 0);
        }
    }

    void Galaxy::OnSettingChanged(int index)
    {
        if (m_IsInReadContents ||
            (index != Settings::Index::UseColoredSkybox && index != Settings::Index::UseDeepSpaceSkybox))
        {
            return;
        }
        if (const EntityList* stars = GetEntityListOfType(EntityType::Star))
        {
            for (Entity* star : *stars)
            {
                if (IStar* s = star->GetIStarPtr())
                {
                    s->ChooseSkybox(false);
                }
            }
        }
    }

    Entity* Galaxy::GetPlayer(int playerIndex) const
    {
        const PlayerSystem* players = GetPlayerSystem();
        return players != nullptr && playerIndex >= 0 && playerIndex < players->GetAllPlayersCount()
                   ? players->GetAnyPlayer(playerIndex)
                   : nullptr;
    }

    int Galaxy::GetPlayerCount() const
    {
        const PlayerSystem* players = GetPlayerSystem();
        return players != nullptr ? players->GetAllPlayersCount() : 0;
    }

    const EntityList* Galaxy::GetPlayerEntities() const { return GetEntityListOfType(EntityType::Player); }

    PlayerSystem* Galaxy::GetPlayerSystem() const
    {
        // The game hands the player system its setup before the galaxy
        // starts up and builds its players.
        return &GetContents().systems.players;
    }

    void Galaxy::OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex)
    {
        // An entity created and not yet registered (a carrier's new fighter
        // takes its owner there) is in no system's list and no lookup finds
        // it, so no attacker can hold it: the attackers are not asked.
        GalaxyContents& contents = GetContents();
        const GalaxyContents::Record* found = contents.records.Find(&entity);
        const bool isWaitingForRegistration = found != nullptr && found->isCreated;
        contents.systems.OnEntityOwnerChanged(entity, oldPlayerIndex, !isWaitingForRegistration);
        // An orbit body's child is filed again by every player's knowledge
        // of the body, under its new owner.
        const IChild* child = entity.GetIChildPtr();
        const Entity* parent = child != nullptr ? child->GetParent() : nullptr;
        const IOrbitBody* body = parent != nullptr ? parent->GetIOrbitBodyPtr() : nullptr;
        if (AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr)
        {
            knowledge->OnEntityRemoved(entity);
            knowledge->OnEntityAdded(entity);
        }
        // A mission's target planet must belong to its target player: an
        // open composer may hold one that no longer does.
        if (IsStartedUp() && entity.GetIPlanetPtr() != nullptr)
        {
            GetHudNotices().RevalidateCurrentMission();
        }
    }

    void Galaxy::OnEntityPhasedOut(Entity& entity)
    {
        GetContents().systems.OnEntityLostTargetability(entity);
    }

    void Galaxy::OnBuffAdded(Entity& container)
    {
        GetContents().systems.buffs.OnBuffAdded(container);
    }

    void Galaxy::AddDeadEntity(Entity& entity)
    {
        // One that dies as its release detaches it (a fighter its released
        // squad kills) has left the damage system already: listed now, it
        // would outlive its destruction.
        GalaxyContents& contents = GetContents();
        const GalaxyContents::Record* found = contents.records.Find(&entity);
        if (found != nullptr && found->isBeingReleased && !found->isRegistered)
        {
            return;
        }
        contents.systems.damage.AddDeadEntity(entity);
    }

    void Galaxy::SpawnDebris(Entity& entity)
    {
        GetContents().systems.debris.SpawnDebris(entity);
    }

    void Galaxy::AddShipInHyperspace(Entity& ship, Entity* destination)
    {
        GetContents().systems.orbit.AddShipInHyperspace(ship, destination);
    }

    void Galaxy::RemoveShipInHyperspace(Entity& ship, Entity& target)
    {
        GetContents().systems.orbit.RemoveShipInHyperspace(ship, &target);
    }

    void Galaxy::OnAllianceChangedAttackSystem()
    {
        if (m_pContents != nullptr)
        {
            m_pContents->systems.OnAllianceChangedAttackSystem();
        }
    }

    void Galaxy::OnAllianceChangedOrbitSystem()
    {
        if (m_pContents != nullptr)
        {
            m_pContents->systems.OnAllianceChangedOrbitSystem();
        }
    }

    void Galaxy::OnPlanetLostByBombing(int ownerPlayerIndex)
    {
        m_IsPlanetLost = true;
        m_LostPlanetPlayerIndex = ownerPlayerIndex;
    }

    AllPlayerOrbitBodyInfo* Galaxy::CreateAllPlayerOrbitBodyInfo(Entity& orbitBody)
    {
        EntityList players;
        for (int i = 0; i < GetPlayerCount(); ++i)
        {
            players.PushBack(GetPlayer(i));
        }
        AllPlayerOrbitBodyInfo* knowledge = new AllPlayerOrbitBodyInfo(&orbitBody);
        knowledge->Init(players);
        return knowledge;
    }

    int Galaxy::FindPath(EntityList& route, const PathFinderParams& params)
    {
        return GetPathFinder().FindPath(params, &route);
    }

    PathFinder& Galaxy::GetPathFinder()
    {
        if (m_pPathFinder == nullptr)
        {
            m_pPathFinder = std::make_unique<PathFinder>(*this);
        }
        return *m_pPathFinder;
    }

    OrbitBodyRingSearch& Galaxy::GetRingSearch()
    {
        if (m_pRingSearch == nullptr)
        {
            m_pRingSearch = std::make_unique<OrbitBodyRingSearch>();
        }
        return *m_pRingSearch;
    }
}
