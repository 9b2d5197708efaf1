// The planet upgrade command on a real planet of a real player: two quick
// presses show two queued stages and their prices at once on the sending
// machine, the stages are bought at the commands' ticks, a cancel refunds
// the last one, and another player's or an unknown path changes nothing.

#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Player/IPlayer.h"
#include "Support/MissionGame.h"
#include "Support/TestCommands.h"
#include "Support/UISimulationContexts.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        using PathType = PlanetUpgradePathType;

        // The population path's stages 1 to 3 cost 50, 60 and 70 credits.
        void AddUpgradePlanet(RecordDefinitions& records)
        {
            PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetU");
            planet.orbitBodyDef.moveAreaRadius = 6000.0f;
            planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
            PlanetUpgradePathDef& stages = planet.planetDef.planetUpgradeDef.GetPath(PathType::Population);
            for (int stage = 0; stage < 4; ++stage)
            {
                PlanetUpgradePathStageDef& made = stages.stages.AddEmpty();
                made = PlanetUpgradePathStageDef(PathType::Population);
                made.price = Price(stage == 0 ? 0.0f : 40.0f + 10.0f * float(stage), 0.0f, 0.0f);
            }
        }

        ChangePlanetUpgradeQueuedLevelCommand Press(const Entity& planet, bool increase, int path = PathType::Population)
        {
            ChangePlanetUpgradeQueuedLevelCommand command;
            command.SetSenderPlayerIndex(0);
            command.planetID = planet.GetEntityID();
            command.pathType = path;
            command.doIncrease = increase;
            return command;
        }
    }

    TEST(PlanetUpgradeCommand, QuickPressesShowAtOnceAndBuyTheStagesAtTheirTicks)
    {
        MissionGame m(MissionGame::AttackClass::Real, AddUpgradePlanet);
        Kvar::Planet& planet = m.World().Create<Kvar::Planet>(u"PlanetU");
        planet.SetPlayerIndex(0, 0);
        m.capture.TakeAll();
        IPlayer& player = m.game.Player(0);
        player.AddResourceAmount(Resource::Credits, 1000.0f, ResourceChangeContext::Invalid);
        const float start = player.GetResourceAmountInContext(Resource::Credits, SIM);
        PlanetUpgradePath& path = planet.GetPlanetUpgrade()->GetPath(PathType::Population);

        ChangePlanetUpgradeQueuedLevelCommand first = Press(planet, true);
        ChangePlanetUpgradeQueuedLevelCommand second = Press(planet, true);
        first.PreExecute(&m.World());
        second.PreExecute(&m.World());
        EXPECT_EQ(2, path.GetQueuedStageCount(UI));
        EXPECT_EQ(0, path.GetQueuedStageCount(SIM));
        EXPECT_FLOAT_EQ(start - 110.0f, player.GetResourceAmountInContext(Resource::Credits, UI)) << "the second sees the first";

        RunAsSentAtItsTick(first, m.World());
        EXPECT_EQ(1, path.GetQueuedStageCount(SIM));
        EXPECT_EQ(2, path.GetQueuedStageCount(UI));
        EXPECT_FLOAT_EQ(start - 50.0f, player.GetResourceAmountInContext(Resource::Credits, SIM));
        RunAsSentAtItsTick(second, m.World());
        EXPECT_EQ(2, path.GetQueuedStageCount(SIM));
        EXPECT_FLOAT_EQ(start - 110.0f, player.GetResourceAmountInContext(Resource::Credits, SIM));
        EXPECT_FLOAT_EQ(start - 110.0f, player.GetResourceAmountInContext(Resource::Credits, UI)) << "nothing pending";

        // A cancel shows the last stage's refund at once and takes it back at its tick.
        ChangePlanetUpgradeQueuedLevelCommand cancel = Press(planet, false);
        cancel.PreExecute(&m.World());
        EXPECT_EQ(1, path.GetQueuedStageCount(UI));
        EXPECT_FLOAT_EQ(start - 50.0f, player.GetResourceAmountInContext(Resource::Credits, UI));
        RunAsSentAtItsTick(cancel, m.World());
        EXPECT_EQ(1, path.GetQueuedStageCount(SIM));
        EXPECT_FLOAT_EQ(start - 50.0f, player.GetResourceAmountInContext(Resource::Credits, SIM));

        // Another player's press on this planet, and a path type no sender
        // could name, change nothing.
        const uint32_t before = m.World().GetCheckSum();
        ChangePlanetUpgradeQueuedLevelCommand theirs = Press(planet, true);
        theirs.SetSenderPlayerIndex(1);
        theirs.Execute(&m.World());
        ChangePlanetUpgradeQueuedLevelCommand unknown = Press(planet, true, 40);
        unknown.PreExecute(&m.World());
        RunAsSentAtItsTick(unknown, m.World());
        EXPECT_EQ(before, m.World().GetCheckSum());
        EXPECT_EQ(1, path.GetQueuedStageCount(UI));
        m.capture.ExpectNone();
    }
}
