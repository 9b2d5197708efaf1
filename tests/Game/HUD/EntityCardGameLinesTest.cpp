// The entity card of the content set's own units in a started game: the
// program starts on samples/Game and a skirmish of two players begins on its
// medium map, player 0 at this machine (Kestari), player 1 the computer's
// (Volen). Each table row puts a unit in one state and names the lines its
// card must show (a run of lines, "--" for a category gap) and the lines it
// must not show; the texts are the set's own.

#include "Engine/Core/Core.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EntityInfoCard.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Interaction/Selection.h"
#include "Game/Window/HUDColor.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Program/Game.h"
#include "Support/ContentSetProcess.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using TextLines = std::vector<std::string>;

        // The lines for a failure message, one to a row. The brackets make blanks at either end
        // visible, which matters because order lines begin with one and an empty value leaves one
        // at the end.
        std::string Shown(const TextLines& lines)
        {
            std::ostringstream out;
            for (const std::string& line : lines)
            {
                out << "\n    [" << line << "]";
            }
            return out.str();
        }

        // True when the run stands in the card as neighbouring lines in the same order; other
        // lines may come before and after. An empty run counts as not found, since std::search
        // would find it anywhere and a row that names no lines would pass unseen.
        bool HasRun(const TextLines& lines, const TextLines& run)
        {
            return !run.empty() && std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
        }

        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "Planet:" finds "Planet: Terran" but not "Unexplored planet". An empty
        // start would match each line.
        bool HasLineStarting(const TextLines& lines, const std::string& start)
        {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        }

        // Rounds down as the card's whole figures do, so an expected text can be built from a
        // value the game computes.
        std::string Floor(float value) { return std::to_string(int(std::floor(value))); }

        // One state of a unit and what its card must and must not show.
        struct Row
        {
            // Shown as the trace of a failure, so it should tell the unit's state by itself.
            const char* what;
            // Puts the unit in its state and returns it; NULL fails the row. It runs just before
            // the card is drawn and not when the table is built, so a row can rely on what the
            // rows above it did.
            std::function<Entity*()> make;
            // Neighbouring lines the card must hold, in this order. Unused when showsLate is set.
            TextLines shows;
            // Starts of lines the card must not hold.
            TextLines hides = {};
            // Filled when make runs, for a run that names a value of the game.
            std::function<TextLines()> showsLate = {};
        };

        // Starts a whole skirmish for each test and shuts it down again. SetUp first copies the
        // global state the start-up overwrites, then starts the game and lets it settle; TearDown
        // undoes this in the opposite direction. In between, the tests create ships with Ship,
        // bring them into a state, and compare cards through Check or Card. Nothing moves on by
        // itself: game time passes only in Play.
        class EntityCardGameLinesTest : public ::testing::Test
        {
        protected:
            // The copies are taken before the first assertion. When one fails the test body is
            // skipped but TearDown still runs, and it must find something to put back.
            void SetUp() override
            {
                // The program's start-up reads the set's card layout into the
                // detailed info card window and the key bindings into the
                // input system, both of which outlive the game.
                m_SavedCardDef = g_DetailedInfoCardWindow.def;
                m_SavedColors = g_HUDColor;
                for (int id = 0; id < UserInputID::EnumSize; ++id)
                {
                    // Stores a copy of each mapping, not the pointer, because the start-up changes
                    // what the pointer leads to.
                    m_SavedBindings.emplace_back(id, *g_UserInputSystem.GetMappings(id));
                }
                ContentSetProcess::StopTheLoadScreen();
                ASSERT_TRUE(g_Game.StartUp());
                ASSERT_EQ(2, ContentSetProcess::StartMediumSkirmish(2));
                ASSERT_TRUE(g_Game.isSimulationStarted);
                // The tests use player 0 as the local player throughout: its knowledge, its
                // enemies and its research decide what the cards show.
                ASSERT_EQ(0, g_Game.galaxy.GetActivePlayerIndex());
                // A few ticks: the sensors have looked and the game clock runs.
                Play(10);
                // Made after the start-up and removed before the shutdown, so it covers only the
                // cards the tests draw. That is why it is a pointer and not a plain member like in
                // the smaller card tests.
                m_pMeasurer = std::make_unique<TestTextMeasurer>(10, CARD_LINE_HEIGHT);
                InfoCardStringInfo::ClearCache();
                // The start-up's own reports are dropped; from here on an error counts against the
                // test.
                capture.TakeAll();
            }

            void TearDown() override
            {
                m_pMeasurer.reset();
                // The selection is global, and a test may have left the carrier in it. It is
                // emptied while the game's entities still exist.
                g_Selection.SelectOnly(nullptr);
                g_Game.ShutDown();
                g_MeshSystem.Shutdown();
                ContentSetProcess::StopTheLoadScreen();
                // Put back only after the game has shut down.
                g_DetailedInfoCardWindow.def = m_SavedCardDef;
                g_HUDColor = m_SavedColors;
                for (const auto& [id, mappings] : m_SavedBindings)
                {
                    *g_UserInputSystem.GetMappings(id) = mappings;
                }
                InfoCardStringInfo::ClearCache();
                // Reports of the shutdown are dropped. The tests make their own check for errors
                // before they end, so nothing of theirs is lost here.
                capture.TakeAll();
            }

            // Steps the simulation directly, so the ticks do not depend on real time.
            static void Play(int ticks)
            {
                for (int i = 0; i < ticks; ++i)
                {
                    g_Game.SimulationStep();
                }
            }

            static Galaxy& World() { return g_Game.galaxy; }
            // Neither this nor Home checks for a missing player or planet; both rely on the
            // skirmish SetUp has started.
            static IPlayer& Player(int index) { return *World().GetPlayer(index)->GetIPlayerPtr(); }
            static Entity& Home(int index) { return *Player(index).GetHomePlanet(); }

            // A new ship of the player's at the planet (its home by default),
            // with no order; NULL, with a failure, when the set does not make it.
            static Entity* Ship(const char16_t* definition, int player, Entity* at = nullptr)
            {
                Entity& builder = at != nullptr ? *at : Home(player);
                Entity* ship = IShipBuilder::CreateShip(EntityDefName(definition), player, builder, nullptr, true);
                // Records the failure without ending the test, so a caller that goes on to use the
                // ship has to look for NULL itself.
                EXPECT_NE(ship, nullptr) << Narrow(definition);
                if (ship != nullptr)
                {
                    // An order or formation the ship was created with would add lines of its own
                    // to the card.
                    ship->GetIOrderPtr()->ClearOrdersAndLeaveFormation();
                }
                return ship;
            }

            // The first planet but the home planet the ship may fly to.
            static Entity* Destination(Entity& ship)
            {
                for (Entity* planet : *World().GetPlanetEntities())
                {
                    // A status of 0 means the ship can go there. Leaving out player 0's home
                    // matters because the tests' ships start at it: a move to any other planet
                    // takes a jump.
                    if (planet != &Home(0) && ship.GetIMovePtr()->GetCanMoveToStatus(planet, false, true) == 0)
                    {
                        return planet;
                    }
                }
                return nullptr;
            }

            // The name as the main view gives it to the card, so expected lines stay right
            // whatever the unit is called in the set.
            static std::string Name(const Entity& entity)
            {
                return CardNarrow(MainViewInterface::Get().GetEntityDisplayName(entity).Get());
            }

            // Takes NULL as an empty text. Inside this class it hides the namespace's function of
            // the same name.
            static std::string Narrow(const char16_t* text) { return CardNarrow(text != nullptr ? text : u""); }

            // What one player knows about a planet or star. It is returned for writing, so a row
            // can change that knowledge without flying a ship there.
            static PlayerOrbitBodyInfo& Knowledge(Entity& body, int player)
            {
                return *body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player);
            }

            // Builds the entity card anew for each drawing, so the lines show the unit's state at
            // the moment of the call.
            TextLines Card(Entity& entity, Entity* builder = nullptr)
            {
                return CardLineTexts(def, [&](InfoCard& card) { EntityInfoCard(card, builder, entity, false, -1, -1).Fill(); });
            }

            // No fault was reported; the game's progress lines are no faults.
            void ExpectNoFault()
            {
                // Taking the reports also empties the capture, so each call answers only for what
                // happened since the one before, and an error is blamed on the row that caused it.
                for (const CapturedReport& report : capture.TakeAll())
                {
                    if (report.isError)
                    {
                        // Needs the full name, as the class's own Narrow would be found first.
                        ADD_FAILURE() << Kvar::Test::Narrow(report.text);
                    }
                }
            }

            // Works through the rows in order on one running game. For each it brings about the
            // state, draws the card, and only then asks for the expected lines. No tick is played
            // between rows, so what a row sets up stays as it is until a later row changes it.
            void Check(const std::vector<Row>& rows)
            {
                for (const Row& row : rows)
                {
                    SCOPED_TRACE(row.what);
                    Entity* entity = row.make();
                    // Leaves Check at the first missing unit, since later rows often build on
                    // earlier ones. The calling test itself goes on after Check.
                    ASSERT_NE(entity, nullptr);
                    const TextLines lines = Card(*entity);
                    // Must come after make, because a late run names units or values that make has
                    // just created. When it is set, the fixed run is ignored.
                    const TextLines shows = row.showsLate ? row.showsLate() : row.shows;
                    EXPECT_TRUE(HasRun(lines, shows)) << "wanted" << Shown(shows) << "\nin" << Shown(lines);
                    for (const std::string& hidden : row.hides)
                    {
                        EXPECT_FALSE(HasLineStarting(lines, hidden)) << hidden << " in" << Shown(lines);
                    }
                    ExpectNoFault();
                }
            }

            // Declared ahead of the other members, so it is destroyed last.
            ContentSetProcess process;
            ReportCapture capture;
            InfoCardDef def = CardDef();
            std::unique_ptr<TestTextMeasurer> m_pMeasurer;
            InfoCardDef m_SavedCardDef;
            // The set's colours stay with the set: the later card tests
            // compare with the tests' own.
            HUDColor m_SavedColors;
            std::vector<std::pair<int, UserInputSystem::UserInputMappings>> m_SavedBindings;
        };
    }

    // The rows share one game and build on each other: the enemy's home is explored and then
    // hidden again, and the last three rows spend and add points on the same capital ship. Moving
    // or removing a row can therefore change what the ones after it show.
    TEST_F(EntityCardGameLinesTest, IdentityAndEconomyLinesFollowTheUnitsState)
    {
        Entity& enemyHome = Home(1);
        Entity* star = nullptr;
        for (Entity* candidate : *World().GetStarEntities())
        {
            // Any star the local player has not explored will do; the row for it needs the state
            // as the game starts with it, and changes nothing.
            if (!candidate->GetIOrbitBodyPtr()->IsExploredByLocalPlayer())
            {
                star = candidate;
                break;
            }
        }
        ASSERT_NE(star, nullptr);
        const EntityList* asteroids = World().GetEntityListOfType(EntityType::ResourceAsteroid);
        ASSERT_TRUE(asteroids != nullptr && !asteroids->IsEmpty());
        Entity* asteroid = *asteroids->begin();
        // Filled by the rows' functions and read by later ones, which hold them by reference. They
        // are NULL until the row that creates the ship has run.
        Entity* enemyFrigate = nullptr;
        Entity* capital = nullptr;

        const std::vector<Row> rows = {
            {"an own star base without a population upgrade names its class and tells no population or tax",
             [&] {
                 Entity* builder = Ship(u"FrigateKestariStarBaseBuilder", 0);
                 Entity* base = World().CreateEntity(EntityDefName(u"StarBaseBastion"));
                 if (builder == nullptr || base == nullptr)
                 {
                     // The cast gives both returns the type Entity*; a bare nullptr would have a
                     // type of its own and the lambda's return type could not be deduced.
                     return static_cast<Entity*>(nullptr);
                 }
                 // The base was created without naming a player; the builder handed over here is
                 // its link to player 0.
                 base->GetIStarBasePtr()->OnCreated(builder);
                 return base;
             },
             {"Star base: Bastion class", "--"},
             {"Population:", "Tax income:"}},
            {"the own home planet in sight is the home world", [&] { return &Home(0); },
             {"Planet: Terran(home world)", "--"}},
            {"the enemy's home explored but out of sight is a plain planet",
             [&] {
                 Knowledge(enemyHome, 0).SetExplored(true);
                 return &enemyHome;
             },
             {"Planet: Terran", "--"},
             {"Unexplored"}},
            {"the enemy's home not explored says so",
             [&] {
                 // Takes back what the row above set. The card then tells neither the planet's
                 // type nor its name, only that it is unexplored.
                 Knowledge(enemyHome, 0).SetExplored(false);
                 return &enemyHome;
             },
             {"Unexplored planet", "--"},
             {"Planet:"}},
            {"a star not explored says so", [&] { return star; }, {"Unexplored star", "--"}},
            {"an own frigate being scuttled",
             [&] {
                 Entity* frigate = Ship(u"FrigateKestariLight", 0);
                 // No tick follows before the card is drawn, so the progress is still 0%.
                 frigate->GetIScuttlePtr()->ToggleScuttle(0);
                 return frigate;
             },
             {"Scuttling: 0%", "--"}},
            {"the own home planet being abandoned",
             [&] {
                 // The home stays in this state for the rest of the table. Later rows use it only
                 // as the place where new ships appear.
                 Home(0).GetIScuttlePtr()->ToggleScuttle(0);
                 return &Home(0);
             },
             {"Abandoning: 0%", "--"}},
            {"an enemy frigate the local player sees is worth experience",
             [&] {
                 // The local player's scout at the enemy's home sees it.
                 Ship(u"FrigateKestariScout", 0, &enemyHome);
                 enemyFrigate = Ship(u"FrigateVolenLight", 1);
                 // Visibility is normally brought up to date as the game runs. No tick is played
                 // here, so without this call the scout would have arrived but the frigate would
                 // not yet count as seen.
                 World().UpdateVisibility();
                 return enemyFrigate;
             },
             {},
             {},
             [&] {
                 // The line depends on these three facts. Checking them separately tells a wrong
                 // card from a game state that never gave it a reason to show the line.
                 EXPECT_TRUE(Player(0).IsEnemy(1));
                 EXPECT_TRUE(Player(0).IsDetected(*enemyFrigate));
                 const float experience = enemyFrigate->GetIDamagePtr()->GetExperienceForDestroying();
                 EXPECT_GT(experience, 0.0f);
                 return TextLines{"Experience for destroying: " + Floor(experience)};
             }},
            {"the enemy's home the local player sees is worth a bounty",
             [&] {
                 // Marks the planet as seen directly, without relying on the scout of the row
                 // above. Its explored state is still false from the earlier row, and the bounty
                 // line is wanted all the same.
                 Knowledge(enemyHome, 0).MarkDetected();
                 return &enemyHome;
             },
             {},
             {},
             [&] { return TextLines{"Bounty for destroying: " + Floor(Player(0).GetBountyForDestroying(enemyHome, 1))}; }},
            {"an own frigate is worth nothing to the local player",
             [&] { return Ship(u"FrigateKestariLight", 0); },
             {"Hull: 420 / 420"},
             {"Experience for destroying", "Bounty for destroying"}},
            {"a resource asteroid tells the local player's extraction rate", [&] { return asteroid; },
             {},
             {},
             [&] {
                 const float rate = IResourceAsteroid::GetExtractionRate(asteroid, World().GetPlayer(0));
                 // Makes sure the expected text is not just "0.00", which would prove little about
                 // the rate.
                 EXPECT_GT(rate, 0.0f);
                 return TextLines{std::string("Extraction rate: ") + Narrow(String::FormatTemp(u"%.2f", double(rate))), "--"};
             }},
            {"a capital ship with no point to spend", [&] {
                 capital = Ship(u"CapitalShipKestariColonnade", 0);
                 ICapitalShip& ship = *capital->GetICapitalShipPtr();
                 // Takes away exactly what is unspent, whatever the ship starts with, leaving 0.
                 // The heading then has an empty value, which shows as the blank at the end of
                 // "Abilities ".
                 ship.AddPendingAbilityPointChange(-ship.GetUnspentAbilityPoints(UISimulationContext::UserInterface));
                 return capital;
             },
             {"Abilities ", "Field Repair: level 1", "--"}},
            {"one point to spend takes the singular text", [&] {
                 // Added to the 0 left by the row above, so one point is unspent.
                 capital->GetICapitalShipPtr()->AddPendingAbilityPointChange(1);
                 return capital;
             },
             {"Abilities (1 point to spend)"}},
            {"three points take the plural text", [&] {
                 // Two more on the same ship: 0 + 1 + 2 = 3.
                 capital->GetICapitalShipPtr()->AddPendingAbilityPointChange(2);
                 return capital;
             },
             {"Abilities (3 points to spend)"}},
        };
        Check(rows);
    }

    // Asks the card for the line of a made-up order segment instead of giving ships real orders,
    // so each type can be tested without the game carrying it out or refusing it. Each type is
    // read twice, as the order under way and as one waiting in the queue.
    TEST_F(EntityCardGameLinesTest, EachOrderTypeHasItsCurrentAndQueuedLine)
    {
        Entity* shipPtr = Ship(u"CapitalShipKestariColonnade", 0);
        Entity* wingmanPtr = Ship(u"FrigateKestariLight", 0);
        Entity* enemyPtr = Ship(u"FrigateVolenLight", 1);
        ASSERT_TRUE(shipPtr != nullptr && wingmanPtr != nullptr && enemyPtr != nullptr);
        Entity& ship = *shipPtr;
        Entity& wingman = *wingmanPtr;
        Entity& enemy = *enemyPtr;
        Entity& enemyHome = Home(1);
        const std::string enemyName = Name(enemy);
        const std::string planetName = Name(enemyHome);
        const std::string ability = Narrow(g_StringSystem.GetString(
            ship.GetIAbilityContainerPtr()->GetAbility(0)->GetIAbilityPtr()->GetAbilityDef()->m_nameStringID.Get()));
        // The rows below spell the ability's name out, so the test stops here if the ship's first
        // ability is a different one.
        ASSERT_EQ(ability, "Field Repair");

        struct OrderRow
        {
            int order;
            Entity* unit;
            Entity* target;
            std::string current;
            std::string queued;
        };
        // The automatic orders have wordings of their own, such as "Engaging" for "Attacking";
        // only the two docking orders share theirs. An empty text means the order has no line, as
        // for the forced jump and the retreat.
        const OrderRow rows[] = {
            {Order::ATTACK, &ship, &enemy, " Attacking " + enemyName, "Then attack " + enemyName},
            {Order::ATTACKAUTO, &ship, &enemy, " Engaging " + enemyName, "Then engage " + enemyName},
            {Order::BOMB, &ship, &enemyHome, " Bombing " + planetName, "Then bomb " + planetName},
            {Order::BOMBAUTO, &ship, &enemyHome, " Bombarding " + planetName, "Then bombard " + planetName},
            {Order::MOVETOLERANCE, &ship, &enemyHome, " Moving to " + planetName, "Then move to " + planetName},
            {Order::MOVEARBITRARY, &ship, nullptr, " Moving", "Then move"},
            {Order::MOVEARBITRARYAUTO, &ship, nullptr, " Moving on its own", "Then move on its own"},
            {Order::USETARGETABILITY, &ship, nullptr, " Using Field Repair", "Then use Field Repair"},
            {Order::USETARGETABILITYAUTO, &ship, nullptr, " Casting Field Repair", "Then cast Field Repair"},
            {Order::DOCK, &ship, nullptr, " Docking", "Then dock"},
            {Order::AUTODOCK, &ship, nullptr, " Docking", "Then dock"},
            {Order::LAUNCH, &ship, nullptr, " Launching", "Then launch"},
            {Order::EXPLORE, &ship, nullptr, " Exploring", " Exploring"},
            {Order::FORCEHYPERSPACE, &ship, &enemyHome, "", ""},
            {Order::Retreat, &ship, &enemyHome, "", ""},
        };
        // Draws the line alone on a card and returns its text together with the kinds of its
        // items, since a blank icon cannot be seen in the text.
        const auto line = [&](Entity& unit, const IOrder::OrderSegment& segment, bool isQueued) {
            // One drawing can run the fill more than once, and the items are then added again. The
            // checks below therefore look only at the first item and never at the number of them.
            std::vector<InfoCardStringInfo::Type> types;
            const TextLines lines = CardLineTexts(def, [&](InfoCard& card) {
                InfoCardStringInfo::Line& built = EntityInfoCard(card, nullptr, unit, false, -1, -1).GetOrderLine(segment, isQueued);
                for (int i = 0; i < built.Size(); ++i)
                {
                    types.push_back(built[i].GetType());
                }
                card.AddLine(built, def.fontDefault);
            });
            // An order without a line draws nothing, so there is no first line to read; an empty
            // text stands for it.
            return std::make_pair(lines.empty() ? std::string() : lines[0], types);
        };
        for (const OrderRow& row : rows)
        {
            SCOPED_TRACE(row.order);
            IOrder::OrderSegment segment;
            segment.m_owner = row.unit;
            segment.m_order = row.order;
            segment.m_target = row.target;
            // Set for each row, though only the ability orders name an ability in their text.
            segment.m_abilityIndex = 0;
            const auto current = line(*row.unit, segment, false);
            const auto queued = line(*row.unit, segment, true);
            EXPECT_EQ(current.first, row.current);
            EXPECT_EQ(queued.first, row.queued);
            // Orders without a line have no items, so there is no first one to look at.
            if (!row.current.empty())
            {
                // The current order leads with its icon (the set's skin has no
                // brushes, so its place is blank); a queued one starts with its
                // text (the explore line is the same in both).
                ASSERT_FALSE(current.second.empty());
                EXPECT_NE(current.second[0], InfoCardStringInfo::Type::Text);
                ASSERT_FALSE(queued.second.empty());
                // An equality of two conditions: the queued line may start with something other
                // than text for the explore order, and must do so there.
                EXPECT_EQ(queued.second[0] != InfoCardStringInfo::Type::Text, row.order == Order::EXPLORE);
            }
        }

        // A fleet's follower moving on its own keeps to the fleet; its leader moves on its own.
        EntityList members;
        // The leader goes into the list as well as being named in SetShips.
        members.PushBack(&ship);
        members.PushBack(&wingman);
        Entity* fleet = World().CreateEntity(EntityDefName(u"Fleet"));
        ASSERT_NE(fleet, nullptr);
        fleet->GetIFleetPtr()->SetShips(&ship, members);
        // The two wordings depend on this role, so it is checked before they are.
        ASSERT_FALSE(wingman.GetIFleetMemberPtr()->IsFleetLeader());
        IOrder::OrderSegment segment;
        segment.m_order = Order::MOVEARBITRARYAUTO;
        // The order type stays the same through the three checks; only the owning ship changes, so
        // the difference in wording comes from its place in the fleet.
        segment.m_owner = &wingman;
        EXPECT_EQ(line(wingman, segment, false).first, " Keeping to the fleet");
        EXPECT_EQ(line(wingman, segment, true).first, "Then keep to the fleet");
        segment.m_owner = &ship;
        EXPECT_EQ(line(ship, segment, false).first, " Moving on its own");
        ExpectNoFault();
    }

    // Sends a real ship on a real jump and stops at each stage to read its card. Unlike the order
    // line test it needs the game to run, because the stage comes from the ship's movement and not
    // from the order.
    TEST_F(EntityCardGameLinesTest, AJumpShowsItsStageInsteadOfTheMoveOrder)
    {
        Entity* shipPtr = Ship(u"FrigateKestariLight", 0);
        ASSERT_NE(shipPtr, nullptr);
        Entity& ship = *shipPtr;
        Entity* to = Destination(ship);
        ASSERT_NE(to, nullptr);
        ship.GetIOrderPtr()->PushMoveToleranceOrder(to, ship.GetIMovePtr()->GetArrivalDistance(to), 0);
        const IMove& move = *ship.GetIMovePtr();
        // The order plans its jumps when the game next steps its orders.
        for (int tick = 0; tick < 100 && move.GetHyperspaceMoveSegment() == nullptr; ++tick)
        {
            Play(1);
        }
        ASSERT_NE(move.GetHyperspaceMoveSegment(), nullptr);
        // The name the card should give at this moment. It is read anew at each stage because the
        // jump segment may change as the ship moves on. The jump's own target comes first, the
        // segment's general target stands in for it, and without a jump the name is empty.
        const auto destination = [&]() -> std::string {
            const IMove::MoveSegment* jump = move.GetHyperspaceMoveSegment();
            const Entity* to = jump == nullptr ? nullptr : jump->m_hyperspaceTarget != nullptr ? jump->m_hyperspaceTarget : jump->m_target;
            return to != nullptr ? Name(*to) : std::string();
        };

        // Each stage of the jump in turn, as the game plays it: no move
        // order line while the jump is under way.
        struct Stage
        {
            const char* text;
            // Tells from the ship's movement, not from its card, whether the stage has begun.
            std::function<bool()> reached;
        };
        // In the order the ship goes through them, as the loop below never goes back. Charging
        // counts only once the way out of the orbit is done, since the card puts that part first.
        const Stage stages[] = {
            {" Clearing orbit for ", [&] { return move.GetFirstExitGravityWellSegment() != nullptr; }},
            {" Charging for ", [&] {
                 return move.GetFirstExitGravityWellSegment() == nullptr &&
                        IHyperspace::GetEntityHyperspaceState(&ship) == HyperspaceState::Charging;
             }},
            {" Jumping to ", [&] { return IHyperspace::GetEntityHyperspaceState(&ship) == HyperspaceState::Hyperspace; }},
        };
        for (const Stage& stage : stages)
        {
            SCOPED_TRACE(stage.text);
            // The condition is tested before each step, so a stage already reached is read at once
            // and not played past. Each stage has its own 3000 ticks.
            for (int tick = 0; tick < 3000 && !stage.reached(); ++tick)
            {
                Play(1);
            }
            ASSERT_TRUE(stage.reached());
            const TextLines lines = Card(ship);
            EXPECT_TRUE(HasRun(lines, {stage.text + destination(), "--"})) << Shown(lines);
            // The move order is still there, but its line must give way to the jump's.
            EXPECT_FALSE(HasLineStarting(lines, " Moving to ")) << Shown(lines);
        }
        ExpectNoFault();
    }

    TEST_F(EntityCardGameLinesTest, AShipWhoseFormationIsNotReadyWaitsForIt)
    {
        Entity* lead = Ship(u"FrigateKestariLight", 0);
        Entity* wingman = Ship(u"FrigateKestariLight", 0);
        ASSERT_TRUE(lead != nullptr && wingman != nullptr);
        EntityList ships;
        ships.PushBack(lead);
        ships.PushBack(wingman);
        ASSERT_NE(IFormation::CreateForShips(ships, lead), nullptr);
        for (Entity* ship : {lead, wingman})
        {
            // Both ships are told to keep to the formation; the leader then has someone to wait
            // for.
            ship->GetIFormationMemberPtr()->SetMoveWithFormation(true);
        }
        Entity* to = Destination(*lead);
        ASSERT_NE(to, nullptr);
        // Only the leader is sent (keeping its formation): the wingman never
        // turns for the jump.
        lead->GetIOrderPtr()->PushMoveToleranceOrder(to, lead->GetIMovePtr()->GetArrivalDistance(to), 1);
        const IMove& move = *lead->GetIMovePtr();
        // Both parts are needed. Before the jump is planned there is no segment for leaving the
        // orbit either, so the second part alone would be true from the start.
        const auto outOfOrbit = [&] {
            return move.GetHyperspaceMoveSegment() != nullptr && move.GetFirstExitGravityWellSegment() == nullptr;
        };
        for (int tick = 0; tick < 3000 && !outOfOrbit(); ++tick)
        {
            Play(1);
        }
        ASSERT_TRUE(outOfOrbit());
        // If the formation had been dissolved on the way the leader would have nothing to wait
        // for, and the missing line would look like an error of the card.
        ASSERT_NE(lead->GetIFormationMemberPtr()->GetFormation(), nullptr);
        const TextLines lines = Card(*lead);
        EXPECT_TRUE(HasRun(lines, {" Waiting for the formation", "--"})) << Shown(lines);
        EXPECT_FALSE(HasLineStarting(lines, " Moving to ")) << Shown(lines);
        ExpectNoFault();
    }

    // Follows one carrier through its squads: none, one, two, then under fire. Research, squads,
    // selection and damage all stay in place from row to row, so the rows only work in this order.
    // The squad's build card is read between them, to see its request line change with the
    // carrier.
    TEST_F(EntityCardGameLinesTest, CombatAndSquadLinesFollowTheUnitsState)
    {
        Entity* carrierPtr = Ship(u"FrigateKestariCarrier", 0);
        Entity* enemyPtr = Ship(u"FrigateVolenLight", 1);
        ASSERT_TRUE(carrierPtr != nullptr && enemyPtr != nullptr);
        Entity& carrier = *carrierPtr;
        Entity& enemy = *enemyPtr;
        ISquadOwner& owner = *carrier.GetISquadOwnerPtr();
        // The expected command points, "2 free" and "1 free" down to none, count down from this
        // number.
        ASSERT_EQ(owner.GetMaxNumSquads(), 2);
        const std::string carrierName = Name(carrier);
        // Not ships in flight but the entities that stand for a definition for one player; their
        // cards are the build cards the rows ask for.
        Entity* dreadnought = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"CapitalShipKestariDreadnought"), 0);
        ASSERT_NE(dreadnought, nullptr);
        Entity* squadReference = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"SquadInterceptors"), 0);
        ASSERT_NE(squadReference, nullptr);
        IResearchSubject& decks =
            *Player(0).GetResearchSubject(EntityDefName(u"ResearchCarrierDecks"))->GetIResearchSubjectPtr();
        // The carrier's squads as the local player asks for them: one
        // request each, built at the carrier's next step.
        const auto request = [&](int type) {
            EXPECT_TRUE(owner.AddSquadRequest(0, type));
            owner.Update(0.0f);
        };
        // Finds the squad by type, as its place in the owner's list depends on when it was
        // requested. NULL when there is none, which Check turns into a failure.
        const auto squadOfType = [&](int type) -> Entity* {
            for (Entity* squad : owner.GetSquads())
            {
                if (owner.GetSquadTypeIndexOfSquad(squad) == type)
                {
                    return squad;
                }
            }
            return nullptr;
        };

        const std::vector<Row> rows = {
            {"a capital ship tells its antimatter after its shields",
             [&] {
                 Entity* capital = Ship(u"CapitalShipKestariColonnade", 0);
                 // 37.6 shows as 37: the card rounds down, and rounding to the nearest would give
                 // 38.
                 capital->GetIAntiMatterPoolPtr()->SetAntiMatter(37.6f);
                 return capital;
             },
             {"Shields: 1400 / 1400", "Antimatter: 37 / 200", "--"}},
            {"a bomber's build card tells its bombing damage", [&] { return dreadnought; },
             {"Bombing damage: 40", "--"}},
            {"a squad's build card without a carrier selected has no request line",
             [&] {
                 // The request line depends on the selected carrier, so the selection is emptied
                 // to get the card without it.
                 g_Selection.SelectOnly(nullptr);
                 return squadReference;
             },
             {"Interceptor Wing."},
             {"Can build:"}},
            {"with the carrier selected it tells why the squad cannot be requested",
             [&] {
                 // Stays selected for the rows below; the "ready" and "no command points left"
                 // lines need it too.
                 g_Selection.SelectOnly(&carrier);
                 return squadReference;
             },
             {"Can build: research needed", "--"}},
            {"a carrier with both command points free", [&] { return &carrier; }, {"Command points (2 free)"},
             {"Fighter construction rate", "Interceptor Wing", "Bomber Wing"}},
            {"with the research the squad can be requested",
             [&] {
                 // Lifts the reason of the row above. With both command points still free nothing
                 // else stands in the way.
                 decks.SetResearchedLevel(1);
                 return squadReference;
             },
             {"Can build: ready", "--"}},
            {"one squad leaves one point; the squads are listed by type, not by age",
             [&] {
                 // Type 1, the bombers, is requested before type 0, the interceptors. The next row
                 // can then show that the younger interceptors are still listed first.
                 request(1);
                 return &carrier;
             },
             {"Command points (1 free)", "Bomber Wing 1: 0%"}},
            {"all squads filled leave the value empty",
             [&] {
                 request(0);
                 // Builds one interceptor at once, without playing ticks. It fills its wing to
                 // 25%, while the bombers stay at 0%.
                 owner.BuildFighter(squadOfType(0));
                 return &carrier;
             },
             {"Command points ", "Interceptor Wing 1: 25%", "Bomber Wing 1: 0%"}},
            {"no point is left to request a squad with", [&] { return squadReference; },
             {"Can build: no command points left", "--"}},
            {"a squad with its carrier names it and the fighter it builds next", [&] { return squadOfType(0); },
             {},
             {"This squad has no carrier", "Fighter construction rate"},
             [&] {
                 // The fighter being built is listed before the finished one, with a gap after the
                 // carrier's name.
                 return TextLines{"Carrier: " + carrierName, "--", "Building Interceptor: 0%", "Interceptor 1: 100%", "--"};
             }},
            {"a carrier under fire builds fighters at half the rate",
             [&] {
                 // A single point of damage is enough to put the carrier under fire. No tick is
                 // played afterwards, so the state still holds for the squad's row that follows.
                 carrier.GetIDamagePtr()->ApplyDamage(&enemy, 1.0f, true, false, DamageInfo());
                 return &carrier;
             },
             {"Bomber Wing 1: 0%", "--", "Fighter construction rate: 50%"}},
            {"its squad says so, without a gap before the rate", [&] { return squadOfType(0); },
             {},
             {},
             [&] {
                 // Compare the squad's earlier row: the two lines about the slowed building come
                 // in between the carrier and the fighters, as a block of their own.
                 return TextLines{"Carrier: " + carrierName, "--", "Fighter construction slowed by combat.",
                              "Fighter construction rate: 50%", "--", "Building Interceptor: 0%"};
             }},
        };
        Check(rows);
    }

    // The subject is read as the game starts with it, with none of its needed research done, so
    // the card has a requirement to name.
    TEST_F(EntityCardGameLinesTest, AResearchSubjectNamesTheResearchItNeeds)
    {
        Entity* decks = Player(0).GetResearchSubject(EntityDefName(u"ResearchCarrierDecks"));
        ASSERT_NE(decks, nullptr);
        const TextLines lines = Card(*decks);
        // One line is enough as a run; what stands around it on the card is left open.
        EXPECT_TRUE(HasRun(lines, {"Needs level 1 of Flak Screens"})) << Shown(lines);
        ExpectNoFault();
    }
}
