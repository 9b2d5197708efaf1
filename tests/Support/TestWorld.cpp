#include "Support/TestWorld.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/GccWarnings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Core/GameStats.h"
#include "Game/Core/RebellionInfo.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Galaxy/DebrisCreation.h"
#include "Game/Galaxy/DebrisMeshes.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/MotionPasses.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Galaxy/ShutdownReleaseOrder.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include <cstdio>

namespace Kvar::Test
{
    namespace
    {
        // The type a test entity made from kinds is registered under: the
        // first kind that names a type, else one no system steps.
        EntityType::Enum WorldTypeOfKinds(unsigned kinds)
        {
            static constexpr struct
            {
                unsigned kind;
                EntityType::Enum type;
            } TYPES[] = {
                {TestKind::Star, EntityType::Star},
                {TestKind::Planet, EntityType::Planet},
                {TestKind::CapitalShip, EntityType::CapitalShip},
                {TestKind::Frigate, EntityType::Frigate},
                {TestKind::StarBase, EntityType::StarBase},
                {TestKind::ResourceAsteroid, EntityType::ResourceAsteroid},
                {TestKind::PlanetModule, EntityType::PlanetModuleStandard},
                {TestKind::Squad, EntityType::Squad},
                {TestKind::Fighter, EntityType::Fighter},
                {TestKind::Connection, EntityType::PlanetConnection},
                {TestKind::EntryVehicle, EntityType::EntryVehicle},
                {TestKind::Debris, EntityType::Debris},
                {TestKind::CannonShell, EntityType::CannonShell},
                {TestKind::SpaceMine, EntityType::SpaceMine},
                {TestKind::StarBaseUpgrade, EntityType::StarBaseUpgrade},
                {TestKind::CargoShip, EntityType::Frigate},
            };
            for (const auto& row : TYPES)
            {
                if ((kinds & row.kind) != 0)
                {
                    return row.type;
                }
            }
            return EntityType::Quest;
        }

        // A definition's type when it has one; a player part is a player.
        EntityType::Enum WorldTypeOf(const Entity& entity)
        {
            const EntityDef* def = entity.GetDef();
            if (def != nullptr && def->type >= 0 && def->type < EntityType::EnumSize)
            {
                return def->type;
            }
            if (entity.GetIPlayerPtr() != nullptr)
            {
                return EntityType::Player;
            }
            const TestEntity* test = dynamic_cast<const TestEntity*>(&entity);
            return test != nullptr ? WorldTypeOfKinds(test->GetKinds()) : EntityType::Quest;
        }
    }

    TestWorld::TestWorld(int playerCount, int seed)
        : m_pPreviousRunningGalaxy(Galaxy::GetRunningGalaxy())
        , m_PreviousGameTimeTick(g_TimeSystem.GetGameTimeTick())
        , m_PreviousGameSeconds(g_TimeSystem.GetGameSeconds())
    {
        for (int i = 0; i < playerCount; ++i)
        {
            m_Players.push_back(std::make_unique<TestPlayer>(i));
            m_Players.back()->SetGalaxy(this);
            // Saved pointers to players (buffs' spawner players) need IDs apart from the entities'.
            m_Players.back()->SetEntityID(PLAYER_ENTITY_ID + i);
            m_PlayerEntities.PushBack(m_Players.back().get());
        }
        g_Core.GetDeterministicRandomStream().Seed(seed);
        g_Core.GetRandomStream().Seed(seed + 1);
        SetGameTimeQuietly(0, 0.0);
        Galaxy::SetRunningGalaxy(this);
        SetGame(this);
        SetGameOptions(this);
        SetDebugSwitches(this);
        SetHudNotices(this);
        SetChatMessages(this);
        SetSelectionNotices(this);
        SetTutorialNotices(this);
        SetViewData(this);
        SetGameEventSystem(&m_GameEvents);
        SetCheckSumSystem(&m_SyncLog);
        StartUpSystems();
        SetNextEntityID(1);
    }

