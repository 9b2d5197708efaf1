#pragma once
// One galaxy map as the player picks it before a game, and its ".galaxy"
// file (version 3, either archive form): browse information, game-wide
// settings, and either an explicit map (stars with their planets and
// connections, inter-star connections, players, planet item templates) or,
// for a random map, only the random generator's parameters; a random
// scenario's file ends with them.
//
// Type names inside a scenario resolve against the GalaxyScenarioDef given
// to the constructor (NULL for a scenario that is only listed or shown). A
// scenario holds no running-game state; files, locations and listing are
// GalaxyScenarioFileSystem's. A scenario is a value: copying copies every
// field, its file name and checksum included.
//
// Reading a file of another version stops after the version: every field
// but hasValidVersion keeps its value, so such a file is never browsable.
//
// GalaxyScenarioFileSystem lists, loads, saves and deletes scenarios, and a
// name becomes a path only when it is plain, fits 260 characters and, for
// built-in locations, is listed in "galaxy.manifest".
// GalaxyScenarioRandomizer turns random-map parameters into an explicit
// scenario from one stream, checking them before any draw;
// GalaxyScenarioRandomizerPlanetConnectionMap lays each star's lanes.
// Engine/Archive/ArchiveIntAsUnsigned.h stores a signed value through the
// unsigned operation, so -1 keeps its bits.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/PlanetUpgradePathType.h"
#include "Game/Galaxy/GalaxyScenarioConnection.h"
#include "Game/Galaxy/GalaxyScenarioDef.h"
#include "Game/Galaxy/GalaxyScenarioGameType.h"
#include "Game/Galaxy/GalaxyScenarioPlanetItems.h"
#include "Game/Galaxy/GalaxyScenarioPlayer.h"
#include "Game/Galaxy/GalaxyScenarioRandomizer.h"
#include "Game/Galaxy/GalaxyScenarioStar.h"

#include <cstdint>

namespace Kvar
{
    class EntityDefName;
    class GalaxyPosition;
    class RandomStream;
    struct PlayerSetupScenario;

    class GalaxyScenario final : public Archivable
    {
    public:
        static constexpr int VERSION = 3;
        static constexpr int MAX_NORMAL_PLAYERS = 10;

        struct NormalPlayers
        {
            int count = 0;
            FixedArray<GalaxyScenarioPlayer, MAX_NORMAL_PLAYERS> players;
        };

        explicit GalaxyScenario(const GalaxyScenarioDef* def = nullptr);
        GalaxyScenario(const GalaxyScenario&) = default;
        GalaxyScenario& operator=(const GalaxyScenario&) = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Takes over what a generated map keeps from a random scenario.
        void CopyRandomGeneratorSettings(const GalaxyScenario& copy);

        // The browse name (looked up when it is a string ID), else the file name.
        void GetDisplayName(FixedString<256>& out) const;
        void GetDisplayDescription(FixedString<256>& out) const;

        // The first ten normal players in list order; an eleventh is reported.
        void GetNormalPlayers(NormalPlayers& out) const;
        // A random scenario's from its parameters.
        int GetNormalPlayerCount() const;
        GalaxyScenarioPlayerVector GetNonNormalPlayers() const;
        int GetPlanetCount() const;
        // What the player setup builders take from the scenario: the value
        // the setup keeps, the player count and, for an explicit map, the
        // normal players' teams.
        PlayerSetupScenario GetPlayerSetupScenario(int value) const;

        // The entity definition a star or planet type stands for; one draw
        // when the type's design is found. An unresolved result is reported.
        void GetStarTypeEntityDefName(const char16_t* typeName, RandomStream& randomStream, EntityDefName& out) const;
        void GetPlanetTypeEntityDefName(const char16_t* typeName, RandomStream& randomStream,
                                        EntityDefName& out) const;
        // Whether the definitions have a player type of that design name;
        // out (when given) takes its entity definition.
        bool GetPlayerTypeEntityDefName(const char16_t* designName, EntityDefName* out) const;
        static const char16_t* GetDefaultTemplateName(
            const DynamicVector<GalaxyScenarioDef::OrbitBodyTypeInfo, 1>& orbitBodyTypes,
            const EntityDefName& entityDefName);

        // The map centre is the galaxy origin; the map's y runs against the
        // galaxy's z.
        GalaxyPosition GetGalaxyPosition(const Point& pos) const;

        // Appends copies of the players whose design name the scenario does
        // not have yet; a duplicate is reported and skipped.
        void AddAutoAddPlayers(const GalaxyScenarioPlayerVector& addedPlayers);

        const GalaxyScenarioDef* def;
        FixedString<260> name;
        uint32_t fileChecksum = 0;
        bool hasValidVersion = false;
        bool isBrowsable = false;
        FixedString<256> browsePictureName;
        FixedString<256> browseName;
        FixedString<256> browseDescription;
        bool isFirstCapitalShipIsFlagship = true;
        float planetArtifactDensity = 0.0f;
        float planetBonusDensity = 0.0f;
        FixedArray<int, PlanetUpgradePathType::EnumSize> normalStartHomePlanetUpgradeLevel;
        FixedArray<int, PlanetUpgradePathType::EnumSize> quickStartHomePlanetUpgradeLevel;
        FixedVector<GalaxyScenarioGameType::Enum, 10> recommendedGameTypes;
        bool useRandomGenerator = false;
        bool randomizeStartingPositions = true;
        GalaxyScenarioRandomizer::Params randomizerParams;
        float galaxyWidth = 0.0f;
        float galaxyHeight = 0.0f;
        // Set by a file or the generator; 1 until then, so that a position
        // is defined for a scenario made by hand.
        float metersPerGalaxyUnit = 1.0f;
        float pixelsPerGalaxyUnit = 1.0f;
        int nextStarNameUniqueId = 0;
        int nextPlanetNameUniqueId = 0;
        DynamicVector<GalaxyScenarioStar, 1> stars;
        DynamicVector<GalaxyScenarioInterStarConnection, 1> interStarConnections;
        GalaxyScenarioPlayerVector players;
        DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1> templates;

    private:
        template <class IO>
        void Transfer(IO& io);
        void GetOrbitBodyTypeEntityDefName(const DynamicVector<GalaxyScenarioDef::MultipleOrbitBodyTypeInfo, 1>& types,
                                           const char16_t* typeName, RandomStream& randomStream,
                                           EntityDefName& out) const;
    };
}
