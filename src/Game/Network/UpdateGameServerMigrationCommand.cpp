/*
 * Hands the plan carried by the command to the receiving machine's host migration, and registers
 * the function that creates such commands.
 */
#include "Game/Network/UpdateGameServerMigrationCommand.h"

#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"

namespace Kvar
{
    void UpdateGameServerMigrationCommand::Execute(Galaxy* /*galaxy*/)
    {
        CommandSystem* receiver = GetReceiver();
        // A machine without a receiver or without a host migration ignores the plan.
        GameServerMigration* migration = receiver != nullptr ? receiver->GetNetwork().GetHostMigration() : nullptr;
        if (migration != nullptr)
        {
            migration->Refresh(plan);
        }
    }

    void InstallUpdateGameServerMigrationCommand()
    {
        CommandID::SetCreator(CommandID::UpdateGameServerMigration,
                              &CreateCommandOf<UpdateGameServerMigrationCommand>);
    }
}
