// The debris system over the game's Debris class: the pieces a dying unit
// leaves, and their release once they have expired.

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Types/Debris.h"
#include "Game/Entity/Types/DebrisDef.h"
#include "Game/Galaxy/DebrisSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Player 0's race has one small and one large wreck; a planet holds
        // a unit of player 0 that leaves one of each and one named piece.
        struct DebrisScene
        {
            DebrisScene()
            {
                records.Register<Debris, DebrisDef>(EntityType::Debris);
                IDebrisDef motion;
                motion.averageLifetime = 2.0f;
                records.Add<DebrisDef>(EntityType::Debris, u"Debris").debrisDef = motion;
                records.Load();
                world.Player(0).debrisData.smallMeshNames.Add(FixedString<256>(u"Wreck_Small_A"));
                world.Player(0).debrisData.largeMeshNames.Add(FixedString<256>(u"Wreck_Large_A"));
                unit.SetPlayerIndex(0, 0);
                unit.SetParent(&planet);
                unit.damageDefinition.numRandomDebrisLarge = 1;
                unit.damageDefinition.numRandomDebrisSmall = 1;
                unit.damageDefinition.specificDebrisMeshNames.Add(FixedString<256>(u"Wreck_Named"));
            }

            std::vector<Debris*> Pieces()
            {
                std::vector<Debris*> pieces;
                for (Entity* entity : world.Entities())
                {
                    if (Debris* piece = dynamic_cast<Debris*>(entity))
                    {
                        pieces.push_back(piece);
                    }
                }
                return pieces;
            }

            // The wreck meshes are not in the data folders: each piece reports its own.
            void DropMeshMisses()
            {
                for (const std::u16string& text : capture.TakeTexts())
                {
                    EXPECT_NE(text.find(u"Wreck_"), std::u16string::npos) << Platform::ToUtf8(text.c_str());
                }
            }

            ReportCapture capture;
            RecordDefinitions records;
            TestWorld world{1};
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& unit = world.Create(TestKind::Damage | TestKind::Frigate);
        };
    }

    TEST(DebrisSystem, ADyingUnitLeavesSmallThenLargeThenNamedPiecesInItsWell)
    {
        DebrisScene scene;
        DebrisSystem system;
        system.SpawnDebris(scene.unit);
        scene.DropMeshMisses();
        const std::vector<Debris*> pieces = scene.Pieces();
        ASSERT_EQ(pieces.size(), 3u);
        const char16_t* const meshes[] = {u"Wreck_Small_A", u"Wreck_Large_A", u"Wreck_Named"};
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            EXPECT_EQ(std::u16string(pieces[i]->GetMeshName().Get()), meshes[i]);
            EXPECT_EQ(pieces[i]->GetParent(), &scene.planet);
            EXPECT_EQ(pieces[i]->GetPlayerIndex(), 0);
        }

        // Out of every well, the unit leaves nothing.
        scene.unit.SetParent(nullptr);
        system.SpawnDebris(scene.unit);
        EXPECT_EQ(scene.Pieces().size(), 3u);
        scene.capture.ExpectNone();
    }

    // Each piece is looked at once every 50 ticks and released at the first
    // look after its life time of 2 seconds.
    TEST(DebrisSystem, APieceIsReleasedAtTheFirstLookAfterItExpired)
    {
        DebrisScene scene;
        DebrisSystem system;
        system.SpawnDebris(scene.unit);
        scene.DropMeshMisses();
        const std::vector<Debris*> pieces = scene.Pieces();
        for (Debris* piece : pieces)
        {
            system.AddEntity(*piece);
        }
        const auto releasedCount = [&] {
            int count = 0;
            for (const Debris* piece : pieces)
            {
                count += scene.world.IsEntityBeingReleased(*piece) ? 1 : 0;
            }
            return count;
        };
        for (int tick = 1; tick < 200; ++tick)
        {
            g_TimeSystem.AdvanceGameTime();
            system.Update();
        }
        EXPECT_EQ(releasedCount(), 0);
        for (int tick = 200; tick <= 250; ++tick)
        {
            g_TimeSystem.AdvanceGameTime();
            system.Update();
        }
        EXPECT_EQ(releasedCount(), 3);
        for (Debris* piece : pieces)
        {
            system.RemoveEntity(*piece);
        }
        EXPECT_EQ(system.GetDebrisUpdater().GetEntityCount(), 0);
        scene.capture.ExpectNone();
    }
}
