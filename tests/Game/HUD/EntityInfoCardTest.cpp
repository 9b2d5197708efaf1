// The entity card over the game's own capital ships in a test galaxy: the
// order of its line groups and the gaps between them, the live and the
// reference (build button) forms, and the order lines. A card is read back
// as the lines the painter got, with "--" for each category gap.

#include "Game/HUD/EntityInfoCard.h"

#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/CombatTestSetup.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Fighter.h"
#include "Game/Entity/Types/FighterDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Squad.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Entity/Types/Weapon.h"
#include "Game/Entity/Types/WeaponDef.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/CardLineTexts.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Window/HUDColor.h"
#include "Support/PointMeshFolder.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The height the measurer reports for text, taken from the helper that folds the painted
        // texts back into lines, so both work with the same value.
        constexpr int LINE_HEIGHT = CARD_LINE_HEIGHT;

        // Capital ships "CapitalA" (one gun of 40 a second, hull 500,
        // shields 100, price 1000 / 200 / 50, two slots, 60 seconds to build)
        // of players 0 (the local player) and 1 in a test galaxy, and a planet
        // of player 0 that builds them.
        struct ShipCards
        {
            // The order matters: types are registered before their records are added, the records
            // are loaded once all of them exist, and only then is the world made in which ships
            // are created from them.
            ShipCards()
            {
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Weapon, WeaponDef>(EntityType::Weapon);
                records.Add<WeaponDef>(EntityType::Weapon, u"Weapon");
                // The hull mesh carries the point "Weapon-0" for the one gun of the front bank;
                // all three capital ships use this mesh.
                meshes.Add("HullA", {u"Weapon-0"}, 40.0f);
                // "CapitalGated" is the same ship behind research of level 1 and of
                // level 3; the gun of "CapitalLocked" fires only after research.
                for (const char16_t* name : {u"CapitalA", u"CapitalGated", u"CapitalLocked"})
                {
                    CapitalShipDef& def = records.Add<CapitalShipDef>(EntityType::CapitalShip, name);
                    def.weaponOwnerDef.m_weaponDefs.Add(Gun(40.0f, 5000.0f));
                    def.weaponOwnerDef.m_TargetCountPerBank[WeaponBank::FRONT] = 1;
                    // Only the start values are set, and the tests keep their ships at level 1, so
                    // these are the figures the cards show: hull 500, shields 100, armor 3.
                    def.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                    def.capitalShipDef.MaxShieldPoints.StartValue = 100.0f;
                    def.capitalShipDef.ArmorPointsFromExperience.StartValue = 3.0f;
                    def.capitalShipDef.CultureProtectRate.StartValue = 0.25f;
                    // Credits, metal and crystal. The card draws them one after another with icons
                    // between, so they read back as "100020050".
                    def.capitalShipDef.basePrice = Price(1000.0f, 200.0f, 50.0f);
                    def.capitalShipDef.slotCount = 2.0f;
                    def.capitalShipDef.BuildTime = 60.0f;
                    def.capitalShipDef.NameStringID = u"IDS_CAPITAL_A";
                    def.capitalShipDef.DescriptionStringID = u"IDS_CAPITAL_A_DESC";
                    def.shipPhysicsDef.maxSpeedLinear = 500.0f;
                    def.shipPhysicsDef.maxAccelerationLinear = 50.0f;
                    MeshNameInfo<10>& mesh = def.changeMeshDef.meshNameInfos.AddEmpty();
                    mesh.meshName = u"HullA";
                    mesh.criteriaType = MeshLevelSourceType::None;
                    // "Capital" has seven letters, so index 7 is the first letter after it: A, G
                    // or L. A new ship in this list needs a name of the same form and a letter of
                    // its own there.
                    if (name[7] == u'L')
                    {
                        // The gun added above, taken by reference so that the change reaches the
                        // record. No test researches ResGun, so this gun stays locked.
                        IWeaponDefinition& gun = def.weaponOwnerDef.m_weaponDefs[0];
                        gun.m_FireConstraintType = WeaponAvailabilityType::Research;
                        gun.m_ResearchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResGun"), 1));
                    }
                    if (name[7] == u'G')
                    {
                        def.capitalShipDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResA"), 1));
                        def.capitalShipDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResB"), 3));
                    }
                }
                // "SquadA" of fighters "FighterA", which say what they counter.
                records.Register<Squad, SquadDef>(EntityType::Squad);
                records.Register<Fighter, FighterDef>(EntityType::Fighter);
                SquadDef& squad = records.Add<SquadDef>(EntityType::Squad, u"SquadA");
                // The squad names its fighter by record name, and the counter text sits on the
                // fighter, so the squad's card has to look through this name to find it.
                squad.squadDef.fighterEntityDef = EntityDefName(u"FighterA");
                squad.squadDef.descriptionStringID = u"IDS_SQUAD_A_DESC";
                FighterDef& fighter = records.Add<FighterDef>(EntityType::Fighter, u"FighterA");
                fighter.maxHullPoints = 10.0f;
                fighter.fighterDef.counterDescriptionStringID = u"IDS_FIGHTER_A_COUNTERS";
                // "FrigateA", one value for every level (a record without
                // levels): hull 700, shields 150, armour 3.
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
                frigate.frigateDef.NameStringID = u"IDS_FRIGATE_A";
                // Fills each level with the same number, so the expected maxima do not depend on
                // the level at which the reference frigate answers.
                frigate.frigateDef.MaxHullPoints.SetAllLevels(700.0f);
                frigate.frigateDef.MaxShieldPoints.SetAllLevels(150.0f);
                frigate.frigateDef.BaseArmorPoints.SetAllLevels(3.0f);
                records.Load();
                world = std::make_unique<TestWorld>(2);
                world->localPlayerIndex = 0;
                // The second number of the experience line: a new ship reads "Experience 0 / 100".
                world->constants.capitalShipLevels[0].experienceNeededForNextLevel = 100.0f;
                // Past its first ship a player pays for the next.
                world->Player(0).hasHadCapitalShip = true;
                // Every ship from MakeShip gets this planet as its parent, and it also serves as
                // the builder for the reference cards.
                planet = &world->Create(TestKind::Planet);
                planet->radius = 500.0f;
                planet->SetPlayerIndex(0, 0);
                // Hostility is set on both sides, so the ships of player 1 are proper targets for
                // the attack orders of player 0.
                world->Player(0).enemies = {1};
                world->Player(1).enemies = {0};
                // Clears the reports of the setup, so that a test's ExpectNone covers just what
                // the test itself does.
                capture.TakeAll();
            }

            // The world is taken down by hand instead of being left to the member destructors.
            // That way its entities go while records, meshes and strings still exist, and the
            // final TakeAll also removes what their removal reports.
            ~ShipCards()
            {
                world.reset();
                InfoCardStringInfo::ClearCache();
                capture.TakeAll();
            }

            // Creates a ship at the planet and leaves it damaged. The current hull and shields are
            // set after FinishNewShip, so that finishing the ship cannot replace them. The half
            // point of hull is deliberate input: the card shows 320 for 320.5.
            CapitalShip& MakeShip(int player = 0, const char16_t* name = u"CapitalA")
            {
                CapitalShip& ship = world->Create<CapitalShip>(name);
                ship.SetPlayerIndex(player, 0);
                ship.SetParent(planet);
                ship.FinishNewShip();
                ship.GetIDamagePtr()->SetCurrentHullPoints(320.5f);
                ship.GetIDamagePtr()->SetCurrentShieldPoints(80.0f);
                return ship;
            }

            // Gives the ship an order against the target. With queue false the order takes the
            // place of those before it; with queue true it is added behind them.
            static void Queue(Entity& ship, int order, Entity* target, bool queue)
            {
                IOrder::OrderSegment segment;
                segment.m_owner = &ship;
                segment.m_order = order;
                segment.m_target = target;
                // Queuing keeps the orders before (clear mode 2).
                ship.GetIOrderPtr()->PushNewOrder(segment, queue, queue ? 2 : 0);
            }

            // The weapon line of the entity's one gun, at the damage it deals.
            static std::string WeaponLine(Entity& entity)
            {
                const IWeapon* gun = entity.GetIWeaponOwnerPtr()->GetIWeapon(0);
                // Takes the damage from the gun itself, cut to a whole number, so the expected
                // line follows whatever changes the gun's damage on a live or a reference ship.
                return "Gauss: " + std::to_string(int(gun->GetDamagePerSecond()));
            }

            // Fills a new card on every call, so a test can change the entity and read it again.
            // Without a builder the card has nobody to price the entity for and leaves out the
            // cost and build time.
            std::vector<std::string> Card(Entity& entity, Entity* builder = nullptr)
            {
                return CardLineTexts(def, [&](InfoCard& card) { EntityInfoCard(card, builder, entity, false, -1, -1).Fill(); });
            }

            // Declared first, so it is there before the other members are built and is destroyed
            // after them. Their initialisers run before the constructor's body, and the TakeAll at
            // its end covers them too.
            ReportCapture capture;
            TestTextMeasurer measurer{10, LINE_HEIGHT};
            // The fixed words tell the lines apart when they are read back. A value that is empty
            // leaves just these words, which is how "Squads:" and "Abilities:" come out on a ship
            // with neither to show.
            TestStringTable strings{{
                {"IDS_CLASSDESCRIPTOR", "class"},
                {"IDS_INFOCARD_ENTITYLEVEL", "Level %d"},
                {"IDS_CAPITAL_A", "Vanguard Cruiser"},
                {"IDS_CAPITAL_A_DESC", "A ship."},
                {"IDS_FRIGATE_A", "Lancer"},
                {"IDS_SQUAD_A_DESC", "A wing."},
                {"IDS_FIGHTER_A_COUNTERS", "Good against frigates."},
                {"IDS_WEAPONCLASSTYPE_GAUSS", "Gauss"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPTYPE", "Type *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPTYPEASKING", "Flagship *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_HULL", "Hull *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_SHIELDS", "Shields *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_ARMOR", "Armor *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_SHIELDBONUS", "Bonus *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_MAXHULL", "Max hull *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_MAXARMOR", "Max armor *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_MAXSHIELDS", "Max shields *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPEXPERIENCE", "Experience *VALUE0* / *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPCULTUREPROTECTRATE", "Culture *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_COST", "Cost *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_BUILDTIME", "Time *VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_SHIPSLOTDETAILS", "Slots *VALUE0"},
                {"IDS_INFOCARD_WEAPONNAMEANDDPS", "*VALUE0*: *VALUE1"},
                {"IDS_INFOCARD_SQUADOWNER_COMMANDPOINTS", "Squads:*VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYPOINTDETAILSHEADER", "Abilities:*VALUE0"},
                {"IDS_INFOCARD_STRINGINFO_ORDERATTACK", "*VALUE0*Attack *VALUE1* *VALUE2"},
                {"IDS_INFOCARD_STRINGINFO_QUEUEDORDERATTACK", "then attack *VALUE0* *VALUE1"},
                {"IDS_INFOCARD_STRINGINFO_ORDERITEMOVERFLOW", "more"},
                {"IDS_INFOCARD_STRINGINFO_ORDERMOVETOLERANCE", "*VALUE0*Move to*VALUE1* *VALUE2"},
                {"IDS_INFOCARD_STRINGINFO_ORDERUSETARGETABILITY", "*VALUE0*Use *VALUE1"},
                {"IDS_INFOCARD_SQUAD_NOOWNER", "No carrier."},
                {"IDS_INFOCARD_STRINGINFO_PLANETLASTOBSERVEDTIMEELAPSED", "Seen *VALUE0* s ago"},
                {"IDS_INFOCARD_STRINGINFO_SPACEMINECOUNT", "Mines *VALUE0* of *VALUE1"},
                {"IDS_ENTITYGROUPINFOCARD_ITEMWITHOUTCOUNT", "*VALUE0* *VALUE1*"},
                {"IDS_ENTITYGROUPINFOCARD_ITEMWITHCOUNT", "*VALUE0* *VALUE1* x*VALUE2*"},
            }};
            const InfoCardDef def = CardDef();
            PointMeshFolder meshes;
            RecordDefinitions records;
            // Held by pointer because it can be made only after the records are loaded in the
            // constructor's body, and has to be removed early in the destructor.
            std::unique_ptr<TestWorld> world;
            // Owned by the world, so it must not be used once the world has been reset.
            TestEntity* planet = nullptr;
        };
    }

    // The descriptor goes in at the first space: "Vanguard Heavy Cruiser" becomes "Vanguard class
    // Heavy Cruiser". Without a space it goes at the end, and an empty name gives just a space and
    // the descriptor.
    TEST(EntityInfoCard, AppendClassDescriptorPutsTheDescriptorAfterTheFirstWord)
    {
        ReportCapture capture;
        TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_CLASSDESCRIPTOR", "class"}});
        const struct
        {
            const char16_t* name;
            const char16_t* expected;
        } cases[] = {
            {u"Cruiser", u"Cruiser class"},
            {u"Vanguard Heavy Cruiser", u"Vanguard class Heavy Cruiser"},
            {u"", u" class"},
        };
        for (const auto& c : cases)
        {
            // Copied into a string so that the characters are compared, not the addresses of two
            // texts.
            EXPECT_EQ(std::u16string(EntityInfoCard::AppendClassDescriptor(c.name).Get()), c.expected);
        }
        capture.ExpectNone();
    }

    // Compares the complete card, so an extra line, a lost gap or two groups swapped all fail
    // here. The other tests look at the part of the card they are about.
    TEST(EntityInfoCard, ALiveCapitalShipShowsItsGroupsInOrderWithOneStatisticsGap)
    {
        ShipCards cards;
        CapitalShip& ship = cards.MakeShip();
        const std::vector<std::string> lines = cards.Card(ship);
        EXPECT_EQ(lines, (std::vector<std::string>{
                             // The player's only capital ship leads it; the title's
                             // name and level are two texts on one line.
                             "CapitalALevel 1", "--", "Flagship Vanguard class Cruiser",
                             // The capital ship's own gap before its health lines.
                             "--", "Hull 320 / 500", "Shields 80 / 100", "--", "Armor 3",
                             "Experience 0 / 100", "Culture 0.25",
                             // One gap closes the whole statistics block.
                             "--",
                             // No squad to build and no point to spend leave both values empty.
                             "Squads:", "Abilities:", "--", cards.WeaponLine(ship), "--"}));
        cards.capture.ExpectNone();
    }

    // The leading form needs one ship that stands above the rest. Two ships of player 0 at level 1
    // are tied, so neither gets "Flagship".
    TEST(EntityInfoCard, TwoCapitalShipsOfOneLevelBothTakeThePlainTypeKey)
    {
        ShipCards cards;
        // Both ships must exist before the first card is read; a lone ship would still lead and
        // take the other key.
        CapitalShip& first = cards.MakeShip();
        CapitalShip& second = cards.MakeShip();
        for (CapitalShip* ship : {&first, &second})
        {
            const std::vector<std::string> lines = cards.Card(*ship);
            ASSERT_GE(lines.size(), 3u);
            // Index 2 is the type line, after the title and its gap.
            EXPECT_EQ(lines[2], "Type Vanguard class Cruiser");
        }
        cards.capture.ExpectNone();
    }

    // A reference entity stands for what would be built, so the card shows maxima in place of
    // current values and has no type, experience, culture, squad or ability line.
    TEST(EntityInfoCard, AReferenceCapitalShipWithABuilderShowsBuildValuesAndMaximaButNoLiveLines)
    {
        ShipCards cards;
        Entity* reference = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"CapitalA"), 0);
        ASSERT_NE(reference, nullptr);
        // Having no galaxy is what sets the reference apart from a ship in play; the assertion
        // makes sure the test really looks at that form.
        ASSERT_EQ(reference->GetGalaxy(), nullptr);
        const std::vector<std::string> lines = cards.Card(*reference, cards.planet);
        // A reference entity's title has no level; the price's credits, metal
        // and crystal follow their icons, which draw no text.
        EXPECT_EQ(lines, (std::vector<std::string>{"CapitalA", "--", "Cost 100020050", "--", "Time 60", "--",
                                                   "Slots 2", "--", "Max hull 500", "Max armor 3", "Max shields 100",
                                                   "--", cards.WeaponLine(*reference), "--", "A ship.", "--"}));
        // Without a builder there is no price or time to show, and no slot
        // line stands in for them alone.
        const std::vector<std::string> alone = cards.Card(*reference);
        EXPECT_EQ(std::count(alone.begin(), alone.end(), "Cost 100020050"), 0);
        EXPECT_EQ(std::count(alone.begin(), alone.end(), "Time 60"), 0);
        cards.capture.ExpectNone();
    }

    // A build button's card shows the frigate the factory would build: the
    // reference frigate, which no factory has set up, answers at the level a
    // built frigate gets, so its maxima are the record's and its title's bars
    // have a hull to measure against.
    TEST(EntityInfoCard, AReferenceFrigateShowsTheRecordsMaximaAndItsTitleBarsReportNothing)
    {
        // No builder and no levels are involved: the frigate's record holds one value for each
        // level, and the card must show exactly those.
        ShipCards cards;
        Entity* reference = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"FrigateA"), 0);
        ASSERT_NE(reference, nullptr);
        ASSERT_EQ(reference->GetGalaxy(), nullptr);
        const std::vector<std::string> lines = cards.Card(*reference);
        // Exactly one match is asked for, so a maximum written twice fails as well as a missing
        // one.
        const auto has = [&](const char* line) { return std::count(lines.begin(), lines.end(), line) == 1; };
        EXPECT_TRUE(has("Max hull 700") && has("Max armor 3") && has("Max shields 150")) << ::testing::PrintToString(lines);
        cards.capture.ExpectNone();
    }

    // The first order has a wording of its own and does not count against the limit. The
    // definition lists 3 queued orders; a fourth is replaced by a single "more".
    TEST(EntityInfoCard, QueuedOrdersAreListedUpToTheDefinitionsCountThenOneOverflowLine)
    {
        ShipCards cards;
        // The largest case has 4 queued orders behind the current one, which takes 5 different
        // targets.
        std::vector<CapitalShip*> enemies;
        for (int i = 0; i < 5; ++i)
        {
            enemies.push_back(&cards.MakeShip(1));
        }
        const struct
        {
            int queued;
            std::vector<std::string> orderLines;
        } cases[] = {
            {0, {"Attack CapitalA"}},
            {3, {"Attack CapitalA", "then attack CapitalA", "then attack CapitalA", "then attack CapitalA"}},
            {4, {"Attack CapitalA", "then attack CapitalA", "then attack CapitalA", "then attack CapitalA", "more"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.queued);
            // A new ship for each case starts with no orders. The older ships stay in the world,
            // which can change the wording of the type line but not its place, so the order lines
            // still begin at index 3.
            CapitalShip& ship = cards.MakeShip();
            // Runs once more than the queued count: round 0 gives the current order and the later
            // rounds queue behind it. With 4 queued the ship holds 5 orders.
            for (int i = 0; i <= c.queued; ++i)
            {
                ShipCards::Queue(ship, Order::ATTACK, enemies[size_t(i)], i > 0);
            }
            ASSERT_EQ(ship.GetIOrderPtr()->GetOrderCount(), c.queued + 1);
            const std::vector<std::string> lines = cards.Card(ship);
            // The order lines follow the type line and its gap, and one gap closes them.
            std::vector<std::string> expected = c.orderLines;
            expected.push_back("--");
            // Three lines come before the orders and at least one follows their gap. Checked
            // first, because the range below would otherwise run past the end of a short card.
            ASSERT_GE(lines.size(), 4 + expected.size());
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + long(expected.size())), expected);
        }
        cards.capture.ExpectNone();
    }

    // Asks for the order text directly instead of filling a card, so an empty answer cannot be
    // mistaken for a line that was dropped later. Both the current and the queued wording are
    // tried.
    TEST(EntityInfoCard, AnOrderTheCardDoesNotDescribeWritesNothing)
    {
        ShipCards cards;
        CapitalShip& ship = cards.MakeShip();
        IOrder::OrderSegment segment;
        segment.m_owner = &ship;
        // A use-ability order naming a slot that holds no ability.
        segment.m_order = Order::USETARGETABILITY;
        // The test ship's record sets up no abilities, so slot 4 is empty and there is no ability
        // name to write.
        segment.m_abilityIndex = 4;
        Point size;
        InfoCard card(cards.def, Point(), 1.0f, false, size);
        const EntityInfoCard entityCard(card, nullptr, ship, false, -1, -1);
        EXPECT_EQ(entityCard.GetOrderLine(segment, false).Size(), 0);
        EXPECT_EQ(entityCard.GetOrderLine(segment, true).Size(), 0);
        // Checked here, before the bad value, to show that an empty slot is passed over in silence
        // while an unknown order is reported.
        cards.capture.ExpectNone();
        // A value past the last order reports and gets no line at all.
        segment.m_order = Order::ENVOYESPIONAGE + 1;
        EXPECT_EQ(entityCard.GetOrderLine(segment, false).Size(), 0);
        cards.capture.Expect({u"false"});
    }

    // Goes through the window and the real painter, where the other tests fill a card themselves.
    // It shows that hovering a ship leads to the same entity card, with the window's own title
    // above it.
    TEST(EntityInfoCard, TheDetailedInfoCardWindowFillsTheHoveredEntitysCard)
    {
        ShipCards cards;
        CapitalShip& ship = cards.MakeShip();
        cards.world->Player(0).SetName(u"Ardent");
        // The window shows its card within the main window, so that needs an area before anything
        // is painted.
        g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
        DetailedInfoCardWindow window;
        window.def = cards.def;
        window.ShowHoverCard(ship, DetailedInfoCardContext::EntityCard);
        window.Paint(Point());
        std::vector<std::string> texts;
        // The painter's queue mixes kinds of items. Only font texts have words, and an item's
        // index leads to its text in the painter's separate list, not to another item.
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
        {
            if (items[i].kind == PaintItemKind::FontText)
            {
                texts.push_back(CardNarrow(g_WindowPainter.GetFontTextInfo(items[i].index)->text.Get()));
            }
        }
        // Empties the queue so that nothing painted here is left for a later test. The texts were
        // copied out above, so they stay valid.
        g_WindowPainter.Flush();
        // The entity title: over a unit of the galaxy its owner's name, then its name and level.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                  (std::vector<std::string>{"Ardent", "CapitalA", "Level 1"}));
        // The texts are read one by one, not joined into lines, so the gun's name stands without
        // its colon and damage.
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Gauss"), texts.end());
        // Ends the hover while the ship still exists, before the fixture takes the world down.
        window.Hide();
        cards.capture.ExpectNone();
    }

    TEST(EntityInfoCard, AShipsBuildCardListsNoResearchItLacks)
    {
        // Its can-request line says when research is missing: the ship's
        // own prerequisites are no lines, and leave no gap.
        ShipCards cards;
        // The ship that lists ResA at level 1 and ResB at level 3, with neither researched, so
        // lines for them would be due if this card wrote any.
        Entity* reference = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"CapitalGated"), 0);
        ASSERT_NE(reference, nullptr);
        const std::vector<std::string> lines = cards.Card(*reference, cards.planet);
        // Had the card listed the research, its lines would stand between the title's gap and the
        // cost; the cost coming third rules out both lines and a gap of their own.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                  (std::vector<std::string>{"CapitalGated", "--", "Cost 100020050"}));
        cards.capture.ExpectNone();
    }

    // The counter text belongs to the fighter and the description to the squad. Each closes with
    // its own gap, so the card must end in exactly these four lines.
    TEST(EntityInfoCard, ASquadsBuildCardTellsWhatItsFightersCounterBeforeItsOwnDescription)
    {
        ShipCards cards;
        Entity* reference = g_EntitySystem->GetEntityRefForPlayer(EntityDefName(u"SquadA"), 0);
        ASSERT_NE(reference, nullptr);
        const std::vector<std::string> lines = cards.Card(*reference);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"Good against frigates.", "--", "A wing.", "--"}));
        // Filled a second time as separate texts, because the joined lines carry no colour. The
        // counter text is good news for the buyer and takes the positive colour.
        const std::vector<CardText> texts = CardTexts(
            cards.def, [&](InfoCard& card) { EntityInfoCard(card, nullptr, *reference, false, -1, -1).Fill(); });
        const auto counters = std::find_if(texts.begin(), texts.end(),
                                           [](const CardText& t) { return t.text == u"Good against frigates."; });
        ASSERT_NE(counters, texts.end());
        EXPECT_EQ(counters->colour, g_HUDColor.GetPositive(1.0f));
        cards.capture.ExpectNone();
    }

    TEST(EntityInfoCard, LinesThatDoNotApplyLeaveNoTraceNotEvenAGap)
    {
        ShipCards cards;
        // No HUD part: no title and no leading gap; no shields: no shield
        // or bonus line, but the armor line stays.
        TestEntity& hulk = cards.world->Create(TestKind::Damage);
        hulk.baseMaxHullPoints = 80.0f;
        hulk.baseArmorPoints = 2.0f;
        hulk.GetIDamagePtr()->SetCurrentHullPoints(40.0f);
        EXPECT_EQ(cards.Card(hulk), (std::vector<std::string>{"Hull 40 / 80", "--", "Armor 2", "--"}));
        // A gun still locked behind research writes no weapon line and no gap.
        CapitalShip& locked = cards.MakeShip(0, u"CapitalLocked");
        // An unlocked ship's card goes on after "Abilities:" and its gap with the weapon line and
        // one more gap. Here the card must stop at the first gap.
        const std::vector<std::string> lines = cards.Card(locked);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"Abilities:", "--"}));
        cards.capture.ExpectNone();
    }

    // Reads the card of one ship twice, with a move and an attack behind it, before and after a
    // jump is pushed. Only the move line may go.
    TEST(EntityInfoCard, AJumpHidesTheMoveOrderButNotTheOrdersQueuedBehindIt)
    {
        ShipCards cards;
        CapitalShip& enemy = cards.MakeShip(1);
        CapitalShip& ship = cards.MakeShip();
        TestEntity& far = cards.world->Create(TestKind::Planet);
        // Not queued, so the move becomes the current order; the attack is then added behind it
        // and gets the queued wording.
        ShipCards::Queue(ship, Order::MOVETOLERANCE, &far, false);
        ShipCards::Queue(ship, Order::ATTACK, &enemy, true);
        const std::vector<std::string> before = cards.Card(ship);
        ASSERT_GE(before.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(before.begin() + 3, before.begin() + 6),
                  (std::vector<std::string>{"Move to", "then attack CapitalA", "--"}));
        // The drive is not charging yet: the jump writes no line of its own.
        ship.GetIMovePtr()->PushHyperspaceToPosition(&far, cards.planet, false, false);
        // Without a jump segment the second card would be read in the same state as the first, so
        // this is settled before reading.
        ASSERT_NE(ship.GetIMovePtr()->GetHyperspaceMoveSegment(), nullptr);
        const std::vector<std::string> jumping = cards.Card(ship);
        ASSERT_GE(jumping.size(), 5u);
        // The attack moves up to index 3, where the move stood, and keeps its "then" wording: it
        // is still a queued order although no current one is shown.
        EXPECT_EQ(std::vector<std::string>(jumping.begin() + 3, jumping.begin() + 5),
                  (std::vector<std::string>{"then attack CapitalA", "--"}));
        cards.capture.ExpectNone();
    }

    // The two gaps at the end have separate causes: the first closes the "No carrier." line, the
    // second the fighter list.
    TEST(EntityInfoCard, ASquadWithoutACarrierSaysSoBeforeItsFighterList)
    {
        ShipCards cards;
        TestEntity& squad = cards.world->Create(TestKind::Squad);
        const std::vector<std::string> lines = cards.Card(squad);
        // The fighter list is empty, but still closes with its gap.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                  (std::vector<std::string>{"No carrier.", "--", "--"}));
        cards.capture.ExpectNone();
    }

    // Follows one planet through two states of player 0's knowledge, never detected and detected
    // some time ago, while it stays out of sight in both.
    TEST(EntityInfoCard, AnOrbitBodyOutOfSightTellsWhenItWasLastSeenAndWhatWasThere)
    {
        ShipCards cards;
        TestEntity& far = cards.world->Create(TestKind::Planet);
        far.radius = 500.0f;
        // Made by hand because MakeShip would put it at the fixture's planet; it has to be at the
        // far one to be remembered there.
        CapitalShip& seen = cards.world->Create<CapitalShip>(u"CapitalA");
        seen.SetPlayerIndex(1, 0);
        seen.SetParent(&far);
        seen.FinishNewShip();
        PlayerOrbitBodyInfo* known = far.GetPlayerOrbitBodyInfo(0);
        ASSERT_NE(known, nullptr);
        // Takes the planet out of the local player's sight; the assertion below confirms it, as
        // the recalled lines are for a body that cannot be seen now.
        cards.world->Player(0).undetected.insert(far.GetEntityID());
        ASSERT_FALSE(cards.world->IsVisibleToActivePlayer(far));
        const auto seenLine = [](const std::vector<std::string>& lines) {
            return std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Seen ", 0) == 0; });
        };
        // Never detected: nothing to recall.
        const std::vector<std::string> unknown = cards.Card(far);
        EXPECT_EQ(seenLine(unknown), unknown.end());

        // Three steps build the memory: the planet counts as explored, its last detection is set
        // 1500 sensor frames back, and the group is then updated to hold the ship that is there.
        known->SetExplored(true);
        known->SetSensorSystemLastDetectedFrame(cards.world->GetSensorFrame() - 1500u);
        known->UpdateEntityGroup();
        const std::vector<std::string> recalled = cards.Card(far);
        const auto line = seenLine(recalled);
        ASSERT_NE(line, recalled.end());
        // The expected seconds come from the same record the card reads, rounded to the nearest
        // whole, so the test does not repeat how frames turn into seconds.
        EXPECT_EQ(*line, "Seen " + std::to_string(int(std::lround(known->GetTimeSinceDetected()))) + " s ago");
        ASSERT_NE(line + 1, recalled.end());
        // Searches within the line because other pieces stand around the name. The name is the
        // ship's display text, not its record name "CapitalA".
        EXPECT_NE((line + 1)->find("Vanguard Cruiser"), std::string::npos) << *(line + 1);
        cards.capture.ExpectNone();
    }

    // Star and planet get different limits and counts, so a line that took its numbers from the
    // other body would not match.
    TEST(EntityInfoCard, MinesAtAStarOrAPlanetAreCountedAgainstTheirLimitOnlyWhenThereAreAny)
    {
        ShipCards cards;
        TestEntity& star = cards.world->Create(TestKind::Star);
        star.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 5;
        TestEntity& planet = *cards.planet;
        planet.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 4;
        const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        };
        // The first pass runs before any mine is counted: a limit alone must not bring up a line
        // such as "Mines 0 of 5".
        for (TestEntity* body : {&star, &planet})
        {
            const std::vector<std::string> none = cards.Card(*body);
            EXPECT_FALSE(std::any_of(none.begin(), none.end(), [](const std::string& l) { return l.rfind("Mines ", 0) == 0; }));
        }
        star.GetPlayerOrbitBodyInfo(0)->SetSpaceMineCount(2);
        planet.GetPlayerOrbitBodyInfo(0)->SetSpaceMineCount(3);
        // Another player's mines are not the local player's.
        star.GetPlayerOrbitBodyInfo(1)->SetSpaceMineCount(4);
        EXPECT_TRUE(has(cards.Card(star), "Mines 2 of 5"));
        EXPECT_TRUE(has(cards.Card(planet), "Mines 3 of 4"));
        cards.capture.ExpectNone();
    }
}