    TestWorld::~TestWorld()
    {
        {
            // A test states what its scene reports; the world's teardown
            // (and the players' shut-down, which announces the active
            // player's reset) is not part of any scene.
            ReportCapture quiet;
            ReleaseAll();
            Shutdown(false);
            quiet.TakeAll();
        }
        SetGameTimeQuietly(m_PreviousGameTimeTick, m_PreviousGameSeconds);
        Galaxy::SetRunningGalaxy(m_pPreviousRunningGalaxy);
    }

    void TestWorld::ReleaseAll()
    {
        FlushCreatedEntities();
        // The players' missions go as the player system's shut-down lets
        // them go, finished and released: a mission the galaxy released
        // while a player still lists it would leave that list dangling.
        if (const EntityList* players = GetPlayerEntities())
        {
            for (Entity* player : *players)
            {
                if (IPlayer* part = player->GetIPlayerPtr())
                {
                    part->PlayerAI::ReleaseReferences();
                }
            }
        }
        ProcessReleases();
        const std::vector<Entity*> entities = Entities();
        // The players' lists first, while modules still stand at their planets.
        for (Entity* entity : entities)
        {
            playerSystem.OnEntityReleased(*entity, 1);
        }
        // Squads, their owners and fighters let go of each other quietly:
        // nothing dies or is released while the world goes.
        for (Entity* entity : entities)
        {
            if (ISquad* squad = entity->GetISquadPtr())
            {
                squad->Forget();
            }
            if (IFighter* fighter = entity->GetIFighterPtr())
            {
                fighter->Forget();
            }
            if (ISquadOwner* owner = entity->GetISquadOwnerPtr())
            {
                owner->Forget();
            }
            // Planets and their modules let go of each other the same way.
            IPlanet* planet = entity->GetIPlanetPtr();
            if (PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr)
            {
                modules->ForgetModules();
            }
        }
        for (Entity* entity : entities)
        {
            IPlanetModule* module = entity->GetIPlanetModulePtr();
            if (module != nullptr && module->GetPlanet() != nullptr)
            {
                module->SetPlanet(nullptr);
            }
        }
        // The types the galaxy's shut-down releases, in its order.
        for (EntityType::Enum type : SHUTDOWN_RELEASE_ORDER)
        {
            for (Entity* entity : *GetEntityListOfType(type))
            {
                ReleaseEntity(*entity);
            }
            ProcessReleases();
        }
        // Then every other entity goes through the galaxy's release flush, until what
        // the releases make is gone too (a few rounds: wreckage makes no
        // wreckage). As at the galaxy's shut-down the units go before the
        // wells and bodies they stand in, the pip clouds after the
        // containers that hold them, and the players last: what goes first
        // may still ask for its well, its clouds or its player.
        const auto rank = [](const Entity* entity) {
            return entity->GetIPlayerPtr() != nullptr     ? 3
                   : entity->GetIPipCloudPtr() != nullptr ? 2
                   : entity->GetIParentPtr() != nullptr   ? 1
                                                          : 0;
        };
        int rounds = 0;
        for (std::vector<Entity*> all = Entities(); !all.empty() && Verify(rounds++ < 12); all = Entities())
        {
            int lowest = 3;
            for (const Entity* entity : all)
            {
                lowest = std::min(lowest, rank(entity));
            }
            for (Entity* entity : all)
            {
                if (rank(entity) == lowest)
                {
                    ReleaseEntity(*entity);
                }
            }
            ProcessReleases();
        }
    }

    TestEntity& TestWorld::Create(unsigned kinds, float mass)
    {
        return CreateWithID(kinds, mass, GetNextEntityID());
    }

    TestEntity& TestWorld::Create(unsigned kinds, TestEntityDefinitionParts& sharedParts)
    {
        return static_cast<TestEntity&>(Add(std::make_unique<TestEntity>(kinds, sharedParts), GetNextEntityID()));
    }

