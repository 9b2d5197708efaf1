#include "Support/TestWorld.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Core/RebellionInfo.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Galaxy/DebrisMeshes.h"
#include "Game/Galaxy/DebrisCreation.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Galaxy/MotionPasses.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <cstdio>

namespace Kvar::Test
{
    namespace
    {
        TestSavedState* SavedStateOf(Entity& entity) { return dynamic_cast<TestSavedState*>(&entity); }

        // The game's entity classes save and sum through their interfaces.
        uint32_t CheckSumOf(const Entity& entity)
        {
            if (const TestSavedState* state = dynamic_cast<const TestSavedState*>(&entity))
            {
                return state->GetCheckSum();
            }
            const ICheckSum* checkSum = entity.GetICheckSumPtr();
            return checkSum != nullptr ? checkSum->GetCheckSum() : 0u;
        }

        void WriteSyncLogOf(const Entity& entity)
        {
            if (const TestSavedState* state = dynamic_cast<const TestSavedState*>(&entity))
            {
                state->WriteSyncLog();
            }
            else if (const ICheckSum* checkSum = entity.GetICheckSumPtr())
            {
                checkSum->WriteCheckSumText();
            }
        }

        // A made entity's definition name; empty for one made from its kinds.
        const char16_t* DefinitionNameOf(const Entity& entity)
        {
            const EntityDef* def = entity.GetDef();
            return def != nullptr ? def->name.GetText() : u"";
        }

