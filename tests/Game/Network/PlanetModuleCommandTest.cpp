// The planet module command on a real planet of a real player: modules
// asked without a place are placed by the placement search, each where no
// other stands; another player's planet and a count beyond the constants'
// large batch build nothing.

#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Player/IPlayer.h"
#include "Support/MissionGame.h"
#include "Support/TestCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Player 0's race builds the mission game's frigate factory.
        class ModuleCommand : public ::testing::Test
        {
        protected:
            ModuleCommand()
            {
                auto& race = *const_cast<IPlayerDef*>(m.game.Player(0).GetDefinition());
                race.entities.planetModuleInfo.roleGroups[PlanetModuleRoleType::FRIGATEFACTORY].Add(
                    EntityDefName(u"ModuleFactory"));
                // As the galaxy generator leaves it: modules are placed about its axes.
                planet.GetIOrbitBodyPtr()->SetInitialRot(planet.GetISpatialPtr()->GetOrientation());
                m.capture.TakeAll();
            }

            AddRemovePlanetModuleCommand Build(unsigned count, int sender = 0)
            {
                AddRemovePlanetModuleCommand command;
                command.SetSenderPlayerIndex(sender);
                command.planetID = planet.GetEntityID();
                command.pos = planet.GetISpatialPtr()->GetPosition();
                command.moduleType = EntityDefName(u"ModuleFactory");
                command.count = count;
                command.assignPositions = true;
                return command;
            }

            std::vector<const Entity*> Modules() const
            {
                std::vector<const Entity*> modules;
                for (const Entity* module : planet.GetIPlanetPtr()->GetModules()->GetAllModules())
                {
                    modules.push_back(module);
                }
                return modules;
            }

            MissionGame m;
            Entity& planet = m.Planet(0);
        };
    }

    TEST_F(ModuleCommand, TheSearchPlacesEachModuleOfTheBatchApart)
    {
        AddRemovePlanetModuleCommand two = Build(2);
        RunAsSentAtItsTick(two, m.World());
        m.World().FlushCreatedEntities();
        const std::vector<const Entity*> modules = Modules();
        ASSERT_EQ(2u, modules.size());
        EXPECT_GT(GetEntityDistance(*modules[0], *modules[1], false), 1.0f) << "each module found a place of its own";
        m.capture.ExpectNone();
    }

    TEST_F(ModuleCommand, AnotherPlayersPlanetOrAHugeBatchBuildsNothing)
    {
        const uint32_t before = m.World().GetCheckSum();
        AddRemovePlanetModuleCommand theirs = Build(1, 1);
        theirs.Execute(&m.World());
        AddRemovePlanetModuleCommand huge = Build(1000000000u);
        huge.Execute(&m.World());
        m.World().FlushCreatedEntities();
        EXPECT_TRUE(Modules().empty());
        EXPECT_EQ(before, m.World().GetCheckSum());
        m.capture.ExpectNone();
    }
}
