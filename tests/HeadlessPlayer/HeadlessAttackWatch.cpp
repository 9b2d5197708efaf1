/*
 * Turns the game's executed commands and current entity state into report lines, in two passes per
 * call. The first reads the command clumps added since the last call, reports the attack orders
 * among them and notes their attackers with the target's points. The second looks at the noted
 * attackers and reports when one holds its target and when the target has lost points. Because
 * noting comes first, an order can be reported as run and as taken up in the same tick.
 */
#include "HeadlessAttackWatch.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Program/Game.h"
#include "HeadlessText.h"

#include <algorithm>

namespace Kvar::Headless
{
    std::vector<std::string> HeadlessAttackWatch::Update(int tick)
    {
        std::vector<std::string> lines;
        CommandSystem& commands = g_Game.commandSystem;
        // A new game's clumps start again from the first.
        const int executed = commands.GetNextClumpIndex();
        // If 500 clumps were scanned and the index is back at 0, the count drops to 0 and scanning
        // resumes there.
        m_ScannedClumps = std::min(m_ScannedClumps, executed);
        for (; m_ScannedClumps < executed; ++m_ScannedClumps)
        {
            for (const Command* command : commands.GetClump(m_ScannedClumps).commands)
            {
                if (command->GetCommandID() != CommandID::SetCapitalShipsAttackTarget)
                {
                    continue;
                }
                // The command ID checked above is what makes this cast valid.
                const auto& attack = static_cast<const SetCapitalShipsAttackTargetCommand&>(*command);
                if (attack.targetIDs.Size() == 0)
                {
                    continue;
                }
                const int targetID = *attack.targetIDs.begin();
                const Entity* target = g_Game.galaxy.GetEntityByID(targetID);
                const EntityDef* def = target != nullptr ? target->GetDef() : nullptr;
                // A target that is gone or has no valid name is written as "-", so the line keeps
                // its number of fields for whoever parses it.
                lines.push_back("attack ran " + std::to_string(tick) + ' ' +
                                std::to_string(command->GetSenderPlayerIndex()) + ' ' + std::to_string(targetID) + ' ' +
                                (def != nullptr && def->name.IsValid() ? Narrow(def->name.GetText()) : "-") + ' ' +
                                std::to_string(attack.attackerIDs.Size()));
                // These points are the baseline for a later hit. They are read at the end of the
                // tick, so damage done earlier in it is already included and does not count.
                const IDamage* damage = target != nullptr ? target->GetIDamagePtr() : nullptr;
                for (int attackerID : attack.attackerIDs)
                {
                    // The limit counts attackers, not orders: with 14 already noted, an order with
                    // 5 attackers adds 2.
                    if (m_Followed.size() < MAX_FOLLOWED)
                    {
                        m_Followed.push_back({attackerID, targetID,
                                              damage != nullptr ? damage->GetCurrentHullPoints() : 0.0f,
                                              damage != nullptr ? damage->GetCurrentShieldPoints() : 0.0f});
                    }
                }
            }
        }
        for (Followed& order : m_Followed)
        {
            // Entities are looked up by ID on each call, since either may have gone since the last
            // tick. A missing one just yields no line.
            Entity* attacker = g_Game.galaxy.GetEntityByID(order.attackerID);
            const IAttacker* part = attacker != nullptr ? attacker->GetIAttackerPtr() : nullptr;
            const Entity* target = g_Game.galaxy.GetEntityByID(order.targetID);
            if (!order.isAttacking && part != nullptr && target != nullptr && part->GetUserTarget() == target)
            {
                order.isAttacking = true;
                lines.push_back("attacking " + std::to_string(tick) + ' ' + std::to_string(order.attackerID) + ' ' +
                                std::to_string(order.targetID));
            }
            const IDamage* damage = target != nullptr ? target->GetIDamagePtr() : nullptr;
            // Compares with the baseline and not with the previous tick. The flag belongs to the
            // entry, so an order with three noted attackers gives three hit lines for its target.
            if (!order.isHit && damage != nullptr &&
                (damage->GetCurrentHullPoints() < order.hull || damage->GetCurrentShieldPoints() < order.shield))
            {
                order.isHit = true;
                // The casts drop the fraction: 99.5 points are written as 99.
                lines.push_back("attack hit " + std::to_string(tick) + ' ' + std::to_string(order.targetID) + ' ' +
                                std::to_string(int(damage->GetCurrentHullPoints())) + ' ' +
                                std::to_string(int(damage->GetCurrentShieldPoints())));
            }
        }
        return lines;
    }
}
