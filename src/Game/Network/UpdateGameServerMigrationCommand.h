#pragma once
// Every machine, at once: the host's migration plan (who hosted, the
// successor and where it will serve, and each player's join-secret digest),
// which the machine's host migration takes over. Sent by the system.

#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/GameServerMigration.h"

namespace Kvar
{
    class UpdateGameServerMigrationCommand final : public Command
    {
    public:
        UpdateGameServerMigrationCommand() : Command(CommandID::UpdateGameServerMigration) {}
        explicit UpdateGameServerMigrationCommand(const GameServerMigration::Plan& migrationPlan)
            : Command(CommandID::UpdateGameServerMigration)
            , plan(migrationPlan)
        {
        }

        void Read(Archive& archive) override { plan.Read(archive); }
        void Write(Archive& archive) override { plan.Write(archive); }
        void Execute(Galaxy* galaxy) override;

        GameServerMigration::Plan plan;
    };

    void InstallUpdateGameServerMigrationCommand();
}
