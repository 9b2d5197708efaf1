#include "Game/Interaction/Selection.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Interaction/SelectionListener.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        namespace TestKind = Kvar::Test::TestKind;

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
                world.localPlayerIndex = 0;
                selection.SetListeners(&userActions, &hud);
            }
            ~SelectionTest() override
            {
                selection.SelectOnly(nullptr);
                selection.OnEntityReleased(selection.GetLastSubSelectedEntity());
            }

            TestEntity& Unit(unsigned kinds = TestKind::Frigate)
            {
                TestEntity& unit = world.Create(kinds);
                unit.hasUserInterface = true;
                return unit;
            }

            std::vector<Entity*> Selected() const
            {
                std::vector<Entity*> selected;
                for (Entity* entity : selection.GetSelectedEntities())
                {
                    selected.push_back(entity);
                }
                return selected;
            }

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
        EXPECT_EQ(&a, selection.GetSubSelectedEntity());

        selection.AddEntity(&b);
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
        EXPECT_EQ(&a, selection.GetLastSubSelectedEntity());

        selection.AddEntity(nullptr);
        capture.Expect({u"pEntity != NULL"});
    }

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
        selection.OnEntityReleased(sub);
        EXPECT_EQ(1u, Selected().size());
        EXPECT_EQ(nullptr, selection.GetLastSubSelectedEntity());
        capture.ExpectNone();
    }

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
        EXPECT_EQ(&other, selection.GetLastSubSelectedEntity());
        selection.AddEntity(&second);

        selection.RemoveEntity(&squad);
        EXPECT_EQ(std::vector<Entity*>{&other}, Selected());
        EXPECT_EQ(&other, selection.GetSubSelectedEntity());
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
        world.Player(0).undetected = {lost.GetEntityID()};
        const int before = hud.changes;
        selection.DeselectIfUndetected(&seen);
        selection.DeselectIfUndetected(&lost);
        EXPECT_EQ(std::vector<Entity*>{&seen}, Selected());
        EXPECT_EQ(before + 1, hud.changes);

        // A state change of a selected unit refreshes once; of another, not at all.
        selection.OnEntityStateChanged(&seen);
        selection.OnEntityStateChanged(&lost);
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
        selection.AddEntity(&b);
        selection.AddEntity(&a);
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string saved = Kvar::Test::WriteArchiveFile(selection, u"selection", form, false);
            Selection loaded;
            Load(saved, loaded, {&a, &b});
            EXPECT_EQ(&b, loaded.GetSubSelectedEntity());
            EXPECT_TRUE(IsEntityMarkedSelected(&a));
            EXPECT_EQ(saved, Kvar::Test::WriteArchiveFile(loaded, u"selection", form, false));
            Clear(loaded);
        }
        capture.ExpectNone();

        // The synchronisation check's copy of the state holds no selection.
        Selection empty;
        const std::string nothing = Kvar::Test::WriteArchiveFile(empty, u"selection", ArchiveForm::Text, false);
        g_IsWritingLocalState = false;
        const std::string snapshot = Kvar::Test::WriteArchiveFile(selection, u"selection", ArchiveForm::Text, false);
        g_IsWritingLocalState = true;
        EXPECT_EQ(nothing, snapshot);
        EXPECT_NE(nothing, Kvar::Test::WriteArchiveFile(selection, u"selection", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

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
        Load(saved, loaded, {&a, &b});
        // The entity archive's own reports of the ID it could not find (in the
        // list and as the sub-selection), then the selection's one.
        capture.Expect({u"pInfo != 0", u"pInfo != 0", u"1 selected entities of the saved game no longer exist and leave the selection.\n"});
        ASSERT_EQ(2, loaded.GetSelectedEntities().Size());
        EXPECT_EQ(*loaded.GetSelectedEntities().ConstBegin(), loaded.GetSubSelectedEntity());
        EXPECT_FALSE(loaded.IsSelected(&gone));
        Clear(loaded);
    }
}