    TestEntity& TestWorld::CreateWithID(unsigned kinds, float mass, int entityID)
    {
        return static_cast<TestEntity&>(Add(std::make_unique<TestEntity>(kinds, mass), entityID));
    }

    Entity* TestWorld::Create(const char16_t* definitionName)
    {
        return CreateWithID(definitionName, GetNextEntityID());
    }

    Entity* TestWorld::CreateWithID(const char16_t* definitionName, int entityID)
    {
        if (!VerifyText(g_EntitySystem != nullptr, u"no definitions are loaded"))
        {
            return nullptr;
        }
        const int index = g_EntitySystem->FindManifestIndex(definitionName);
        EntityDef* def = index != -1 ? g_EntitySystem->GetManifest(index).def : nullptr;
        if (!VerifyText(def != nullptr, u"no definition of that name"))
        {
            return nullptr;
        }
        Entity* entity = EntityClassFactory::Create(*def);
        if (!VerifyText(entity != nullptr, u"the definition's type has no class"))
        {
            return nullptr;
        }
        return &Add(std::unique_ptr<Entity>(entity), entityID);
    }

    Entity& TestWorld::Add(std::unique_ptr<Entity> entity, int entityID)
    {
        // The galaxy holds it from now on; DestroyEntity gives it back to the heap.
        Entity& added = *entity.release();
        added.SetEntityID(entityID);
        added.SetGalaxy(this);
        SetNextEntityID(std::max(GetNextEntityID(), entityID + 1));
        if (added.GetIPlayerPtr() != nullptr)
        {
            m_PlayerEntities.PushBack(&added);
        }
        AddCreatedEntity(added, WorldTypeOf(added));
        if (!DefersRegistration())
        {
            RegisterCreatedEntities();
        }
        return added;
    }

    bool TestWorld::StartUp(const GalaxySetup& setup)
    {
        GalaxyGenerator generator(*this);
        return generator.Generate(setup);
    }

    void TestWorld::ProcessReleases()
    {
        // A test entity killed by hand (isDead) never reached the damage
        // system's dead list, where the release of a dead one looks for it.
        for (Entity* entity : Entities())
        {
            const IDamage* damage = entity->GetIDamagePtr();
            if (damage != nullptr && damage->IsDead() && dynamic_cast<TestEntity*>(entity) != nullptr &&
                IsEntityBeingReleased(*entity) && !DeadEntities().Contains(entity))
            {
                AddDeadEntity(*entity);
            }
        }
        const bool defers = m_DefersRegistration;
        m_DefersRegistration = true;
        Galaxy::ProcessReleases();
        m_DefersRegistration = defers;
        if (!defers)
        {
            RegisterCreatedEntities();
        }
    }

    const EntityList& TestWorld::DeadEntities() const { return GetSystems()->damage.GetDeadEntities(); }

    AllPlayerOrbitBodyInfo& TestWorld::Knowledge(Entity& orbitBody)
    {
        return *orbitBody.GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo();
    }

    void TestWorld::RebuildAttackableLists()
    {
        for (Entity* entity : Entities())
        {
            const IOrbitBody* body = entity->GetIOrbitBodyPtr();
            if (AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr)
            {
                knowledge->RebuildAttackableLists();
            }
        }
    }

    void TestWorld::Tick()
    {
        m_DefersRegistration = true;
        BuffStep(0.01f);
        DamageStep(0.01f);
        DebrisStep();
        m_DefersRegistration = false;
        FlushCreatedEntities();
        ProcessReleases();
        ++m_TickCount;
        g_TimeSystem.AdvanceGameTime();
    }

    void TestWorld::TickUntil(double seconds)
    {
        while (g_TimeSystem.GetGameSeconds() + 0.005 < seconds)
        {
            Tick();
        }
    }

