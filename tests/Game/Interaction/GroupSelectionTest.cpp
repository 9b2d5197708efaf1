// Selection priorities and the groups that keep the highest of them, and
// the hot-key groups: mapping, releases, the fleet code's additions and the
// saved "userInterface" part, on the game's real ships, planets and players.

#include "Game/Interaction/GroupSelection.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Interaction/HotKeyGroupSet.h"
#include "Game/Interaction/Selection.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Player 0 sits at this machine; player 1 is its enemy.
        class GroupSelectionTest : public ::testing::Test
        {
        protected:
            // The priorities are tested against the mission's real ship classes, and the capital
            // ship records are added because the tests create ships of the class CapitalA.
            GroupSelectionTest()
                : m(Kvar::Test::MissionGame::AttackClass::Real, Kvar::Test::MissionGame::AddCapitalShipRecords)
            {
                // Ranks and the right to command are judged from the local player's side, so this
                // line decides which ships count as own and which as enemy.
                m.World().localPlayerIndex = 0;
            }

            ~GroupSelectionTest() override
            {
                // The selection must let go of the entities while the mission still owns them.
                // Clearing it leaves the last sub-selected entity remembered, hence the separate
                // release.
                selection.SelectOnly(nullptr);
                selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
            }

            // Replaces the selection instead of extending it, so each call starts from nothing; an
            // empty list leaves the selection empty.
            void Select(std::initializer_list<Entity*> entities)
            {
                selection.SelectOnly(nullptr);
                for (Entity* entity : entities)
                {
                    selection.AddEntity(entity);
                }
            }

            // Copies the pointers in list order, so comparing two results checks the order as well
            // as the members.
            static std::vector<Entity*> Entities(const EntityList& list) { return {list.ConstBegin(), list.ConstEnd()}; }

            Kvar::Test::MissionGame m;
            Selection selection;
        };

        // A click selection that records what it was asked to select.
        struct RecordingClicks final : HotKeyGroupSet::ClickSelector
        {
            // Each call overwrites the previous list, so an empty group shows as an empty list,
            // and the counter tells that case from no call at all. The flag starts as true so that
            // finding it false proves a call set it.
            void SelectByClick(const EntityList& entities, bool usePriorities) override
            {
                selected = {entities.ConstBegin(), entities.ConstEnd()};
                priorities = usePriorities;
                ++calls;
            }
            std::vector<Entity*> selected;
            bool priorities = true;
            int calls = 0;
        };
    }

    TEST_F(GroupSelectionTest, PrioritiesFollowOwnerThenKind)
    {
        Entity& planet = m.Planet(0);
        Entity& enemyPlanet = m.Planet(1, 5000.0f);
        Entity& module = m.FactoryModule(planet);
        struct Case
        {
            Entity* entity;
            int priority;
            bool isCombat;
        };
        // The ranks fall from own combat ships (11) through own colony and envoy ships (6),
        // modules (5) and orbit bodies (3) to enemy ships (2). The own cargo ship gets 0, which
        // still differs from the -1 for no entity. Being a combat ship does not depend on the
        // owner: the enemy capital ship is one at rank 2.
        const Case cases[] = {
            {&m.Ship(u"CapitalA", 0), 11, true},
            {&m.Ship(u"FrigateScout", 0), 11, true},
            {&m.Ship(u"FrigateColony", 0), 6, false},
            {&m.Ship(u"FrigateEnvoy", 0), 6, false},
            // A cargo ship is no combat ship and of no ranked kind.
            {&m.Ship(u"FrigateCargo", 0), 0, false},
            {&module, 5, false},
            // Orbit bodies rank alike whoever owns them.
            {&planet, 3, false},
            {&enemyPlanet, 3, false},
            {&m.Ship(u"CapitalA", 1), 2, true},
            {nullptr, -1, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.entity != nullptr ? c.entity->GetEntityID() : -1);
            EXPECT_EQ(c.priority, GroupSelection::GetPriority(c.entity));
            EXPECT_EQ(c.isCombat, GroupSelection::IsCombatShip(c.entity));
        }

        // Without an active player only the orbit bodies keep a rank.
        m.World().localPlayerIndex = -1;
        // The same entities are ranked again under the changed player index, which shows that the
        // rank is worked out at each call and not stored. Even player 0's own ships fall to -1
        // now.
        for (const Case& c : cases)
        {
            const bool isOrbitBody = c.entity == &planet || c.entity == &enemyPlanet;
            EXPECT_EQ(isOrbitBody ? 3 : -1, GroupSelection::GetPriority(c.entity));
        }
        m.capture.TakeAll();
    }

    TEST_F(GroupSelectionTest, AGroupKeepsTheHighestPriorityInArrivalOrder)
    {
        Entity& capitalA = m.Ship(u"CapitalA", 0);
        Entity& capitalB = m.Ship(u"CapitalA", 0);
        Entity& colony = m.Ship(u"FrigateColony", 0);
        Entity& enemy = m.Ship(u"FrigateScout", 1);
        Entity& envoy = m.Ship(u"FrigateEnvoy", 0);
        Entity& module = m.FactoryModule(m.Planet(0));

        // A band box over two capital ships, a colony frigate and an enemy.
        GroupSelection box;
        // Traced: the colony ship (6) enters, capital ship A (11) displaces it, the enemy (2) is
        // refused, B (11) ties and is appended, and the second A is already there and is ignored.
        for (Entity* e : {&colony, &capitalA, &enemy, &capitalB, &capitalA})
        {
            box.AddByPriority(e, -1);
        }
        EXPECT_EQ((std::vector<Entity*>{&capitalA, &capitalB}), Entities(box.GetEntities()));
        EXPECT_EQ(&capitalA, box.GetFirst());

        // Lower, higher, higher, lower: the higher two in their order.
        GroupSelection mixed;
        // Here the colony ship (6) is displaced by B (11), A ties and follows it, and the envoy
        // (6) comes too late. B stands first because it arrived first, whatever the order of
        // creation.
        for (Entity* e : {&colony, &capitalB, &capitalA, &envoy})
        {
            mixed.AddByPriority(e, 0);
        }
        EXPECT_EQ((std::vector<Entity*>{&capitalB, &capitalA}), Entities(mixed.GetEntities()));

        // A limit passes by what reaches it.
        GroupSelection limited;
        // The capital ship's 11 reaches the limit of 8 and is passed by, while the module's 5 lies
        // under it and is kept. Without the limit the ship would have won.
        limited.AddByPriority(&capitalA, 8);
        limited.AddByPriority(&module, 8);
        EXPECT_EQ(std::vector<Entity*>{&module}, Entities(limited.GetEntities()));

        // An empty list gives -1, the same value as the rank of no entity.
        EXPECT_EQ(-1, GroupSelection::GetMinPriority(EntityList()));
        EXPECT_EQ(11, GroupSelection::GetMinPriority(box.GetEntities()));
        // This way in ignores priorities: the enemy of rank 2 joins two ships of rank 11 and pulls
        // the minimum down to 2. The second call must change nothing, which the list after the
        // removal confirms.
        box.AddIfAbsent(&enemy);
        box.AddIfAbsent(&enemy);
        EXPECT_EQ(2, GroupSelection::GetMinPriority(box.GetEntities()));
        box.Remove(&capitalA);
        EXPECT_EQ((std::vector<Entity*>{&capitalB, &enemy}), Entities(box.GetEntities()));
        m.capture.TakeAll();
    }

    TEST_F(GroupSelectionTest, HotKeyGroupsHoldOnlyWhatTheActivePlayerMayCommand)
    {
        // The set works on the fixture's selection, and each mapping takes what is selected at
        // that moment, so Select has to come before MapHotKeyGroup.
        HotKeyGroupSet groups(selection);
        RecordingClicks clicks;
        groups.SetClickSelector(&clicks);
        Entity& own = m.Ship(u"FrigateScout", 0);
        Entity& enemy = m.Ship(u"FrigateScout", 1);
        Entity& enemyPlanet = m.Planet(1);

        // Of the three, the enemy ship is left out, while the enemy planet is kept although
        // another player owns it.
        Select({&enemy, &own, &enemyPlanet});
        groups.MapHotKeyGroup(3);
        // The same selection goes into a second group: an entity may belong to several groups at
        // once.
        groups.MapHotKeyGroup(7);
        std::vector<Entity*> mapped = Entities(groups.GetGroup(3));
        EXPECT_EQ(2u, mapped.size());
        // Membership is checked without regard to order, so the test does not depend on how the
        // selection orders its entities.
        EXPECT_NE(mapped.end(), std::find(mapped.begin(), mapped.end(), &own));
        EXPECT_NE(mapped.end(), std::find(mapped.begin(), mapped.end(), &enemyPlanet));

        // Selecting is a click without priorities, even of an empty group.
        groups.SelectHotKeyGroup(3);
        EXPECT_EQ(mapped, clicks.selected);
        EXPECT_FALSE(clicks.priorities);
        // Group 0 was not mapped, yet the click is still passed on with an empty list, which
        // brings the call count to 2.
        groups.SelectHotKeyGroup(0);
        EXPECT_TRUE(clicks.selected.empty());
        EXPECT_EQ(2, clicks.calls);

        // The fleet code adds only eligible entities, once.
        groups.AddEntityToHotKeyGroup(1, &enemy);
        groups.AddEntityToHotKeyGroup(1, &own);
        groups.AddEntityToHotKeyGroup(1, &own);
        EXPECT_EQ(std::vector<Entity*>{&own}, Entities(groups.GetGroup(1)));

        // A released entity leaves every group.
        groups.OnEntityReleased(own);
        EXPECT_EQ(std::vector<Entity*>{&enemyPlanet}, Entities(groups.GetGroup(3)));
        EXPECT_EQ(std::vector<Entity*>{&enemyPlanet}, Entities(groups.GetGroup(7)));
        EXPECT_TRUE(groups.GetGroup(1).IsEmpty());

        // Mapping from an empty selection empties the group.
        Select({});
        groups.MapHotKeyGroup(3);
        EXPECT_TRUE(groups.GetGroup(3).IsEmpty());
        m.capture.TakeAll();
    }

    TEST_F(GroupSelectionTest, AShipJoiningAFleetJoinsTheGroupHoldingThatFleet)
    {
        HotKeyGroupSet groups(selection);
        // The groups are a local object, so the previously installed ones are put back at the end;
        // otherwise the installed pointer would outlive what it points to.
        HotKeyGroups* previous = HotKeyGroups::Install(&groups);
        Entity& star = m.Star();
        Entity& leader = m.Ship(u"FrigateScout", 0, &star);
        Entity& member = m.Ship(u"FrigateScout", 0, &star, 100.0f);
        Entity& newcomer = m.Ship(u"FrigateScout", 0, &star, 200.0f);
        EntityList ships;
        ships.PushBack(&leader);
        ships.PushBack(&member);
        Entity* fleet = IFleet::CreateFleetAt(ships, &star);
        ASSERT_NE(nullptr, fleet);

        // Group 2 holds part of the fleet, group 4 all of it.
        Select({&leader});
        groups.MapHotKeyGroup(2);
        Select({&member, &leader});
        groups.MapHotKeyGroup(4);
        Select({&member, &leader});
        groups.MapHotKeyGroup(6);
        // Group 2 lacks one of the fleet's ships and is passed over. Group 4 holds them all and
        // grows from 2 to 3, and group 6 would match too but stays at 2.
        groups.AddEntityToControlGroup(newcomer, fleet->GetIFleetPtr()->GetShips());
        EXPECT_EQ(1, groups.GetGroup(2).Size());
        EXPECT_EQ(3, groups.GetGroup(4).Size());
        EXPECT_TRUE(groups.GetGroup(4).Contains(&newcomer));
        // Only the first such group.
        EXPECT_EQ(2, groups.GetGroup(6).Size());

        // An enemy ship never joins.
        Entity& enemy = m.Ship(u"FrigateScout", 1, &star);
        groups.AddEntityToControlGroup(enemy, groups.GetGroup(6));
        EXPECT_EQ(2, groups.GetGroup(6).Size());
        HotKeyGroups::Install(previous);
        m.capture.TakeAll();
    }

    namespace
    {
        // Reads saved groups as a saved game does: the IDs of the registered
        // entities resolve, any other is dropped.
        void Load(const std::string& saved, HotKeyGroupSet& loaded, std::initializer_list<Entity*> registered)
        {
            g_EntityArchive.CreateUIDMap();
            // The ID -1 is registered as no entity, so a saved reference to nothing resolves to
            // null instead of counting as unknown.
            g_EntityArchive.RegisterEntity(nullptr, -1);
            for (Entity* entity : registered)
            {
                g_EntityArchive.RegisterEntity(entity, entity->GetEntityID());
            }
            Kvar::Test::ReadArchiveFile(saved, loaded, u"userInterface", false);
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            loaded.DropUnresolved();
        }
    }

    TEST_F(GroupSelectionTest, SavedGroupsReadBackAsTheyWereInBothForms)
    {
        HotKeyGroupSet groups(selection);
        Entity& a = m.Ship(u"FrigateScout", 0);
        Entity& b = m.Ship(u"CapitalA", 0);
        Entity& planet = m.Planet(1);
        Select({&a, &b, &planet});
        groups.MapHotKeyGroup(0);
        Select({&b});
        groups.MapHotKeyGroup(9);
        // Reports from setting up the ships and groups are discarded, so the later check for none
        // covers just the writing and reading.
        m.capture.TakeAll();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            SCOPED_TRACE(int(form));
            const std::string saved = Kvar::Test::WriteArchiveFile(groups, u"userInterface", form, false);
            HotKeyGroupSet loaded(selection);
            Load(saved, loaded, {&a, &b, &planet});
            // The IDs resolve to the very entities registered, so the groups can be compared by
            // pointer, and their order must survive as well.
            EXPECT_EQ(Entities(groups.GetGroup(0)), Entities(loaded.GetGroup(0)));
            EXPECT_EQ(std::vector<Entity*>{&b}, Entities(loaded.GetGroup(9)));
            // Writing the loaded groups again must give the same bytes, which also covers the
            // groups that the two lines above do not look at.
            EXPECT_EQ(saved, Kvar::Test::WriteArchiveFile(loaded, u"userInterface", form, false));
        }
        m.capture.ExpectNone();

        // A released entity is written no more; one that no longer exists
        // when a game loads is dropped.
        const std::string before = Kvar::Test::WriteArchiveFile(groups, u"userInterface", ArchiveForm::Text, false);
        HotKeyGroupSet loaded(selection);
        // Ship b is in the saved text but not registered, so its ID finds nothing. Group 0 goes
        // from three entities to two, and group 9, which held b alone, becomes empty. The load has
        // to report this.
        Load(before, loaded, {&a, &planet});
        EXPECT_FALSE(m.capture.TakeAll().empty());
        // Releasing b from the live groups must lead to the same state as loading without it, so
        // both sets are compared, first by content and then as written text.
        groups.OnEntityReleased(b);
        EXPECT_EQ(Entities(groups.GetGroup(0)), Entities(loaded.GetGroup(0)));
        EXPECT_TRUE(loaded.GetGroup(9).IsEmpty());
        EXPECT_EQ(Kvar::Test::WriteArchiveFile(groups, u"userInterface", ArchiveForm::Text, false),
                  Kvar::Test::WriteArchiveFile(loaded, u"userInterface", ArchiveForm::Text, false));
    }

    TEST_F(GroupSelectionTest, AGroupCountBeyondTheInputIsRefusedWithOneReport)
    {
        HotKeyGroupSet groups(selection);
        Entity& a = m.Ship(u"FrigateScout", 0);
        Select({&a});
        groups.MapHotKeyGroup(0);
        m.capture.TakeAll();
        std::string saved = Kvar::Test::WriteArchiveFile(groups, u"userInterface", ArchiveForm::Text, false);
        // The first count in the text is that of group 0, the one group mapped here. It holds a
        // single entity, so the next digit 1 is the count itself.
        const size_t at = saved.find("numEntities");
        ASSERT_NE(std::string::npos, at);
        const size_t value = saved.find('1', at);
        ASSERT_NE(std::string::npos, value);
        // The new count still fits a signed 32-bit integer, whose limit is 2147483647, so it reads
        // as a valid number and has to be refused for exceeding the input, not for failing to
        // parse.
        saved.replace(value, 1, "2000000000");

        // The read fails there: the count is refused, nothing is made up.
        HotKeyGroupSet loaded(selection);
        // The folder is declared before the archive system and so is destroyed after it.
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("record", saved);
        FileArchiveSystem archives;
        // The archive is opened by hand rather than through Load because the test needs the
        // archive itself, to ask whether the read failed.
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(nullptr, archive);
        g_EntityArchive.CreateUIDMap();
        archive->ReadObject(u"userInterface", loaded);
        g_EntityArchive.ResolveFixups();
        g_EntityArchive.DestroyUIDMap();
        loaded.DropUnresolved();
        // The failure flag has to be read before the archive is closed, as the pointer is not to
        // be used afterwards.
        EXPECT_TRUE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        // Exactly one report for the whole read: refusing the count must not set off a further
        // report for each group that follows.
        EXPECT_EQ(1u, m.capture.TakeAll().size());
        // All groups are checked, not just group 0, since a read that went on after the refusal
        // could have filled a later one.
        for (int i = 0; i < HotKeyGroupSet::GROUP_COUNT; ++i)
        {
            EXPECT_TRUE(loaded.GetGroup(i).IsEmpty());
        }
    }
}
