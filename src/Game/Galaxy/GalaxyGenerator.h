#pragma once
// Builds a new galaxy from its setup: the scenario (a file, or a random map
// made from the setup's random scenario), the players with their resources,
// names, alliances and computer-player flags, the stars with their planets,
// owners, upgrade levels, lanes and wormholes, the items placed on planets
// (GalaxyGeneratorItems.cpp), and the random bonuses and artifacts.
// Galaxy::Startup runs one generator once, right after copying the setup;
// the test world and the determinism scenes run it on a started galaxy.
//
// Every draw comes from Core's deterministic stream in a fixed order, so the
// same seed, setup and scenario give the same galaxy on every machine.
//
// A scenario that cannot be had (no definitions, no location, a file that is
// refused, missing or of another version, random-map parameters that are
// refused) stops Generate with a report before anything is created. A Human
// or AI slot left over when the scenario has fewer players gets none: an
// empty design name and no starting resources (reported once). A template
// that is already on the path being followed is reported and skipped, so
// templates that name each other cannot recurse.
//
// The generator works only through Galaxy's operations (CreateEntity, the
// flushes, the player system and the entity lists), so it builds into the
// real galaxy and into the test world alike. The scenario exists only while
// Generate runs.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetConnectionType.h"

#include <memory>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class Galaxy;
    class GalaxyPosition;
    class GalaxyScenario;
    class GalaxyScenarioNameSource;
    class GalaxyScenarioPlanet;
    class GalaxyScenarioPlanetItemsGroup;
    class GalaxyScenarioPlanetItemsTemplate;
    class GalaxyScenarioPlayer;
    class GalaxyScenarioStar;
    class GalaxySetup;
    class IPlanet;
    class PlayerSetup;
    class RandomStream;

    class GalaxyGenerator
    {
    public:
        static constexpr int SLOT_COUNT = 10;
        // The scenario player of each setup slot (NULL for none).
        using PlayerMapping = FixedArray<const GalaxyScenarioPlayer*, SLOT_COUNT>;

        explicit GalaxyGenerator(Galaxy& galaxy);
        ~GalaxyGenerator();
        GalaxyGenerator(const GalaxyGenerator&) = delete;
        GalaxyGenerator& operator=(const GalaxyGenerator&) = delete;

        // False, reported and with nothing created, when the scenario cannot
        // be had. The player system must hold the game's player setup.
        bool Generate(const GalaxySetup& setup);

        // The scenario players taken by the Human and AI slots of the setup,
        // matched team by team at random (the scenario must outlive it).
        static PlayerMapping CreatePlayerMappings(const GalaxyScenario& scenario, const PlayerSetup& setup,
                                                  RandomStream& stream);

        // What the planet items use.
        // Moves the entity and everything below it so that it stands at the position.
        static void SetPosition(Entity& entity, const GalaxyPosition& position);
        // Draws every placed entity of the galaxy where it stands until its
        // next basis sample: a galaxy just made or just loaded has taken none.
        static void ResetRenderBases(const Galaxy& galaxy);
        // The player index an owner text names for the planet; -1 for none.
        int ResolveOwner(const char16_t* owner, Entity& planet);
        // The first scenario player of that design name; NULL for none.
        const GalaxyScenarioPlayer* FindScenarioPlayer(const char16_t* designName) const;
        void CreatePlanetConnection(Entity& a, Entity& b, PlanetConnectionType::Enum type);

    private:
        bool LoadScenario(const GalaxySetup& setup);
        void CreatePlayers();
        void CreateNonNormalPlayers();
        void SetUpCreatedPlayers();
        void AlignSetupTeams();
        void AssignComputerPlayerNames();
        void CreateStars();
        void CreatePlanets(const GalaxyScenarioStar& record, Entity& star, GalaxyScenarioNameSource& names,
                           EntityList& planets);
        void SetUpPlanetOwner(const GalaxyScenarioPlanet& record, Entity& planet);
        void CreateStarConnections(const GalaxyScenarioStar& record, Entity& star, const EntityList& planets);
        void UpdatePlanetsOfStar();
        void CreateInterStarConnections();
        void OffsetVertically();
        void RefreshBoundingSpheres();
        Entity* CreateStarEntity(const EntityDefName& name);
        Entity* CreatePlanetEntity(const EntityDefName& name, Entity& star);
        // A draw at most the probability.
        bool RollChance(float probability);
        void Colonize(Entity& planet, int playerIndex);
        static void ComputeStarRadius(Entity& star);
        bool IsMilitiaPlayer(int playerIndex) const;
        bool IsQuickStart() const;

        // The planet items (GalaxyGeneratorItems.cpp).
        void AddStarPlanetItems(const GalaxyScenarioStar& record, const EntityList& planets);
        void AddTemplate(const char16_t* name, Entity& planet);
        const GalaxyScenarioPlanetItemsTemplate* FindTemplate(const char16_t* name) const;
        void AddPlanetItemsGroup(const GalaxyScenarioPlanetItemsGroup& group, Entity& planet);
        void AddScenarioPlanetItem(const char16_t* itemType, Entity& planet, int ownerIndex);
        void AddPlanetModule(const EntityDefName& name, Entity& planet);
        void AddShip(const EntityDefName& name, Entity& planet, int ownerIndex, bool isCapitalShip);
        void AddPlanetBonus(const EntityDefName& name, Entity& planet);
        void AddArtifact(Entity& planet, const EntityDefName& name);
        bool IsSpawnConditionMet(int condition, const char16_t* param, Entity& planet);
        bool IsOwnerOfRace(const char16_t* param, Entity& planet) const;
        const GalaxyScenarioPlayer* FindOwnerScenarioPlayer(const Entity& planet) const;
        void AddRandomPlanetItems(float artifactDensity, float bonusDensity);
        void AddRandomPlanetBonuses(const EntityList& candidates, float bonusDensity);
        void AddRandomArtifacts(const EntityList& candidates, float artifactDensity);
        static bool IsPlanetBonusAllowed(const EntityDefName& name, Entity& planet);
        static int GetArtifactLevelCount(const Entity& planet);

        Galaxy& m_Galaxy;
        RandomStream& m_Stream;
        // Both exist only while Generate runs.
        std::unique_ptr<GalaxyScenario> m_pScenario;
        const GalaxySetup* m_pSetup = nullptr;
        // The stars made so far, in creation order.
        EntityList m_Stars;
        // The names of the templates being followed, innermost last.
        DynamicVector<const GalaxyScenarioPlanetItemsTemplate*, 1> m_TemplatePath;
    };
}