    void TestWorld::BuffStep(float timeStep)
    {
        BuffSystem& buffs = GetSystems()->buffs;
        buffs.FlushAddedBuffs();
        buffs.Update(timeStep);
    }

    bool TestWorld::TakesDamageSteps(const Entity& entity)
    {
        if (entity.GetIDamagePtr() == nullptr)
        {
            return false;
        }
        const TestEntity* test = dynamic_cast<const TestEntity*>(&entity);
        return test == nullptr || (test->GetKinds() & TestKind::Damage) != 0;
    }

    void TestWorld::DamageStep(float timeStep)
    {
        // Every entity each step, where the tick table spreads the updates
        // over the ticks: the tests ask for one step of each.
        for (Entity* entity : Entities())
        {
            if (TakesDamageSteps(*entity))
            {
                entity->GetIDamagePtr()->FastUpdate();
                entity->GetIDamagePtr()->SlowUpdate();
            }
        }
        // The dead play out their deaths (debris, then their release) while
        // still in their gravity wells; then they leave the living-only systems.
        GalaxySystems& systems = *GetSystems();
        for (Entity* entity : systems.damage.GetDeadEntities())
        {
            entity->GetIDamagePtr()->UpdateDead(timeStep);
        }
        systems.DetachDeadEntities();
    }

    void TestWorld::SpawnDebris(Entity& entity)
    {
        for (const char16_t* mesh : ChooseDebrisMeshes(entity))
        {
            std::string line = std::to_string(entity.GetEntityID()) + " ";
            for (const char16_t* c = mesh; *c != 0; ++c)
            {
                line += char(*c);
            }
            debris.push_back(line);
        }
        Galaxy::SpawnDebris(entity);
    }

    void TestWorld::DebrisStep()
    {
        // Every piece each tick, where the debris system looks at each once
        // every 50: the tests follow a piece's flight tick by tick.
        if (const EntityList* pieces = GetEntityListOfType(EntityType::Debris))
        {
            for (Entity* entity : *pieces)
            {
                if (IDebris* piece = entity->GetIDebrisPtr(); piece != nullptr && piece->Update())
                {
                    ReleaseEntity(*entity);
                }
            }
        }
    }

    void TestWorld::SquadStep(float elapsed)
    {
        // A test entity may become a squad owner after it was made and
        // registered: it joins the owners now (once).
        SquadSystem& squads = GetSystems()->squads;
        for (Entity* entity : Entities())
        {
            if (dynamic_cast<TestEntity*>(entity) != nullptr)
            {
                squads.AddEntity(*entity);
            }
        }
        // What the step makes (squads, fighters) registers after it, as in a tick.
        const bool defers = m_DefersRegistration;
        m_DefersRegistration = true;
        squads.Update(elapsed);
        m_DefersRegistration = defers;
        if (!defers)
        {
            RegisterCreatedEntities();
        }
    }

    void TestWorld::SquadLastKnownBasesStep() { GetSystems()->squads.UpdatePositions(); }

    Entity* TestWorld::CreateEntity(const EntityDefName& name)
    {
        // The test's finishing touches come before the registration, which
        // lists the entity by what it is.
        const bool defers = m_DefersRegistration;
        m_DefersRegistration = true;
        Entity* created = Create(name.GetText());
        if (created != nullptr && onCreated)
        {
            onCreated(*created);
        }
        m_DefersRegistration = defers;
        if (!DefersRegistration())
        {
            RegisterCreatedEntities();
        }
        return created;
    }

    void TestWorld::SpawnRebellion(const RebellionInfo& info, int rebelPlayerIndex, Entity& planet)
    {
        char strength[32];
        std::snprintf(strength, sizeof(strength), "%g", double(info.strength));
        rebellions.push_back(std::to_string(rebelPlayerIndex) + " " + std::to_string(planet.GetEntityID()) + " " +
                             strength);
        Galaxy::SpawnRebellion(info, rebelPlayerIndex, planet);
    }

