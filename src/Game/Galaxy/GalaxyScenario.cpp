/*
 * Carries a galaxy scenario to and from an archive and answers questions about it: display texts,
 * players, planet count, positions, and the entity definitions behind its type names. Transfer is
 * one key list used by both Read and Write, so a field added there enters both directions at the
 * same place in the file. useRandomGenerator steers several methods: it ends the transfer early,
 * selects where the player count comes from, and decides whether team indexes are filled in. Type
 * lookups go through def, a plain pointer that copies share, so the definitions must outlive every
 * scenario using them. Star and planet lookups advance the caller's random stream, so the order of
 * those calls affects their results.
 */
#include "Game/Galaxy/GalaxyScenario.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Galaxy/GalaxyScenarioText.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    GalaxyScenario::GalaxyScenario(const GalaxyScenarioDef* scenarioDef) : def(scenarioDef)
    {
        // The two level arrays have no initializer in the class, unlike the numeric fields around
        // them, so they are cleared here for scenarios that are never read from a file.
        for (int i = 0; i < PlanetUpgradePathType::EnumSize; ++i)
        {
            normalStartHomePlanetUpgradeLevel[i] = 0;
            quickStartHomePlanetUpgradeLevel[i] = 0;
        }
    }

    // Everything after the version: written always, read only from a file
    // of this version.
    template <class IO>
    void GalaxyScenario::Transfer(IO& io)
    {
        io.Bool(u"isBrowsable", isBrowsable);
        io.String(u"browsePictureName", browsePictureName);
        io.String(u"browseName", browseName);
        io.String(u"browseDescription", browseDescription);
        io.Bool(u"isFirstCapitalShipIsFlagship", isFirstCapitalShipIsFlagship);
        io.Bool(u"randomizeStartingPositions", randomizeStartingPositions);
        io.Float(u"planetArtifactDensity", planetArtifactDensity);
        io.Float(u"planetBonusDensity", planetBonusDensity);
        // One key per upgrade path, named after it: normal start, then quick start.
        const struct
        {
            const char16_t* format;
            FixedArray<int, PlanetUpgradePathType::EnumSize>* levels;
        } levelKeys[] = {{u"normalStartHomePlanetUpgradeLevel:%s", &normalStartHomePlanetUpgradeLevel},
                         {u"quickStartHomePlanetUpgradeLevel:%s", &quickStartHomePlanetUpgradeLevel}};
        for (const auto& start : levelKeys)
        {
            for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
            {
                FixedString<64> key;
                // The path's name becomes part of the key, so renaming a path changes the file
                // format. The longer prefix with its colon takes 34 of the 64 characters, which
                // leaves at most 30 for the name.
                String::Format(key, start.format, PlanetUpgradePathType::ToName(path));
                IntAsUnsigned(io, key.Get(), (*start.levels)[path]);
            }
        }
        // A file with more than the list holds keeps the first ten; the
        // rest are read past, so the keys after them are still found.
        io.Counted(u"recommendedGameTypeCount", u"recommendedGameType", recommendedGameTypes);
        io.Float(u"metersPerGalaxyUnit", metersPerGalaxyUnit);
        io.Float(u"pixelsPerGalaxyUnit", pixelsPerGalaxyUnit);
        io.Bool(u"useRandomGenerator", useRandomGenerator);
        // When reading, this tests the value the line above has just loaded, so the flag must come
        // before everything that depends on it. For a random scenario the size, name counters and
        // map lists below are not touched and keep what the object already held.
        if (useRandomGenerator)
        {
            io.Object(u"randomizerParams", randomizerParams);
            return;
        }
        io.Float(u"galaxyWidth", galaxyWidth);
        io.Float(u"galaxyHeight", galaxyHeight);
        IntAsUnsigned(io, u"nextStarNameUniqueId", nextStarNameUniqueId);
        IntAsUnsigned(io, u"nextPlanetNameUniqueId", nextPlanetNameUniqueId);
        io.Counted(u"starCount", u"star", stars);
        io.Counted(u"interStarConnectionCount", u"interStarConnection", interStarConnections);
        io.Counted(u"playerCount", u"player", players);
        io.Counted(u"templates", u"template", templates);
    }

    // The version decides whether anything else is read, so the two
    // directions differ in their first key only.
    void GalaxyScenario::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        int version = 0;
        IntAsUnsigned(io, u"versionNumber", version);
        // Only an exact match passes: 2 and 4 both clear the flag. It is set on every read, so a
        // reused object reflects the latest file.
        hasValidVersion = version == VERSION;
        if (!hasValidVersion)
        {
            KVAR_DEBUG_PRINT(u"Ignoring old GalaxyScenario File - has old version...\n");
            return;
        }
        Transfer(io);
    }

    void GalaxyScenario::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        // The version written is the current one whatever hasValidVersion says, so a scenario
        // whose own file was refused is still saved as version 3.
        int version = VERSION;
        IntAsUnsigned(io, u"versionNumber", version);
        Transfer(io);
    }

    // Expects a random scenario as the source. The flag is taken over too, so until the caller
    // clears it, GetNormalPlayerCount answers from the parameters and Write stops before the map
    // lists. Browse texts, file name, stars, connections, players and templates stay as they are.
    void GalaxyScenario::CopyRandomGeneratorSettings(const GalaxyScenario& copy)
    {
        VerifyText(copy.useRandomGenerator, u"copy.useRandomGenerator");
        useRandomGenerator = copy.useRandomGenerator;
        randomizerParams = copy.randomizerParams;
        isFirstCapitalShipIsFlagship = copy.isFirstCapitalShipIsFlagship;
        planetArtifactDensity = copy.planetArtifactDensity;
        planetBonusDensity = copy.planetBonusDensity;
        normalStartHomePlanetUpgradeLevel = copy.normalStartHomePlanetUpgradeLevel;
        quickStartHomePlanetUpgradeLevel = copy.quickStartHomePlanetUpgradeLevel;
        recommendedGameTypes = copy.recommendedGameTypes;
        galaxyWidth = copy.galaxyWidth;
        galaxyHeight = copy.galaxyHeight;
        metersPerGalaxyUnit = copy.metersPerGalaxyUnit;
        pixelsPerGalaxyUnit = copy.pixelsPerGalaxyUnit;
    }

    void GalaxyScenario::GetDisplayName(FixedString<256>& out) const
    {
        out.SetTruncated(GalaxyScenarioText::Show(browseName.Get()));
        if (out.IsEmpty())
        {
            // The file name may hold 260 characters and out only 256, so a very long name loses
            // its end.
            out.SetTruncated(name.Get());
        }
    }

    // Unlike the display name this has no fallback: an empty text stays empty.
    void GalaxyScenario::GetDisplayDescription(FixedString<256>& out) const
    {
        out.SetTruncated(GalaxyScenarioText::Show(browseDescription.Get()));
    }

    void GalaxyScenario::GetNormalPlayers(NormalPlayers& out) const
    {
        out.count = 0;
        for (const GalaxyScenarioPlayer& player : players)
        {
            if (!player.isNormalPlayer)
            {
                continue;
            }
            // Tested before the store, so the index stays within the array. With twelve normal
            // players the first ten are copied, the eleventh causes the message, and the loop ends
            // without reaching the twelfth.
            if (out.count == MAX_NORMAL_PLAYERS)
            {
                KVAR_DEBUG_PRINT(u"Error - Too many normal players in GalaxyScenario - %s\n", browseDescription.Get());
                return;
            }
            out.players[out.count++] = player;
        }
    }

    int GalaxyScenario::GetNormalPlayerCount() const
    {
        if (useRandomGenerator)
        {
            return randomizerParams.GetMaxPlayerCount();
        }
        int count = 0;
        for (const GalaxyScenarioPlayer& player : players)
        {
            // The cap keeps this equal to the count GetNormalPlayers gives for the same list:
            // twelve normal players count as 10, here without a message.
            if (player.isNormalPlayer && count < MAX_NORMAL_PLAYERS)
            {
                ++count;
            }
        }
        return count;
    }

    // Returns copies in list order with no upper limit, so changing the result does not change the
    // scenario.
    GalaxyScenarioPlayerVector GalaxyScenario::GetNonNormalPlayers() const
    {
        GalaxyScenarioPlayerVector result;
        for (const GalaxyScenarioPlayer& player : players)
        {
            if (!player.isNormalPlayer)
            {
                result.Add(player);
            }
        }
        return result;
    }

    // Sums over the explicit stars, so stars with 3, 0 and 5 planets give 8, and a random scenario
    // without stars gives 0.
    int GalaxyScenario::GetPlanetCount() const
    {
        int count = 0;
        for (const GalaxyScenarioStar& star : stars)
        {
            count += star.planets.Size();
        }
        return count;
    }

    PlayerSetupScenario GalaxyScenario::GetPlayerSetupScenario(int value) const
    {
        PlayerSetupScenario setup;
        setup.value = value;
        setup.playerCount = GetNormalPlayerCount();
        setup.isScenarioFile = !useRandomGenerator;
        if (setup.isScenarioFile)
        {
            NormalPlayers normal;
            GetNormalPlayers(normal);
            // Bounded both by the players found and by the size of the team table. Entries past
            // the last normal player, and all of them for a random scenario, keep the defaults of
            // PlayerSetupScenario.
            for (int i = 0; i < normal.count && i < PlayerSetupScenario::MAX_TEAM_ENTRIES; ++i)
            {
                setup.teamIndexes[i] = normal.players[i].teamIndex;
            }
        }
        return setup;
    }

    // Resolves in two steps: typeName selects a design, one of the design's orbit body types is
    // picked at random, and that type's name is looked up in def->orbitBodyTypes. The first match
    // wins in both lists. def must not be null here; both callers check it first.
    void GalaxyScenario::GetOrbitBodyTypeEntityDefName(
        const DynamicVector<GalaxyScenarioDef::MultipleOrbitBodyTypeInfo, 1>& types, const char16_t* typeName,
        RandomStream& randomStream, EntityDefName& out) const
    {
        out = EntityDefName();
        for (const GalaxyScenarioDef::MultipleOrbitBodyTypeInfo& design : types)
        {
            if (!String::IsEqual(design.designName.Get(), typeName))
            {
                continue;
            }
            // The pick comes before the definition lookup, so a body type missing from the
            // definitions uses the stream just as one that resolves. An unknown design leaves the
            // stream alone.
            const int pick = randomStream.RandomIndex(design.orbitBodyTypes.Size());
            const char16_t* orbitBodyType = design.orbitBodyTypes[pick].Get();
            for (const GalaxyScenarioDef::OrbitBodyTypeInfo& info : def->orbitBodyTypes)
            {
                if (String::IsEqual(info.typeName.Get(), orbitBodyType))
                {
                    out = info.entityDefName;
                    break;
                }
            }
            break;
        }
        // An index of -1 means not resolved yet, so a name that already has its index skips the
        // manifest search. The index found is stored in the caller's copy, not in the definitions.
        // Without an entity system it stays -1.
        if (out.GetCachedIndex() == -1)
        {
            out.SetCachedIndex(g_EntitySystem != nullptr ? g_EntitySystem->FindManifestIndex(out.GetText()) : -1);
            if (out.GetCachedIndex() == -1)
            {
                // Reached alike for an unknown design, an unlisted body type and a name absent
                // from the manifest. The caller gets no return value and can recognise failure by
                // the index of -1.
                ReportError(u"GalaxyScenario type name is not valid. The EntityDefName is not available. "
                            u"TypeName:'%s' -> EntityDefName:'%s'.\n",
                            typeName, out.GetText());
            }
        }
    }

    void GalaxyScenario::GetStarTypeEntityDefName(const char16_t* typeName, RandomStream& randomStream,
                                                  EntityDefName& out) const
    {
        if (!VerifyText(def != nullptr, u"def != NULL"))
        {
            // Resetting out keeps a value from an earlier call from passing as this one's result.
            // No draw is made.
            out = EntityDefName();
            return;
        }
        GetOrbitBodyTypeEntityDefName(def->starTypes, typeName, randomStream, out);
    }

    void GalaxyScenario::GetPlanetTypeEntityDefName(const char16_t* typeName, RandomStream& randomStream,
                                                    EntityDefName& out) const
    {
        if (!VerifyText(def != nullptr, u"def != NULL"))
        {
            out = EntityDefName();
            return;
        }
        // Searches planetTypes only, so a design name known just among the star types does not
        // resolve here.
        GetOrbitBodyTypeEntityDefName(def->planetTypes, typeName, randomStream, out);
    }

    // Player types map straight to one entity definition, so no stream is needed. Missing
    // definitions simply give false, out is written only on a match, and the manifest index is not
    // looked up here.
    bool GalaxyScenario::GetPlayerTypeEntityDefName(const char16_t* designName, EntityDefName* out) const
    {
        if (def == nullptr)
        {
            return false;
        }
        for (const GalaxyScenarioDef::SingleEntityTypeInfo& info : def->playerTypes)
        {
            if (String::IsEqual(info.designName.Get(), designName))
            {
                if (out != nullptr)
                {
                    *out = info.entityDefName;
                }
                return true;
            }
        }
        return false;
    }

    const char16_t* GalaxyScenario::GetDefaultTemplateName(
        const DynamicVector<GalaxyScenarioDef::OrbitBodyTypeInfo, 1>& orbitBodyTypes,
        const EntityDefName& entityDefName)
    {
        for (const GalaxyScenarioDef::OrbitBodyTypeInfo& info : orbitBodyTypes)
        {
            if (info.entityDefName == entityDefName)
            {
                return info.defaultTemplateName.Get();
            }
        }
        // Null means that no entry has this entity definition.
        return nullptr;
    }

    GalaxyPosition GalaxyScenario::GetGalaxyPosition(const Point& pos) const
    {
        const float m = metersPerGalaxyUnit;
        // Shifts the map's corner origin to its centre, then scales to metres. With width 200,
        // height 100 and 10 metres per unit, point (150, 25) gives x = -1000 + 1500 = 500 and z =
        // -(-500 + 250) = 250, while (100, 50) lands on the origin.
        const float x = (-galaxyWidth * 0.5f * m) + float(pos.x) * m;
        const float z = -((-galaxyHeight * 0.5f * m) + float(pos.y) * m);
        return GalaxyPosition() + Vector3(x, 0.0f, z);
    }

    void GalaxyScenario::AddAutoAddPlayers(const GalaxyScenarioPlayerVector& addedPlayers)
    {
        for (const GalaxyScenarioPlayer& added : addedPlayers)
        {
            bool isTaken = false;
            // players grows as the outer loop runs, so two added players sharing a design name
            // also collide: the first is appended, the second reported.
            for (const GalaxyScenarioPlayer& player : players)
            {
                isTaken = isTaken || player.nameInfo.designName == added.nameInfo.designName;
            }
            if (isTaken)
            {
                ReportFormattedError(u"Galaxy Scenario found with player name the same as an autoAddPlayer.\n\n"
                                     u"File: %s\nPlayerName: %s\n",
                                     name.Get(), added.nameInfo.designName.Get());
                continue;
            }
            players.Add(added);
        }
    }
}
