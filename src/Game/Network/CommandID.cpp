/*
 * Answers what an id means and makes its command object, from two tables that the id itself
 * indexes: constant rows with text and category, and creators written at run time. Each public
 * function checks the id against the same range before it touches a row, since ids also arrive in
 * messages. A creator has to be installed before the first message with its id is received, or
 * creation yields NULL.
 */
#include "Game/Network/CommandID.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        struct CommandRow
        {
            const char16_t* text;
            int category;
        };

        // The rows stand in the order of CommandID::Enum, because the id is used directly as the
        // index: id 8, SimulationUpdated, reads the ninth row and gets category 1, ToHost. The
        // size COUNT refuses a surplus row, but a forgotten one would compile and leave the last
        // row with a NULL text and category 0. The numbers are those of CommandID::Category.
        constexpr CommandRow ROWS[CommandID::COUNT] = {
            {u"STARTGAME", 0},
            {u"UPDATESIMULATION", 0},
            {u"ChangePlayerSetupSlot", 0},
            {u"ChangeClientPlayerSetupType", 0},
            {u"SetGalaxyCreationInfo", 0},
            {u"UpdateGameServerMigration", 0},
            {u"UpdatePlayerClientInfo", 0},
            {u"TogglePausedMessage", 0},
            {u"SIMULATIONUPDATED", 1},
            {u"RequestChangePlayerSetupSlot", 1},
            {u"TogglePaused", 1},
            {u"LOBBYCHATMESSAGE", 2},
            {u"InGamePlayerDisconnected", 3},
            {u"SAVEGAME", 3},
            {u"INGAMECHATMESSAGE", 3},
            {u"REQUESTALLIANCECHANGE", 3},
            {u"ADDREMOVEPLANETMODULE", 3},
            {u"RENAMEENTITY", 3},
            {u"ADDRESEARCHUPGRADE", 3},
            {u"REMOVERESEARCHUPGRADE", 3},
            {u"ADDCAPITALSHIPREQUEST", 3},
            {u"REMOVECAPITALSHIPREQUEST", 3},
            {u"ADDFRIGATEREQUEST", 3},
            {u"REMOVEFRIGATEREQUEST", 3},
            {u"INCREASECAPITALABILITYLEVEL", 3},
            {u"SETCAPITALSHIPUSEABILITY", 3},
            {u"SETCAPITALSHIPSATTACKTARGET", 3},
            {u"SETCAPITALSHIPSMOVETOTARGET", 3},
            {u"SETCAPITALSHIPSSTOP", 3},
            {u"SetAbilityAutoCast", 3},
            {u"TOGGLECAPITALSHIPITEM", 3},
            {u"TOGGLESCUTTLECAPITALSHIP", 3},
            {u"TRADERESOURCE", 3},
            {u"ChangeCapitalShipQueuedPurchasedLevel", 3},
            {u"ChangePlayerBounty", 3},
            {u"ChangeSquadRequest", 3},
            {u"ChangePlanetUpgradeQueuedLevel", 3},
            {u"ChangeMarket", 3},
            {u"LaunchOrDockSquad", 3},
            {u"MoveToRallyPoint", 3},
            {u"Ping", 3},
            {u"PingAllyRequest", 3},
            {u"ChangeAutoAttackRange", 3},
            {u"ChangeCohesionRange", 3},
            {u"ToggleAutoAttack", 3},
            {u"ToggleAutoJoinFleet", 3},
            {u"SetGroupHyperspaceState", 3},
            {u"SyncErrorDetected", 3},
            {u"SetShipsRetreat", 3},
            {u"CreateFleet", 3},
            {u"DisbandFleet", 3},
            {u"ChangeStarBaseUpgradeQueue", 3},
            {u"SendQuest", 3},
            {u"PlayerChangeResource", 3},
            {u"RespondToMission", 3},
            {u"GameLoadFailed", 2},
            {u"MigrationGrants", 1},
            {u"MigrationCatchUp", 0},
        };

        // Filled by InstallGameCommands at the game's start-up.
        CommandID::Creator s_Creators[CommandID::COUNT] = {};
    }

    const char16_t* CommandID::ToString(int id)
    {
        return IsValid(id) ? ROWS[id].text : u"";
    }

    int CommandID::GetCategory(int id)
    {
        return IsValid(id) ? ROWS[id].category : NoCategory;
    }

    // Two cases end in NULL, and only the bad id is reported; an empty row is left to the caller
    // to handle, as ReceiveCommand does by dropping the message.
    Command* CommandID::CreateCommand(int id)
    {
        if (!VerifyText(IsValid(id), u"false"))
        {
            return nullptr;
        }
        Creator creator = s_Creators[id];
        return creator != nullptr ? creator() : nullptr;
    }

    CommandID::Creator CommandID::SetCreator(int id, Creator creator)
    {
        if (!Verify(IsValid(id)))
        {
            return nullptr;
        }
        // The old creator is read before the row is overwritten, so a caller can put it back later
        // with a second call.
        Creator previous = s_Creators[id];
        s_Creators[id] = creator;
        return previous;
    }
}