    void TestWorld::NotifyTutorialEvent(int event, const EntityDefName& name, int playerIndex)
    {
        std::string line = std::to_string(event) + " ";
        for (const char16_t* c = name.GetText(); *c != 0; ++c)
        {
            line += char(*c);
        }
        tutorialEvents.push_back(line + " " + std::to_string(playerIndex));
        GetTutorial().NotifyTutorialEvent(event, name, playerIndex);
    }

    void TestWorld::NotifyTutorialPlayerEvent(int event, int playerIndex)
    {
        tutorialEvents.push_back(std::to_string(event) + "  " + std::to_string(playerIndex));
        GetTutorial().NotifyTutorialPlayerEvent(event, playerIndex);
    }

    void TestWorld::RaiseTutorialEvent(int event)
    {
        tutorialEvents.push_back(std::to_string(event) + "  -");
        GetTutorial().RaiseTutorialEvent(event);
    }

    int TestWorld::FindPath(EntityList& route, const PathFinderParams& params)
    {
        ++pathSearches;
        lastPathFailIfEnemyPlanetFound = params.failIfEnemyPlanetFound;
        if (findPath)
        {
            return findPath(route, params);
        }
        if (!isPathScripted)
        {
            return Galaxy::FindPath(route, params);
        }
        route.Clear();
        if (pathResult == PathFindResult::Success)
        {
            for (Entity* stop : pathRoute)
            {
                route.PushBack(stop);
            }
        }
        return pathResult;
    }

    void TestWorld::MotionStep(float dt, bool lookAhead)
    {
        EntityList all;
        for (Entity* entity : Entities())
        {
            all.PushBack(entity);
        }
        MotionPasses::RunMovementStep(all);
        MotionPasses::RunDynamicsPass(all, dt);
        for (Entity* entity : all)
        {
            if (entity->GetIOrbitBodyPtr() != nullptr)
            {
                MotionPasses::RunCollisionPass(*entity, lookAhead);
            }
        }
    }

    void TestWorld::OrderStep(float elapsed)
    {
        EntityList all;
        for (Entity* entity : Entities())
        {
            all.PushBack(entity);
        }
        MotionPasses::RunOrderStep(all, elapsed);
    }

    void TestWorld::EntryVehicleStep()
    {
        EntityList all;
        for (Entity* entity : Entities())
        {
            all.PushBack(entity);
        }
        MotionPasses::RunEntryVehicleStep(all, m_TickCount);
    }

    namespace
    {
        // What a test entity holds of an entity that goes.
        void ForgetInTestEntity(TestEntity& holder, Entity& entity, const EntityList& cargoShips)
        {
            if (&holder == &entity)
            {
                return;
            }
            if (IEntryVehicle* vehicle = holder.GetIEntryVehiclePtr())
            {
                vehicle->OnEntityReleased(entity);
            }
            // The cargo system tells the ships it listed; a test entity given
            // its cargo part after it was made hears it here.
            if (ICargoShip* cargo = holder.GetICargoShipPtr(); cargo != nullptr && !cargoShips.Contains(&holder))
            {
                cargo->OnEntityRemoved(entity);
            }
            if (ITradePort* port = holder.GetITradePortPtr())
            {
                port->GetCargoShipController().OnEntityRemoved(entity);
            }
            if (IRefinery* refinery = holder.GetIRefineryPtr())
            {
                refinery->GetCargoShipController().OnEntityRemoved(entity);
                refinery->GetResourceExtractors().RemoveIfPresent(&entity);
            }
            IStarBaseUpgrade* upgrade = holder.GetIStarBaseUpgradePtr();
            if (upgrade != nullptr && upgrade->GetStarBase() == &entity)
            {
                upgrade->SetStarBase(nullptr);
            }
        }
    }