        // Setting the game time is announced; the world's tests do not test that.
        void SetGameTime(int tick, double seconds)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, seconds);
            announcement.TakeAll();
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
        SetGameTime(0, 0.0);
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
    }

    TestWorld::~TestWorld()
    {
        // Squads, their owners and fighters let go of each other quietly:
        // nothing dies or is released while the world goes.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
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
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            IPlanetModule* module = entity->GetIPlanetModulePtr();
            if (module != nullptr && module->GetPlanet() != nullptr)
            {
                module->SetPlanet(nullptr);
            }
        }
        // The players' lists first, while modules still stand at their planets.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            playerSystem.OnEntityReleased(*entity, 1);
        }
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            const IChild* child = entity->GetIChildPtr();
            if (child != nullptr && child->GetParent() != nullptr)
            {
                if (IParent* parent = child->GetParent()->GetIParentPtr())
                {
                    parent->RemoveChild(entity.get());
                }
            }
            if (IOrbitBody* orbitBody = entity->GetIOrbitBodyPtr())
            {
                orbitBody->GetIncomingHyperspacers().Clear();
            }
        }
        // Buff owners go before the buffs: their containers let go of every
        // buff, merged or not, which can then go.
        for (size_t i = m_Entities.size(); i-- > 0;)
        {
            if (m_Entities[i]->GetIBuffPtr() == nullptr)
            {
                EffectSystems::OnEntityRemoved(*m_Entities[i], EffectSystems::REMOVAL_KIND_RELEASE);
                m_Entities[i].reset();
            }
        }
        while (!m_Entities.empty())
        {
            if (m_Entities.back() != nullptr)
            {
                EffectSystems::OnEntityRemoved(*m_Entities.back(), EffectSystems::REMOVAL_KIND_RELEASE);
            }
            m_Entities.pop_back();
        }
        m_Releases.clear();
        SetGameTime(m_PreviousGameTimeTick, m_PreviousGameSeconds);
        Galaxy::SetRunningGalaxy(m_pPreviousRunningGalaxy);
    }

    TestEntity& TestWorld::Create(unsigned kinds, float mass)
    {
        return CreateWithID(kinds, mass, m_NextEntityID);
    }

    TestEntity& TestWorld::CreateWithID(unsigned kinds, float mass, int entityID)
    {
        return static_cast<TestEntity&>(Add(std::make_unique<TestEntity>(kinds, mass), entityID));
    }

    Entity* TestWorld::Create(const char16_t* definitionName)
    {
        return CreateWithID(definitionName, m_NextEntityID);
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
        Entity& added = *entity;
        added.SetEntityID(entityID);
        added.SetGalaxy(this);
        m_NextEntityID = std::max(m_NextEntityID, entityID + 1);
        m_Entities.push_back(std::move(entity));
        if (IOrbitBody* orbitBody = added.GetIOrbitBodyPtr())
        {
            orbitBody->OnAddedToGalaxy();
            m_OrbitBodyEntities.PushBack(&added);
        }
        if (added.GetIStarPtr() != nullptr)
        {
            m_StarEntities.PushBack(&added);
        }
        if (added.GetIPlanetPtr() != nullptr)
        {
            m_PlanetEntities.PushBack(&added);
        }
        if (added.GetIPlayerPtr() != nullptr)
        {
            m_PlayerEntities.PushBack(&added);
        }
        return added;
    }

    bool TestWorld::StartUp(const GalaxySetup& setup)
    {
        GalaxyGenerator generator(*this);
        return generator.Generate(setup);
    }

    Entity* TestWorld::Find(int entityID) const
    {
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (entity->GetEntityID() == entityID)
            {
                return entity.get();
            }
        }
        return nullptr;
    }

    AllPlayerOrbitBodyInfo& TestWorld::Knowledge(Entity& orbitBody)
    {
        return *orbitBody.GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo();
    }

    void TestWorld::RebuildAttackableLists()
    {
        for (const std::unique_ptr<Entity>& entity : m_Entities)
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
        BuffStep(0.01f);
        DamageStep(0.01f);
        DebrisStep();
        ReleaseQueued();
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
        // A container listed once per buff finds its added list empty after the first merge.
        for (Entity* container : m_ContainersWithAddedBuffs)
        {
            container->GetIBuffContainerPtr()->MergeAddedBuffs();
        }
        m_ContainersWithAddedBuffs.clear();
        for (size_t i = 0; i < m_Entities.size(); ++i)
        {
            if (IBuffContainer* container = m_Entities[i]->GetIBuffContainerPtr())
            {
                container->Update(timeStep);
            }
        }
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
        for (size_t i = 0; i < m_Entities.size(); ++i)
        {
            if (TakesDamageSteps(*m_Entities[i]))
            {
                m_Entities[i]->GetIDamagePtr()->FastUpdate();
                m_Entities[i]->GetIDamagePtr()->SlowUpdate();
            }
        }
        // The dead play out their deaths (debris, then their release) while
        // still in their gravity wells; then they are detached.
        const std::vector<Entity*> dead = m_DeadEntities;
        for (Entity* entity : dead)
        {
            entity->GetIDamagePtr()->UpdateDead(timeStep);
        }
        for (Entity* entity : dead)
        {
            IDamage* damage = entity->GetIDamagePtr();
            if (damage->IsGalaxyDetachPending())
            {
                if (IChild* child = entity->GetIChildPtr())
                {
                    if (Entity* parent = child->GetParent(); parent != nullptr && parent->GetIParentPtr() != nullptr)
                    {
                        parent->GetIParentPtr()->RemoveChild(entity);
                    }
                }
                damage->ClearGalaxyDetachPending();
                damage->OnDetachedFromGalaxy();
            }
        }
    }

    void TestWorld::AddDeadEntity(Entity& entity)
    {
        Verify(std::find(m_DeadEntities.begin(), m_DeadEntities.end(), &entity) == m_DeadEntities.end());
        Verify(entity.GetIDamagePtr() != nullptr && entity.GetIDamagePtr()->IsDead());
        m_DeadEntities.push_back(&entity);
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
            CreateDebrisPiece(*this, entity, mesh);
        }
    }

    void TestWorld::DebrisStep()
    {
        for (size_t i = 0; i < m_Entities.size(); ++i)
        {
            if (IDebris* piece = m_Entities[i]->GetIDebrisPtr(); piece != nullptr && piece->Update())
            {
                ReleaseEntity(*m_Entities[i]);
            }
        }
    }

    void TestWorld::ReleaseQueued()
    {
        std::vector<Entity*> releases;
        releases.swap(m_Releases);
        for (Entity* entity : releases)
        {
            Destroy(*entity);
        }
    }

    void TestWorld::SquadStep(float elapsed)
    {
        // Entities made during the step (squads, fighters) join from the next one.
        const size_t count = m_Entities.size();
        for (size_t i = 0; i < count; ++i)
        {
            ISquadOwner* owner = m_Entities[i] != nullptr ? m_Entities[i]->GetISquadOwnerPtr() : nullptr;
            if (owner != nullptr && owner->HasSquads())
            {
                owner->Update(elapsed);
            }
        }
        const size_t squads = m_Entities.size();
        for (size_t i = 0; i < squads; ++i)
        {
            Entity* entity = m_Entities[i].get();
            ISquad* squad = entity != nullptr ? entity->GetISquadPtr() : nullptr;
            if (squad == nullptr)
            {
                continue;
            }
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
            squad->DecayWithoutOwner(elapsed);
            squad->ExpireIllusionFighters();
            squad->UpdateParent();
        }
    }

    void TestWorld::SquadLastKnownBasesStep()
    {
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (ISquad* squad = entity != nullptr ? entity->GetISquadPtr() : nullptr)
            {
                squad->UpdateLastKnownBasis();
            }
        }
    }

    Entity* TestWorld::CreateEntity(const EntityDefName& name)
    {
        Entity* created = Create(name.GetText());
        if (created != nullptr && onCreated)
        {
            onCreated(*created);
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

    void TestWorld::AddShipInHyperspace(Entity& ship, Entity* destination)
    {
        m_ShipsInHyperspace.PushBackUnique(&ship);
        if (IChild* child = ship.GetIChildPtr())
        {
            child->SetParent(nullptr);
        }
        if (IOrbitBody* body = destination != nullptr ? destination->GetIOrbitBodyPtr() : nullptr)
        {
            body->GetIncomingHyperspacers().PushBackUnique(&ship);
        }
    }

    void TestWorld::RemoveShipInHyperspace(Entity& ship, Entity& target)
    {
        const bool listed = m_ShipsInHyperspace.Contains(&ship);
        VerifyText(listed, u"i != m_shipsInHyperspace.End()");
        m_ShipsInHyperspace.RemoveIfPresent(&ship);
        if (IChild* child = ship.GetIChildPtr())
        {
            child->SetParent(&target);
        }
        if (IOrbitBody* body = target.GetIOrbitBodyPtr())
        {
            body->GetIncomingHyperspacers().RemoveIfPresent(&ship);
        }
    }

    void TestWorld::MotionStep(float dt, bool lookAhead)
    {
        EntityList all;
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            all.PushBack(entity.get());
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
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            all.PushBack(entity.get());
        }
        MotionPasses::RunOrderStep(all, elapsed);
    }

    void TestWorld::EntryVehicleStep()
    {
        EntityList all;
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            all.PushBack(entity.get());
        }
        MotionPasses::RunEntryVehicleStep(all, m_TickCount);
    }

    void TestWorld::ReleaseEntity(Entity& entity)
    {
        if (!IsEntityBeingReleased(entity))
        {
            m_Releases.push_back(&entity);
        }
    }

    bool TestWorld::IsEntityBeingReleased(const Entity& entity) const
    {
        return std::find(m_Releases.begin(), m_Releases.end(), &entity) != m_Releases.end();
    }

    void TestWorld::Destroy(Entity& entity)
    {
        // Before the entity leaves its parent: an owned module is filed by its planet.
        playerSystem.OnEntityReleased(entity, 1);
        if (entity.GetIPlayerPtr() != nullptr)
        {
            m_PlayerEntities.Remove(&entity);
            // The test players belong to the world until it goes.
            const auto isTestPlayer = [&](const std::unique_ptr<TestPlayer>& p) { return p.get() == &entity; };
            if (std::any_of(m_Players.begin(), m_Players.end(), isTestPlayer))
            {
                return;
            }
        }
        // The buff system's release step: a buff leaves its owner, and no
        // buff of any container points at the entity any more.
        if (const IBuff* buff = entity.GetIBuffPtr())
        {
            Entity* owner = buff->GetOwner();
            if (IBuffContainer* container = owner != nullptr ? owner->GetIBuffContainerPtr() : nullptr)
            {
                container->RemoveBuff(&entity);
            }
        }
        if (entity.GetIBuffContainerPtr() != nullptr || entity.GetICannonShellPtr() != nullptr)
        {
            for (const std::unique_ptr<Entity>& other : m_Entities)
            {
                if (IBuffContainer* container = other->GetIBuffContainerPtr())
                {
                    container->OnEntityReleased(&entity);
                }
            }
        }
        // The order, move and entry-vehicle release steps: no order, move or
        // vehicle keeps the entity as its target, and its own orders go quietly.
        for (const std::unique_ptr<Entity>& other : m_Entities)
        {
            if (other.get() == &entity)
            {
                continue;
            }
            if (IOrder* order = other->GetIOrderPtr())
            {
                order->RemoveOrdersWithTarget(&entity, -1);
            }
            if (IMove* move = other->GetIMovePtr())
            {
                move->RemoveMoveSegmentsWithTarget(&entity);
            }
            if (IEntryVehicle* vehicle = other->GetIEntryVehiclePtr())
            {
                vehicle->OnEntityReleased(entity);
            }
        }
        if (IOrder* order = entity.GetIOrderPtr())
        {
            order->DetachFromEntity(&entity);
        }
        // The fleet and formation release steps: a released ship leaves
        // both (an emptied one stays: it may be in this very batch), a
        // released fleet or formation lets its ships go.
        if (IFleetMember* member = entity.GetIFleetMemberPtr(); member != nullptr && member->GetFleet() != nullptr)
        {
            member->GetFleet()->GetIFleetPtr()->RemoveShip(&entity, false);
        }
        if (IFormationMember* member = entity.GetIFormationMemberPtr(); member != nullptr && member->GetFormation() != nullptr)
        {
            member->GetFormation()->GetIFormationPtr()->RemoveShip(&entity, false);
        }
        if (IFleet* fleet = entity.GetIFleetPtr())
        {
            fleet->RemoveAllShips(false);
        }
        if (IFormation* formation = entity.GetIFormationPtr())
        {
            formation->RemoveAllShips(false);
        }
        // The cargo ship step: every cargo ship and port controller hears of
        // the entity (a home that goes kills its ships); a cargo ship that
        // goes leaves its home's list.
        for (const std::unique_ptr<Entity>& other : m_Entities)
        {
            if (other.get() == &entity)
            {
                continue;
            }
            if (ICargoShip* cargo = other->GetICargoShipPtr())
            {
                cargo->OnEntityRemoved(entity);
            }
            if (ITradePort* port = other->GetITradePortPtr())
            {
                port->GetCargoShipController().OnEntityRemoved(entity);
            }
            if (IRefinery* refinery = other->GetIRefineryPtr())
            {
                refinery->GetCargoShipController().OnEntityRemoved(entity);
                refinery->GetResourceExtractors().RemoveIfPresent(&entity);
            }
            // A planet forgets its removed asteroids and extractors.
            if (TestEntity* planet = dynamic_cast<TestEntity*>(other.get()); planet != nullptr && planet->hasPlanetResources)
            {
                planet->planetResources.OnEntityRemoved(entity);
            }
        }
        if (ICargoShip* cargo = entity.GetICargoShipPtr())
        {
            cargo->OnReleased();
        }
        if (pipCloudSystem != nullptr)
        {
            pipCloudSystem->OnEntityRemoved(entity);
        }
        std::erase(m_ContainersWithAddedBuffs, &entity);
        m_OrbitBodyEntities.RemoveIfPresent(&entity);
        m_StarEntities.RemoveIfPresent(&entity);
        m_PlanetEntities.RemoveIfPresent(&entity);
        // Combat: the weapons go with their owner, and no attacker keeps
        // the entity as a target.
        if (IWeaponOwner* weapons = entity.GetIWeaponOwnerPtr())
        {
            weapons->ReleaseWeapons();
        }
        for (const std::unique_ptr<Entity>& other : m_Entities)
        {
            if (IAttacker* attacker = other.get() != &entity ? other->GetIAttackerPtr() : nullptr)
            {
                attacker->RemoveTarget(&entity);
            }
        }
        // An upgrade waiting for its release no longer names its star base.
        for (const std::unique_ptr<Entity>& other : m_Entities)
        {
            IStarBaseUpgrade* upgrade = other->GetIStarBaseUpgradePtr();
            if (upgrade != nullptr && upgrade->GetStarBase() == &entity)
            {
                upgrade->SetStarBase(nullptr);
            }
        }
        // The damage system: no applier keeps the entity as its dealer.
        std::erase(m_DeadEntities, &entity);
        for (const std::unique_ptr<Entity>& other : m_Entities)
        {
            if (IDamage* damage = other.get() != &entity ? other->GetIDamagePtr() : nullptr)
            {
                damage->ForgetDamageDealer(&entity);
            }
        }
        if (IChild* child = entity.GetIChildPtr())
        {
            child->OnEntityDetached(1);
        }
        const auto found = std::find_if(m_Entities.begin(), m_Entities.end(),
                                        [&](const std::unique_ptr<Entity>& e) { return e.get() == &entity; });
        if (Verify(found != m_Entities.end()))
        {
            EffectSystems::OnEntityRemoved(entity, EffectSystems::REMOVAL_KIND_RELEASE);
            m_Entities.erase(found);
        }
    }

    uint32_t TestWorld::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            sum += CheckSumOf(*entity);
        }
        return sum;
    }

    std::string TestWorld::CaptureSyncLog()
    {
        m_SyncLog.text.clear();
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            WriteSyncLogOf(*entity);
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
        if (pipCloudSystem != nullptr)
        {
            pipCloudSystem->Update();
        }
    }

    void TestWorld::OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex)
    {
        ownerChanges.push_back(std::to_string(entity.GetEntityID()) + ":" + std::to_string(oldPlayerIndex) + "->" +
                               std::to_string(entity.GetIPlayerOwnedPtr()->GetPlayerIndex()));
        // The galaxy's owner-change step tells the players (GetPlayerSystem).
        Galaxy::OnEntityOwnerChanged(entity, oldPlayerIndex);
    }

    namespace
    {
        // One saved entity: how it is made (its definition name, or its kinds
        // and mass) and its ID first, so that the entity can be made and
        // registered before its state (and the pointers in it) is read.
        class SavedEntity final : public Archivable
        {
        public:
            SavedEntity(TestWorld& world, Entity* entity) : m_World(world), m_pEntity(entity) {}

            void Write(Archive& archive) override
            {
                const char16_t* definitionName = DefinitionNameOf(*m_pEntity);
                archive.WriteString(u"definition", definitionName);
                if (*definitionName == 0)
                {
                    TestEntity& entity = static_cast<TestEntity&>(*m_pEntity);
                    unsigned kinds = entity.GetKinds();
                    float mass = entity.rigidBodyDefinition.GetMass();
                    archive.WriteUnsignedInt(u"kinds", kinds);
                    archive.WriteFloat(u"mass", mass);
                }
                int entityID = m_pEntity->GetEntityID();
                archive.WriteInt(u"entityID", entityID);
                if (const TestSavedState* state = SavedStateOf(*m_pEntity))
                {
                    state->Save(archive);
                }
                else if (IArchive* saved = m_pEntity->GetIArchivePtr())
                {
                    saved->Save(archive);
                }
            }

            void Read(Archive& archive) override
            {
                constexpr int NAME_SIZE = EntitySystem::MAX_NAME_LENGTH + 1;
                FixedString<NAME_SIZE> definitionName;
                archive.ReadString(u"definition", definitionName.GetData(), NAME_SIZE);
                unsigned kinds = 0;
                float mass = 1.0f;
                if (definitionName.Get()[0] == 0)
                {
                    archive.ReadUnsignedInt(u"kinds", kinds);
                    archive.ReadFloat(u"mass", mass);
                }
                int entityID = -1;
                archive.ReadInt(u"entityID", entityID);
                m_pEntity = definitionName.Get()[0] == 0 ? &m_World.CreateWithID(kinds, mass, entityID)
                                                         : m_World.CreateWithID(definitionName.Get(), entityID);
                if (m_pEntity == nullptr)
                {
                    return;
                }
                g_EntityArchive.RegisterEntity(m_pEntity, entityID);
                if (TestSavedState* state = SavedStateOf(*m_pEntity))
                {
                    state->Load(archive);
                }
                else if (IArchive* saved = m_pEntity->GetIArchivePtr())
                {
                    saved->Load(archive);
                }
            }

        private:
            TestWorld& m_World;
            Entity* m_pEntity;
        };
    }

    void TestWorld::Write(Archive& archive)
    {
        int count = int(m_Entities.size());
        archive.WriteInt(u"entityCount", count);
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            SavedEntity saved(*this, entity.get());
            archive.WriteObject(u"entity", saved);
        }
        archive.WriteObject(u"playerSystem", playerSystem);
    }

    void TestWorld::Read(Archive& archive)
    {
        Verify(m_Entities.empty());
        int count = 0;
        archive.ReadInt(u"entityCount", count);
        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        for (const std::unique_ptr<TestPlayer>& player : m_Players)
        {
            g_EntityArchive.RegisterEntity(player.get(), player->GetEntityID());
        }
        m_IsLoading = true;
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            SavedEntity saved(*this, nullptr);
            archive.ReadObject(u"entity", saved);
        }
        m_IsLoading = false;
        archive.ReadObject(u"playerSystem", playerSystem);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        RefreshBoundingSpheres();
        // The weapons bind to their definitions again and find their points.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (IWeaponOwner* weapons = entity->GetIWeaponOwnerPtr())
            {
                weapons->OnLoaded();
            }
        }
        // The buff system rebuilds the modifiers a save does not hold.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (IBuffContainer* container = entity->GetIBuffContainerPtr())
            {
                container->RecalculateModifiers();
            }
        }
        // Neither is the orbit system's list of ships in hyperspace: the
        // ships on their way join it again.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            const HyperspaceState::Enum state = IHyperspace::StateOf(entity.get());
            if (state == HyperspaceState::Hyperspace || state == HyperspaceState::Wormhole)
            {
                m_ShipsInHyperspace.PushBack(entity.get());
            }
        }
        // The players' research sums and slot-level tables are not saved.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (IPlayer* player = entity->GetIPlayerPtr())
            {
                player->RecalculateModifiers(false);
                player->RecalculateModifiers(true);
                player->BuildSlotLevelTables();
            }
        }
        // The damage system's dead list is not saved: the dead join it again.
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (TakesDamageSteps(*entity) && entity->GetIDamagePtr()->IDamage::IsDead())
            {
                m_DeadEntities.push_back(entity.get());
            }
        }
    }

    void TestWorld::RefreshBoundingSpheres()
    {
        for (const std::unique_ptr<Entity>& entity : m_Entities)
        {
            if (ISpatial* spatial = entity->GetISpatialPtr())
            {
                spatial->RefreshBoundingSphere();
            }
        }
    }

    void ExpectSaveLoadSave(TestWorld& world)
    {
        world.RefreshBoundingSpheres();
        const std::string syncLog = world.CaptureSyncLog();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(form == ArchiveForm::Text ? "text" : "binary");
            const std::string saved = WriteArchiveFile(world, u"world", form, true);
            // A saved game carries its clock: the loaded world goes on at the
            // saved world's time (a new world starts at 0).
            const int tick = g_TimeSystem.GetGameTimeTick();
            const double seconds = g_TimeSystem.GetGameSeconds();
            TestWorld loaded(world.GetPlayerCount());
            SetGameTime(tick, seconds);
            ReadArchiveFile(saved, loaded, u"world", true);
            EXPECT_EQ(WriteArchiveFile(loaded, u"world", form, true), saved);
            EXPECT_EQ(loaded.GetCheckSum(), world.GetCheckSum());
            EXPECT_EQ(loaded.CaptureSyncLog(), syncLog);
        }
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

    void TestWorld::PinInEmpireWindow(Entity& entity)
    {
        planetNotices.push_back("pin " + std::to_string(entity.GetEntityID()));
    }

    void TestWorld::SetPlanetElevatorPips(Entity& planet, const int* pipsPerSlot, int slotCount)
    {
        std::string line = "elevators " + std::to_string(planet.GetEntityID());
        for (int i = 0; i < slotCount; ++i)
        {
            line += " " + std::to_string(pipsPerSlot[i]);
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
