// The one-shot debug variables carried out on the selection of a test world
// and cleared, whatever was selected.

#include "Engine/Debug/DebugMenu.h"
#include "Game/Debug/DebugActions.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Interaction/Selection.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // AnyOneShotSet and the last test walk this list, so a one-shot variable missing from it
        // goes unchecked by both.
        constexpr int ONE_SHOTS[] = {DebugVariable::ApplyBuffDoAction, DebugVariable::TranslateForward,
                                     DebugVariable::TranslateCross, DebugVariable::TranslateUp,
                                     DebugVariable::TogglePlanetHasRings};

        // The selection lets go of the world's entities before the world goes.
        struct SelectionScope
        {
            // Tests declare the scope right after their world. Locals are destroyed in reverse
            // order, so this runs while the entities still exist.
            ~SelectionScope()
            {
                for (Entity* entity : world.Entities())
                {
                    g_Selection.OnEntityReleased(entity);
                }
                g_Selection.SelectOnly(nullptr);
            }
            TestWorld& world;
        };

        // The engine's variables are the process's: each test leaves them
        // as it found them, and the selection empty.
        class DebugActionsTest : public ::testing::Test
        {
        protected:
            // Runs after the locals of the test body, its world included, are gone. The select
            // type and the distance are put back one by one to 0 and 100, since the tests set
            // both.
            ~DebugActionsTest() override
            {
                g_Selection.SelectOnly(nullptr);
                g_DebugMenu.ResetSimulationVariables();
                g_DebugMenu.SetInt(DebugVariable::ApplyBuffSelectType, 0);
                g_DebugMenu.SetFloat(DebugVariable::TranslateDist, 100.0f);
            }

            static void Select(std::initializer_list<TestEntity*> entities)
            {
                g_Selection.SelectOnly(nullptr);
                for (TestEntity* entity : entities)
                {
                    entity->hasUserInterface = true;
                    g_Selection.AddEntity(entity);
                }
                // A failed ASSERT leaves only this function, and the calling test goes on. The
                // count shows that the selection took every entity handed in.
                ASSERT_EQ(int(entities.size()), g_Selection.GetSelectedEntities().Size());
            }

            static bool AnyOneShotSet()
            {
                for (int variable : ONE_SHOTS)
                {
                    if (DebugVariables::GetBool(variable))
                    {
                        return true;
                    }
                }
                return false;
            }
        };

        std::u16string AddedBuffName(Entity& owner)
        {
            const EntityList& added = owner.GetIBuffContainerPtr()->GetAddedBuffs();
            return added.Size() == 1 ? std::u16string((*added.begin())->GetDef()->name.GetText()) : u"<none>";
        }
    }

    // With five names, 7 gives 7 - 5 = 2 and 14 gives 4. In C++ -3 % 5 is -3, which would point
    // before the first name, so the expected index is -3 + 5 = 2; -5 divides evenly and gives 0.
    TEST_F(DebugActionsTest, TheBuffIsTheNonNegativeRemainderOfTheSelectTypeAndNoneWithoutNames)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        for (const char* name : {"Buff_0", "Buff_1", "Buff_2", "Buff_3", "Buff_4"})
        {
            definitions.Add(name, PlainBuff());
        }
        definitions.Load();
        const struct
        {
            int selectType;
            const char16_t* expected;
        } cases[] = {{0, u"Buff_0"}, {7, u"Buff_2"}, {-3, u"Buff_2"}, {-5, u"Buff_0"}, {14, u"Buff_4"}};
        for (const auto& row : cases)
        {
            SCOPED_TRACE(row.selectType);
            // Each row gets a fresh world, so a buff from an earlier row cannot be counted.
            TestWorld world(1);
            SelectionScope selection{world};
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Buffs);
            TestEntity& rock = world.Create(TestKind::Frigate);
            // The rock has no buff container and is selected first, so the action has to pass over
            // it and still reach the ship.
            Select({&rock, &ship});
            g_DebugMenu.SetInt(DebugVariable::ApplyBuffSelectType, row.selectType);
            DebugVariables::SetBool(DebugVariable::ApplyBuffDoAction, true);
            // The last argument says whether the actions may take effect. The variables are
            // cleared either way, as the last test shows with false.
            DebugActions::Update(world, g_Selection, true);
            EXPECT_EQ(std::u16string(row.expected), AddedBuffName(ship));
            EXPECT_FALSE(DebugVariables::GetBool(DebugVariable::ApplyBuffDoAction));
        }
        capture.ExpectNone();
    }

    // With no names loaded the remainder would be a division by zero, so this case must be settled
    // before the index is worked out. The variable must clear all the same, or the request would
    // stay pending into the next frame.
    TEST_F(DebugActionsTest, WithoutBuffNamesNothingIsAppliedAndTheVariableClears)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Load();
        TestWorld world(1);
        SelectionScope selection{world};
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Buffs);
        Select({&ship});
        g_DebugMenu.SetInt(DebugVariable::ApplyBuffSelectType, 3);
        DebugVariables::SetBool(DebugVariable::ApplyBuffDoAction, true);
        DebugActions::Update(world, g_Selection, true);
        EXPECT_EQ(0, ship.GetIBuffContainerPtr()->GetAddedBuffs().Size());
        EXPECT_FALSE(AnyOneShotSet());
        capture.ExpectNone();
    }

    TEST_F(DebugActionsTest, EachTranslationMovesAlongItsRowAndCarriesTheSector)
    {
        ReportCapture capture;
        TestWorld world(1);
        SelectionScope selection{world};
        TestEntity& ship = world.Create(TestKind::Frigate);
        // Rows: cross +y, up +x, forward +z.
        ship.basis.m_Orientation = Matrix33(Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1));
        // Sectors are 100000 long. These offsets lie close to their edges, so that a short move
        // crosses one: z upwards in the first step, x downwards in the second.
        ship.basis.m_Position = GalaxyPosition(4, 5, 6, Vector3(50.0f, 99950.0f, 99980.0f));
        TestEntity& other = world.Create(TestKind::Frigate);
        other.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(10.0f, 10.0f, 10.0f));
        Select({&ship, &other});
        g_DebugMenu.SetFloat(DebugVariable::TranslateDist, 200.0f);

        DebugVariables::SetBool(DebugVariable::TranslateForward, true);
        DebugActions::Update(world, g_Selection, true);
        // Forward is +z: 99980 + 200 = 100180, which is 180 in the next sector, so the index goes
        // from 6 to 7. The other ship stays within its sector at 10 + 200 = 210.
        EXPECT_EQ(7, ship.basis.m_Position.m_SectorIndexZ);
        EXPECT_FLOAT_EQ(180.0f, ship.basis.m_Position.m_SectorPosition.z);
        EXPECT_FLOAT_EQ(210.0f, other.basis.m_Position.m_SectorPosition.z);

        // Cross, then up, in one frame; backwards past zero borrows a sector.
        g_DebugMenu.SetFloat(DebugVariable::TranslateDist, -100.0f);
        DebugVariables::SetBool(DebugVariable::TranslateCross, true);
        DebugVariables::SetBool(DebugVariable::TranslateUp, true);
        DebugActions::Update(world, g_Selection, true);
        const GalaxyPosition& moved = ship.basis.m_Position;
        // Up is +x: 50 - 100 = -50, so one sector is borrowed, giving index 3 and 100000 - 50 =
        // 99950. Cross is +y: 99950 - 100 = 99850, still in sector 5. Forward was cleared by the
        // first update, so z keeps its index of 7.
        EXPECT_EQ(3, moved.m_SectorIndexX);
        EXPECT_FLOAT_EQ(99950.0f, moved.m_SectorPosition.x);
        EXPECT_EQ(5, moved.m_SectorIndexY);
        EXPECT_FLOAT_EQ(99850.0f, moved.m_SectorPosition.y);
        EXPECT_EQ(7, moved.m_SectorIndexZ);
        EXPECT_FALSE(AnyOneShotSet());
        capture.ExpectNone();
    }

    TEST_F(DebugActionsTest, TheRingsToggleOnPlanetsOnlyAndChangeTheChecksumWhileAnIdleFrameDoesNot)
    {
        ReportCapture capture;
        TestWorld world(1);
        SelectionScope selection{world};
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::Frigate);
        // The frigate is no planet and comes first, so the toggle must skip it and go on to the
        // planet.
        Select({&ship, &planet});
        const bool hadRings = planet.GetIPlanetPtr()->HasRings();
        const uint32_t before = world.GetCheckSum();

        // With no variable set, an update must leave the world's checksum alone. This also shows
        // that the later change comes from the toggle and not from updating as such.
        DebugActions::Update(world, g_Selection, true);
        EXPECT_EQ(before, world.GetCheckSum());

        DebugVariables::SetBool(DebugVariable::TogglePlanetHasRings, true);
        DebugActions::Update(world, g_Selection, true);
        EXPECT_NE(hadRings, planet.GetIPlanetPtr()->HasRings());
        // The rings count towards the checksum, so toggling them alters the state it covers.
        EXPECT_NE(before, world.GetCheckSum());
        EXPECT_FALSE(AnyOneShotSet());
        capture.ExpectNone();
    }

    TEST_F(DebugActionsTest, EveryOneShotClearsWithAnEmptySelectionOrWhenItMayNotAct)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Add("Buff_0", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        SelectionScope selection{world};
        // A planet with a buff container is a target for every one-shot: buff, moves and rings.
        // Nothing is left unchanged merely for want of a suitable entity.
        TestEntity& planet = world.Create(TestKind::Planet | TestKind::Buffs);
        // A copy, so that it keeps the starting place even if the planet moves.
        const GalaxyPosition start = planet.basis.m_Position;
        const bool hadRings = planet.GetIPlanetPtr()->HasRings();
        for (bool selected : {false, true})
        {
            SCOPED_TRACE(selected ? "selected, networked game" : "nothing selected");
            Select({});
            if (selected)
            {
                Select({&planet});
            }
            for (int variable : ONE_SHOTS)
            {
                DebugVariables::SetBool(variable, true);
            }
            // The two passes are opposites: first nothing is selected but acting is allowed, then
            // the planet is selected but acting is not. Both must clear all the variables.
            DebugActions::Update(world, g_Selection, !selected);
            EXPECT_FALSE(AnyOneShotSet());
        }
        // Checked after both passes, so neither may have touched the planet.
        EXPECT_EQ(0, planet.GetIBuffContainerPtr()->GetAddedBuffs().Size());
        EXPECT_EQ(start.m_SectorPosition.z, planet.basis.m_Position.m_SectorPosition.z);
        EXPECT_EQ(hadRings, planet.GetIPlanetPtr()->HasRings());
        capture.ExpectNone();
    }
}