    void TestWorld::OnEntityReleased(Entity& entity)
    {
        // What the game's classes let go of in their own release, which the
        // test doubles do not have: the test entities (vehicles, cargo ships
        // and their ports, upgrades) forget the entity. Any order will do:
        // the type lists as they stand, not the registration order (sorting
        // all entities at every release made a large world's end take
        // minutes).
        const EntityList& cargoShips = GetSystems()->cargo.GetCargoShips();
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            const EntityList* list = GetEntityListOfType(EntityType::Enum(type));
            if (list == nullptr)
            {
                continue;
            }
            for (Entity* other : *list)
            {
                if (TestEntity* holder = dynamic_cast<TestEntity*>(other))
                {
                    ForgetInTestEntity(*holder, entity, cargoShips);
                }
            }
        }
        // A test fleet or formation member leaves it while it still stands
        // in its well (the fleet may choose a new leader by well; an emptied
        // one stays: it may be in this very batch), as a game ship does in
        // its own release.
        if (dynamic_cast<TestEntity*>(&entity) != nullptr)
        {
            if (IFleetMember* member = entity.GetIFleetMemberPtr(); member != nullptr && member->GetFleet() != nullptr)
            {
                member->GetFleet()->GetIFleetPtr()->RemoveShip(&entity, false);
            }
            if (IFormationMember* member = entity.GetIFormationMemberPtr();
                member != nullptr && member->GetFormation() != nullptr)
            {
                member->GetFormation()->GetIFormationPtr()->RemoveShip(&entity, false);
            }
            if (IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr())
            {
                weapons->ReleaseWeapons();
            }
        }
    }

    void TestWorld::DestroyEntity(Entity& entity)
    {
        m_PlayerEntities.RemoveIfPresent(&entity);
        delete &entity;
    }

    Entity* TestWorld::Find(int entityID) const { return FindRegisteredEntity(entityID); }

    int TestWorld::GetPlayerCount() const
    {
        return std::max(int(m_Players.size()), playerSystem.GetAllPlayersCount());
    }

    std::string TestWorld::CaptureSyncLog()
    {
        m_SyncLog.text.clear();
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            for (const Entity* entity : *GetEntityListOfType(EntityType::Enum(type)))
            {
                if (const ICheckSum* checkSum = entity->GetICheckSumPtr())
                {
                    checkSum->WriteCheckSumText();
                }
            }
        }
        return m_SyncLog.text;
    }

    Entity* TestWorld::GetPlayer(int playerIndex) const
    {
        if (playerIndex >= 0 && playerIndex < int(m_Players.size()))
        {
            return m_Players[playerIndex].get();
        }
        // Players made through the player system.
        return playerIndex >= 0 && playerIndex < playerSystem.GetAllPlayersCount() ? playerSystem.GetAnyPlayer(playerIndex)
                                                                                  : nullptr;
    }

    void TestWorld::UpdateVisibility()
    {
        ++visibilityUpdates;
        Galaxy::UpdateVisibility();
        // Once a test started the galaxy's pip clouds.
        PipCloudContainerSystem& pipClouds = GetSystems()->pipClouds;
        if (pipClouds.GetHyperspaceNode() != nullptr)
        {
            pipClouds.Update();
        }
    }

    void TestWorld::OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex)
    {
        ownerChanges.push_back(std::to_string(entity.GetEntityID()) + ":" + std::to_string(oldPlayerIndex) + "->" +
                               std::to_string(entity.GetIPlayerOwnedPtr()->GetPlayerIndex()));
        // The galaxy's owner-change step tells the players (GetPlayerSystem).
        Galaxy::OnEntityOwnerChanged(entity, oldPlayerIndex);
    }

    void TestWorld::WriteUndefinedEntity(Archive& archive, Entity& entity)
    {
        const TestEntity* made = dynamic_cast<const TestEntity*>(&entity);
        if (!VerifyText(made != nullptr, u"an entity without definition is made from kinds"))
        {
            return;
        }
        unsigned kinds = made->GetKinds();
        float mass = made->rigidBodyDefinition.GetMass();
        archive.WriteUnsignedInt(u"kinds", kinds);
        archive.WriteFloat(u"mass", mass);
    }

    Entity* TestWorld::CreateUndefinedEntity(Archive& archive)
    {
        unsigned kinds = 0;
        float mass = 1.0f;
        archive.ReadUnsignedInt(u"kinds", kinds);
        archive.ReadFloat(u"mass", mass);
        return archive.HasReadFailed() ? nullptr : &Create(kinds, mass);
    }

    void TestWorld::Read(Archive& archive)
    {
        Verify(Entities().empty());
        {
            // A saved game is read into a stopped galaxy; the stop of the
            // empty world is no part of any scene.
            ReportCapture quiet;
            Shutdown(false);
            quiet.TakeAll();
        }
        // Inside a saved game the reader keeps the registry and resolves the
        // pointers once every part is read; a world read alone does both.
        const bool isInsideSavedGame = g_EntityArchive.GetUIDMap() != nullptr;
        if (!isInsideSavedGame)
        {
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
        }
        // The world's own players are no part of its saved form: their
        // entities stand ready under their IDs.
        for (const std::unique_ptr<TestPlayer>& player : m_Players)
        {
            g_EntityArchive.RegisterEntity(player.get(), player->GetEntityID());
        }
        if (isInsideSavedGame)
        {
            Galaxy::Read(archive);
            return;
        }
        Galaxy::Read(archive);
        const bool isRead = !archive.HasReadFailed();
        if (isRead)
        {
            g_EntityArchive.ResolveFixups();
        }
        g_EntityArchive.DestroyUIDMap();
        if (isRead)
        {
            RecalculateDerivedState();
            RefreshEntityOwners();
        }
    }

    void TestWorld::RefreshBoundingSpheres()
    {
        for (Entity* entity : Entities())
        {
            if (ISpatial* spatial = entity->GetISpatialPtr())
            {
                spatial->RefreshBoundingSphere();
            }
        }
    }

    std::string TestWorld::CaptureGalaxyDump()
    {
        m_SyncLog.text.clear();
        DumpCheckSums();
        return m_SyncLog.text;
    }

    namespace
    {
        const std::string SAVES = "Pellimor Games/Quorvath/Save-SinglePlayer/";

        // A load announces the clock it sets, as every load of a saved game
        // does; every other report goes on to the test's own capture.
        class LoadClockLine final : public ReportHandler
        {
        public:
            LoadClockLine() : m_pTest(SetReportHandler(this)) {}
            ~LoadClockLine()
            {
                SetReportHandler(m_pTest);
                EXPECT_EQ(1, m_ClockLines) << "a load sets the clock once";
            }
            LoadClockLine(const LoadClockLine&) = delete;
            LoadClockLine& operator=(const LoadClockLine&) = delete;

            int Report(const char16_t* file, int line, const char16_t* text, bool isError) override
            {
                if (m_ClockLines == 0 && std::u16string_view(text).starts_with(u"TimeSystem: GameTime Set. [Tick="))
                {
                    ++m_ClockLines;
                    return 0;
                }
                return m_pTest != nullptr ? m_pTest->Report(file, line, text, isError) : 0;
            }

        private:
            ReportHandler* m_pTest;
            int m_ClockLines = 0;
        };
    }

    void ExpectSaveLoadSave(TestWorld& world, bool withGalaxyDump)
    {
        world.RefreshBoundingSpheres();
        const auto capture = [withGalaxyDump](TestWorld& of) {
            return withGalaxyDump ? of.CaptureGalaxyDump() : of.CaptureSyncLog();
        };
        const std::string syncLog = capture(world);
        // The saved game's own files, in a user folder of this call.
        TempFolder userData;
        ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
        ScopedSettings settings{Settings::Index::SavedGameFileFormat, Settings::Index::SaveStats};
        g_Settings.SetBool(Settings::Index::SaveStats, false);
        GameNetwork* const network = nullptr;
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, form == ArchiveForm::Binary ? 1 : 0);
            GameStats stats;
            GameSaveSystem saves{stats, network};
            ASSERT_TRUE(saves.Save(u"World", GameSaveType::SavedSinglePlayer, world, false));
            const std::string saved = userData.ReadBytes(SAVES + "World.save");

            TestWorld loaded(world.GetTestPlayerCount());
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            // A saved game starts with the setup its header names; the load
            // keeps the running game's.
            PlayerSetup setup;
            ASSERT_TRUE(loader.ReadSaveHeader(GameSaveType::SavedSinglePlayer, u"World", setup));
            loaded.GetPlayerSystem()->SetPlayerSetup(setup);
            {
                LoadClockLine clock;
                EXPECT_TRUE(loader.Load(u"World", GameSaveType::SavedSinglePlayer, loaded));
            }
            ASSERT_TRUE(loader.Save(u"Again", GameSaveType::SavedSinglePlayer, loaded, false));
            // Compared as a flag: a save is too long for a failure message.
            EXPECT_TRUE(userData.ReadBytes(SAVES + "Again.save") == saved);
            EXPECT_EQ(loaded.GetCheckSum(), world.GetCheckSum());
            EXPECT_EQ(capture(loaded), syncLog);
        }
    }

    void SetGameTimeQuietly(int tick, double seconds)
    {
        ReportCapture announcement;
        g_TimeSystem.SetGameTime(tick, seconds);
        announcement.TakeAll();
    }

    void TestWorld::SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int playerIndex, Entity& gravityWell,
                               float minFleetPoints, float maxFleetPoints, float scale, float arrivalDelay,
                               int hyperspaceSpawnType)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "spawn %d %d %g %g %g %d", playerIndex, gravityWell.GetEntityID(),
                      double(minFleetPoints), double(maxFleetPoints), double(arrivalDelay), hyperspaceSpawnType);
        creations.push_back(line);
        Galaxy::SpawnShips(ships, playerIndex, gravityWell, minFleetPoints, maxFleetPoints, scale, arrivalDelay,
                           hyperspaceSpawnType);
    }

}

