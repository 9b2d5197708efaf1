// Income and upkeep: the rates gathered every game second from the owned
// planets, extractors and refineries, the payments with the income loss and
// the computer players' difficulty, the buff credits of the minute, and the
// saved rates.

#include "Game/Player/PlayerEconomyRates.h"

#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/StandInEntities.h"

#include "EconomyTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::EconomyTestGame;
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;
        using Lines = std::vector<std::string>;

        // A refinery without cargo ships of its own.
        const CargoShipControllerDef& NoCargoShips()
        {
            // Static, because the refineries are given its address and it must outlive each of
            // them.
            static const CargoShipControllerDef s_Def;
            return s_Def;
        }

        // A refinery module earning fixed amounts per second.
        class TestRefinery final : public Entity, public IPlayerOwned, public IPlanetModule, public IRefinery
        {
        public:
            // The role is written into the instance's own definition, the one
            // GetPlanetModuleDefinition returns, so no other module is affected.
            TestRefinery(EntityDef& def, float metal, float crystal)
                : Entity(&def)
                , IPlayerOwned(this)
                , IRefinery(this, &NoCargoShips())
                , m_Metal(metal)
                , m_Crystal(crystal)
            {
                m_Definition.planetModuleRoleType = PlanetModuleRoleType::REFINERY;
            }
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IPlanetModule)
            KVAR_ENTITY_ACCESSORS(IRefinery)

            const IPlanetModuleDefinition* GetPlanetModuleDefinition() const override { return &m_Definition; }
            // Credits and any other resource give 0, as a refinery here earns metal and crystal.
            float GetIncome(Resource::Enum resource) const override
            {
                return resource == Resource::Metal ? m_Metal : resource == Resource::Crystal ? m_Crystal : 0.0f;
            }

        private:
            IPlanetModuleDefinition m_Definition;
            float m_Metal;
            float m_Crystal;
        };

        // One definition serves all test refineries. It is static, so it outlives the worlds that
        // own them.
        EntityDef& RefineryDef()
        {
            static Kvar::Test::StandInDef def;
            return def;
        }

        // A planet of the player with its tax per second, and with an
        // extractor module at it when it extracts.
        TestEntity& AddPlanet(Kvar::Test::TestWorld& world, int owner, float tax, float metal = 0.0f,
                              float crystal = 0.0f)
        {
            // The tax may be negative, in which case the planet costs upkeep instead of earning.
            TestEntity& planet = world.Create(TestKind::Planet);
            planet.taxIncome = tax;
            planet.extractionIncome[Resource::Metal] = metal;
            planet.extractionIncome[Resource::Crystal] = crystal;
            planet.SetPlayerIndex(owner, 0);
            // The amounts stay on the planet; the module is what makes them count for the owner.
            // It has the metal extractor's role even when just crystal is extracted.
            if (metal != 0.0f || crystal != 0.0f)
            {
                TestEntity& extractor = world.Create(TestKind::PlanetModule);
                extractor.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
                // The module is put at its planet before it gets an owner, since entering the
                // owner's lists is what starts the assignment of extractors.
                extractor.SetParent(&planet);
                extractor.SetPlayerIndex(owner, 0);
            }
            return planet;
        }

        void AddRefinery(Kvar::Test::TestWorld& world, int owner, float metal, float crystal)
        {
            // The world takes over the refinery, and the reference stays valid as long as the
            // world keeps it. It is put at no planet: its income counts through the owner alone.
            Entity& refinery = world.Adopt(std::make_unique<TestRefinery>(RefineryDef(), metal, crystal));
            refinery.GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
        }

        float Credits(IPlayer& player) { return player.GetResourceAmount(Resource::Credits); }
    }

    // Upkeep takes what the player has, never more, and never adds credits
    // to a player already below 0.
    TEST(PlayerEconomyRates, UpkeepTakesNoMoreThanThePlayerHas)
    {
        ReportCapture capture;
        // The two planets below cost 2 + 3 = 5 a second. With 3 credits just 3 are taken, with 100
        // all 5, and with -10 nothing, though a payment of 0 is still booked.
        const struct
        {
            float credits;
            float after;
            const char* booked;
        } cases[] = {
            {3.0f, 0.0f, "LostToPlanetIncome Credits -3"},
            {100.0f, 95.0f, "LostToPlanetIncome Credits -5"},
            {-10.0f, -10.0f, "LostToPlanetIncome Credits 0"},
        };
        for (const auto& c : cases)
        {
            // A new game for each case, so that the booked lines start empty and index 2 is the
            // upkeep.
            EconomyTestGame game;
            Kvar::Test::EconomyPlayer& player = game.Player(0);
            player.AddResourceAmount(Resource::Credits, c.credits, ResourceChangeContext::Invalid);
            AddPlanet(*game.world, 0, -2.0f);
            AddPlanet(*game.world, 0, -3.0f);
            // The qualified name runs the rates' own update and not another Update of the player,
            // so nothing else changes the stocks.
            player.PlayerEconomyRates::Update(1.0f);
            EXPECT_EQ(5.0f, player.GetPlanetUpkeepRate());
            EXPECT_EQ(c.after, Credits(player)) << c.credits;
            EXPECT_EQ(c.booked, player.booked[2]) << c.credits << ": tax, trade, then the upkeep";
            // The rate shows the full upkeep even in the cases where less was paid.
            EXPECT_EQ(-5.0f, player.GetIncomeRate(Resource::Credits, true));
        }
        capture.ExpectNone();
    }

    // The income loss takes its share of the tax, not of the upkeep.
    TEST(PlayerEconomyRates, IncomeLossReducesIncomeButNotUpkeep)
    {
        ReportCapture capture;
        EconomyTestGame game;
        Kvar::Test::EconomyPlayer& player = game.Player(1);
        // The player loses a quarter of its income: 100 x (1 - 0.25) = 75, while the upkeep of 20
        // is paid in full.
        player.research[ResearchFloatModifierType::IncomePercLost] = 0.25f;
        player.AddResourceAmount(Resource::Credits, 1000.0f, ResourceChangeContext::Invalid);
        AddPlanet(*game.world, 1, 100.0f);
        AddPlanet(*game.world, 1, -20.0f);
        player.PlayerEconomyRates::Update(1.0f);
        EXPECT_EQ(1055.0f, Credits(player)) << "1000 + 75 - 20";
        // True asks for the rate after the income loss, 75 - 20; false below for the rate before
        // it, 100 - 20.
        EXPECT_EQ(55.0f, player.GetIncomeRate(Resource::Credits, true));
        EXPECT_EQ(80.0f, player.GetIncomeRate(Resource::Credits, false));
        EXPECT_EQ(75.0f, player.GetPlanetTaxIncomeRate(true));
        EXPECT_EQ(100.0f, player.GetPlanetTaxIncomeRate(false));
        // Payments of 0 are booked too, so the whole order shows: tax, trade and upkeep for the
        // credits, then for metal and for crystal the extraction before the refineries' cargo
        // ships.
        EXPECT_EQ(player.booked, (Lines{"GainedFromPlanetIncome Credits 75", "GainedFromCargoShip Credits 0",
                                        "LostToPlanetIncome Credits -20", "GainedFromResourceAsteroid Metal 0",
                                        "GainedFromCargoShip Metal 0", "GainedFromResourceAsteroid Crystal 0",
                                        "GainedFromCargoShip Crystal 0"}));
        capture.ExpectNone();
    }

    // A computer player's difficulty multiplies its planet tax and its
    // extraction, never its refinery income; a human player's nothing.
    TEST(PlayerEconomyRates, TheComputerPlayersDifficultyRaisesTaxAndExtraction)
    {
        ReportCapture capture;
        // The factor follows from the tax of 10: 4 for Nightmare and 1.5 for Hard. Metal is then 5
        // x 4 + 2 = 22 and 5 x 1.5 + 2 = 9.5, crystal 3 x 4 + 1 = 13 and 3 x 1.5 + 1 = 5.5. The
        // refinery's 2 and 1 are added without the factor.
        const struct
        {
            int status;
            int difficulty;
            float credits;
            float metal;
            float crystal;
        } cases[] = {
            {PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Nightmare, 40.0f, 22.0f, 13.0f},
            {PlayerSetupSlotStatus::AI, PlayerAIDifficulty::Hard, 15.0f, 9.5f, 5.5f},
            {PlayerSetupSlotStatus::Human, PlayerAIDifficulty::Nightmare, 10.0f, 7.0f, 4.0f},
        };
        for (const auto& c : cases)
        {
            EconomyTestGame game;
            // A copy is changed and then handed over as a whole, before any planet or refinery
            // exists.
            PlayerSetup setup = game.world->playerSetup;
            setup.GetSlot(0).status = c.status;
            setup.GetSlot(0).aiDifficulty = c.difficulty;
            game.SetSetup(setup);
            // Setting up a human player in slot 0 reports this line. It has to be taken here, or
            // the check for no reports at the end would fail.
            if (c.status == PlayerSetupSlotStatus::Human)
            {
                capture.Expect({u"SetActivePlayerIndex:0\n"});
            }
            AddPlanet(*game.world, 0, 10.0f, 5.0f, 3.0f);
            AddRefinery(*game.world, 0, 2.0f, 1.0f);
            game.Player(0).PlayerEconomyRates::Update(1.0f);
            EXPECT_EQ(c.credits, Credits(game.Player(0))) << c.status << " " << c.difficulty;
            EXPECT_EQ(c.metal, game.Player(0).GetResourceAmount(Resource::Metal));
            EXPECT_EQ(c.crystal, game.Player(0).GetResourceAmount(Resource::Crystal));
            // 5 from extraction plus 2 from the refinery in every case, whatever was paid out.
            EXPECT_EQ(7.0f, game.Player(0).GetIncomeRate(Resource::Metal, true)) << "the shown rate has no factor";
        }
        capture.ExpectNone();
    }

    // Buff credits show in the credit rate over the minute they came in.
    TEST(PlayerEconomyRates, BuffCreditsShowUntilTheMinuteIsOver)
    {
        ReportCapture capture;
        EconomyTestGame game;
        IPlayer& player = game.Player(0);
        // 120 credits spread over the 60 seconds of the minute show as 2 a second.
        player.AddBuffCredits(120.0f);
        EXPECT_EQ(2.0f, player.GetIncomeRate(Resource::Credits, true));
        // The rate does not fade during the minute. It stays at 2 through the 60th second, and the
        // 61st clears the whole amount at once.
        for (int second = 1; second <= 60; ++second)
        {
            game.world->playerSystem.UpdatePlayers(1.0f);
        }
        EXPECT_EQ(2.0f, player.GetIncomeRate(Resource::Credits, true)) << "60 s is not past the minute";
        game.world->playerSystem.UpdatePlayers(1.0f);
        EXPECT_EQ(0.0f, player.GetIncomeRate(Resource::Credits, true));
        EXPECT_EQ(0.0f, player.GetBuffCreditsThisMinute());
        capture.ExpectNone();
    }

    // The player system's second: every player's economy updates, a lost
    // one's too.
    TEST(PlayerEconomyRates, ALostPlayerStillEarns)
    {
        ReportCapture capture;
        EconomyTestGame game;
        AddPlanet(*game.world, 2, 4.0f);
        // The loss is set before the update, which goes through the player system because its loop
        // over the players is what is tested here.
        game.Player(2).SetLost(1);
        game.world->playerSystem.UpdatePlayers(1.0f);
        EXPECT_EQ(4.0f, Credits(game.Player(2)));
        capture.ExpectNone();
    }

    TEST(PlayerEconomyRates, OtherResourcesAreReported)
    {
        ReportCapture capture;
        EconomyTestGame game;
        // The total rate answers 0 for an unknown resource without a report, unlike the two calls
        // below.
        EXPECT_EQ(0.0f, game.Player(0).GetIncomeRate(Resource::Invalid, true));
        // Checked in between, so that the two reports expected below can come from the two later
        // calls alone.
        capture.ExpectNone();
        EXPECT_EQ(0.0f, game.Player(0).GetExtractionRate(Resource::Credits, true));
        EXPECT_EQ(0.0f, game.Player(0).GetRefineryIncomeRate(Resource::Invalid, false));
        // One report for each of the two calls, which still return 0. The text is the condition
        // that failed.
        capture.Expect({u"false", u"false"});
    }

    // The trade rate is stored before the star-base rate.
    TEST(PlayerEconomyRates, SavesTheRatesInTheirOrder)
    {
        ReportCapture capture;
        EconomyTestGame game;
        // Extraction and refinery amounts all differ, so two fields written in the wrong order
        // would show in the text.
        AddPlanet(*game.world, 0, 3.0f, 1.0f, 0.5f);
        AddRefinery(*game.world, 0, 0.25f, 0.75f);
        game.Player(0).PlayerEconomyRates::Update(1.0f);
        // A second player without the refinery, whose world is saved whole.
        EconomyTestGame saved;
        AddPlanet(*saved.world, 1, 3.0f);
        saved.Player(1).PlayerEconomyRates::Update(1.0f);
        // Taken as the base class, so that the rates alone are written and not the whole player.
        PlayerEconomyRates& rates = game.Player(0);
        const std::string text = Kvar::Test::WriteArchiveFile(rates, u"rates", ArchiveForm::Text, false);
        // Skips what the archive writes ahead of the first rate. The search below must then match
        // at position 0, which leaves no room for another field in between.
        const size_t at = text.find("\tplanetTaxIncomeRate");
        ASSERT_NE(std::string::npos, at) << text;
        EXPECT_EQ(text.substr(at, std::string::npos).find(
                      "\tplanetTaxIncomeRate 3.000000\r\n\tplanetUpkeepRate 0.000000\r\n"
                      "\ttradeNetworkIncomeRate 0.000000\r\n\tstarBaseTaxIncomeRate 0.000000\r\n"
                      "\tmetalExtractionRate 1.000000\r\n\tcrystalExtractionRate 0.500000\r\n"
                      "\tmetalRefineryIncomeRate 0.250000\r\n\tcrystalRefineryIncomeRate 0.750000\r\n"),
                  0u)
            << text;
        Kvar::Test::ExpectSaveLoadSave(*saved.world);
        capture.ExpectNone();
    }

    // A refinery serves the extractors of its planet and of the planets
    // connected to it, each planet once however many lanes lead there; each
    // asteroid counts the refineries serving it. Another player's extractor
    // and a planet without a connection are not served. The owned lists
    // start the assignment themselves.
    TEST(PlayerEconomyRates, RefineriesServeTheirPlanetAndTheConnectedPlanets)
    {
        ReportCapture capture;
        EconomyTestGame game;
        Kvar::Test::TestWorld& world = *game.world;
        TestEntity& home = world.Create(TestKind::Planet);
        TestEntity& neighbour = world.Create(TestKind::Planet);
        TestEntity& lonely = world.Create(TestKind::Planet);
        // Two lanes between the same two planets, entered at both ends. Without the rule of one
        // visit per planet the neighbour's extractor would be served twice.
        for (int lanes = 0; lanes < 2; ++lanes)
        {
            TestEntity& lane = world.Create(TestKind::Connection);
            lane.SetEndPoints(&home, &neighbour);
            home.AddConnection(&lane);
            neighbour.AddConnection(&lane);
        }
        // Returns the asteroid and not the module, because the asteroid holds the count of
        // refineries; the module is reached through GetExtractor.
        const auto extractorOn = [&](TestEntity& planet, int owner) -> TestEntity& {
            TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
            asteroid.SetParent(&planet);
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            module.SetParent(&planet);
            asteroid.IResourceAsteroid::SetExtractor(&module);
            // The owner comes last. By then the module is at its planet and tied to its asteroid,
            // which the assignment started by this call relies on.
            module.SetPlayerIndex(owner, 0);
            return asteroid;
        };
        const auto refineryOn = [&](TestEntity& planet) -> TestEntity& {
            TestEntity& module = world.Create(TestKind::PlanetModule);
            module.isRefinery = true;
            module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::REFINERY;
            module.SetParent(&planet);
            module.SetPlanet(&planet);
            // Again the owner comes last, after parent and planet, so that the assignment finds
            // the refinery in its place.
            module.SetPlayerIndex(1, 0);
            return module;
        };
        TestEntity& atHome = extractorOn(home, 1);
        TestEntity& foreign = extractorOn(home, 2);
        TestEntity& next = extractorOn(neighbour, 1);
        TestEntity& away = extractorOn(lonely, 1);
        // The order of the counts is home, the other player's at home, the neighbour, the planet
        // without a lane.
        const auto counts = [&] {
            std::vector<unsigned> result;
            for (const TestEntity* asteroid : {&atHome, &foreign, &next, &away})
            {
                result.push_back(asteroid->IResourceAsteroid::GetRefineryCount());
            }
            return result;
        };
        using V = std::vector<int>;
        const auto extractorOf = [](const TestEntity& asteroid) {
            return asteroid.IResourceAsteroid::GetExtractor()->GetEntityID();
        };
        const auto served = [](const TestEntity& refinery) {
            return Kvar::Test::IDs(refinery.GetIRefineryPtr()->GetResourceExtractors());
        };

        TestEntity& first = refineryOn(home);
        // The refinery's own planet comes first in the list, then the connected one; for the
        // second refinery below the order is the other way round.
        EXPECT_EQ(V({extractorOf(atHome), extractorOf(next)}), served(first));
        // The second count is 0 because that extractor belongs to player 2, the fourth because no
        // lane leads to its planet.
        EXPECT_EQ(std::vector<unsigned>({1, 0, 1, 0}), counts());

        TestEntity& second = refineryOn(neighbour);
        EXPECT_EQ(V({extractorOf(next), extractorOf(atHome)}), served(second));
        // Both refineries now reach both planets of player 1, so each of the two asteroids counts
        // 2.
        EXPECT_EQ(std::vector<unsigned>({2, 0, 2, 0}), counts());

        // Counted afresh, never added to: a refinery that changes hands
        // serves its new owner's extractors only.
        first.SetPlayerIndex(2, 0);
        // The remaining refinery of player 1 still serves home and neighbour, giving 1 each, and
        // the one that moved serves player 2's extractor at home.
        EXPECT_EQ(std::vector<unsigned>({1, 1, 1, 0}), counts());
        EXPECT_EQ(V{extractorOf(foreign)}, served(first));
        capture.ExpectNone();
    }

    // The HUD's refinery income of a planet: its refinery modules only.
    TEST(PlayerEconomyRates, TheRefineryIncomeAtAPlanetSumsItsRefineries)
    {
        ReportCapture capture;
        EconomyTestGame game;
        TestEntity& planet = AddPlanet(*game.world, 0, 0.0f);
        for (const float metal : {2.0f, 0.5f})
        {
            Entity& refinery = game.world->Adopt(std::make_unique<TestRefinery>(RefineryDef(), metal, 1.0f));
            // The refineries get no owner here: the sum follows the planet's module list and not
            // the player's owned lists.
            planet.planetModules.PushBack(&refinery);
        }
        // A module that is no refinery must add nothing, so metal stays 2 + 0.5 and crystal 1 + 1.
        planet.planetModules.PushBack(&game.world->Create(TestKind::PlanetModule));
        EXPECT_EQ(2.5f, game.Player(0).GetRefineryIncomeAt(planet, Resource::Metal));
        EXPECT_EQ(2.0f, game.Player(0).GetRefineryIncomeAt(planet, Resource::Crystal));
        // An entity that is not a planet gives 0, and without a report.
        EXPECT_EQ(0.0f, game.Player(0).GetRefineryIncomeAt(game.world->Create(TestKind::Star), Resource::Metal));
        capture.ExpectNone();
    }
}
