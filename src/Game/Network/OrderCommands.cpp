/*
 * Registers one creator function per command id, so that code holding just a CommandID value can
 * build the matching command object without naming its class. Each creator is an instance of the
 * CreateCommandOf template, with the command class as its argument, which is why the header of
 * each command class is included here. No id appears twice, so no row replaces the entry of
 * another.
 */
#include "Game/Network/OrderCommands.h"

#include "Game/Network/AddCapitalShipRequestCommand.h"
#include "Game/Network/AddFrigateRequestCommand.h"
#include "Game/Network/AddResearchUpgradeCommand.h"
#include "Game/Network/ChangeAutoAttackRangeCommand.h"
#include "Game/Network/ChangeCohesionRangeCommand.h"
#include "Game/Network/ChangeSquadRequestCommand.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CreateFleetCommand.h"
#include "Game/Network/DisbandFleetCommand.h"
#include "Game/Network/LaunchOrDockSquadCommand.h"
#include "Game/Network/MoveToRallyPointCommand.h"
#include "Game/Network/RemoveCapitalShipRequestCommand.h"
#include "Game/Network/RemoveFrigateRequestCommand.h"
#include "Game/Network/RemoveResearchUpgradeCommand.h"
#include "Game/Network/RenameEntityCommand.h"
#include "Game/Network/SetAbilityAutoCastCommand.h"
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"
#include "Game/Network/SetCapitalShipsAttackTargetCommand.h"
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"
#include "Game/Network/SetCapitalShipsStopCommand.h"
#include "Game/Network/SetGroupHyperspaceStateCommand.h"
#include "Game/Network/SetShipsRetreatCommand.h"
#include "Game/Network/ToggleAutoAttackCommand.h"
#include "Game/Network/ToggleAutoJoinFleetCommand.h"
#include "Game/Network/ToggleCapitalShipItemCommand.h"
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"

namespace Kvar
{
    // The creators are in place once this returns, so it must run before anything asks for a
    // command by one of these ids. It returns nothing and has no failure path of its own.
    void InstallOrderCommands()
    {
        // Each row pairs an id with the class of the same name plus "Command". The pairing is
        // written by hand, so when adding a row, check both names: a wrong class would be built
        // under a valid id.
        CommandID::SetCreator(CommandID::SetCapitalShipsAttackTarget, &CreateCommandOf<SetCapitalShipsAttackTargetCommand>);
        CommandID::SetCreator(CommandID::SetCapitalShipsMoveToTarget, &CreateCommandOf<SetCapitalShipsMoveToTargetCommand>);
        CommandID::SetCreator(CommandID::SetCapitalShipsStop, &CreateCommandOf<SetCapitalShipsStopCommand>);
        CommandID::SetCreator(CommandID::SetShipsRetreat, &CreateCommandOf<SetShipsRetreatCommand>);
        CommandID::SetCreator(CommandID::CreateFleet, &CreateCommandOf<CreateFleetCommand>);
        CommandID::SetCreator(CommandID::DisbandFleet, &CreateCommandOf<DisbandFleetCommand>);
        CommandID::SetCreator(CommandID::LaunchOrDockSquad, &CreateCommandOf<LaunchOrDockSquadCommand>);
        CommandID::SetCreator(CommandID::SetCapitalShipUseAbility, &CreateCommandOf<SetCapitalShipUseAbilityCommand>);
        CommandID::SetCreator(CommandID::MoveToRallyPoint, &CreateCommandOf<MoveToRallyPointCommand>);
        CommandID::SetCreator(CommandID::SetGroupHyperspaceState, &CreateCommandOf<SetGroupHyperspaceStateCommand>);

        // Each setting has an id of its own instead of one general command with a setting name, so
        // a new setting needs an id, a class and a row here.
        CommandID::SetCreator(CommandID::ChangeCohesionRange, &CreateCommandOf<ChangeCohesionRangeCommand>);
        CommandID::SetCreator(CommandID::ChangeAutoAttackRange, &CreateCommandOf<ChangeAutoAttackRangeCommand>);
        CommandID::SetCreator(CommandID::ToggleAutoAttack, &CreateCommandOf<ToggleAutoAttackCommand>);
        CommandID::SetCreator(CommandID::ToggleAutoJoinFleet, &CreateCommandOf<ToggleAutoJoinFleetCommand>);
        CommandID::SetCreator(CommandID::SetAbilityAutoCast, &CreateCommandOf<SetAbilityAutoCastCommand>);
        CommandID::SetCreator(CommandID::ToggleCapitalShipItem, &CreateCommandOf<ToggleCapitalShipItemCommand>);
        CommandID::SetCreator(CommandID::ToggleScuttleCapitalShip, &CreateCommandOf<ToggleScuttleCapitalShipCommand>);
        CommandID::SetCreator(CommandID::RenameEntity, &CreateCommandOf<RenameEntityCommand>);

        // Adding and removing are separate ids with separate classes for capital ships, frigates
        // and research, so such a pair takes two rows. The squad request has a single Change
        // command and takes one.
        CommandID::SetCreator(CommandID::AddCapitalShipRequest, &CreateCommandOf<AddCapitalShipRequestCommand>);
        CommandID::SetCreator(CommandID::RemoveCapitalShipRequest, &CreateCommandOf<RemoveCapitalShipRequestCommand>);
        CommandID::SetCreator(CommandID::AddFrigateRequest, &CreateCommandOf<AddFrigateRequestCommand>);
        CommandID::SetCreator(CommandID::RemoveFrigateRequest, &CreateCommandOf<RemoveFrigateRequestCommand>);
        CommandID::SetCreator(CommandID::AddResearchUpgrade, &CreateCommandOf<AddResearchUpgradeCommand>);
        CommandID::SetCreator(CommandID::RemoveResearchUpgrade, &CreateCommandOf<RemoveResearchUpgradeCommand>);
        CommandID::SetCreator(CommandID::ChangeSquadRequest, &CreateCommandOf<ChangeSquadRequestCommand>);
    }
}