namespace Kvar::Test
{
    void TestWorld::OnPlanetLostByBombing(int ownerPlayerIndex)
    {
        planetNotices.push_back("lost " + std::to_string(ownerPlayerIndex));
        Galaxy::OnPlanetLostByBombing(ownerPlayerIndex);
    }

    void TestWorld::AddChatSystemMessage(const char16_t* text)
    {
        planetNotices.push_back("chat " + Platform::ToUtf8(text));
    }

    void TestWorld::AddChatPlayerMessage(const char16_t* text, int playerIndex, ChatTextContext::Enum context)
    {
        chatPlayerMessages.push_back(std::to_string(playerIndex) + " " + std::to_string(int(context)) + " " +
                                     Platform::ToUtf8(text));
    }

    void TestWorld::PinInEmpireWindow(Entity& entity)
    {
        planetNotices.push_back("pin " + std::to_string(entity.GetEntityID()));
    }

    void TestWorld::SetPlanetElevatorPips(Entity& planet, const int* pipsPerSlot, int slotCount)
    {
        std::string line = "elevators " + std::to_string(planet.GetEntityID());
        for (int i = 0; i < slotCount; ++i)
        {
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            line += " " + std::to_string(pipsPerSlot[i]);
            KVAR_GCC_IGNORE_END
        }
        planetNotices.push_back(line);
    }

    void TestWorld::StepPlanetAsteroidField(Entity& planet, float seconds)
    {
        planetNotices.push_back("asteroids " + std::to_string(planet.GetEntityID()) + " " + std::to_string(seconds));
    }

    void TestWorld::StepPlanetDustClouds(Entity& planet)
    {
        planetNotices.push_back("dust " + std::to_string(planet.GetEntityID()));
    }
}
