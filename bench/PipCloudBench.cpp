// One full pip cloud refill after a visibility update in a large game: 10
// players, 400 orbit bodies (40 stars of 9 planets each) and 20,000 frigates
// spread over the planets, 500 more in hyperspace, all seen (full
// visibility). Measured: PipCloudContainerSystem::Update, which empties
// every cloud, files the planets into their stars' clouds, every planet's
// ships into its clouds and the ships in hyperspace into the node's.
// Target: under 5 ms in a Release build.

#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPipCloudDef.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Builds a large galaxy and times how long it takes to empty and refill its pip clouds.
        // BenchGalaxy is the galaxy, its own game and the factory for entities: the container
        // system gets its hyperspace node from CreateEntity, and so do the containers their
        // clouds. The cloud names and definitions must be filled in before the first body is
        // added, because adding a body creates its clouds at once. Nothing moves between updates,
        // so each iteration does the same work.
        constexpr int PLAYER_COUNT = 10;
        constexpr int STAR_COUNT = 40;
        constexpr int PLANETS_PER_STAR = 9;
        constexpr int SHIP_COUNT = 20000;
        constexpr int HYPERSPACE_SHIP_COUNT = 500;

        class BenchPlayer final : public Entity, public IPlayer
        {
        public:
            explicit BenchPlayer(int index) : Entity(nullptr), IPlayer(this, nullptr) { SetIndex(index); }
            KVAR_ENTITY_ACCESSORS(IPlayer)
        };

        class BenchPipCloud final : public Entity, public IPipCloud
        {
        public:
            // Passes on the definition's address, so the definition has to outlive the cloud;
            // BenchGalaxy declares its definitions before its clouds for this.
            explicit BenchPipCloud(const IPipCloudDef& def) : Entity(nullptr), IPipCloud(this, &def) {}
            KVAR_ENTITY_ACCESSORS(IPipCloud)
        };

        // A star or a planet: children, an owner and pip clouds.
        class BenchBody final : public Entity,
                                public IChild,
                                public IParent,
                                public IOrbitBody,
                                public IPlayerOwned,
                                public IPipCloudContainer,
                                public IPlanet,
                                public IStar
        {
        public:
            // One class serves as both kinds: it always carries the planet and the star interface,
            // and the flag decides which of them its accessors give out.
            explicit BenchBody(bool isStar)
                : Entity(nullptr), IChild(this), IParent(this), IOrbitBody(this, &OrbitBodyDefinition()),
                  IPlayerOwned(this), IPlanet(this, nullptr), IStar(this, &StarDefinition()),
                  m_IsStar(isStar)
            {
            }
            // Detaches the children while this object is still whole, so that none is left with a
            // parent that is gone.
            ~BenchBody() override { RemoveAllChildren(); }
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IParent)
            KVAR_ENTITY_ACCESSORS(IOrbitBody)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
            float GetChildIconDistance() const override { return 0.0f; }
            float GetVisibilityDistance() const override { return 0.0f; }
            // Returns null for a star, as the star accessors do for a planet, so a body answers as
            // exactly one of the two.
            IPlanet* GetIPlanetPtr() override { return m_IsStar ? nullptr : this; }
            const IPlanet* GetIPlanetPtr() const override { return m_IsStar ? nullptr : this; }
            IStar* GetIStarPtr() override { return m_IsStar ? this : nullptr; }
            const IStar* GetIStarPtr() const override { return m_IsStar ? this : nullptr; }
            PipCloudContainer& GetPipCloudContainer() override { return pipClouds; }

            // One definition shared by all bodies. It is a static of the function, made at the
            // first call, so the constructor can take its address while the bases are still being
            // set up.
            static const IOrbitBodyDefinition& OrbitBodyDefinition()
            {
                static const IOrbitBodyDefinition definition;
                return definition;
            }
            static const IStarDefinition& StarDefinition()
            {
                static const IStarDefinition definition;
                return definition;
            }

            PipCloudContainer pipClouds;

        private:
            bool m_IsStar;
        };

        // Holds the clouds for ships in hyperspace. It has neither parent nor owner, unlike the
        // bodies.
        class BenchNode final : public Entity, public IEmpireWindowNode, public IPipCloudContainer
        {
        public:
            BenchNode() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IEmpireWindowNode)
            KVAR_ENTITY_ACCESSORS(IPipCloudContainer)
            PipCloudContainer& GetPipCloudContainer() override { return pipClouds; }
            PipCloudContainer pipClouds;
        };

        class BenchShip final : public Entity, public IChild, public IFrigate, public IPlayerOwned
        {
        public:
            BenchShip() : Entity(nullptr), IChild(this), IPlayerOwned(this) {}
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        };

        class BenchGalaxy final : public Galaxy, public GalaxyGame
        {
        public:
            BenchGalaxy()
            {
                // The same object is also the game, so code that reaches the game through the
                // galaxy comes back here.
                SetGame(this);
                for (int type = 0; type < PipCloudType::EnumSize; ++type)
                {
                    cloudDefs[size_t(type)].pipCloudType = PipCloudType::Enum(type);
                    // Names and definitions share the type as their index, which is how
                    // CreateEntity gets from a name to the right definition.
                    names[type] = EntityDefName(CLOUD_NAMES[type]);
                }
                for (int i = 0; i < PLAYER_COUNT; ++i)
                {
                    players.push_back(std::make_unique<BenchPlayer>(i));
                    players.back()->SetGalaxy(this);
                }
                for (int s = 0; s < STAR_COUNT; ++s)
                {
                    BenchBody& star = AddBody(true);
                    m_Stars.PushBack(&star);
                    for (int p = 0; p < PLANETS_PER_STAR; ++p)
                    {
                        BenchBody& planet = AddBody(false);
                        // Nine planets of one star have nine different owners: star 3, planet 8
                        // belongs to player (3 + 8) % 10 = 1.
                        planet.SetPlayerIndex((s + p) % PLAYER_COUNT, 0);
                        planet.SetParent(&star);
                    }
                }
                // The first 20,000 ships go to planets and the last 500 to hyperspace, with owners
                // taken in turn throughout, so each player has 50 ships in hyperspace.
                for (int i = 0; i < SHIP_COUNT + HYPERSPACE_SHIP_COUNT; ++i)
                {
                    ships.push_back(std::make_unique<BenchShip>());
                    BenchShip& ship = *ships.back();
                    ship.SetGalaxy(this);
                    ship.SetEntityID(m_NextID++);
                    ship.SetPlayerIndex(i % PLAYER_COUNT, 0);
                    if (i < SHIP_COUNT)
                    {
                        // With 360 planets, the first 200 get 56 ships and the others 55. As 360
                        // is a multiple of the 10 players, the ships at one planet share an owner:
                        // planet 13 gets ships 13, 373, 733 and so on, all of player 3.
                        ship.SetParent(planets[size_t(i) % planets.size()]);
                    }
                    else
                    {
                        // These ships get no parent; this list is where the galaxy reports them.
                        m_ShipsInHyperspace.PushBack(&ship);
                    }
                }
            }
            ~BenchGalaxy() override
            {
                // A container lets go of its clouds through their galaxy,
                // which this one no longer is once it is being destroyed.
                for (const std::unique_ptr<BenchPipCloud>& cloud : clouds)
                {
                    cloud->SetGalaxy(nullptr);
                }
                for (const std::unique_ptr<BenchShip>& ship : ships)
                {
                    // Ships are destroyed before the bodies, so they leave their planets first,
                    // while both sides still exist.
                    ship->SetParent(nullptr);
                }
            }

            int GetPlayerCount() const override { return PLAYER_COUNT; }
            Entity* GetPlayer(int index) const override
            {
                // An index outside 0 to 9, such as the -1 of no active player, gives null instead
                // of reading past the vector.
                return index >= 0 && index < PLAYER_COUNT ? players[size_t(index)].get() : nullptr;
            }
            int GetLocalPlayerIndex() const override { return 0; }
            // No active player: the galaxy shows everything, as the bench measures.
            int GetActivePlayerIndex() const override { return -1; }
            const EntityList* GetOrbitBodyEntities() const override { return &m_OrbitBodies; }
            const EntityList* GetStarEntities() const override { return &m_Stars; }
            const EntityList* GetShipsInHyperspace() const override { return &m_ShipsInHyperspace; }
            // The node and the clouds; the node's definition name is the only
            // one that is not a cloud's.
            Entity* CreateEntity(const EntityDefName& name) override
            {
                for (int type = 0; type < PipCloudType::EnumSize; ++type)
                {
                    // Any name that matches no cloud falls through to the node below, so a
                    // misspelt cloud name would return the node instead of failing.
                    if (name == names[type])
                    {
                        // The vector holds pointers, so its growth does not move the clouds and
                        // the addresses handed out stay valid.
                        clouds.push_back(std::make_unique<BenchPipCloud>(cloudDefs[size_t(type)]));
                        clouds.back()->SetGalaxy(this);
                        clouds.back()->SetEntityID(m_NextID++);
                        return clouds.back().get();
                    }
                }
                node.SetGalaxy(this);
                // Asks for clouds by the names in the table, so the nested calls to CreateEntity
                // end in the branch above and do not come back here. Each request for the node
                // runs this again on the same object, so it should be made once per galaxy.
                node.pipClouds.CreatePipClouds(*this, node, names);
                return &node;
            }

            // The clouds outlive the containers (the node's, the bodies'),
            // which let their clouds go as they are destroyed.
            IPipCloudDef cloudDefs[PipCloudType::EnumSize];
            FixedArray<EntityDefName, PipCloudType::EnumSize> names;
            // Owns the clouds that the containers refer to. Being declared before the node and the
            // bodies, it is destroyed after them.
            std::vector<std::unique_ptr<BenchPipCloud>> clouds;
            BenchNode node;
            std::vector<std::unique_ptr<BenchPlayer>> players;
            std::vector<std::unique_ptr<BenchBody>> bodies;
            // Points into bodies without owning anything; it lets the ships be dealt out over
            // planets alone.
            std::vector<BenchBody*> planets;
            std::vector<std::unique_ptr<BenchShip>> ships;

        private:
            // The order has to follow PipCloudType, as the constructor pairs each string with the
            // definition at the same index.
            static constexpr const char16_t* CLOUD_NAMES[PipCloudType::EnumSize] = {u"Pips_Planets", u"Pips_Modules",
                                                                                     u"Pips_Friendly", u"Pips_Enemy"};

            // Makes a body ready for use: galaxy and ID first, then its clouds, then its place in
            // the lists. The returned reference survives later calls because the vector holds
            // pointers, and the constructor relies on this when it keeps a star while adding its
            // planets.
            BenchBody& AddBody(bool isStar)
            {
                bodies.push_back(std::make_unique<BenchBody>(isStar));
                BenchBody& body = *bodies.back();
                body.SetGalaxy(this);
                body.SetEntityID(m_NextID++);
                body.pipClouds.CreatePipClouds(*this, body, names);
                m_OrbitBodies.PushBack(&body);
                if (!isStar)
                {
                    planets.push_back(&body);
                }
                return body;
            }

            EntityList m_OrbitBodies;
            EntityList m_Stars;
            EntityList m_ShipsInHyperspace;
            // One counter for bodies, clouds and ships, so no two of them share an ID. The first
            // star takes 1 and its clouds the numbers after it.
            int m_NextID = 1;
        };

        void BM_PipCloudRefill(benchmark::State& state)
        {
            BenchGalaxy galaxy;
            // Declared after the galaxy it refers to, so it is destroyed before it.
            PipCloudContainerSystem system(galaxy);
            // The node comes from the galaxy under a name of its own.
            system.StartUp();
            // The first refill runs untimed, so what is set up or allocated only once stays out of
            // the measurement.
            system.Update();
            for (auto _ : state)
            {
                system.Update();
            }
            const PipCloudContainer& hyperspace = galaxy.node.pipClouds;
            // Reads one cloud left by the last refill. The setup is fixed, so a changed number
            // means that the refill now files ships differently and its times should not be
            // compared with earlier ones.
            state.counters["hyperspace_enemies"] =
                double(hyperspace.GetPipCloud(PipCloudType::EnemyShips)->GetEntityCount());
        }
        BENCHMARK(BM_PipCloudRefill)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
