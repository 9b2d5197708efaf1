/*
 * Ties fifteen command ids to the functions that build their command objects, in one run of table
 * rows that go from construction through economy to diplomacy.
 */
#include "Game/Network/EconomyAndDiplomacyCommands.h"

#include "Game/Network/CommandID.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyCommands.h"

namespace Kvar
{
    void InstallEconomyAndDiplomacyCommands()
    {
        // A row must use the id that its class passes to the Command constructor, as
        // ChangeMarketCommand does with CommandID::ChangeMarket. Nothing in the row itself links
        // the two, so a wrong pairing would build an object whose fields do not fit the message. A
        // new command of these groups needs its own row here.
        CommandID::SetCreator(CommandID::AddRemovePlanetModule, &CreateCommandOf<AddRemovePlanetModuleCommand>);
        CommandID::SetCreator(CommandID::ChangeCapitalShipQueuedPurchasedLevel,
                              &CreateCommandOf<ChangeCapitalShipQueuedPurchasedLevelCommand>);
        CommandID::SetCreator(CommandID::IncreaseCapitalAbilityLevel,
                              &CreateCommandOf<IncreaseCapitalAbilityLevelCommand>);
        CommandID::SetCreator(CommandID::ChangePlanetUpgradeQueuedLevel,
                              &CreateCommandOf<ChangePlanetUpgradeQueuedLevelCommand>);
        CommandID::SetCreator(CommandID::ChangeStarBaseUpgradeQueue, &CreateCommandOf<ChangeStarBaseUpgradeQueueCommand>);
        CommandID::SetCreator(CommandID::ChangeMarket, &CreateCommandOf<ChangeMarketCommand>);
        CommandID::SetCreator(CommandID::TradeResource, &CreateCommandOf<TradeResourceCommand>);
        CommandID::SetCreator(CommandID::PlayerChangeResource, &CreateCommandOf<PlayerChangeResourceCommand>);
        CommandID::SetCreator(CommandID::ChangePlayerBounty, &CreateCommandOf<ChangePlayerBountyCommand>);
        // From here on the classes come from DiplomacyCommands.h; the four rows before are those
        // of EconomyCommands.h.
        CommandID::SetCreator(CommandID::RequestAllianceChange, &CreateCommandOf<RequestAllianceChangeCommand>);
        CommandID::SetCreator(CommandID::SendQuest, &CreateCommandOf<SendQuestCommand>);
        CommandID::SetCreator(CommandID::RespondToMission, &CreateCommandOf<RespondToMissionCommand>);
        CommandID::SetCreator(CommandID::PingAllyRequest, &CreateCommandOf<PingAllyRequestCommand>);
        CommandID::SetCreator(CommandID::Ping, &CreateCommandOf<PingCommand>);
        CommandID::SetCreator(CommandID::InGameChatMessage, &CreateCommandOf<InGameChatMessageCommand>);
    }
}
