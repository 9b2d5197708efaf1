/*
 * Checks how a Selection takes in, drops, cycles, saves and loads entities, and how it decides
 * which entity may carry out an action. The fixture supplies a two-player world, two counting
 * listeners and a capture of reports. A test builds units, drives the selection, then compares the
 * selected list, the sub-selected and last sub-selected entities, the number of notifications and
 * the reports. Scenes that change owners empty the capture before the part under test. Links
 * between units, lists and selections are undone before the objects behind them go.
 */
#include "Game/Interaction/Selection.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Interaction/SelectionListener.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

        // Counts notifications instead of acting on them. The fixture uses one instance for the
        // user actions and one for the HUD, so a test can tell that both were told.
        struct CountingListener : SelectionListener
        {
            void OnSelectionChanged() override { ++changes; }
            int changes = 0;
        };

        // Units with a user-interface part in a world of two players, the
        // local one first; the selection is emptied before the world goes.
        class SelectionTest : public ::testing::Test
        {
        protected:
            SelectionTest()
            {
                // Player 0 is the local one, so units from Own() count as the local player's, and
                // those moved to index 1 afterwards count as another's.
                world.localPlayerIndex = 0;
                selection.SetListeners(&userActions, &hud);
            }
            ~SelectionTest() override
            {
                // The order matters. Emptying the selection turns the sub-selected entity into the
                // last sub-selected one, so the pointer left behind can be dropped only
                // afterwards, by reporting that entity as released.
                selection.SelectOnly(nullptr);
                selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
            }

            // The kinds are bit flags and can be joined, as in Frigate | Orders; they decide which
            // parts the test entity has.
            TestEntity& Unit(unsigned kinds = TestKind::Frigate)
            {
                TestEntity& unit = world.Create(kinds);
                // Without this part AddEntity turns the unit away, and the selection tests would
                // work on an empty list.
                unit.hasUserInterface = true;
                return unit;
            }

            // A unit of the local player.
            TestEntity& Own(unsigned kinds = TestKind::Frigate)
            {
                TestEntity& unit = Unit(kinds);
                unit.SetPlayerIndex(0, 0);
                return unit;
            }

            // The owner changes that build a scene tell the galaxy's notices,
            // which this world does not start: only the reports after it count.
            void Settled() { capture.TakeAll(); }

            // Copies the list into a vector so that one comparison covers both the members and
            // their order.
            static std::vector<Entity*> Entities(const EntityList& list)
            {
                std::vector<Entity*> entities;
                for (Entity* entity : list)
                {
                    entities.push_back(entity);
                }
                return entities;
            }

            // Tests that depend on the order read it back through this method, instead of assuming
            // that the list follows the order of the AddEntity calls.
            std::vector<Entity*> Selected() const { return Entities(selection.GetSelectedEntities()); }

            // Members go in reverse order of declaration: the selection first, then its listeners,
            // then the world, and the capture last. The selection therefore never outlives the
            // listeners it points to, and the capture is still there while the world is taken
            // down.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{2};
            CountingListener userActions;
            CountingListener hud;
            Selection selection;
        };
    }

    TEST_F(SelectionTest, AddingTwiceKeepsOneCopyAndNotifiesOnce)
    {
        TestEntity& a = Unit();
        TestEntity& b = Unit();
        selection.AddEntity(&a);
        selection.AddEntity(&a);
        EXPECT_EQ(std::vector<Entity*>{&a}, Selected());
        EXPECT_EQ(1, userActions.changes);
        EXPECT_EQ(1, hud.changes);
        EXPECT_TRUE(selection.IsSelected(&a));
        EXPECT_TRUE(IsEntityMarkedSelected(&a));
        // The first entity added to an empty selection becomes the sub-selected one. Adding b
        // later leaves that choice alone.
        EXPECT_EQ(&a, selection.GetSubSelectedEntity());

        selection.AddEntity(&b);
        // Two changes in all: one for the first adding of a, none for its repeat, one for b.
        EXPECT_EQ(2, hud.changes);
        EXPECT_EQ(&a, selection.GetSubSelectedEntity());

        // Removing what is not selected tells nobody.
        TestEntity& c = Unit();
        selection.RemoveEntity(&c);
        EXPECT_EQ(2, hud.changes);

        // An entity without a user-interface part cannot be picked.
        TestEntity& bare = world.Create(TestKind::Frigate);
        selection.AddEntity(&bare);
        EXPECT_FALSE(selection.IsSelected(&bare));

        selection.SelectOnly(&c);
        EXPECT_EQ(std::vector<Entity*>{&c}, Selected());
        EXPECT_FALSE(IsEntityMarkedSelected(&a));
        // SelectOnly replaced both a and b by c. Since a was sub-selected until then, it is
        // remembered as the last one although it is no longer selected.
        EXPECT_EQ(&a, selection.GetLastSubSelectedEntity());

        // A null entity is refused with a report, and that report is the one this test expects.
        selection.AddEntity(nullptr);
        capture.Expect({u"pEntity != NULL"});
    }

    // Follows the sub-selection through a removal and two releases. A removed entity stays known
    // as the last sub-selected one, because it still exists; a released one must not be remembered
    // anywhere.
    TEST_F(SelectionTest, RemovingTheSubSelectedEntityMovesItToTheFirstRemaining)
    {
        TestEntity& a = Unit();
        TestEntity& b = Unit();
        TestEntity& c = Unit();
        for (Entity* unit : {&a, &b, &c})
        {
            selection.AddEntity(unit);
        }
        ASSERT_EQ(&a, selection.GetSubSelectedEntity());
        selection.RemoveEntity(&a);
        EXPECT_EQ(*selection.GetSelectedEntities().ConstBegin(), selection.GetSubSelectedEntity());
        EXPECT_EQ(&a, selection.GetLastSubSelectedEntity());
        EXPECT_FALSE(selection.IsSelected(&a));

        // A released entity leaves the selection and the last sub-selection.
        selection.OnEntityReleased(&a);
        EXPECT_EQ(nullptr, selection.GetLastSubSelectedEntity());
        Entity* sub = selection.GetSubSelectedEntity();
        // This releases the entity that is sub-selected at the moment. Of a, b and c one unit is
        // now left, and the last sub-selection stays null instead of taking up the released
        // entity.
        selection.OnEntityReleased(sub);
        EXPECT_EQ(1u, Selected().size());
        EXPECT_EQ(nullptr, selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

    // A fighter stands for its squad: adding the fighter selects the squad and sub-selects it,
    // even though another unit was sub-selected before. Removing the squad has to take out the
    // fighters as well, so that only the other unit remains.
    TEST_F(SelectionTest, AFighterBringsItsSquadAsSubSelectedAndTheSquadTakesItsFightersOut)
    {
        TestEntity& other = Unit();
        // The squad is its fighters' parent.
        TestEntity& squad = Unit(TestKind::Squad | TestKind::Parent);
        TestEntity& first = Unit(TestKind::Fighter);
        TestEntity& second = Unit(TestKind::Fighter);
        squad.AddFighter(&first);
        squad.AddFighter(&second);
        selection.AddEntity(&other);
        selection.AddEntity(&first);
        EXPECT_TRUE(selection.IsSelected(&squad));
        EXPECT_EQ(&squad, selection.GetSubSelectedEntity());
        // The sub-selection moved from other to the squad, so other becomes the last sub-selected
        // entity.
        EXPECT_EQ(&other, selection.GetLastSubSelectedEntity());
        // The squad is already selected at this point. Its second fighter is added too, so that
        // the removal below has both fighters to deal with.
        selection.AddEntity(&second);

        selection.RemoveEntity(&squad);
        EXPECT_EQ(std::vector<Entity*>{&other}, Selected());
        EXPECT_EQ(&other, selection.GetSubSelectedEntity());
        // Undoes the links made by AddFighter, so that the units are not tied to each other when
        // the world goes.
        squad.RemoveFighter(&first, nullptr);
        squad.RemoveFighter(&second, nullptr);
        capture.ExpectNone();
    }

    TEST_F(SelectionTest, AShipOutOfTheLocalPlayersSightIsDeselected)
    {
        TestEntity& seen = Unit();
        TestEntity& lost = Unit();
        selection.AddEntity(&seen);
        selection.AddEntity(&lost);
        world.Player(0).scriptsDetection = true;
        // With scriptsDetection set, the player's detection follows this list of IDs: lost is in
        // it and is deselected, seen is not and stays.
        world.Player(0).undetected = {lost.GetEntityID()};
        const int before = hud.changes;
        selection.DeselectIfUndetected(&seen);
        selection.DeselectIfUndetected(&lost);
        EXPECT_EQ(std::vector<Entity*>{&seen}, Selected());
        // Two calls but one change: the check on seen finds it detected and tells nobody.
        EXPECT_EQ(before + 1, hud.changes);

        // A state change of a selected unit refreshes once; of another, not at all.
        selection.OnEntityStateChanged(&seen);
        selection.OnEntityStateChanged(&lost);
        // The count was taken from the HUD but is compared with the user actions. That works
        // because both listeners are told together: 2 after the two additions, 3 after the
        // deselection, 4 after the state change of seen. By then lost is no longer selected and
        // adds nothing.
        EXPECT_EQ(before + 2, userActions.changes);
        capture.ExpectNone();
    }

    namespace
    {
        // Reads a saved selection as a saved game does: the IDs of the
        // registered units resolve, any other is lost.
        void Load(const std::string& saved, Selection& loaded, std::initializer_list<Entity*> registered)
        {
            g_EntityArchive.CreateUIDMap();
            // Gives the null entity the ID -1, so that a reference to no entity can be looked up
            // like any other.
            g_EntityArchive.RegisterEntity(nullptr, -1);
            for (Entity* unit : registered)
            {
                g_EntityArchive.RegisterEntity(unit, unit->GetEntityID());
            }
            Kvar::Test::ReadArchiveFile(saved, loaded, u"selection", false);
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            loaded.DropUnresolved();
        }

        // Does for a selection local to a test what the fixture's destructor does for its own:
        // empty it first, then drop the last sub-selected entity that the emptying leaves behind.
        void Clear(Selection& selection)
        {
            selection.SelectOnly(nullptr);
            selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
        }
    }

    TEST_F(SelectionTest, SaveLoadSaveGivesTheSameBytesInBothForms)
    {
        TestEntity& a = Unit();
        TestEntity& b = Unit();
        // b goes in before a, so the sub-selected unit is not the one created first. The check
        // after loading then shows that the sub-selection itself was restored.
        selection.AddEntity(&b);
        selection.AddEntity(&a);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string saved = Kvar::Test::WriteArchiveFile(selection, u"selection", form, false);
            Selection loaded;
            Load(saved, loaded, {&a, &b});
            EXPECT_EQ(&b, loaded.GetSubSelectedEntity());
            EXPECT_TRUE(IsEntityMarkedSelected(&a));
            // Comparing the bytes of a second save covers all that the archive holds, including
            // the order of the list, without naming each field.
            EXPECT_EQ(saved, Kvar::Test::WriteArchiveFile(loaded, u"selection", form, false));
            Clear(loaded);
        }
        capture.ExpectNone();

        // The synchronisation check's copy of the state holds no selection.
        Selection empty;
        // The bytes of an empty selection are the yardstick for the two writes that follow.
        const std::string nothing = Kvar::Test::WriteArchiveFile(empty, u"selection", ArchiveForm::Text, false);
        // With this flag off the selection writes itself as if it were empty, although two units
        // are selected. The flag is global, so it is set again right after the write; otherwise
        // later saves would lose their selection too.
        g_IsWritingLocalState = false;
        const std::string snapshot = Kvar::Test::WriteArchiveFile(selection, u"selection", ArchiveForm::Text, false);
        g_IsWritingLocalState = true;
        EXPECT_EQ(nothing, snapshot);
        EXPECT_NE(nothing, Kvar::Test::WriteArchiveFile(selection, u"selection", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

    // The unit left out on loading is also the sub-selected one, so its ID is missed in two places
    // while the selection counts it once: three saved entities, one lost, two left.
    TEST_F(SelectionTest, EntitiesOfASaveThatNoLongerExistAreLostWithOneReport)
    {
        TestEntity& gone = Unit();
        TestEntity& a = Unit();
        TestEntity& b = Unit();
        for (Entity* unit : {static_cast<Entity*>(&gone), static_cast<Entity*>(&a), static_cast<Entity*>(&b)})
        {
            selection.AddEntity(unit);
        }
        ASSERT_EQ(&gone, selection.GetSubSelectedEntity());
        const std::string saved = Kvar::Test::WriteArchiveFile(selection, u"selection", ArchiveForm::Text, false);
        Selection loaded;
        // Leaving gone out of the registered units makes its ID unknown to the map, as if the unit
        // had not come back with the saved game.
        Load(saved, loaded, {&a, &b});
        // The entity archive's own reports of the ID it could not find (in the
        // list and as the sub-selection), then the selection's one.
        capture.Expect({u"pInfo != 0", u"pInfo != 0", u"1 selected entities of the saved game no longer exist and leave the selection.\n"});
        ASSERT_EQ(2, loaded.GetSelectedEntities().Size());
        // With the saved sub-selection lost, the first remaining entity takes its place, as it
        // does after a removal.
        EXPECT_EQ(*loaded.GetSelectedEntities().ConstBegin(), loaded.GetSubSelectedEntity());
        EXPECT_FALSE(loaded.IsSelected(&gone));
        Clear(loaded);
    }

    namespace
    {
        using Kind = SelectionActionType::Enum;

        // A HUD that also answers what cycling asks of it: whether an entity is shown stacked and
        // whether a rename window was open. It counts the refreshes that cycling requests.
        struct StackingHUD : CountingListener
        {
            // Compares addresses, so at most one entity counts as stacked, and none while the
            // pointer is null.
            bool IsShownStacked(const Entity& entity) const override { return &entity == stacked; }
            void RefreshActionGrid() override { ++gridRefreshes; }
            // Returns whether the window was open and marks it closed in the same step. A second
            // call returns false, so the extra refresh happens once for each opened window.
            bool CloseRenameWindow() override { return std::exchange(renameWindowOpen, false); }
            void RequestEmpireWindowRefresh() override { ++empireWindowRefreshes; }
            const Entity* stacked = nullptr;
            bool renameWindowOpen = false;
            int gridRefreshes = 0;
            int empireWindowRefreshes = 0;
        };
    }

    // Whether an entity passes depends on three things together: its kind must fit the action, the
    // local player must control it, and its state must allow the action. The table varies one of
    // these at a time and includes the exceptions.
    TEST_F(SelectionTest, EachKindPassesItsEntitiesUnderTheLocalPlayersControl)
    {
        TestEntity& frigate = Own(TestKind::Frigate | TestKind::Orders);
        TestEntity& theirFrigate = Own(TestKind::Frigate | TestKind::Orders);
        theirFrigate.SetPlayerIndex(1, 0);
        TestEntity& docking = Own(TestKind::Frigate | TestKind::Orders);
        // An automatic docking order as the current order makes this frigate fail even for Any,
        // which the plain own frigate passes.
        docking.PushAutoDockOrder();
        ASSERT_EQ(Order::AUTODOCK, GetCurrentOrderOf(&docking));
        TestEntity& fighter = Own(TestKind::Fighter);
        TestEntity& planet = Own(TestKind::Planet | TestKind::Abilities);
        TestEntity& theirPlanet = Own(TestKind::Planet | TestKind::Abilities);
        theirPlanet.SetPlayerIndex(1, 0);
        TestEntity& theirShip = Own(TestKind::CapitalShip | TestKind::Abilities);
        theirShip.SetPlayerIndex(1, 0);
        // Still being built.
        TestEntity& starBase = Own(TestKind::StarBase | TestKind::Damage);
        ASSERT_NE(nullptr, starBase.GetIBuildOverTimePtr());
        ASSERT_FALSE(starBase.IsConstructionFinished());
        TestEntity& cannon = Own(TestKind::PlanetModule);
        cannon.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CANNON;
        TestEntity& constructor = Own(TestKind::Frigate | TestKind::Orders);
        constructor.isModuleConstructor = true;
        TestEntity& squad = Own(TestKind::Squad);
        Settled();

        struct Case
        {
            // Printed when a case fails, because the line of the check is the same for the whole
            // table.
            const char* name;
            const Entity* entity;
            Kind kind;
            bool passes;
        };
        // Some pairs show where a rule bends. Another's planet fails as Planet but passes for
        // building frigates, for a rally point and for abilities, while another's ship fails for
        // abilities. An unfinished star base fails for Any but passes as StarBase and for Scuttle.
        // A squad passes for Move, while the frigate without a drive does not.
        const std::vector<Case> cases = {
            {"own frigate, any", &frigate, Kind::Any, true},
            {"own frigate as frigate", &frigate, Kind::Frigate, true},
            {"own frigate as capital ship", &frigate, Kind::CapitalShip, false},
            {"own frigate in formation", &frigate, Kind::GroupHyperspace, true},
            {"own frigate in a fleet", &frigate, Kind::Fleet, true},
            {"own frigate, no squads", &frigate, Kind::SquadOwner, false},
            {"another's frigate", &theirFrigate, Kind::Frigate, false},
            {"an auto-docking frigate", &docking, Kind::Any, false},
            {"a fighter", &fighter, Kind::Any, false},
            {"own planet", &planet, Kind::Planet, true},
            {"own planet builds capital ships", &planet, Kind::BuildCapitalShips, true},
            {"own planet builds modules", &planet, Kind::BuildPlanetModules, true},
            {"own planet does not stop", &planet, Kind::Stop, false},
            {"another's planet", &theirPlanet, Kind::Planet, false},
            {"another's planet builds frigates", &theirPlanet, Kind::BuildFrigates, true},
            {"another's planet takes a rally point", &theirPlanet, Kind::SetRallyPoint, true},
            {"another's planet lends its abilities", &theirPlanet, Kind::UseAbility, true},
            {"another's ship keeps its abilities", &theirShip, Kind::UseAbility, false},
            {"unfinished star base as star base", &starBase, Kind::StarBase, true},
            {"unfinished star base scuttles", &starBase, Kind::Scuttle, true},
            {"unfinished star base, any", &starBase, Kind::Any, false},
            {"a planet cannon stops", &cannon, Kind::Stop, true},
            {"a planet cannon does not fleet", &cannon, Kind::Fleet, false},
            {"a module constructor does not fleet", &constructor, Kind::Fleet, false},
            {"a module constructor is a frigate", &constructor, Kind::Frigate, true},
            {"a module constructor takes no tactics", &constructor, Kind::Tactics, false},
            {"own frigate without a drive does not move", &frigate, Kind::Move, false},
            {"own frigate outside a fleet leads none", &frigate, Kind::FleetCohesion, false},
            {"own squad as squad", &squad, Kind::Squad, true},
            {"own squad moves", &squad, Kind::Move, true},
            {"own squad stops", &squad, Kind::Stop, true},
            {"own squad takes tactics", &squad, Kind::Tactics, true},
        };
        for (const Case& c : cases)
        {
            // The last argument switches on the test of the local player's control. The table runs
            // with it on; the check after the loop switches it off.
            EXPECT_EQ(c.passes, selection.CanEntityPerformAction(nullptr, c.entity, c.kind, true)) << c.name;
        }
        // Without the control test, another's frigate is still a frigate.
        EXPECT_TRUE(selection.CanEntityPerformAction(nullptr, &theirFrigate, Kind::Frigate, false));
        EXPECT_FALSE(selection.CanEntityPerformAction(nullptr, nullptr, Kind::Any, false));
        capture.ExpectNone();

        // The retired kind and one past the table pass nothing, with a report each.
        EXPECT_FALSE(selection.CanEntityPerformAction(nullptr, &frigate, Kind(17), true));
        EXPECT_FALSE(selection.CanEntityPerformAction(nullptr, &frigate, Kind::EnumSize, true));
        capture.Expect({u"false", u"false"});

        // A player that lost controls nothing.
        world.Player(0).SetLost(1);
        EXPECT_FALSE(selection.CanEntityPerformAction(nullptr, &frigate, Kind::Any, true));
        capture.ExpectNone();
    }

    // GetActingEntity finds the planet that stands behind a module, star base or constructor.
    // GetEntityOrActingEntityForAction returns the entity itself if it can act, otherwise its
    // acting entity, and null if neither will do.
    TEST_F(SelectionTest, FactoriesStarBasesAndConstructorsActForTheirPlanet)
    {
        TestEntity& planet = Own(TestKind::Planet);
        TestEntity& factory = Own(TestKind::PlanetModule);
        factory.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CAPITALSHIPFACTORY;
        factory.SetPlanet(&planet);
        Settled();
        EXPECT_EQ(&planet, selection.GetActingEntity(Kind::BuildCapitalShips, &factory));
        EXPECT_EQ(&planet, selection.GetActingEntity(Kind::SetRallyPoint, &factory));
        // The factory's role decides what it acts for: one for capital ships covers these and the
        // rally point, but not frigates.
        EXPECT_EQ(nullptr, selection.GetActingEntity(Kind::BuildFrigates, &factory));
        EXPECT_EQ(&planet, selection.GetEntityOrActingEntityForAction(&factory, Kind::BuildCapitalShips));
        // The planet itself passes.
        EXPECT_EQ(&planet, selection.GetEntityOrActingEntityForAction(&planet, Kind::BuildCapitalShips));
        // The planet stays with the local player. The factory's own change of hands is enough to
        // end its acting for the planet.
        factory.SetPlayerIndex(1, 0);
        Settled();
        EXPECT_EQ(nullptr, selection.GetActingEntity(Kind::BuildCapitalShips, &factory));
        EXPECT_EQ(nullptr, selection.GetEntityOrActingEntityForAction(&factory, Kind::BuildCapitalShips));

        // A star base of the local player at an ally's planet: frigates and the
        // rally point only with its frigate build rate, capital ships never.
        TestEntity& allyPlanet = Own(TestKind::Planet);
        allyPlanet.SetPlayerIndex(1, 0);
        TestEntity& starBase = Own(TestKind::StarBase);
        starBase.SetParent(&allyPlanet);
        Settled();
        // The two calls differ here. GetActingEntity already names the planet, while the combined
        // call returns null until the star base has a frigate build rate, set to 1 below.
        EXPECT_EQ(&allyPlanet, selection.GetActingEntity(Kind::BuildFrigates, &starBase));
        EXPECT_EQ(nullptr, selection.GetEntityOrActingEntityForAction(&starBase, Kind::BuildFrigates));
        starBase.frigateBuildRate = 1.0f;
        EXPECT_EQ(&allyPlanet, selection.GetEntityOrActingEntityForAction(&starBase, Kind::BuildFrigates));
        EXPECT_EQ(&allyPlanet, selection.GetEntityOrActingEntityForAction(&starBase, Kind::SetRallyPoint));
        EXPECT_EQ(nullptr, selection.GetEntityOrActingEntityForAction(&starBase, Kind::BuildCapitalShips));
        // Another player's star base acts for nobody here.
        starBase.SetPlayerIndex(1, 0);
        Settled();
        EXPECT_EQ(nullptr, selection.GetActingEntity(Kind::BuildFrigates, &starBase));

        TestEntity& constructor = Own(TestKind::Frigate | TestKind::Orders);
        constructor.isModuleConstructor = true;
        constructor.SetConstructorPlanet(&planet);
        Settled();
        // A constructor acts for its planet when modules are to be built, but not for Attack. The
        // planet in turn has no acting entity, because it builds for itself.
        EXPECT_EQ(&planet, selection.GetActingEntity(Kind::BuildPlanetModules, &constructor));
        EXPECT_EQ(nullptr, selection.GetActingEntity(Kind::Attack, &constructor));
        EXPECT_EQ(nullptr, selection.GetActingEntity(Kind::BuildPlanetModules, &planet));
        starBase.SetParent(nullptr);
        capture.ExpectNone();
    }

    TEST_F(SelectionTest, TheSelectionsActingEntityPrefersTheSubSelectedOne)
    {
        TestEntity& theirs = Own(TestKind::Frigate | TestKind::Orders);
        theirs.SetPlayerIndex(1, 0);
        TestEntity& first = Own(TestKind::Frigate | TestKind::Orders);
        TestEntity& second = Own(TestKind::Frigate | TestKind::Orders);
        // Another player's frigate is added first, so it is the sub-selected one. It cannot act
        // for the local player, which forces the choice to move on to the other units.
        selection.AddEntity(&theirs);
        selection.AddEntity(&first);
        selection.AddEntity(&second);
        Settled();
        ASSERT_EQ(&theirs, selection.GetSubSelectedEntity());

        EntityList able;
        // Puts an entity into the list beforehand that must not be in the result, which shows that
        // GetEntitiesForAction discards earlier contents.
        able.PushBack(&theirs);
        selection.GetEntitiesForAction(able, Kind::Frigate);
        const std::vector<Entity*> got = Entities(able);
        std::vector<Entity*> own;
        for (Entity* entity : Selected())
        {
            if (entity != &theirs)
            {
                own.push_back(entity);
            }
        }
        EXPECT_EQ(own, got);
        // The sub-selected entity fails the test of control, so the first able entity in list
        // order is taken instead.
        EXPECT_EQ(own.front(), selection.GetActingEntityForSelection(Kind::Frigate));
        selection.SelectOnly(&second);
        EXPECT_EQ(&second, selection.GetActingEntityForSelection(Kind::Frigate));
        EXPECT_EQ(nullptr, selection.GetActingEntityForSelection(Kind::Planet));
        able.Clear();
        capture.ExpectNone();
    }

    TEST_F(SelectionTest, CyclingPrefersOwnEntitiesWrapsAndSkipsStackedOnes)
    {
        StackingHUD stackingHUD;
        selection.SetListeners(&userActions, &stackingHUD);
        TestEntity& ally = Own();
        ally.SetPlayerIndex(1, 0);
        TestEntity& a = Own();
        TestEntity& b = Own();
        TestEntity& c = Own();
        for (Entity* unit : {static_cast<Entity*>(&ally), static_cast<Entity*>(&a), static_cast<Entity*>(&b),
                             static_cast<Entity*>(&c)})
        {
            selection.AddEntity(unit);
        }
        // Takes the order of the own units from the selection itself, because the expected steps
        // of the cycle are counted along that order.
        std::vector<Entity*> own;
        for (Entity* entity : Selected())
        {
            if (entity != &ally)
            {
                own.push_back(entity);
            }
        }
        stackingHUD.stacked = own[1];
        Settled();

        // The own units first, so the first of them is sub-selected.
        selection.SelectOnly(nullptr);
        for (Entity* unit : own)
        {
            selection.AddEntity(unit);
        }
        selection.AddEntity(&ally);
        const int changes = userActions.changes;
        std::vector<Entity*> visited;
        for (int i = 0; i < 3; ++i)
        {
            selection.CycleSubSelection(true);
            visited.push_back(selection.GetSubSelectedEntity());
        }
        // The stacked one is passed by; the ally never comes up; the last wraps to the first.
        EXPECT_EQ((std::vector<Entity*>{own[2], own[0], own[2]}), visited);
        selection.CycleSubSelection(false);
        // One step back from own[2] skips own[1] as well and lands on own[0], so own[2] becomes
        // the last sub-selected entity.
        EXPECT_EQ(own[0], selection.GetSubSelectedEntity());
        EXPECT_EQ(own[2], selection.GetLastSubSelectedEntity());
        // Three steps forward and one back make four, and each tells the user actions, the action
        // grid and the empire window once.
        EXPECT_EQ(changes + 4, userActions.changes);
        EXPECT_EQ(4, stackingHUD.gridRefreshes);
        EXPECT_EQ(4, stackingHUD.empireWindowRefreshes);
        // Closing the open rename window refreshes the user actions and the grid once more.
        stackingHUD.renameWindowOpen = true;
        selection.CycleSubSelection(true);
        // This fifth step counts twice, once for the move and once for the closed window: 4 + 2 =
        // 6, for the user actions as for the grid.
        EXPECT_EQ(changes + 6, userActions.changes);
        EXPECT_EQ(6, stackingHUD.gridRefreshes);

        // Only other players' entities: cycling moves through them.
        TestEntity& other = Own();
        other.SetPlayerIndex(1, 0);
        Settled();
        selection.SelectOnly(&ally);
        selection.AddEntity(&other);
        Entity* start = selection.GetSubSelectedEntity();
        selection.CycleSubSelection(true);
        // Both selected units belong to player 1, so there is no own entity to prefer. With two of
        // them, one step must leave the start and the second must return to it.
        EXPECT_NE(start, selection.GetSubSelectedEntity());
        selection.CycleSubSelection(true);
        EXPECT_EQ(start, selection.GetSubSelectedEntity());

        // Nothing selected: nothing becomes sub-selected.
        selection.SelectOnly(nullptr);
        selection.CycleSubSelection(true);
        EXPECT_EQ(nullptr, selection.GetSubSelectedEntity());
        // The local HUD goes at the end of this test, before the fixture's destructor empties the
        // selection. Without this line that emptying could notify a listener that no longer
        // exists.
        selection.SetListeners(&userActions, &hud);
        capture.ExpectNone();
    }

    // A planet asked for squad owners is replaced by those of its modules that own squads and
    // belong to the local player. Of the three modules only hangar qualifies: theirHangar has
    // another owner, and cannon owns no squads. The carrier owns squads and stands for itself.
    TEST_F(SelectionTest, AHangarOfASelectedPlanetServesAsSquadOwner)
    {
        TestEntity& planet = Own(TestKind::Planet);
        // Still being built: squads may be ordered all the same.
        TestEntity& hangar = Own(TestKind::PlanetModule | TestKind::Damage);
        hangar.isSquadOwner = true;
        TestEntity& theirHangar = Own(TestKind::PlanetModule);
        theirHangar.isSquadOwner = true;
        theirHangar.SetPlayerIndex(1, 0);
        TestEntity& cannon = Own(TestKind::PlanetModule);
        for (TestEntity* module : {&hangar, &theirHangar, &cannon})
        {
            planet.planetModules.PushBack(module);
        }
        TestEntity& carrier = Own(TestKind::Frigate | TestKind::Orders);
        carrier.isSquadOwner = true;
        selection.AddEntity(&planet);
        selection.AddEntity(&carrier);
        Settled();
        ASSERT_FALSE(hangar.IsConstructionFinished());

        EntityList owners;
        selection.GetEntitiesForAction(owners, Kind::SquadOwner);
        const std::vector<Entity*> got = Entities(owners);
        std::vector<Entity*> expected;
        // Builds the expected result along the selection's order, with the hangar in the planet's
        // place, so the test holds whichever of the two comes first.
        for (Entity* entity : Selected())
        {
            if (entity == &planet)
            {
                expected.push_back(&hangar);
            }
            if (entity == &carrier)
            {
                expected.push_back(&carrier);
            }
        }
        EXPECT_EQ(expected, got);
        // An unfinished hangar takes no other order.
        EXPECT_FALSE(selection.CanEntityPerformAction(nullptr, &hangar, Kind::Any, true));
        owners.Clear();
        planet.planetModules.Clear();
        capture.ExpectNone();
    }

    // Scuttling reports to the game's global selection, not to the fixture's, so this test
    // attaches the listeners to g_Selection and counts there.
    TEST_F(SelectionTest, AUnitThatStartsOrStopsScuttlingRefreshesTheGameSelectionOnce)
    {
        TestEntity& unit = Own(TestKind::Frigate | TestKind::Damage);
        TestEntity& other = Own(TestKind::Frigate | TestKind::Damage);
        g_Selection.SetListeners(&userActions, &hud);
        g_Selection.AddEntity(&unit);
        Settled();
        const int before = userActions.changes;
        unit.ToggleScuttle(0);
        // Starting to scuttle is one change and stopping is another, so the same call made twice
        // gives before + 1 and then before + 2.
        EXPECT_EQ(before + 1, userActions.changes);
        unit.ToggleScuttle(0);
        EXPECT_EQ(before + 2, userActions.changes);
        // An unselected unit, or a toggle refused to another player, tells nobody.
        other.ToggleScuttle(0);
        unit.ToggleScuttle(1);
        EXPECT_EQ(before + 2, userActions.changes);
        // Reports made by the toggles are not judged here; they are taken away so that the last
        // check covers just the cleaning up.
        capture.TakeAll();

        // The global selection outlives this test, while the units and listeners go with the
        // fixture. Its entities, its last sub-selection and its listeners must therefore all be
        // let go, or later tests would start with pointers to destroyed objects.
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
        g_Selection.SetListeners(nullptr, nullptr);
        capture.ExpectNone();
    }
}
