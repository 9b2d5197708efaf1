/*
 * Checks how a computer player's build AI spends money: when it updates, which updater of its
 * cycle gets the turn, what the ships and research updaters list and buy, and how shortfalls are
 * covered at the market. Most tests set up a world, bring one updater's list up to date with
 * Refresh and then call Step, whose true result hands the turn on and whose false keeps it. Game
 * time and the deterministic random stream are global, so tests set them explicitly and put the
 * time back to 0. Subjects and records have to be registered before the players start, and
 * difficulty, style and constants are written straight into the world.
 */
#include "Game/AI/BuildAI.h"
#include "Game/AI/PlayerDiplomacyAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerEconomy.h"
#include "Game/Player/PlayerEconomyRates.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/Price.h"
#include "Game/Research/ResearchModifierTable.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/ReportCapture.h"
#include "Support/TestMarketDef.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        // A saved float of one part of a player set by editing the part's
        // text form: the rates and the highest prices have no setter, as
        // only their own updates change them.
        template <class Part>
        class PlayerPartRecord : public Archivable
        {
        public:
            explicit PlayerPartRecord(Part& part) : m_Part(part) {}
            // Naming Part in the call switches off virtual dispatch. When the part is a base class
            // of the player, its own fields are read and not the whole player's record; Write has
            // to do the same for the two to match.
            void Read(Archive& archive) override { m_Part.Part::Read(archive); }
            void Write(Archive& archive) override { m_Part.Part::Write(archive); }

        private:
            // Refers to the caller's object, so reading the edited text changes the player itself.
            // The part has to outlive the record.
            Part& m_Part;
        };

        // The occurrence-th line (from 0) of the key gets the value.
        template <class Part>
        void SetSavedFloat(Part& part, const std::string& key, int occurrence, float value)
        {
            // The part is written out as text, one number in that text is replaced, and the whole
            // part is read back. Callers name Part explicitly, which picks the base class of the
            // player whose record is edited.
            PlayerPartRecord<Part> record(part);
            std::string text = WriteArchiveFile(record, u"part", ArchiveForm::Text, false);
            size_t at = 0;
            // Starting from -1, one hit ends the search for occurrence 0 and two hits for
            // occurrence 1. The search starts at offset 1 at the earliest, so looking at the
            // character before a hit stays inside the text.
            for (int found = -1; found < occurrence;)
            {
                // The space after the key keeps a longer key with the same beginning from
                // matching: "metal " is not found in "metalExtractionRate 4".
                at = text.find(key + " ", at + 1);
                // Has to come before the look at text[at - 1]. A failure returns from this helper
                // alone with the part unchanged, and the calling test runs on, which is why
                // callers check the value they wanted afterwards.
                ASSERT_NE(at, std::string::npos) << key;
                // A hit counts when white space stands before it, so a word that merely ends in
                // the key is passed over.
                if (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n')
                {
                    ++found;
                }
            }
            const size_t valueStart = at + key.size() + 1;
            // The value reaches from behind the single space to the carriage return at the end of
            // its line. It is written with six decimals, so 4.0f becomes 4.000000.
            text.replace(valueStart, text.find('\r', valueStart) - valueStart, std::to_string(value));
            ReadArchiveFile(text, record, u"part", false);
        }

        // The time is given twice, as a whole number of hundredths and as seconds: 2.0 becomes 200
        // and 2.0. Whatever is reported while it is set goes to a capture of its own, apart from
        // the test's expectations.
        void SetBuildTestTime(double seconds)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(int(seconds * 100.0), seconds);
            announcement.TakeAll();
        }

        // Two computer players of one race with research, a real market
        // and game time 0. Subjects are added before Start.
        class BuildGame
        {
        public:
            // The clock is global and outlives a game, so a new game starts it again at 0. A test
            // that needs another time has to set it after constructing the game.
            BuildGame() { SetBuildTestTime(0.0); }
            ~BuildGame()
            {
                // The members go in reverse order, the market before the game, so the world would
                // be left with a pointer to a destroyed market while the game is taken down. A
                // market that is not this object's own is left in place.
                if (game.World().market == market.get())
                {
                    game.World().market = nullptr;
                }
                // Leaves the clock at 0 for tests that do not use this class.
                SetBuildTestTime(0.0);
            }

            void Start(int difficulty = PlayerAIDifficulty::Hard)
            {
                // The players have to exist before Prepare sets them up, and the market before the
                // build AI hears of the galaxy. OnGalaxyCreated sorts the research subjects into
                // the categories that the research tests look at; here it is called for player 0
                // alone.
                game.Start(2);
                Prepare(difficulty);
                Build().OnGalaxyCreated();
                // Drops the reports of the setup, so a later Expect sees those of the test itself.
                capture.TakeAll();
            }

            // Instead of Start: the world of a game built alike, from its save.
            void Load(const std::string& saved, int difficulty = PlayerAIDifficulty::Hard)
            {
                // OnGalaxyCreated is not called here as it is in Start: the build AI goes on from
                // the state in the save. The subjects have to be added before this, just as they
                // were in the game that was saved.
                game.Load(saved);
                Prepare(difficulty);
                capture.TakeAll();
            }

            void Prepare(int difficulty)
            {
                game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
                marketDef = MakeTestMarketDef();
                // The world borrows this object's definition, and the market is created and reset
                // after it is in place. A test takes the prices away again by setting this pointer
                // to null.
                game.World().constants.marketDef = &marketDef;
                market = std::make_unique<Market>(&game.World());
                // A plain pointer: the unique_ptr keeps the ownership, and the destructor clears
                // the world's copy.
                game.World().market = market.get();
                market->Reset();
                for (int i = 0; i < 2; ++i)
                {
                    // Both players get the same difficulty, and each is put under computer
                    // control.
                    game.World().playerSetup.GetSlot(i).aiDifficulty = difficulty;
                    Player(i).SetPlayerAIControlActive(true);
                }
            }

            IPlayer& Player(int index = 0) { return game.Player(index); }
            BuildAI& Build(int index = 0) { return Player(index).GetBuildAI(); }
            void Give(Resource::Enum resource, float amount, int index = 0)
            {
                Player(index).AddResourceAmount(resource, amount, ResourceChangeContext::Invalid);
            }
            float Amount(Resource::Enum resource, int index = 0)
            {
                return Player(index).GetResourceAmount(resource);
            }

            // The order of these members matters. The capture is built before the game and
            // destroyed after it, so it is there for the whole life of the world, while the market
            // is destroyed first.
            ReportCapture capture;
            TestPlayerGame game;
            MarketDef marketDef;
            std::unique_ptr<Market> market;
        };
    }

    TEST(BuildAI, TheUpdateIntervalFollowsTheDifficulty)
    {
        BuildGame g;
        g.Start();
        // Indexed by the difficulty's number: the lowest waits 50 seconds, the next 25, and the
        // rest 0, which allows an update as soon as time has passed. A new difficulty needs an
        // entry here, or the loop reads past the end.
        const float intervals[] = {50.0f, 25.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int difficulty = 0; difficulty < PlayerAIDifficulty::EnumSize; ++difficulty)
        {
            // The slot is changed after Start, so this also shows that the interval is looked up
            // at the time of the call and not kept from the setup.
            g.game.World().playerSetup.GetSlot(0).aiDifficulty = difficulty;
            EXPECT_EQ(g.Build().GetUpdateInterval(), intervals[difficulty]) << difficulty;
        }
    }

    TEST(BuildAI, AnUpdateRunsOnlyOnceMoreThanItsIntervalHasPassed)
    {
        BuildGame g;
        g.Start(PlayerAIDifficulty::Easy);
        BuildAI& build = g.Build();
        // Exactly 50 seconds have passed, which is not more than the interval of 50. The update
        // leaves both the last time and the current updater as they were.
        SetBuildTestTime(50.0);
        build.Update();
        EXPECT_EQ(build.GetLastTimeUpdated(), 0.0f);
        EXPECT_EQ(build.GetCurrentState(), nullptr);
        // A hundredth of a second more is enough. The last time becomes the current time, not the
        // end of the interval at 50.
        SetBuildTestTime(50.01);
        build.Update();
        EXPECT_EQ(build.GetLastTimeUpdated(), 50.01f);
        EXPECT_NE(build.GetCurrentState(), nullptr);

        // Hard updates at every step with time passed, once per game time.
        g.game.World().playerSetup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Hard;
        SetBuildTestTime(60.0);
        build.Update();
        const BuildAIUpdater* current = build.GetCurrentState();
        EXPECT_EQ(build.GetLastTimeUpdated(), 60.0f);
        // No time has passed since the last call, and 0 is not more than the interval of 0, so
        // this call changes nothing.
        build.Update();
        EXPECT_EQ(build.GetCurrentState(), current);
    }

    TEST(BuildAI, TheCycleRunsInItsFixedOrder)
    {
        BuildGame g;
        g.Start();
        BuildAI& build = g.Build();
        // The positions matter to the sums below: ships 0, research 1, the three planet module
        // updaters 2 to 4, planet upgrades 5, starbase upgrades 6 and bounties 7.
        const BuildAIUpdater* cycle[] = {&build.GetShipsAI(),           &build.GetResearchAI(),
                                         &build.GetPlanetModulesAI(0),  &build.GetPlanetModulesAI(1),
                                         &build.GetPlanetModulesAI(2),  &build.GetPlanetUpgradesAI(),
                                         &build.GetStarBaseUpgradesAI(), &build.GetBountyAI()};
        EXPECT_EQ(build.GetNextState(), cycle[0]);
        // A player without a home planet starts each update at the planet
        // upgrades; with nothing to buy every updater hands over, 19 times,
        // which leaves the cycle's 20th updater (5 + 19, wrapped) current.
        SetBuildTestTime(1.0);
        build.Update();
        // 5 + 19 is 24, and 24 % 8 is 0, so the ships updater ends up current.
        EXPECT_EQ(build.GetCurrentState(), cycle[(5 + 19) % 8]);
        for (int i = 0; i < 8; ++i)
        {
            // Each round is a second later, from 2 to 9, so each update really runs. If updates
            // went on from the current updater instead, position 0 would move to (0 + 19) % 8 = 3
            // on the first round.
            SetBuildTestTime(2.0 + i);
            build.Update();
            // Each update goes back to the planet upgrades first.
            EXPECT_EQ(build.GetCurrentState(), cycle[(5 + 19) % 8]) << i;
        }
        // An updater that handed its turn on counts as skipped. The ships updater was reached last
        // and has not been stepped since, so it does not.
        EXPECT_FALSE(build.GetShipsAI().IsStateSkipped());
        EXPECT_TRUE(build.GetResearchAI().IsStateSkipped());
        EXPECT_FALSE(build.DoesAnyStateWantToRun());
    }

    TEST(BuildAI, AnUpdateWithAHomePlanetGoesOnFromTheCurrentUpdater)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        // The home planet makes the difference to the test before: the update no longer goes back
        // to the planet upgrades first.
        player.SetHomePlanet(&m.Planet(0));
        // This test works with MissionGame, which leaves the clock to the test, so the time is set
        // to 0 here and again at the end.
        SetBuildTestTime(0.0);
        m.World().playerSetup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Hard;
        BuildAI& build = player.GetBuildAI();
        SetBuildTestTime(1.0);
        build.Update();
        // From none: 19 transitions reach the 19th updater of the cycle, unstepped.
        EXPECT_EQ(build.GetCurrentState(), &build.GetPlanetModulesAI(0));
        EXPECT_FALSE(build.GetPlanetModulesAI(0).IsStateSkipped());
        EXPECT_TRUE(build.GetResearchAI().IsStateSkipped());
        SetBuildTestTime(2.0);
        build.Update();
        // Goes on from position 2: 2 + 19 is 21, and 21 % 8 is 5, the planet upgrades.
        EXPECT_EQ(build.GetCurrentState(), &build.GetPlanetUpgradesAI());
        SetBuildTestTime(0.0);
        m.capture.TakeAll();
    }

    TEST(BuildAI, AShortfallIsBoughtOnlyWhenIncomeWouldTakeLongerThanTheDifficultyAllows)
    {
        // 100 metal short at 4 a second: 25 s of waiting.
        const struct
        {
            // A wait of 25 seconds is accepted by the two lower difficulties listed and is too
            // long for the three higher ones, which go to the market instead.
            int difficulty;
            bool bought;
        } cases[] = {
            {PlayerAIDifficulty::Easy, false},     {PlayerAIDifficulty::Hard, false},
            {PlayerAIDifficulty::Unfair, true},    {PlayerAIDifficulty::Nightmare, true},
            {PlayerAIDifficulty::Impossible, true},
        };
        for (const auto& c : cases)
        {
            BuildGame g;
            g.Start(c.difficulty);
            // The rate has no setter, so the saved text is edited. The next line makes sure that
            // the edit took hold and that no loss is taken off the rate.
            SetSavedFloat<PlayerEconomyRates>(g.Player(), "metalExtractionRate", 0, 4.0f);
            ASSERT_EQ(g.Player().GetIncomeRateAfterLoss(Resource::Metal), 4.0f);
            g.Give(Resource::Credits, 100000.0f);
            g.Build().BuyMissingResource(Resource::Metal, Price(0.0f, 100.0f, 0.0f));
            // The price asks for no crystal, so nothing is missing and nothing may be bought. A
            // purchase here would break the comparison of credits below.
            g.Build().BuyMissingResource(Resource::Crystal, Price(0.0f, 100.0f, 0.0f));
            EXPECT_EQ(g.Amount(Resource::Metal), c.bought ? 100.0f : 0.0f) << c.difficulty;
            // Spending on metal is recorded exactly when metal was bought, and the next check
            // wants it to equal all the credits that have gone.
            EXPECT_EQ(g.Build().GetSpending(BuildSpendingType::Metal) > 0.0f, c.bought) << c.difficulty;
            EXPECT_EQ(g.Build().GetSpending(BuildSpendingType::Metal),
                      100000.0f - g.Amount(Resource::Credits)) << c.difficulty;
        }
    }

    TEST(BuildAI, MissingCreditsSellTheLargerSurplusAndMetalOnATie)
    {
        BuildGame g;
        g.Start();
        g.Give(Resource::Metal, 100.0f);
        g.Give(Resource::Crystal, 100.0f);
        float surplus = 0.0f;
        const Price price(50.0f, 0.0f, 0.0f);
        // The surplus is what is left above the price: 100 - 0 for metal and for crystal. On this
        // tie metal is chosen.
        EXPECT_EQ(g.Build().ChooseResourceToSell(price, surplus), Resource::Metal);
        EXPECT_EQ(surplus, 100.0f);
        // The price now needs 10 metal, which leaves 90 against 100 crystal, so crystal is the
        // larger surplus.
        EXPECT_EQ(g.Build().ChooseResourceToSell(Price(50.0f, 10.0f, 0.0f), surplus), Resource::Crystal);
        EXPECT_EQ(surplus, 100.0f);
        g.Build().SellResourcesForCredits(price);
        // The sale is worked out in floats, so the 50 credits may be missed by a thousandth. Metal
        // alone pays for them, and crystal must stay untouched.
        EXPECT_GE(g.Amount(Resource::Credits), 49.999f);
        EXPECT_LT(g.Amount(Resource::Metal), 100.0f);
        EXPECT_EQ(g.Amount(Resource::Crystal), 100.0f);
        // Nothing above what the price needs: nothing to sell.
        EXPECT_EQ(g.Build().ChooseResourceToSell(Price(0.0f, 1000.0f, 1000.0f), surplus), -1);
        EXPECT_EQ(surplus, 0.0f);
    }

    TEST(BuildAI, SellingStopsWhenIncomeCoversTheShortfallSoonOrTheMarketCannotTrade)
    {
        // 100 credits short at 5 a second (20 s) with a surplus of 100 metal
        // kept under three times the dearest purchase's 100: income will do.
        {
            BuildGame g;
            g.Start();
            // Buff credits of 300 raise the income by a sixtieth of that, 5 a second, so 100
            // missing credits take 20 seconds.
            g.Player().AddBuffCredits(300.0f);
            ASSERT_EQ(g.Player().GetIncomeRateAfterLoss(Resource::Credits), 5.0f);
            // The key occurs more than once in the economy's text. Occurrence 1, the second line,
            // is the metal of the highest purchase price, as the next check confirms.
            SetSavedFloat<PlayerEconomy>(g.Player(), "metal", 1, 100.0f);
            ASSERT_EQ(g.Player().GetHighestPurchasePrice().m_Metal, 100.0f);
            // The 200 metal stay below 3 * 100 = 300, three times the dearest purchase, so the
            // stock gives no reason to sell while income covers the shortfall.
            g.Give(Resource::Metal, 200.0f);
            g.Build().SellResourcesForCredits(Price(100.0f, 0.0f, 0.0f));
            EXPECT_EQ(g.Amount(Resource::Metal), 200.0f);
            EXPECT_EQ(g.Amount(Resource::Credits), 0.0f);
        }
        // No quote without the market's prices.
        {
            BuildGame g;
            g.Start();
            g.Give(Resource::Metal, 200.0f);
            // Taken away after Start, since the market was reset with the definition in place.
            // Selling has to give up without a quote and not try for ever.
            g.game.World().constants.marketDef = nullptr;
            g.Build().SellResourcesForCredits(Price(100.0f, 0.0f, 0.0f));
            EXPECT_EQ(g.Amount(Resource::Metal), 200.0f);
        }
        // A sale the market refuses (the player has lost) ends the loop.
        {
            BuildGame g;
            g.Start();
            g.Give(Resource::Metal, 200.0f);
            g.Player().SetLost(1);
            // Drops what losing the game reports, so the refused sale is what the expectation
            // below is compared with.
            g.capture.TakeAll();
            g.Build().SellResourcesForCredits(Price(100.0f, 0.0f, 0.0f));
            EXPECT_EQ(g.Amount(Resource::Metal), 200.0f);
            // One report is expected: the market is asked once and its refusal ends the selling.
            g.capture.Expect({u"!galaxy->GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr()->HasLost()"});
        }
    }

    namespace
    {
        // The mission game's frigates as the race's buildable frigates, by
        // role (as the entity system's load derives them from the pages).
        void ListMissionFrigates(MissionGame& m)
        {
            // The race's definition is const for the players, and the test writes into it through
            // a const_cast. This has to happen before the ships updater refreshes, as its lists
            // are drawn from these names.
            const IPlayerDef* race = m.game.Player(0).GetDefinition();
            ASSERT_NE(race, nullptr);
            PlayerDefEntities::FrigateInfo& frigates = const_cast<IPlayerDef*>(race)->entities.frigateInfo;
            // Four frigates with one role each. Roles that are not named here get no frigate from
            // this helper.
            const std::pair<const char16_t*, FrigateRoleType::Enum> roles[] = {
                {u"FrigateColony", FrigateRoleType::Colony},   {u"FrigateScout", FrigateRoleType::Scout},
                {u"FrigateCarrier", FrigateRoleType::Carrier}, {u"FrigateCapturer", FrigateRoleType::ResourceCapturer},
            };
            for (const auto& [name, role] : roles)
            {
                // A name goes both into the list of all frigates and into the group of its role.
                frigates.allNames.Add(EntityDefName(name));
                frigates.roleGroups[role].Add(EntityDefName(name));
            }
        }

        // The ships updater's next ship needs level 1 of the subject.
        void MakeNextShipNeed(const BuildShipsAI& ships, const char16_t* subject)
        {
            // Takes the first entry of the list without a check, so the caller has to refresh the
            // updater and see that the list is not empty. That entry also has to be a frigate, not
            // a capital ship.
            const Entity* next = *ships.GetPriorityBuildList().begin();
            // The prerequisite is added to the definition and not to the listed ship, so it holds
            // for each frigate that shares this definition.
            const_cast<IFrigateDefinition*>(next->GetIFrigatePtr()->GetFrigateDef())
                ->prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(subject), 1));
        }

        // Frigates use a slot more than the player has.
        void OverfillSupply(IPlayer& player)
        {
            PlayerEconomyShipSlots& slots = player.GetShipSlotRecord();
            // One slot over the maximum leaves -1 free, so even a ship that takes up no more than
            // a single slot does not fit.
            slots.supplySlotsUsedByFrigates = slots.maxSupplySlots + 1.0f;
        }

        // An attack of the player's own computer player (the mission game's
        // managements are apart from the players').
        Mission_AttackPlanet& BuildOwnAttack(IPlayer& player, Entity& target)
        {
            // The mission belongs to the player's mission management. Tests that start one release
            // all missions before the world goes.
            Entity* entity =
                player.GetMissionManagement().StartAttackPlanetMission(&target, AIAttackType::AttackPlanet,
                                                                       player.GetPlayerIndex(), false);
            // A cast to a reference: if the world made a mission of another class, this throws
            // std::bad_cast instead of handing back null.
            return dynamic_cast<Mission_AttackPlanet&>(*entity);
        }
    }

    TEST(BuildShipsAI, RoleCountsFollowThePlanetsAndTheAttacks)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        const BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
        // No capital ship owned or queued: one is wanted first, whatever the supply.
        EXPECT_TRUE(ships.ShouldBuildCapitalShip());
        EXPECT_EQ(ships.GetSiegeShipCount(), 0);
        Entity& enemyPlanet = m.Planet(1, 500.0f);
        Mission_AttackPlanet& attack = BuildOwnAttack(player, enemyPlanet);
        // Without a complete roster the attack does not count as under way, and no siege ships
        // would be wanted for it.
        attack.SetRosterComplete(true);
        // Siege ships for an attack on an enemy that is under way: one without a planet.
        EXPECT_EQ(ships.GetSiegeShipCount(), 1);
        // The siege numbers agree with the whole square root of the planet count: 3 gives 1, 4
        // gives 2 and 9 gives 3. The colony ships go from 1 to 2 at four planets and are still 2
        // at nine.
        const struct
        {
            int planets;
            int colony;
            int colonyExtra;
            int siege;
        } cases[] = {{1, 1, 1, 1}, {3, 1, 1, 1}, {4, 2, 2, 2}, {9, 2, 2, 3}};
        // Carried over from case to case, so the planets add up: 1, then 2 more, 1 more and 5
        // more. The cases have to stay in rising order.
        int owned = 0;
        for (const auto& c : cases)
        {
            for (; owned < c.planets; ++owned)
            {
                // Puts the planets at -100, -200 and so on, apart from one another and from the
                // enemy planet at 500.
                m.Planet(0, -100.0f * float(owned + 1));
            }
            EXPECT_EQ(ships.GetColonyShipCount(true), c.colony) << c.planets;
            EXPECT_EQ(ships.GetColonyShipCount(false), c.colonyExtra) << c.planets;
            EXPECT_EQ(ships.GetSiegeShipCount(), c.siege) << c.planets;
        }
        // Those owned count against what is wanted.
        m.Ship(u"FrigateColony", 0);
        // With nine planets two are wanted, and the one owned is taken off: 2 - 1 = 1.
        EXPECT_EQ(ships.GetColonyShipCount(true), 1);
        // Never a support frigate for a player that owns none.
        EXPECT_EQ(ships.GetSupportShipCount(), 0);
        // No envoy without a friendly player to foster.
        EXPECT_EQ(ships.GetEnvoyCount(), 0);
        player.GetMissionManagement().ReleaseAllMissions();
        m.capture.TakeAll();
    }

    TEST(BuildShipsAI, APlayerWithoutACapitalShipListsOneFirst)
    {
        // Registers the capital ship records, without which "CapitalA" could neither be listed nor
        // created.
        MissionGame m(MissionGame::AttackClass::Real, MissionGame::AddCapitalShipRecords);
        IPlayer& player = m.game.Player(0);
        player.SetHomePlanet(&m.Planet(0));
        ListMissionFrigates(m);
        const_cast<IPlayerDef*>(player.GetDefinition())->entities.capitalShipInfo.page[0].Add(EntityDefName(u"CapitalA"));
        BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
        ships.Refresh();
        // At least two entries are needed to show that the capital ship goes ahead of something
        // and is not merely alone on the list.
        ASSERT_GE(ships.GetPriorityBuildList().Size(), 2);
        EXPECT_NE((*ships.GetPriorityBuildList().begin())->GetICapitalShipPtr(), nullptr);
        // One owned (and no factory to want a second): the colony ship leads.
        m.Ship(u"CapitalA", 0);
        ships.Refresh();
        ASSERT_FALSE(ships.GetPriorityBuildList().IsEmpty());
        EXPECT_EQ((*ships.GetPriorityBuildList().begin())->GetICapitalShipPtr(), nullptr);
        m.capture.TakeAll();
    }

    // A refresh counts the owned frigates of every role once, as they are
    // when it runs: a colony ship owned since the last refresh is taken off
    // what the next one lists.
    TEST(BuildShipsAI, ARefreshCountsTheFrigatesOwnedWhenItRuns)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        player.SetHomePlanet(&m.Planet(0));
        ListMissionFrigates(m);
        BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
        const auto listedColonyShips = [&ships] {
            // Counts colony ships in the list of ships to build, not among the ships owned.
            return CountFrigatesWithRole(ships.GetPriorityBuildList(), FrigateRoleType::Colony);
        };
        ships.Refresh();
        EXPECT_EQ(listedColonyShips(), 1);
        // One planet asks for one colony ship. With this one owned, 1 - 1 leaves none to list at
        // the next refresh.
        m.Ship(u"FrigateColony", 0);
        ships.Refresh();
        EXPECT_EQ(listedColonyShips(), 0);
        m.capture.TakeAll();
    }

    TEST(BuildShipsAI, TheCounterTableDrawsItsRolesInOrder)
    {
        using R = FrigateRoleType;
        const BuildShipsAI::CounterRoles& fighters = BuildShipsAI::GetCounterRoles(FleetInfoRole::FighterSquad);
        ASSERT_EQ(fighters.Size(), 3);
        EXPECT_EQ(fighters[0], R::AntiFighter);
        EXPECT_EQ(fighters[1], R::Carrier);
        // The carrier stands in the table twice, so a full pass draws two carriers for one
        // anti-fighter frigate.
        EXPECT_EQ(fighters[2], R::Carrier);
        const BuildShipsAI::CounterRoles& mines = BuildShipsAI::GetCounterRoles(FleetInfoRole::Mine);
        ASSERT_EQ(mines.Size(), 1);
        EXPECT_EQ(mines[0], R::AntiMine);
        for (int role = 0; role < FleetInfoRole::EnumSize; ++role)
        {
            // Each enemy role needs at least one counter, or a pick against it would have nothing
            // to draw from.
            EXPECT_GE(BuildShipsAI::GetCounterRoles(FleetInfoRole::Enum(role)).Size(), 1) << role;
        }
    }

    TEST(BuildShipsAI, AFleetThatCanNeverHurtTheEnemyStopsAtFiftyPicks)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        m.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values[PlayerAIStyleEntry::BuildShip] = 100;
        // The tables are kept by style, so the value set above takes effect only once the player's
        // slot has that style.
        m.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
        player.GetShipSlotRecord().maxSupplySlots = 100.0f;
        player.SetHomePlanet(&m.Planet(0));
        Entity& enemyPlanet = m.Planet(1, 500.0f);
        FleetInfo enemy;
        // The enemy fleet has hit points of one armor type and nothing else. No pick brings it
        // closer to defeat, so the strength of the own fleet cannot end the picking.
        enemy.SetCombatHitPoints(ArmorType::Heavy, 1000.0f);
        // This is what player 0 last detected at the enemy planet. The ships updater plans against
        // this record, and no enemy ships exist in the world.
        enemyPlanet.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFleetInfoOfEnemyEntities(enemy);
        ListMissionFrigates(m);
        BuildOwnAttack(player, enemyPlanet);
        BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
        ships.Refresh();
        int carriers = 0;
        for (const Entity* ship : ships.GetPriorityBuildList())
        {
            // Compared by name, since ships of other roles may stand on the same list.
            carriers += ship->GetDef()->name == EntityDefName(u"FrigateCarrier") ? 1 : 0;
        }
        // The limit on picks is what ends the loop here. Without it, picks that achieve nothing
        // would go on until something else stopped them.
        EXPECT_EQ(carriers, BuildShipsAI::MAX_ATTACK_PICKS);
        EXPECT_TRUE(ships.WantsToRun());
        // Nothing to build them at: the step drops them all and hands over.
        EXPECT_TRUE(ships.Step());
        EXPECT_TRUE(ships.GetPriorityBuildList().IsEmpty());
        player.GetMissionManagement().ReleaseAllMissions();
        m.capture.TakeAll();
    }

    namespace
    {
        // Player 0 at Nightmare (two levels above its research) owns a
        // capital ship; levels cost 1000, 2000, ... Subject "Keel" is for a
        // ship to lack.
        struct CapitalLevelScene
        {
            CapitalLevelScene()
            {
                for (int level = 0; level < 10; ++level)
                {
                    // Level 0 costs 1000 to leave, level 1 costs 2000, and so on up to 10000 for
                    // level 9.
                    m.World().constants.capitalShipLevels[size_t(level)].upgradePriceForNextLevel = 1000.0f * float(level + 1);
                }
                m.World().playerSetup.GetSlot(0).aiDifficulty = PlayerAIDifficulty::Nightmare;
                Player().SetPlayerAIControlActive(true);
                m.capture.TakeAll();
            }
            // Runs before the members are destroyed, so the capture is emptied while the world
            // still stands.
            ~CapitalLevelScene() { m.capture.TakeAll(); }

            IPlayer& Player() { return m.game.Player(0); }
            ICapitalShip& Capital() { return *ship.GetICapitalShipPtr(); }
            // Levels that are paid for but not yet reached, as the simulation counts them.
            int Queued() { return Capital().GetQueuedPurchasedLevels(UISimulationContext::Simulation); }

            // The callback runs while m is still being constructed and already uses m.game. It
            // relies on MissionGame having built its game before it calls back.
            MissionGame m{MissionGame::AttackClass::Real, [this](RecordDefinitions& records) {
                              MissionGame::AddCapitalShipRecords(records);
                              m.game.AddSubject(u"Keel", ResearchField::Combat, 1);
                          }};
            // Has to be declared after m, as its initializer creates the ship in that world. The
            // world owns the ship; this is a reference to it.
            Entity& ship = m.Ship(u"CapitalA", 0);
        };
    }

    TEST(BuildShipsAI, ALevelIsBoughtOnlyWithMoreCreditsThanTheNextLevelTimesItsPrice)
    {
        const struct
        {
            int level;
            float credits;
            int queued;
        } cases[] = {{0, 1000.0f, 0}, {0, 1001.0f, 1}, {1, 4000.0f, 0}, {1, 4001.0f, 1}};
        for (const auto& c : cases)
        {
            CapitalLevelScene s;
            s.Capital().SetExperienceLevel(c.level, false);
            ASSERT_EQ(s.Capital().GetLevelPurchasePrice(c.level), 1000.0f * float(c.level + 1));
            s.Player().AddResourceAmount(Resource::Credits, c.credits, ResourceChangeContext::Invalid);
            BuildShipsAI& ships = s.Player().GetBuildAI().GetShipsAI();
            EXPECT_TRUE(ships.Step());
            EXPECT_EQ(s.Queued(), c.queued) << c.level << " " << c.credits;
            // One level at a time: a queued level waits.
            EXPECT_TRUE(ships.Step());
            EXPECT_EQ(s.Queued(), c.queued) << c.level << " " << c.credits;
        }
    }

    TEST(BuildShipsAI, ANextShipLackingResearchOrSupplyHandsOverAndStillBuysLevels)
    {
        for (const bool lacksResearch : {true, false})
        {
            CapitalLevelScene s;
            s.Player().SetHomePlanet(&s.m.Planet(0));
            ListMissionFrigates(s.m);
            BuildShipsAI& ships = s.Player().GetBuildAI().GetShipsAI();
            ships.Refresh();
            ASSERT_FALSE(ships.GetPriorityBuildList().IsEmpty());
            if (lacksResearch)
            {
                // Comes after the refresh, since the helper changes the ship that is first on the
                // list. The check that follows makes sure the step meets this obstacle and no
                // other reason to hand over.
                MakeNextShipNeed(ships, u"Keel");
                ASSERT_NE(ships.GetUnmetResearchOfNextShip(true), nullptr);
            }
            else
            {
                OverfillSupply(s.Player());
                ASSERT_TRUE(ships.NextShipExceedsFreeSupply(true));
            }
            const int listed = ships.GetPriorityBuildList().Size();
            // More than the 1 * 1000 that the first level asks for, so the capital ship can be
            // levelled while the list waits.
            s.Player().AddResourceAmount(Resource::Credits, 5000.0f, ResourceChangeContext::Invalid);
            EXPECT_TRUE(ships.Step()) << lacksResearch;
            // A ship that waits for research or supply stays on the list, unlike one that has no
            // place to be built at, which the step drops.
            EXPECT_EQ(ships.GetPriorityBuildList().Size(), listed) << lacksResearch;
            EXPECT_EQ(s.Queued(), 1) << lacksResearch;
        }
    }

    TEST(BuildShipsAI, ShipListsSaveLoadAndSaveAlike)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        player.SetHomePlanet(&m.Planet(0));
        ListMissionFrigates(m);
        BuildShipsAI& ships = player.GetBuildAI().GetShipsAI();
        ships.Refresh();
        // An empty list would let the comparison of the saves pass without a single ship in them.
        ASSERT_FALSE(ships.GetPriorityBuildList().IsEmpty());
        ExpectSaveLoadSave(m.World());
        m.capture.TakeAll();
    }

    namespace
    {
        // Subjects "Words" <- "Speech" <- "Charm" (each needs level 1 of the
        // one before); "Charm" and "Smile" raise relationships, so both
        // lists take them.
        void AddSpeechSubjects(TestPlayerGame& game, float price)
        {
            // "Words" and "Speech" have no relationship modifier, so they land in neither list by
            // themselves. The price is given to "Charm" and "Smile" alone.
            game.AddSubject(u"Words", ResearchField::Diplomacy, 1);
            ResearchSubjectDef& speech = game.AddSubject(u"Speech", ResearchField::Diplomacy, 1);
            speech.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Words"), 1));
            for (const char16_t* name : {u"Charm", u"Smile"})
            {
                // Two levels, so a subject is not yet finished after one purchase.
                ResearchSubjectDef& subject = game.AddSubject(name, ResearchField::Diplomacy, 2);
                // One side is made a string so that the texts are compared; two plain pointers
                // would be compared by address.
                if (name == std::u16string(u"Charm"))
                {
                    subject.researchSubjectDef.prerequisites.prerequisites.Add(
                        ResearchPrerequisite(EntityDefName(u"Speech"), 1));
                }
                ResearchFloatModifierTable& table = subject.researchSubjectDef.floatModifierTables.AddNew();
                table.modifierType = ResearchFloatModifierType::RelationshipBonus;
                table.baseValue = 0.0f;
                table.perLevelValue = 1.0f;
                subject.researchSubjectDef.baseCost = Price(price, 0.0f, 0.0f);
            }
        }

        std::vector<std::u16string> BuildSubjectNames(const EntityList& list)
        {
            // Keeps the order of the list, because the tests compare the order as well as the
            // names.
            std::vector<std::u16string> names;
            for (const Entity* entity : list)
            {
                names.emplace_back(entity->GetDef()->name.GetText());
            }
            return names;
        }
    }

    TEST(BuildResearchAI, PrerequisitesGoAheadOfWhatNeedsThemAndOneListedKeepsItsPlace)
    {
        // The next ship needs "Hull3" <- "Hull2" <- "Dock"; "Dock" raises the
        // supply, which the next ship lacks, so it is listed on its own first.
        const auto addSubjects = [](TestPlayerGame& game) {
            game.AddSubject(u"Dock", ResearchField::Combat, 1)
                .researchSubjectDef.floatModifierTables.AddNew()
                .modifierType = ResearchFloatModifierType::ShipMaxSlots;
            game.AddSubject(u"Hull2", ResearchField::Combat, 1)
                .researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Dock"), 1));
            game.AddSubject(u"Hull3", ResearchField::Combat, 1)
                .researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Hull2"), 1));
        };
        // The callback refers to m while m is being constructed, so it may touch nothing but the
        // game, which MissionGame has to have built by then. The subjects have to be there before
        // the players get theirs.
        MissionGame m(MissionGame::AttackClass::Real, [&m, &addSubjects](RecordDefinitions&) { addSubjects(m.game); });
        IPlayer& player = m.game.Player(0);
        player.SetHomePlanet(&m.Planet(0));
        ListMissionFrigates(m);
        BuildAI& build = player.GetBuildAI();
        // BuildGame::Start is not used here, so the test itself tells the build AI of the galaxy.
        // Until then the research categories are empty.
        build.OnGalaxyCreated();
        ASSERT_EQ(build.GetResearchAI().GetCategory(BuildResearchAI::ShipSlot).Size(), 1);
        // The research updater asks the ships updater for its next ship, so the ship list has to
        // be filled first.
        build.GetShipsAI().Refresh();
        ASSERT_FALSE(build.GetShipsAI().GetPriorityBuildList().IsEmpty());
        MakeNextShipNeed(build.GetShipsAI(), u"Hull3");
        OverfillSupply(player);
        BuildResearchAI& research = build.GetResearchAI();
        research.Refresh();
        EXPECT_EQ(BuildSubjectNames(research.GetPriorityBuildList()),
                  (std::vector<std::u16string>{u"Hull2", u"Hull3", u"Dock"}));
        m.capture.TakeAll();
    }

    TEST(BuildResearchAI, RelationshipResearchIsListedAndBoughtAtTheDifficultysPace)
    {
        const struct
        {
            int difficulty;
            int levelAfter;
            int queuedAfter;
        } cases[] = {{PlayerAIDifficulty::Hard, 0, 1}, {PlayerAIDifficulty::Nightmare, 1, 0}};
        for (const auto& c : cases)
        {
            BuildGame g;
            AddSpeechSubjects(g.game, 100.0f);
            g.Start(c.difficulty);
            BuildResearchAI& research = g.Build().GetResearchAI();
            EXPECT_EQ(research.GetCategory(BuildResearchAI::Relationship).Size(), 2);
            research.Refresh();
            // "Speech" is missing from the list although "Charm" needs it: subjects listed for
            // relationships do not bring their prerequisites along, as those for the next ship do.
            EXPECT_EQ(BuildSubjectNames(research.GetPriorityBuildList()), (std::vector<std::u16string>{u"Charm", u"Smile"}));
            EXPECT_TRUE(research.WantsToRun());
            // "Charm" lacks "Speech": refused for it, the step hands over and keeps the list.
            g.Give(Resource::Credits, 1000.0f);
            EXPECT_TRUE(research.Step());
            EXPECT_EQ(research.GetPriorityBuildList().Size(), 2);
            EXPECT_EQ(g.Build().GetSpending(BuildSpendingType::Research), 0.0f);
            // With "Speech" researched, "Charm" is bought, then "Smile".
            g.game.Subject(0, u"Words").CompleteLevel();
            g.game.Subject(0, u"Speech").CompleteLevel();
            EXPECT_TRUE(research.Step());
            // One step buys both subjects at 100 each. That makes 200 spent, and 800 of the 1000
            // credits are left.
            EXPECT_TRUE(research.GetPriorityBuildList().IsEmpty());
            IResearchSubject& charm = g.game.Subject(0, u"Charm");
            EXPECT_EQ(charm.GetCurrentLevel(), c.levelAfter) << c.difficulty;
            EXPECT_EQ(charm.GetQueuedLevels(UISimulationContext::Simulation), c.queuedAfter) << c.difficulty;
            EXPECT_EQ(g.Build().GetSpending(BuildSpendingType::Research), 200.0f);
            EXPECT_EQ(g.Amount(Resource::Credits), 800.0f);
            g.capture.TakeAll();
        }
    }

    TEST(BuildResearchAI, AResearchPriceThatCannotBePaidKeepsTheUpdaterCurrent)
    {
        BuildGame g;
        AddSpeechSubjects(g.game, 100.0f);
        g.Start();
        g.game.Subject(0, u"Words").CompleteLevel();
        g.game.Subject(0, u"Speech").CompleteLevel();
        BuildResearchAI& research = g.Build().GetResearchAI();
        research.Refresh();
        // No credits were given, so the price of 100 cannot be paid. False keeps the turn here
        // until the money is there, and the subject stays on the list.
        EXPECT_FALSE(research.Step());
        EXPECT_EQ(research.GetPriorityBuildList().Size(), 2);
        // A subject that lacks labs of its tier hands over before any purchase.
        g.game.World().constants.tierLabCounts[0] = 1;
        EXPECT_EQ(research.GetFirstNeededLabField(true), int(ResearchField::Diplomacy));
        // There are still no credits, so a result of true shows that the missing lab is looked at
        // before the price.
        EXPECT_TRUE(research.Step());
        g.capture.TakeAll();
    }

    TEST(BuildResearchAI, AMaxedSubjectThatWorksOnlyWithTierLabsStillAsksForThem)
    {
        for (const bool needsLabs : {true, false})
        {
            BuildGame g;
            ResearchSubjectDef& charm = g.game.AddSubject(u"Charm", ResearchField::Diplomacy, 1);
            ResearchFloatModifierTable& table = charm.researchSubjectDef.floatModifierTables.AddNew();
            table.modifierType = ResearchFloatModifierType::RelationshipBonus;
            table.perLevelValue = 1.0f;
            charm.researchSubjectDef.onlyWorksIfTierLabsExist = needsLabs;
            g.Start();
            BuildResearchAI& research = g.Build().GetResearchAI();
            research.Refresh();
            ASSERT_EQ(BuildSubjectNames(research.GetPriorityBuildList()), std::vector<std::u16string>{u"Charm"});
            // Completes the subject's single level. The list is not refreshed afterwards, so the
            // finished subject is still on it when the labs are looked for.
            g.game.Subject(0, u"Charm").CompleteLevel();
            g.game.World().constants.tierLabCounts[0] = 1;
            // The result is the number of a research field, or -1 when no lab is needed. A
            // finished subject asks for a lab only if its effect depends on having one.
            EXPECT_EQ(research.GetFirstNeededLabField(true), needsLabs ? int(ResearchField::Diplomacy) : -1) << needsLabs;
            g.capture.TakeAll();
        }
    }

    TEST(BuildResearchAI, ARandomPickDrawsOnceEvenWithNothingEligible)
    {
        BuildGame g;
        g.game.AddSubject(u"Words", ResearchField::Diplomacy, 1);
        g.Start();
        // The single subject has its single level, so nothing is left to pick from.
        g.game.Subject(0, u"Words").CompleteLevel();
        g.game.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values[PlayerAIStyleEntry::UpgradeResearch] = 1;
        g.game.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
        BuildResearchAI& research = g.Build().GetResearchAI();
        // A copy, so drawing from it does not move the global stream. It is advanced by the one
        // draw that Begin should make.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        expected.NextUnit();
        research.Begin();
        EXPECT_TRUE(research.GetExtraBuildList().IsEmpty());
        // The next numbers agree only if Begin drew exactly once. A draw that depended on there
        // being something to pick would shift all later random numbers.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().NextUnit(), expected.NextUnit());
        // Without a home planet none of the home system is held.
        EXPECT_EQ(research.GetHomeSystemFriendlyShare(), 0.0f);
        g.capture.TakeAll();
    }

    TEST(BuildAI, ABuildAIWithListsAndSpendingSavesLoadsAndSavesAlike)
    {
        BuildGame g;
        AddSpeechSubjects(g.game, 10.0f);
        g.Start();
        // Enough for one subject at 10. The 5 credits left do not pay for the second, so the save
        // holds both some spending and a list with one entry.
        g.Give(Resource::Credits, 15.0f);
        g.game.Subject(0, u"Words").CompleteLevel();
        g.game.Subject(0, u"Speech").CompleteLevel();
        SetBuildTestTime(3.0);
        g.Build().Update();
        ASSERT_EQ(g.Build().GetSpending(BuildSpendingType::Research), 10.0f);
        ASSERT_EQ(g.Build().GetResearchAI().GetPriorityBuildList().Size(), 1);
        ExpectSaveLoadSave(g.game.World());
        g.capture.TakeAll();
    }

    namespace
    {
        // The speech subjects and two combat subjects, before Start or Load.
        void AddAlikeSubjects(BuildGame& g)
        {
            AddSpeechSubjects(g.game, 10.0f);
            // Different priorities keep the two combat subjects distinct in the order of choice.
            g.game.AddSubject(u"Tools", ResearchField::Combat, 3).researchSubjectDef.priority = 1.0f;
            g.game.AddSubject(u"Ropes", ResearchField::Combat, 3).researchSubjectDef.priority = 2.0f;
        }

        // Player 0 picks two random subjects at each extra list.
        void SetTwoRandomPicks(BuildGame& g)
        {
            g.game.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values[PlayerAIStyleEntry::UpgradeResearch] = 2;
            g.game.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
        }

        void UpdateBuildSeconds(BuildGame& g, int first, int last)
        {
            // Both ends are included, so 1 to 5 makes five updates. Each has a time of its own, as
            // a second update at the same time would do nothing.
            for (int second = first; second <= last; ++second)
            {
                SetBuildTestTime(double(second));
                g.Build().Update();
            }
        }

        // Each subject's bought levels (current and queued), and the build AI's checksum.
        std::pair<std::vector<std::u16string>, uint32_t> AlikePurchases(BuildGame& g)
        {
            std::vector<std::u16string> bought;
            for (const char16_t* name : {u"Words", u"Speech", u"Charm", u"Smile", u"Tools", u"Ropes"})
            {
                IResearchSubject& subject = g.game.Subject(0, name);
                // Gives texts such as "Charm:1". Current and queued levels are added, so it does
                // not matter whether a level is finished. One digit is enough, as no subject here
                // has more than three levels.
                bought.push_back(std::u16string(name) + u":" +
                                 std::u16string(1, char16_t(u'0' + subject.GetCurrentLevel() +
                                                            subject.GetQueuedLevels(UISimulationContext::Simulation))));
            }
            g.capture.TakeAll();
            return {bought, g.Build().GetCheckSum()};
        }
    }

    TEST(BuildAI, TwoGamesBuiltAlikeBuyTheSameThings)
    {
        const auto play = []() {
            // Seeded before the game is built, so random numbers drawn during the setup are the
            // same as well.
            g_Core.GetDeterministicRandomStream().Seed(11);
            BuildGame g;
            AddAlikeSubjects(g);
            g.Start();
            SetTwoRandomPicks(g);
            g.Give(Resource::Credits, 25.0f);
            UpdateBuildSeconds(g, 1, 5);
            return AlikePurchases(g);
        };
        // The first game is destroyed when play returns, so the two never share the clock or the
        // random stream. Both the purchases and the checksum have to agree.
        const auto first = play();
        EXPECT_EQ(first, play());
    }

    TEST(BuildAI, TwoGamesLoadedFromOneSaveBuyTheSameThings)
    {
        std::string saved;
        float spentBeforeSave = 0.0f;
        {
            // The game to be saved lives in a block of its own and is gone before the first one is
            // loaded.
            g_Core.GetDeterministicRandomStream().Seed(11);
            BuildGame g;
            AddAlikeSubjects(g);
            g.Start();
            SetTwoRandomPicks(g);
            g.game.Subject(0, u"Words").CompleteLevel();
            g.game.Subject(0, u"Speech").CompleteLevel();
            g.Give(Resource::Credits, 15.0f);
            UpdateBuildSeconds(g, 1, 2);
            // Of the 15 credits 10 are spent, so the save is taken with one purchase made and
            // another still waiting.
            ASSERT_EQ(g.Build().GetSpending(BuildSpendingType::Research), 10.0f);
            spentBeforeSave = g.Build().GetSpending(BuildSpendingType::Research);
            saved = WriteArchiveFile(g.game.World(), u"world", ArchiveForm::Text, true);
            g.capture.TakeAll();
        }
        const auto play = [&saved, spentBeforeSave]() {
            // The same seed for both loaded games, and another one than the saved game started
            // from.
            g_Core.GetDeterministicRandomStream().Seed(23);
            BuildGame g;
            AddAlikeSubjects(g);
            // Constructing the game has put the clock back to 0. It is set to the time of the save
            // before loading, so that the updates from second 3 on follow the last one saved.
            SetBuildTestTime(2.0);
            g.Load(saved);
            SetTwoRandomPicks(g);
            g.Give(Resource::Credits, 40.0f);
            UpdateBuildSeconds(g, 3, 7);
            // The loaded game goes on buying.
            EXPECT_GT(g.Build().GetSpending(BuildSpendingType::Research), spentBeforeSave);
            return AlikePurchases(g);
        };
        const auto first = play();
        EXPECT_EQ(first, play());
    }

    TEST(BuildResearchAI, TheHomeSystemShareCountsWholeQuotientsOfFriendlyPlanets)
    {
        MissionGame m;
        IPlayer& player = m.game.Player(0);
        Entity& star = m.Star();
        Entity& home = m.Planet(0, 0.0f, &star);
        player.SetHomePlanet(&home);
        m.Planet(0, 100.0f, &star);
        m.Planet(0, 200.0f, &star);
        // Owned by nobody, so it counts among the planets of the system but not among the friendly
        // ones.
        Entity& last = m.Planet(-1, 300.0f, &star);
        const BuildResearchAI& research = player.GetBuildAI().GetResearchAI();
        // 3 of 4 is no whole share.
        EXPECT_EQ(research.GetHomeSystemFriendlyShare(), 0.0f);
        // Now 4 of 4 are friendly, and the whole quotient becomes 1. The share is worked out
        // afresh at the call, with no refresh in between.
        last.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
        EXPECT_EQ(research.GetHomeSystemFriendlyShare(), 1.0f);
        m.capture.TakeAll();
    }

    TEST(BuildResearchAI, GalaxyTravelWaitsForASecondStarAndWithoutAHomeForTheTravelTime)
    {
        const struct
        {
            int stars;
            double seconds;
            bool listed;
        } cases[] = {{1, 5000.0, false}, {2, 2700.0, false}, {2, 2700.5, true}, {3, 100.0, false}};
        for (const auto& c : cases)
        {
            BuildGame g;
            // The star type and its definition have to be known before the stars can be created by
            // name further down.
            g.game.Records().Register<Star, StarDef>(EntityType::Star);
            g.game.Records().Add<StarDef>(EntityType::Star, u"StarA");
            ResearchSubjectDef& warp = g.game.AddSubject(u"Warp", ResearchField::Combat, 1);
            warp.researchSubjectDef.boolModifierTables.AddNew().modifierType = ResearchBoolModifierType::AllowGalaxyTravel;
            g.Start();
            for (int i = 0; i < c.stars; ++i)
            {
                g.game.World().Create<Star>(u"StarA");
            }
            g.capture.TakeAll();
            BuildResearchAI& research = g.Build().GetResearchAI();
            ASSERT_EQ(research.GetCategory(BuildResearchAI::GalaxyTravel).Size(), 1);
            // Set after Start and just before the refresh, because constructing the game put the
            // clock to 0.
            SetBuildTestTime(c.seconds);
            research.Refresh();
            EXPECT_EQ(BuildSubjectNames(research.GetPriorityBuildList()),
                      c.listed ? std::vector<std::u16string>{u"Warp"} : std::vector<std::u16string>{})
                << c.stars << " " << c.seconds;
            g.capture.TakeAll();
        }
    }

    TEST(BuildResearchAI, PactResearchNeedsBothRatingsAbovePactLevel)
    {
        // Player 0's rating of player 1, then player 1's of player 0.
        const struct
        {
            float ours;
            float theirs;
            bool listed;
        } cases[] = {{14.5f, 14.5f, false}, {14.51f, 14.51f, true}, {20.0f, 14.5f, false}, {14.5f, 20.0f, false}};
        for (const auto& c : cases)
        {
            BuildGame g;
            ResearchSubjectDef& pact = g.game.AddSubject(u"Accord", ResearchField::Diplomacy, 1);
            pact.researchSubjectDef.boolModifierTables.AddNew().modifierType = ResearchBoolModifierType::UnlockPact;
            g.Start();
            g.game.World().constants.playerDiplomacyAIDef.maxRelationship = 10.0f;
            for (int i = 0; i < 2; ++i)
            {
                // Creates the records that each player keeps of the others. GetPlayerInfo is used
                // without a check just below, so this has to come first.
                g.Player(i).GetDiplomacyAI().InitPlayerInfo(*g.game.World().GetPlayerEntities());
            }
            // The index is the player being rated: player 0's record of player 1 here, and player
            // 1's record of player 0 on the next line.
            g.Player(0).GetDiplomacyAI().GetPlayerInfo(1)->relationshipMod[RelationshipModifier::Missions] = c.ours;
            g.Player(1).GetDiplomacyAI().GetPlayerInfo(0)->relationshipMod[RelationshipModifier::Missions] = c.theirs;
            BuildResearchAI& research = g.Build().GetResearchAI();
            ASSERT_EQ(research.GetCategory(BuildResearchAI::Pact).Size(), 1);
            research.Refresh();
            EXPECT_EQ(BuildSubjectNames(research.GetPriorityBuildList()),
                      c.listed ? std::vector<std::u16string>{u"Accord"} : std::vector<std::u16string>{})
                << c.ours << " " << c.theirs;
            g.capture.TakeAll();
        }
    }
}
