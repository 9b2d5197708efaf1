/*
 * Checks that ordered planet modules get placed and sends the order again when none has appeared.
 * OnIssued records the planet and its module count as an order goes out; Update compares that
 * count with the current one once a matching command shows up in an executed clump. Both work on
 * m_Pending, and m_ScannedClumps marks how far the clumps have been read. OnIssued must run before
 * the Update that meets the order's command, or that command matches no entry.
 */
#include "HeadlessModuleOrders.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Program/Game.h"

#include <algorithm>

namespace Kvar::Headless
{
    namespace
    {
        // Every module of the planet, built or under construction; -1 for
        // no planet.
        int CountModules(int planetID)
        {
            Entity* planet = g_Game.galaxy.GetEntityByID(planetID);
            IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            const PlanetModules* modules = part != nullptr ? part->GetModules() : nullptr;
            return modules != nullptr ? modules->GetAllModules().Size() : -1;
        }
    }

    void HeadlessModuleOrders::OnIssued(int sentBefore)
    {
        // An unchanged count means the step sent no module command, so there is nothing to follow.
        if (g_Game.commandSystem.GetSentCount(CommandID::AddRemovePlanetModule) == sentBefore)
        {
            return;
        }
        // The planet the build action builds at.
        const Entity* planet = g_Selection.GetEntityOrActingEntityForAction(g_Selection.GetSubSelectedEntity(),
                                                                           SelectionActionType::BuildPlanetModules);
        if (planet != nullptr)
        {
            m_Pending.push_back({planet->GetEntityID(), CountModules(planet->GetEntityID()), 1});
        }
    }

    std::vector<std::string> HeadlessModuleOrders::Update()
    {
        std::vector<std::string> lines;
        CommandSystem& commands = g_Game.commandSystem;
        // A new game's clumps start again from the first.
        const int executed = commands.GetNextClumpIndex();
        m_ScannedClumps = std::min(m_ScannedClumps, executed);
        const int local = g_Game.GetLocalPlayerIndex();
        // Every clump once, followed orders or not: a command of an order
        // no longer followed is never taken for a later order's.
        for (; m_ScannedClumps < executed; ++m_ScannedClumps)
        {
            for (const Command* command : commands.GetClump(m_ScannedClumps).commands)
            {
                if (command->GetCommandID() != CommandID::AddRemovePlanetModule ||
                    command->GetSenderPlayerIndex() != local)
                {
                    continue;
                }
                const auto& ran = static_cast<const AddRemovePlanetModuleCommand&>(*command);
                // Entries are appended as orders are issued, so with two pending for one planet
                // the older one is matched first.
                const auto order = std::find_if(m_Pending.begin(), m_Pending.end(),
                                                [&](const Pending& p) { return p.planetID == ran.planetID; });
                if (order == m_Pending.end() || ran.count == 0)
                {
                    continue;
                }
                const int modules = CountModules(order->planetID);
                // More modules than before counts as success. A count of -1 means that the planet
                // is gone or has no modules part, so the order is dropped without a report line.
                if (modules > order->modulesBefore || modules == -1)
                {
                    m_Pending.erase(order);
                    continue;
                }
                const int tick = g_TimeSystem.GetGameTimeTick();
                // tries starts at 1 for the script's own command and grows by one with each
                // resend. After 19 resends it is 20, and when that twentieth command also builds
                // nothing the order is given up.
                if (order->tries >= MAX_TRIES)
                {
                    lines.push_back("refused " + std::to_string(tick) + " module: the planet found no place for it in " +
                                    std::to_string(MAX_TRIES) + " tries");
                    m_Pending.erase(order);
                    continue;
                }
                // The same order again, as the user presses the button again.
                AddRemovePlanetModuleCommand again;
                again.planetID = ran.planetID;
                again.pos = ran.pos;
                again.moduleType = ran.moduleType;
                again.resourceAsteroidID = ran.resourceAsteroidID;
                again.count = ran.count;
                again.assignPositions = ran.assignPositions;
                // The entry stays in m_Pending with its first modulesBefore, so the resent command
                // is judged against the same count when its own clump is read.
                g_UserActionSystem.SendCommand(again);
                ++order->tries;
                lines.push_back("retried " + std::to_string(tick) + " module: the planet found no place for it");
            }
        }
        return lines;
    }
}
