// The galaxy's culture step (OrbitSystem::UpdateCulture) over 20 stars
// joined in a ring with chords and 300 planets, 15 per star in three
// chains of five whose middles are cross-linked, so culture reaches many
// bodies along two paths. Each planet is owned, with one culture module,
// by the player of its star (stars in turn over the ten players). The
// flows are first run for 200 steps until the lanes have leaders; then
// each timed iteration is one step. Two galaxies stepped alike must end
// with bit-identical flows, in order: the hash of every lane's values is
// compared and reported. Target: under 5 ms per step (Release).
// A smoke run (Support/SmokeRun.h) warms up for 20 steps.

#include "Engine/Math/Vector3.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/OrbitSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyBasis.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // With the chain constants these give 320 bodies and 370 lanes: 20 in the ring, 10 chords,
        // 300 along the chains and 40 cross-links (two per star).
        constexpr int STAR_COUNT = 20;
        constexpr int CHAINS_PER_STAR = 3;
        constexpr int CHAIN_LENGTH = 5;
        constexpr int PLAYER_COUNT = 10;
        // Picked once, at run time. At STEP_SECONDS per step the full warm-up covers 100 simulated
        // seconds, a smoke run 10.
        const int WARM_UP_STEPS = Bench::IsSmokeRun() ? 20 : 200;
        constexpr float STEP_SECONDS = 0.5f;

        class CultureBenchConstants final : public GameplayConstants
        {
        public:
            float GetCultureDecayRate() const override { return -0.5f; }
            // One reference length for the whole galaxy, whatever its size. Measured centre to
            // centre, a cross-link (800) is shorter than it, while a lane along a chain (1500) and
            // one between neighbouring stars (about 6257) are longer.
            float GetCultureConnectionReferenceLength(const Galaxy&) const override { return 1000.0f; }
            float GetCulturePropagationPerc() const override { return 0.5f; }
            float GetMinPropagatedCultureRate() const override { return 0.05f; }
        };

        class CultureBenchPlayer final : public Entity, public IPlayer
        {
        public:
            explicit CultureBenchPlayer(int index) : Entity(nullptr), IPlayer(this, nullptr), m_Index(index) {}
            KVAR_ENTITY_ACCESSORS(IPlayer)
            int GetPlayerIndex() const override { return m_Index; }
            // A player is friendly to itself alone, so no two of the ten count as friends.
            bool IsFriendlyPlayer(int other) const override { return other == m_Index; }

        private:
            int m_Index;
        };

        // A star or a planet: a planet lists its culture module.
        class CultureBenchBody final : public Entity,
                                       public ISpatial,
                                       public IChild,
                                       public IParent,
                                       public IOrbitBody,
                                       public IPlayerOwned,
                                       public IPlanet
        {
        public:
            // Stars and planets run the same initialisers, so a star holds a constructed IPlanet
            // base too; m_IsPlanet only decides whether GetIPlanetPtr shows it.
            CultureBenchBody(const GalaxyPosition& at, bool isPlanet)
                : Entity(nullptr)
                , IChild(this)
                , IParent(this)
                , IOrbitBody(this, &s_Definition)
                , IPlayerOwned(this)
                , IPlanet(this, nullptr)
                , m_IsPlanet(isPlanet)
            {
                basis.m_Position = at;
            }
            // The planet modules are still alive here, because the galaxy declares m_Modules
            // before m_Bodies and so destroys it later. The body's own module list also still
            // exists while this line runs.
            ~CultureBenchBody() override { GetModules()->ForgetModules(); }
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IParent)
            KVAR_ENTITY_ACCESSORS(IOrbitBody)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            IPlanet* GetIPlanetPtr() override { return m_IsPlanet ? this : nullptr; }
            // Must agree with the overload above: both return null for a star, so code that asks
            // for the planet interface finds none even though the base is there.
            const IPlanet* GetIPlanetPtr() const override { return m_IsPlanet ? this : nullptr; }
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 100.0f; }
            float GetChildIconDistance() const override { return 200.0f; }
            float GetVisibilityDistance() const override { return 400.0f; }
            // Holds one module for a planet and is empty for a star. The list does not own what it
            // points to.
            const EntityList& GetPlanetModules() const override { return modules; }

            GalaxyBasis basis;
            EntityList modules;

        private:
            // One definition, left at its defaults, serves every body of both galaxies.
            static inline IOrbitBodyDefinition s_Definition;
            bool m_IsPlanet;
        };

        class CultureBenchModule final : public Entity, public IPlanetModule, public IPlayerOwned
        {
        public:
            // The base receives the address of the shared definition before these fields are
            // written. Each construction writes the same two values again, so the later ones
            // change nothing for the modules already built.
            CultureBenchModule() : Entity(nullptr), IPlanetModule(this, &s_Definition), IPlayerOwned(this)
            {
                s_Definition.planetModuleRoleType = PlanetModuleRoleType::CULTURE;
                s_Definition.cultureSpreadRate = 2.0f;
            }
            KVAR_ENTITY_ACCESSORS(IPlanetModule)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)

        private:
            static inline IPlanetModuleDefinition s_Definition;
        };

        class CultureBenchLane final : public Entity, public IPlanetConnection
        {
        public:
            CultureBenchLane() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IPlanetConnection)
        };

        class CultureBenchGalaxy final : public Galaxy, public GalaxyGameOptions
        {
        public:
            // The order of the steps matters: players before owners, all stars before any lane,
            // and all lanes before the bodies enter the orbit system.
            CultureBenchGalaxy()
            {
                SetGameOptions(this);
                // GetPlayer checks its index against PLAYER_COUNT and not against the number of
                // players built, so all ten must exist before a body is given an owner.
                for (int i = 0; i < PLAYER_COUNT; ++i)
                {
                    m_Players.push_back(std::make_unique<CultureBenchPlayer>(i));
                }
                for (int s = 0; s < STAR_COUNT; ++s)
                {
                    // Stars stand 18 degrees apart on a circle of radius 20,000 in the XZ plane;
                    // star 5, at 90 degrees, lands at about (0, 0, 20000).
                    const float angle = 6.2831853f * float(s) / float(STAR_COUNT);
                    const Vector3 at(20000.0f * std::cos(angle), 0.0f, 20000.0f * std::sin(angle));
                    // An owner of -1 leaves the star without a player and without a module, so
                    // culture modules sit on planets alone.
                    m_Stars.push_back(&AddBody(GalaxyPosition(0, 0, 0, at), false, -1));
                }
                // A second loop is needed because a lane may lead to a star with a higher index:
                // star 0 already joins stars 1 and 7.
                for (int s = 0; s < STAR_COUNT; ++s)
                {
                    // The modulo closes the ring by joining star 19 to star 0.
                    Join(*m_Stars[s], *m_Stars[(s + 1) % STAR_COUNT]);
                    // Only even stars start a chord, and an odd step of 7 always ends on an odd
                    // star: 0 to 7, 2 to 9, 18 to 5. Each star therefore has exactly one chord
                    // beside its two ring lanes, and no pair is joined twice.
                    if (s % 2 == 0)
                    {
                        Join(*m_Stars[s], *m_Stars[(s + 7) % STAR_COUNT]);
                    }
                    AddPlanetsAround(s);
                }
                // Runs once every lane is attached, so each body is registered with its full set
                // of connections.
                for (const std::unique_ptr<CultureBenchBody>& body : m_Bodies)
                {
                    orbits.AddEntity(*body);
                    body->GetCultureInfo().UpdateDominantCulture();
                }
            }
            // The bodies leave the orbit system while they and their lanes are still alive; the
            // members are destroyed only after this loop.
            ~CultureBenchGalaxy() override
            {
                for (const std::unique_ptr<CultureBenchBody>& body : m_Bodies)
                {
                    orbits.RemoveEntity(*body);
                }
            }

            int GetPlayerCount() const override { return PLAYER_COUNT; }
            // Gives null for an index outside 0 to 9, which includes the -1 that AddBody takes for
            // no owner.
            Entity* GetPlayer(int index) const override
            {
                return index >= 0 && index < PLAYER_COUNT ? m_Players[index].get() : nullptr;
            }
            const GameplayConstants* GetGameplayConstants() const override { return &m_Constants; }
            const EntityList* GetPlanetConnections() const override { return &m_Connections; }

            // Every lane's flows, both sides, in lane order.
            uint64_t HashFlows() const
            {
                // Each value is XORed in and the result multiplied by an odd number, wrapping at
                // 64 bits. That step can be undone, so changing one value alone always changes the
                // final hash, and the order of the values counts as well.
                uint64_t hash = 14695981039346656037ull;
                // Mixes the bits of the float, not its numeric value, so even 0.0 and -0.0 give
                // different hashes. This is what makes the comparison bit-exact.
                const auto mix = [&hash](float value) {
                    hash = (hash ^ std::bit_cast<uint32_t>(value)) * 1099511628211ull;
                };
                for (const std::unique_ptr<CultureBenchLane>& lane : m_Lanes)
                {
                    for (Side side : {Side::A, Side::B})
                    {
                        const auto& culture = lane->GetPlayerCultureInfo(side);
                        // Adding one maps a leaderIndex of -1 to 0 and player 0 to 1, keeping the
                        // two apart without a negative number.
                        hash = (hash ^ uint32_t(culture.leaderIndex + 1)) * 1099511628211ull;
                        // Three floats for each of ten players plus the leader make 31 values per
                        // side, or 62 per lane.
                        for (int p = 0; p < PLAYER_COUNT; ++p)
                        {
                            mix(culture.At(p).cultureRate);
                            mix(culture.At(p).culturePoints);
                            mix(culture.At(p).prevCulturePoints);
                        }
                    }
                }
                return hash;
            }

            // Declared before the other members, so it is destroyed after the bodies and lanes it
            // has worked with.
            OrbitSystem orbits{*this};

        private:
            using Side = IPlanetConnection::Side;

            // The returned reference stays valid while m_Bodies grows, because the vector moves
            // its unique_ptrs and not the bodies. m_Stars and the lanes rely on this.
            CultureBenchBody& AddBody(const GalaxyPosition& at, bool isPlanet, int owner)
            {
                m_Bodies.push_back(std::make_unique<CultureBenchBody>(at, isPlanet));
                CultureBenchBody& body = *m_Bodies.back();
                body.SetGalaxy(this);
                // IDs start at 1 and follow creation order: the stars take 1 to 20 and the planets
                // of star 0 take 21 to 35. Two galaxies therefore number their bodies alike.
                body.SetEntityID(int(m_Bodies.size()));
                if (owner != -1)
                {
                    body.SetPlayerIndex(owner, 0);
                    m_Modules.push_back(std::make_unique<CultureBenchModule>());
                    m_Modules.back()->SetGalaxy(this);
                    // The module gets the same owner as its planet; m_Modules owns it and the body
                    // keeps only a pointer.
                    m_Modules.back()->SetPlayerIndex(owner, 0);
                    body.modules.PushBack(m_Modules.back().get());
                }
                return body;
            }

            // A lane is recorded in three places: both lists of each end body, and the galaxy's
            // own list. A lane added by hand must go into all of them.
            void Join(CultureBenchBody& a, CultureBenchBody& b)
            {
                m_Lanes.push_back(std::make_unique<CultureBenchLane>());
                CultureBenchLane& lane = *m_Lanes.back();
                lane.SetGalaxy(this);
                // The ends are set before the lane is handed to the bodies, so they never receive
                // a lane without ends.
                lane.Setup(&a, PlanetConnectionType::PhaseLane, &b);
                for (CultureBenchBody* end : {&a, &b})
                {
                    end->AddConnection(&lane);
                    end->GetPhaseLaneConnections().PushBack(&lane);
                }
                m_Connections.PushBack(&lane);
            }

            // Builds the planets of one star and needs that star to be in m_Stars already.
            void AddPlanetsAround(int s)
            {
                CultureBenchBody& star = *m_Stars[s];
                std::vector<CultureBenchBody*> middles;
                for (int c = 0; c < CHAINS_PER_STAR; ++c)
                {
                    CultureBenchBody* previous = &star;
                    for (int k = 0; k < CHAIN_LENGTH; ++k)
                    {
                        // Chains run along X and are stacked along Y: the third planet of the
                        // second chain sits at (4500, 800, 0) from its star.
                        const GalaxyPosition at =
                            star.GetPosition() + Vector3(1500.0f * float(k + 1), 800.0f * float(c), 0.0f);
                        // Stars 3 and 13 both give their planets to player 3, so each player owns
                        // 30 planets around two stars.
                        CultureBenchBody& planet = AddBody(at, true, s % PLAYER_COUNT);
                        Join(*previous, planet);
                        previous = &planet;
                        // With a length of 5 this is k == 2, the third planet, which has two
                        // planets on either side.
                        if (k == CHAIN_LENGTH / 2)
                        {
                            middles.push_back(&planet);
                        }
                    }
                }
                // Starts at 1 to link each middle with the one before it. The first and last are
                // not joined, so three chains get two cross-links.
                for (size_t m = 1; m < middles.size(); ++m)
                {
                    Join(*middles[m - 1], *middles[m]);
                }
            }

            // The order of these members is the order of their lifetimes, reversed at the end:
            // lanes go first, then bodies, then modules, then players. Keep m_Modules above
            // m_Bodies, since a body's destructor still deals with its modules.
            CultureBenchConstants m_Constants;
            std::vector<std::unique_ptr<CultureBenchPlayer>> m_Players;
            std::vector<std::unique_ptr<CultureBenchModule>> m_Modules;
            std::vector<std::unique_ptr<CultureBenchBody>> m_Bodies;
            std::vector<CultureBenchBody*> m_Stars;
            std::vector<std::unique_ptr<CultureBenchLane>> m_Lanes;
            EntityList m_Connections;
        };

        // The library may call this function several times to settle the iteration count, and each
        // call builds and warms up a fresh pair of galaxies.
        void BM_CultureStep(benchmark::State& state)
        {
            CultureBenchGalaxy galaxy;
            CultureBenchGalaxy twin;
            for (int step = 0; step < WARM_UP_STEPS; ++step)
            {
                galaxy.orbits.UpdateCulture(STEP_SECONDS);
                twin.orbits.UpdateCulture(STEP_SECONDS);
            }
            // Checked before timing too, so that a difference arising in the warm-up is reported
            // without running the timed loop.
            if (galaxy.HashFlows() != twin.HashFlows())
            {
                state.SkipWithError("two galaxies stepped alike have different flows");
                return;
            }
            int steps = 0;
            for (auto _ : state)
            {
                galaxy.orbits.UpdateCulture(STEP_SECONDS);
                ++steps;
            }
            // The twin catches up outside the timed loop, so its steps add nothing to the result.
            // It must take exactly as many as were timed, or the hashes would differ for that
            // reason alone.
            for (int step = 0; step < steps; ++step)
            {
                twin.orbits.UpdateCulture(STEP_SECONDS);
            }
            if (galaxy.HashFlows() != twin.HashFlows())
            {
                state.SkipWithError("two galaxies stepped alike have different flows");
                return;
            }
            // A counter is a double, which holds 32 bits exactly but not all 64. The value depends
            // on the number of steps, so compare it only between runs with equal iteration counts.
            state.counters["flowHashLow32"] = double(uint32_t(galaxy.HashFlows()));
        }
        BENCHMARK(BM_CultureStep)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
