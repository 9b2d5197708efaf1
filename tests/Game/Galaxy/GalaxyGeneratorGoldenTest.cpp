/*
 * Builds the same galaxy twice, once in the mini test world and once in a TestGalaxy driven by the
 * determinism harness, and pins the outcome to golden text and checksums. GoldenDump turns a
 * galaxy into lines that can be compared, and each test checks the world's dump first, then its
 * checksum. GoldenExpectLockstep then passes the same setup through GoldenScene, whose Build
 * generates the galaxy and records its own dump. The MiniGalaxy is shared by both builds and has
 * to outlive the scene, which keeps references to it and to the setup. Each test ends by checking
 * what was reported along the way.
 */
#include "Engine/Debug/GccWarnings.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetBonus.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetArtifacts.h"
#include "Game/Entity/Support/PlanetBonuses.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/DeterminismHarness.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/TestGameOptions.h"
#include "Support/TestGalaxy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        // A null text gives an empty string, so a nameless player shows as two spaces before the
        // bracket, as in "player 2  [] RaceC 0 00".
        std::string GoldenText(const char16_t* text) { return Narrow(text != nullptr ? text : u""); }

        // An entity without a name interface becomes "?", so it still takes its place in the line.
        std::string GoldenName(const Entity& entity)
        {
            const IName* name = entity.GetINamePtr();
            return name != nullptr ? GoldenText(name->GetName().Get()) : "?";
        }

        // The position is measured from a default-constructed one and rounded to a tenth, so
        // drifts below that don't show in the dump; the checksum has to catch them. A tiny
        // negative coordinate prints as -0.0, which differs from 0.0 in the text.
        std::string GoldenPosition(const Entity& entity)
        {
            const Vector3 at = GalaxyPosition().GetVectorToPrecise(entity.GetISpatialPtr()->GetPosition());
            char text[96];
            std::snprintf(text, sizeof(text), "(%.1f %.1f %.1f)", double(at.x), double(at.y), double(at.z));
            return text;
        }

        // What the generator made, one line a player, star, planet and lane.
        std::string GoldenDump(const Galaxy& galaxy)
        {
            // Lines follow the order of the galaxy's own lists, unsorted, so a generator that
            // makes the same things in another order fails the comparison too.
            std::string dump;
            for (Entity* entity : *galaxy.GetPlayerEntities())
            {
                const IPlayer& player = *entity->GetIPlayerPtr();
                char line[64];
                // Credits are rounded to whole numbers, then come the two AI flags without a space
                // between: " 500 11" is 500 credits with both player and unit control active, " 0
                // 01" is no credits and unit control alone.
                std::snprintf(line, sizeof(line), " %.0f %d%d", double(player.GetResourceAmount(Resource::Credits)),
                              int(player.IsPlayerAIControlActive()), int(player.IsUnitAIControlActive()));
                dump += "player " + std::to_string(player.GetPlayerIndex()) + " " + GoldenText(player.GetName().Get()) +
                        " [" + GoldenText(player.GetScenarioName().Get()) + "] " +
                        GoldenText(entity->GetDef()->name.GetText()) + line + "\n";
            }
            for (Entity* star : *galaxy.GetStarEntities())
            {
                dump += "star " + GoldenName(*star) + " " + GoldenPosition(*star) + "\n";
            }
            for (Entity* planet : *galaxy.GetPlanetEntities())
            {
                // The owner is a player index, or -1 for an unowned planet; in the golden texts 10
                // is the militia.
                IPlanet& settings = *planet->GetIPlanetPtr();
                dump += "planet " + GoldenName(*planet) + " " + GoldenText(planet->GetDef()->name.GetText()) + " " +
                        GoldenPosition(*planet) + " owner " +
                        std::to_string(IPlayerOwned::GetEntityPlayerOwnerIndex(planet)) + " stages";
                // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h),
                // here and in the bonuses' loop.
                KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
                for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
                {
                    // One number per upgrade path in enum order, so a path added to the enum
                    // lengthens every planet line and both golden texts must follow.
                    dump += " " + std::to_string(
                                      settings.GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Enum(path)).GetCurrentStage());
                }
                // The cast drops the fraction, where the credits above are rounded: a population
                // of 299.9 would print as 299.
                dump += " population " + std::to_string(int(settings.GetPopulation())) + " bonuses";
                for (Entity* bonus : settings.GetPlanetBonuses()->GetBonuses())
                {
                    // The number after the colon is the level the bonus needs, so "BonusMetal:2"
                    // needs level 2. A planet without bonuses ends in the bare word.
                    dump += " " + GoldenText(bonus->GetDef()->name.GetText()) + ":" +
                            std::to_string(bonus->GetIPlanetBonusPtr()->GetLevelNeeded());
                }
                KVAR_GCC_IGNORE_END
                const PlanetArtifacts& artifact = *settings.GetPlanetArtifacts();
                // Both branches end the line; a planet without an artifact has no artifact word at
                // all.
                dump += artifact.HasArtifact() ? " artifact " + GoldenText(artifact.GetArtifactDefName().GetText()) + ":" +
                                                     std::to_string(artifact.GetArtifactLevel()) + "\n"
                                               : std::string("\n");
            }
            for (Entity* body : *galaxy.GetOrbitBodyEntities())
            {
                for (Entity* connection : body->GetIOrbitBodyPtr()->GetAllConnections())
                {
                    const IPlanetConnection& lane = *connection->GetIPlanetConnectionPtr();
                    // A lane is written only from its end point A, so it gives one line even when
                    // both of its bodies list the connection. The names keep that direction:
                    // StarEast-StarWest is not the same text as StarWest-StarEast.
                    if (lane.GetEndPointA() == body)
                    {
                        dump += "lane " + GoldenName(*lane.GetEndPointA()) + "-" + GoldenName(*lane.GetEndPointB()) +
                                " " + std::to_string(int(lane.GetConnectionType())) + "\n";
                    }
                }
            }
            return dump;
        }

        // The mini galaxy's setup or a random map, built into the real
        // galaxy; nothing acts afterwards but the galaxy's own ticks.
        class GoldenScene final : public DeterminismScene, public GalaxyGame
        {
        public:
            // Only references are kept, so a temporary setup must not be passed. The mini galaxy
            // is prepared for this setup here, before any Build can read its definitions, names
            // and players.
            GoldenScene(MiniGalaxy& mini, const GalaxySetup& setup) : m_Mini(mini), m_Setup(setup)
            {
                mini.Prepare(setup);
            }

            // The generator gives each planet the constants' allegiance at
            // its distance, which the test world's constants hold full.
            void Prepare(TestGalaxy& galaxy) override { galaxy.SetGameOptions(&m_Options); }

            void Build(TestGalaxy& galaxy) override
            {
                // The scene is itself the game while the galaxy is generated, which is how the
                // overrides below come into play.
                galaxy.SetGame(this);
                {
                    // The player system names the active player as it takes the setup.
                    ReportCapture quiet;
                    galaxy.GetPlayerSystem()->SetPlayerSetup(m_Mini.players);
                    // Emptied and closed before the generator runs, so that what the generator
                    // reports is not swallowed here and still counts in the test.
                    quiet.TakeAll();
                }
                GalaxyGenerator generator(galaxy);
                isBuilt = generator.Generate(m_Setup);
                // The game is taken away again before the first tick, so the ticks run without one
                // and the galaxy keeps no pointer to the scene.
                galaxy.SetGame(nullptr);
                // Taken before any tick, as ticks could change credits, population or owners. It
                // is filled in even when generation fails; isBuilt tells the two apart.
                dump = GoldenDump(galaxy);
            }
            void Act(TestGalaxy&, int) override {}
            const GalaxyScenarioDef* GetScenarioDef() const override { return &m_Mini.def; }
            // Both spans are views into the mini galaxy's lists, which must not be resized while a
            // generator may be reading them.
            std::span<const int> GetStarNames() const override { return m_Mini.starNames; }
            std::span<const int> GetPlanetNames() const override { return m_Mini.planetNames; }
            const PlayerSetup* GetPlayerSetup() const override { return &m_Mini.players; }

            // Written anew by each Build, so after several runs these hold the latest one. The
            // false start makes a run that never builds fail the check.
            bool isBuilt = false;
            std::string dump;

        private:
            MiniGalaxy& m_Mini;
            const GalaxySetup& m_Setup;
            TestGameOptions m_Options;
        };

        // Short beside the skirmish runs, as nothing is scripted here; it puts the save at tick
        // 120 / 2 + 1 = 61.
        constexpr int GOLDEN_TICKS = 120;

        // The lines the random starts' matching logs as it goes.
        bool GoldenIsMappingLine(const std::u16string& text)
        {
            // Only the starts are fixed, as what follows varies with the players. A new line
            // logged by the matching needs its start added here, or the random map's test fails.
            for (const char16_t* start : {u"Creating player mappings", u"scenario player ", u"setup player ",
                                          u"setup team ", u"pass 0: ", u"pass 1: "})
            {
                // With position 0, rfind can match only at the very beginning: "pass 0: x" passes,
                // "a pass 0: x" does not, and the rest of the text is never searched.
                if (text.rfind(start, 0) == 0)
                {
                    return true;
                }
            }
            return false;
        }

        // The dump passed in comes from the mini galaxy's world, made from the same setup; the
        // scene's own is compared with it.
        void GoldenExpectLockstep(MiniGalaxy& mini, const GalaxySetup& setup, const std::string& worldDump)
        {
            GoldenScene scene(mini, setup);
            DeterminismHarness harness(scene, 1, GOLDEN_TICKS);
            const DeterminismTrace whole = harness.Run();
            // Checked after the first run, since Build runs inside it. A failure leaves this
            // helper only; the calling test goes on to its report checks.
            ASSERT_TRUE(scene.isBuilt);
            // The real galaxy is built as the test world is.
            EXPECT_EQ(worldDump, scene.dump);
            EXPECT_TRUE(whole == harness.Run());
            for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
            {
                // Declared inside the loop, so a good text save can't pass for the binary one.
                bool resaved = false;
                const DeterminismTrace reloaded = harness.RunWithReload(GOLDEN_TICKS / 2 + 1, form, resaved);
                EXPECT_TRUE(resaved);
                // Compares the traces as a whole, so a failure says that they differ but not at
                // which tick; the per-tick loop in ExpectLockstep shows how to find it.
                EXPECT_TRUE(whole == reloaded);
            }
        }
    }

    // One seed and the mini galaxy give one galaxy: players, stars, planets
    // with owners, levels, names, bonuses and artifacts, and lanes, down to
    // the checksum; the real galaxy holds it in lockstep and across loads.
    TEST(GalaxyGeneratorGolden, TheMiniGalaxy)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        // The types must have their bonuses before Start generates the world. Both are only
        // candidates: in the golden text East2 gets the two of them, East1 just BonusMetal and
        // West1 none.
        for (PlanetDef* type : mini.planetTypes)
        {
            type->planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusMetal"));
            type->planetDef.possibleRandomPlanetBonuses.Add(EntityDefName(u"BonusWellA"));
        }
        mini.scenario.planetBonusDensity = 0.5f;
        mini.scenario.planetArtifactDensity = 1.0f;
        ASSERT_TRUE(mini.Start());
        const std::string dump = GoldenDump(mini.World());
        const char* const golden =
            "player 0 Host [PlayerOne] RaceA 1000 00\n"
            "player 1 Admiral Birch [PlayerTwo] RaceB 0 11\n"
            "player 2  [] RaceC 0 00\n"
            "player 3  [] RaceC 0 00\n"
            "player 4  [] RaceC 0 00\n"
            "player 5  [] RaceC 0 00\n"
            "player 6  [] RaceC 0 00\n"
            "player 7  [] RaceC 0 00\n"
            "player 8  [] RaceC 0 00\n"
            "player 9  [] RaceC 0 00\n"
            "player 10 Militia [Militia] RaceC 0 01\n"
            "star StarWest (-20000.0 958.4 0.0)\n"
            "star StarEast (20000.0 -6016.8 0.0)\n"
            "planet West0 PlanetTerran (-26000.0 959.5 -6000.0) owner 0 stages 2 2 2 2 2 2 population 300 bonuses\n"
            "planet West1 PlanetIce (-20000.0 960.3 -6000.0) owner -1 stages 0 0 0 0 0 0 population 0 bonuses artifact ArtifactLow:0\n"
            "planet West2 PlanetGas (-14000.0 964.4 -6000.0) owner -1 stages 0 0 0 0 0 0 population 0 bonuses\n"
            "planet East0 PlanetTerran (14000.0 -6018.6 -6000.0) owner 1 stages 2 2 2 2 2 2 population 300 bonuses\n"
            "planet East1 PlanetIce (20000.0 -6012.4 -6000.0) owner 10 stages 1 0 0 0 0 0 population 0 bonuses BonusMetal:2 artifact ArtifactTop:2\n"
            "planet East2 PlanetTerran (26000.0 -6011.0 -6000.0) owner -1 stages 0 0 0 0 0 0 population 0 bonuses BonusMetal:2 BonusWellA:0 artifact ArtifactMid:2\n"
            "lane StarWest-West0 0\n"
            "lane West0-West1 0\n"
            "lane West1-West2 0\n"
            "lane StarEast-East0 0\n"
            "lane StarEast-StarWest 0\n"
            "lane East0-East1 0\n"
            "lane East1-East2 0\n";
        // Compared before the checksum, as a differing line tells what changed where a differing
        // number can't.
        EXPECT_EQ(golden, dump);
        // The galaxy's full checksum: its systems' terms and the registered
        // entities' checksums, every player's knowledge of the orbit bodies
        // among them, and each player's diplomacy (its relationship records
        // and its quest manager's eleven sent-quest times, -1 while none);
        // the planets' terms hold their bounding spheres, refreshed as the
        // galaxy is made.
        EXPECT_EQ(1770637719u, mini.World().GetCheckSum());
        // The bonuses and densities set above live in the mini galaxy, so the second build draws
        // on them as well.
        GoldenExpectLockstep(mini, mini.setup, dump);
        // This setup logs no player matching, so not even those lines are allowed, over the
        // world's build and all the harness runs.
        capture.ExpectNone();
    }

    // A random map instead of the fixed scenario: the players start with 500 credits, and their
    // home planets with population 100 and no upgrade stages.
    TEST(GalaxyGeneratorGolden, ARandomMap)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        // Kept in a local because the same setup is used twice, for the world and for the scene,
        // which holds a reference to it.
        const GalaxySetup random = mini.RandomSetup();
        ASSERT_TRUE(mini.Start(random));
        const std::string dump = GoldenDump(mini.World());
        const char* const golden =
            "player 0 Host [Player-0] RaceA 500 00\n"
            "player 1 Admiral Ash [Player-1] RaceB 500 11\n"
            "player 2  [] RaceC 0 00\n"
            "player 3  [] RaceC 0 00\n"
            "player 4  [] RaceC 0 00\n"
            "player 5  [] RaceC 0 00\n"
            "player 6  [] RaceC 0 00\n"
            "player 7  [] RaceC 0 00\n"
            "player 8  [] RaceC 0 00\n"
            "player 9  [] RaceC 0 00\n"
            "player 10 Militia [Militia] RaceC 0 01\n"
            "star Corva (14688.1 12828.9 14109.9)\n"
            "star Aster (-14689.9 -13143.8 -14108.1)\n"
            "planet Tarn PlanetIce (24614.1 12824.7 897.9) owner -1 stages 0 0 0 0 0 0 population 0 bonuses\n"
            "planet Sable PlanetGas (-329.9 12824.8 8372.9) owner -1 stages 0 0 0 0 0 0 population 0 bonuses\n"
            "planet Wisp PlanetIce (11008.1 12824.6 28599.9) owner -1 stages 0 0 0 0 0 0 population 0 bonuses\n"
            "planet Umber PlanetTerran (6454.1 12824.5 6047.9) owner 0 stages 0 0 0 0 0 0 population 100 bonuses\n"
            "planet Pale PlanetGas (-7816.9 -13144.4 -28628.1) owner -1 stages 0 0 0 0 0 0 population 0 bonuses\n"
            "planet Vale PlanetTerran (-14245.9 -13145.2 -24592.1) owner 1 stages 0 0 0 0 0 0 population 100 bonuses\n"
            "lane Tarn-Corva 0\n"
            "lane Sable-Umber 0\n"
            "lane Wisp-Corva 0\n"
            "lane Umber-Corva 0\n"
            "lane Aster-Corva 0\n"
            "lane Pale-Vale 0\n"
            "lane Vale-Aster 0\n";
        EXPECT_EQ(golden, dump);
        // The checksum covers more state than the dump, so it can move while the text above stays
        // equal, for instance when a new term is summed.
        EXPECT_EQ(332018249u, mini.World().GetCheckSum());
        GoldenExpectLockstep(mini, random, dump);
        // The capture has gathered the reports of both the world's build and the harness runs;
        // each must be a matching line, and having none passes too.
        for (const std::u16string& what : capture.TakeWhats())
        {
            EXPECT_TRUE(GoldenIsMappingLine(what)) << Narrow(what);
        }
    }
}
