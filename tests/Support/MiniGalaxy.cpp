/*
 * Fills entity records, scenario definitions, an explicit scenario and a player setup in memory,
 * then turns them into a running world. The constructor makes the parts a test may edit; Start
 * loads the records the first time, saves the scenario and hands the rest to a new TestWorld. The
 * parts refer to one another by name: a scenario planet names a type in the definitions, which
 * names an orbit body type, which names a record. Edits to the records belong before the first
 * Start or Prepare, and Player and Planet work only after Start.
 */
#include "Support/MiniGalaxy.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Types/Buff.h"
#include "Game/Entity/Types/BuffDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetBonus.h"
#include "Game/Entity/Types/PlanetConnection.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/ResearchSubject.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/ReportCapture.h"

#include <stdexcept>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        GalaxyScenarioPlanet MiniPlanet(const char16_t* designName, const char16_t* type, int x, int y,
                                        const char16_t* owner)
        {
            GalaxyScenarioPlanet planet;
            planet.nameInfo.designName = designName;
            planet.nameInfo.inGameName = designName;
            planet.type = type;
            planet.pos = Point(x, y);
            planet.owner = owner;
            planet.useDefaultTemplate = false;
            return planet;
        }

        GalaxyScenarioPlayer MiniPlayer(const char16_t* designName, const char16_t* race, int team)
        {
            GalaxyScenarioPlayer player;
            player.nameInfo.designName = designName;
            player.nameInfo.inGameName = designName;
            player.overrideRaceName = race;
            player.teamIndex = team;
            player.isNormalPlayer = true;
            return player;
        }

        GalaxyScenarioConnection MiniLane(int a, int b)
        {
            GalaxyScenarioConnection lane;
            lane.planetIndexA = a;
            lane.planetIndexB = b;
            lane.type = PlanetConnectionType::PhaseLane;
            return lane;
        }
    }

    // The folder member is declared before the variable that holds its path, so it exists when the
    // path is read and outlives the variable.
    MiniGalaxy::MiniGalaxy() : m_UserRoot("KVAR_USER_DATA_ROOT", m_UserFolder.Native().c_str())
    {
        // The order is part of the data, because starNames and planetNames are indices into it:
        // the two computer names take 0 and 1, so IDS_STAR_A is 2 and IDS_PLANET_A to IDS_PLANET_H
        // are 5 to 12. An entry put in front of them would shift those names; new ones go at the
        // end.
        m_pStrings = std::make_unique<TestStringTable>(std::vector<std::pair<std::string, std::string>>{
            {"IDS_AI_NAME_A", "Admiral Ash"},   {"IDS_AI_NAME_B", "Admiral Birch"}, {"IDS_STAR_A", "Aster"},
            {"IDS_STAR_B", "Brisa"},            {"IDS_STAR_C", "Corva"},            {"IDS_PLANET_A", "Pale"},
            {"IDS_PLANET_B", "Quill"},          {"IDS_PLANET_C", "Rook"},           {"IDS_PLANET_D", "Sable"},
            {"IDS_PLANET_E", "Tarn"},           {"IDS_PLANET_F", "Umber"},          {"IDS_PLANET_G", "Vale"},
            {"IDS_PLANET_H", "Wisp"},           {"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", "%s has been defeated"},
            {"IDS_GALAXYSKIRMISH_PLAYERHASWON", "%s has won"}});
        meshes.Add("MiniStarMesh", {}, 4.0f);
        // Kvar::Player and Kvar::Planet are written in full because this class has methods called
        // Player and Planet, which hide the entity classes here.
        m_Records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
        m_Records.Register<Star, StarDef>(EntityType::Star);
        m_Records.Register<Kvar::Planet, PlanetDef>(EntityType::Planet);
        m_Records.Register<PlanetConnection, PlanetConnectionDef>(EntityType::PlanetConnection);
        m_Records.Register<PlanetBonus, PlanetBonusDef>(EntityType::PlanetBonus);
        m_Records.Register<ResearchSubject, ResearchSubjectDef>(EntityType::ResearchSubject);
        m_Records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        m_Records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard);
        m_Records.Register<Buff, BuffDef>(EntityType::Buff);
        // What a planet colonised at once carries for a while.
        IBuffDef& colonised = m_Records.Add<BuffDef>(EntityType::Buff, u"BuffRecentlyColonized").buffDef;
        colonised.onReapplyDuplicateType = OnReapplyDuplicateType::PrioritizeNewBuffs;
        colonised.buffStackingLimitType = BuffStackingLimitType::ForAllPlayers;
        colonised.buffExclusivityForAIType = BuffExclusivityForAIType::NotExclusive;

        // The order counts twice: races[i] is the record of the i-th name, and slot i of the setup
        // below takes the same name, which makes the human RaceA and the computer RaceB.
        const char16_t* raceNames[] = {u"RaceA", u"RaceB", u"RaceC"};
        for (int i = 0; i < 3; ++i)
        {
            races[i] = &m_Records.Add<PlayerDef>(EntityType::Player, raceNames[i]);
            GalaxyScenarioDef::SingleEntityTypeInfo& type = def.playerTypes.AddNew();
            type.designName = raceNames[i];
            type.entityDefName = EntityDefName(raceNames[i]);
        }
        races[1]->playerDef.aiNameData.names.Add(FixedString<256>(u"IDS_AI_NAME_A"));
        races[1]->playerDef.aiNameData.names.Add(FixedString<256>(u"IDS_AI_NAME_B"));

        m_Records.Add<StarDef>(EntityType::Star, u"StarA").meshName = u"MiniStarMesh";
        GalaxyScenarioDef::OrbitBodyTypeInfo& starBody = def.orbitBodyTypes.AddNew();
        starBody.typeName = u"StarA";
        starBody.entityDefName = EntityDefName(u"StarA");
        GalaxyScenarioDef::MultipleOrbitBodyTypeInfo& starType = def.starTypes.AddNew();
        starType.designName = u"Star";
        starType.orbitBodyTypes.Add(FixedString<256>(u"StarA"));
        planetTypes[0] = &AddPlanetType(u"PlanetTerran", true);
        planetTypes[1] = &AddPlanetType(u"PlanetIce", true);
        planetTypes[2] = &AddPlanetType(u"PlanetGas", false);
        m_Records.Add<PlanetConnectionDef>(EntityType::PlanetConnection, u"PlanetConnection");

        struct Bonus
        {
            const char16_t* name;
            float gravityWell;
        };
        for (const Bonus& bonus : {Bonus{u"BonusMetal", 0.0f}, Bonus{u"BonusWellA", 0.1f}, Bonus{u"BonusWellB", 0.2f},
                                   Bonus{u"PlanetBonusSpacePony", 0.0f}})
        {
            PlanetBonusDef& record = m_Records.Add<PlanetBonusDef>(EntityType::PlanetBonus, bonus.name);
            record.planetBonusDef.floatBonuses[PlanetBonusType::GravityWellRadiusPerc] = bonus.gravityWell;
            // A bonus that changes the well counts from the start.
            record.planetBonusDef.maxUpgradeLevelNeeded = bonus.gravityWell != 0.0f ? 0 : 2;
            AddItemType(bonus.name, bonus.name);
        }
        // The second value is the minimum artifact level. AddPlanetType gives the artifact path
        // three stages, indices 0 to 2, so the 3 of ArtifactOut matches none of them.
        const std::pair<const char16_t*, int> artifacts[] = {
            {u"ArtifactLow", 0}, {u"ArtifactMid", 1}, {u"ArtifactTop", 2}, {u"ArtifactOut", 3}};
        for (const auto& [name, minimum] : artifacts)
        {
            ResearchSubjectDef& record = m_Records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, name);
            record.researchSubjectDef.researchField = ResearchField::Artifact;
            record.researchSubjectDef.minimumArtifactLevel = minimum;
            record.researchSubjectDef.maxNumResearchLevels = 1;
            AddItemType(name, name);
        }
        FrigateDef& frigate = m_Records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
        frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
        frigate.shipPhysicsDef.maxAccelerationLinear = 10.0f;
        frigate.maxAntiMatter = 0.0f;
        frigate.antiMatterRestoreRate = 0.0f;
        AddItemType(u"FrigateA", u"FrigateA");
        m_Records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, u"ModuleA");
        AddItemType(u"ModuleA", u"ModuleA");

        // Not made with MiniPlayer, which would mark it as a normal player and give it a team. Its
        // design name must stay the one the scenario gives as East1's owner.
        GalaxyScenarioPlayer militia;
        militia.nameInfo.designName = u"Militia";
        militia.nameInfo.inGameName = u"Militia";
        militia.overrideRaceName = u"RaceC";
        def.autoAddMilitiaPlayers.Add(militia);
        def.autoAddMiltiaPlayerCountPerGalaxy = 1;

        scenario.galaxyWidth = 1000.0f;
        scenario.galaxyHeight = 1000.0f;
        scenario.metersPerGalaxyUnit = 100.0f;
        scenario.randomizeStartingPositions = false;
        scenario.isFirstCapitalShipIsFlagship = true;
        // The two kinds of start differ on every path, 2 against 3, so a home planet's level shows
        // which of them was used; the population levels of the planets below differ likewise, 1
        // against 2.
        for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
        {
            scenario.normalStartHomePlanetUpgradeLevel[path] = 2;
            scenario.quickStartHomePlanetUpgradeLevel[path] = 3;
        }
        GalaxyScenarioPlayer& one = scenario.players.Add(MiniPlayer(u"PlayerOne", u"RaceA", 0));
        one.startingCredits = 1000;
        one.startingMetal = 200;
        one.startingCrystal = 100;
        scenario.players.Add(MiniPlayer(u"PlayerTwo", u"RaceB", 1));
        // Entry i of planets, types and owners describes one planet. A type is a design name from
        // the definitions, without the Planet prefix, and a named owner must match a player's
        // design name.
        const struct
        {
            const char16_t* name;
            int x;
            const char16_t* planets[3];
            const char16_t* types[3];
            const char16_t* owners[3];
        } stars[] = {
            {u"StarWest", 300, {u"West0", u"West1", u"West2"}, {u"Terran", u"Ice", u"Gas"}, {u"PlayerOne", u"", u""}},
            {u"StarEast", 700, {u"East0", u"East1", u"East2"}, {u"Terran", u"Ice", u"Terran"},
             {u"PlayerTwo", u"Militia", u""}},
        };
        for (const auto& star : stars)
        {
            GalaxyScenarioStar& record = scenario.stars.AddNew();
            record.nameInfo.designName = star.name;
            record.nameInfo.inGameName = star.name;
            record.type = u"Star";
            record.pos = Point(star.x, 500);
            for (int i = 0; i < 3; ++i)
            {
                // The planets stand 60 units apart in a row centred on the star's x: for StarWest
                // at 300 they get 240, 300 and 360, for StarEast at 700 they get 640, 700 and 760.
                // The row's y is 560 against the star's 500, so the middle planet does not
                // coincide with the star.
                GalaxyScenarioPlanet& planet =
                    record.planets.Add(MiniPlanet(star.planets[i], star.types[i], star.x - 60 + 60 * i, 560, star.owners[i]));
                planet.normalStartUpgradeLevelForPopulation = 1;
                planet.quickStartUpgradeLevelForPopulation = 2;
            }
            record.planets[0].isHomePlanet = true;
            // The lanes make one chain, so within the star planet 2 is reached only through planet
            // 1, and planet 1 only through planet 0.
            record.connections.Add(MiniLane(-1, 0));
            record.connections.Add(MiniLane(0, 1));
            record.connections.Add(MiniLane(1, 2));
        }

        // Every slot is closed first; the two that play are opened below and keep the team set
        // here, 0 and 1, the same teams as PlayerOne and PlayerTwo in the scenario.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            players.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
            players.GetSlot(i).teamIndex = i;
            players.GetSlot(i).actualRace = EntityDefName(u"RaceC");
        }
        const char16_t* slotNames[] = {u"Host", u"Computer"};
        for (int i = 0; i < 2; ++i)
        {
            PlayerSetupSlot& slot = players.GetSlot(i);
            slot.status = i == 0 ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI;
            slot.name = slotNames[i];
            slot.actualRace = EntityDefName(raceNames[i]);
        }
        // This is the file Prepare writes; another name here would point Start at a scenario that
        // Prepare did not save.
        setup.scenarioFileName = SCENARIO_NAME;
        setup.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
    }

    MiniGalaxy::~MiniGalaxy()
    {
        // What the entities say as they go is not the test's business.
        ReportCapture quiet;
        // Done by hand so that the entities go while quiet still captures; the members' own
        // destructors run after this body, when it is gone. A galaxy that was not started has no
        // world, and the reset does nothing.
        m_pWorld.reset();
        quiet.TakeAll();
    }

    PlanetDef& MiniGalaxy::AddPlanetType(const char16_t* name, bool isColonizable)
    {
        PlanetDef& record = m_Records.Add<PlanetDef>(EntityType::Planet, name);
        record.planetDef.isColonizable = isColonizable;
        record.planetDef.meshInfos.Clear();
        IPlanetDefinition::MeshInfo& variant = record.planetDef.meshInfos.AddEmpty();
        variant.nullMeshRadius = 5.0f;
        record.orbitBodyDef.moveAreaRadius = 50.0f;
        for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
        {
            const auto type = PlanetUpgradePathType::Enum(path);
            PlanetUpgradePathDef& stages = record.planetDef.planetUpgradeDef.GetPath(type);
            const int count = type == PlanetUpgradePathType::ArtifactLevel ? 3 : 4;
            for (int stage = 0; stage < count; ++stage)
            {
                PlanetUpgradePathStageDef& made = stages.stages.AddEmpty();
                // The assignment replaces the whole stage, so it has to come before the values are
                // written.
                made = PlanetUpgradePathStageDef(type);
                // Only the path's own value grows: population stages allow 100, 200, 300 and 400,
                // infrastructure stages 50, 100, 150 and 200, and stages of the other paths leave
                // both at 0.
                made.maxPopulation = type == PlanetUpgradePathType::Population ? 100.0f * float(stage + 1) : 0.0f;
                made.maxHealth = type == PlanetUpgradePathType::Infrastructure ? 50.0f * float(stage + 1) : 0.0f;
            }
        }
        GalaxyScenarioDef::OrbitBodyTypeInfo& body = def.orbitBodyTypes.AddNew();
        body.typeName = name;
        body.entityDefName = EntityDefName(name);
        GalaxyScenarioDef::MultipleOrbitBodyTypeInfo& type = def.planetTypes.AddNew();
        // Drops the first six characters, so PlanetIce becomes the design name Ice that a scenario
        // uses; a name shorter than six makes substr throw std::out_of_range.
        type.designName = std::u16string(name).substr(6).c_str();
        type.orbitBodyTypes.Add(FixedString<256>(name));
        return record;
    }

    void MiniGalaxy::AddItemType(const char16_t* designName, const char16_t* entityDefName)
    {
        GalaxyScenarioDef::SingleEntityTypeInfo& type = def.planetItemTypes.AddNew();
        type.designName = designName;
        type.entityDefName = EntityDefName(entityDefName);
    }

    // May run many times: the records load on the first call only, while the scenario is written
    // again on each call with an explicit setup, so later edits to it still count.
    void MiniGalaxy::Prepare(const GalaxySetup& galaxySetup)
    {
        if (!m_IsLoaded)
        {
            m_Records.Load();
            m_IsLoaded = true;
        }
        if (!galaxySetup.useRandomScenario && !GalaxyScenarioFileSystem::SaveScenario(SCENARIO_NAME, scenario))
        {
            // Thrown and not returned, since false from Start already means that the generator
            // built nothing.
            throw std::logic_error("the scenario could not be saved");
        }
    }

    GalaxySetup MiniGalaxy::RandomSetup() const
    {
        using Randomizer = GalaxyScenarioRandomizer;
        GalaxySetup random;
        random.useRandomScenario = true;
        random.randomScenario.useRandomGenerator = true;
        Randomizer::Params& params = random.randomScenario.randomizerParams;
        // These percentages are fractions, with 1 for the whole. On the star radius of 20000
        // below, homes lie at 10000 to 12000 and the ring at 14000 to 18000, so ring planets stay
        // outside the homes.
        params.starPosOffsetRange.minPercentage = 1.0f;
        params.starPosOffsetRange.maxPercentage = 1.2f;
        params.playerParams.startingCredits = 500;
        params.playerParams.homePlanetType = u"Terran";
        params.playerParams.homePlanetStarRadiusRange.minPercentage = 0.5f;
        params.playerParams.homePlanetStarRadiusRange.maxPercentage = 0.6f;
        for (int i = 0; i < 2; ++i)
        {
            Randomizer::StarParams& star = params.stars.AddNew();
            star.type = u"Star";
            star.radius = 20000.0f;
            star.connectionStarRadiusRange = 0.5f;
            star.connectionChance = 0.5f;
            star.maxPlayerCount = 4;
            Randomizer::StarRingParams& ring = star.rings.AddNew();
            ring.starRadiusRange.minPercentage = 0.7f;
            ring.starRadiusRange.maxPercentage = 0.9f;
            Randomizer::PlanetGroup& group = ring.planetGroups.AddNew();
            group.minCount = 1;
            group.maxCount = 3;
            group.planetTypeNames.Add(FixedString<256>(u"Ice"));
            group.planetTypeNames.Add(FixedString<256>(u"Gas"));
        }
        return random;
    }

    bool MiniGalaxy::Start(const GalaxySetup& galaxySetup)
    {
        Prepare(galaxySetup);
        m_pWorld = std::make_unique<TestWorld>(0);
        // The world keeps a pointer to def, which is declared before the world and so outlives it.
        // The names and the player setup too have to be in place before StartUp, which builds the
        // galaxy.
        m_pWorld->scenarioDef = &def;
        m_pWorld->starNames = starNames;
        m_pWorld->planetNames = planetNames;
        m_pWorld->playerSetup = players;
        {
            // The player system names the active player as it takes the setup.
            ReportCapture quiet;
            // The capture ends with this block, so it does not swallow what StartUp reports.
            m_pWorld->playerSystem.SetPlayerSetup(players);
            quiet.TakeAll();
        }
        return m_pWorld->StartUp(galaxySetup);
    }

    // Throws on a bad index, so a test stops with a reason instead of using a null player. Start
    // must have run, as there is no world before it.
    IPlayer& MiniGalaxy::Player(int index)
    {
        Entity* entity = m_pWorld->GetPlayer(index);
        if (entity == nullptr || entity->GetIPlayerPtr() == nullptr)
        {
            throw std::logic_error("no player of that index");
        }
        return *entity->GetIPlayerPtr();
    }

    Entity& MiniGalaxy::Planet(const char16_t* name)
    {
        for (Entity* planet : *m_pWorld->GetPlanetEntities())
        {
            // The name is copied into a string so that texts are compared and not pointers. In the
            // explicit scenario a planet's in-game name equals its design name, such as West1; the
            // first match wins.
            if (std::u16string(planet->GetINamePtr()->GetName().Get()) == name)
            {
                return *planet;
            }
        }
        throw std::logic_error("no planet of that name");
    }
}
