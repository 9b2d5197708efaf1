#pragma once
// The command ids: each id's text (the command statistics' label), its
// category (where the sender routes it, see CommandSystem.h) and the class the
// factory makes for it on receipt. Ids 0 to 54 are the protocol's own; the
// ones after them were added to it here and come last, so no earlier id moves.
//
// The factory is one table of creators, one row per id. A command class
// fills its row (CommandID::SetCreator with CreateCommandOf<T>) where the
// game's commands are installed; tests install their own kinds the same way.
// An id whose row is still empty makes no command, so a message naming it is
// dropped like one naming no id at all.

namespace Kvar
{
    class Command;

    struct CommandID
    {
        enum Enum
        {
            StartGame,
            UpdateSimulation,
            ChangePlayerSetupSlot,
            ChangeClientPlayerSetupType,
            SetGalaxyCreationInfo,
            UpdateGameServerMigration,
            UpdatePlayerClientInfo,
            TogglePausedMessage,
            SimulationUpdated,
            RequestChangePlayerSetupSlot,
            TogglePaused,
            LobbyChatMessage,
            InGamePlayerDisconnected,
            SaveGame,
            InGameChatMessage,
            RequestAllianceChange,
            AddRemovePlanetModule,
            RenameEntity,
            AddResearchUpgrade,
            RemoveResearchUpgrade,
            AddCapitalShipRequest,
            RemoveCapitalShipRequest,
            AddFrigateRequest,
            RemoveFrigateRequest,
            IncreaseCapitalAbilityLevel,
            SetCapitalShipUseAbility,
            SetCapitalShipsAttackTarget,
            SetCapitalShipsMoveToTarget,
            SetCapitalShipsStop,
            SetAbilityAutoCast,
            ToggleCapitalShipItem,
            ToggleScuttleCapitalShip,
            TradeResource,
            ChangeCapitalShipQueuedPurchasedLevel,
            ChangePlayerBounty,
            ChangeSquadRequest,
            ChangePlanetUpgradeQueuedLevel,
            ChangeMarket,
            LaunchOrDockSquad,
            MoveToRallyPoint,
            Ping,
            PingAllyRequest,
            ChangeAutoAttackRange,
            ChangeCohesionRange,
            ToggleAutoAttack,
            ToggleAutoJoinFleet,
            SetGroupHyperspaceState,
            SyncErrorDetected,
            SetShipsRetreat,
            CreateFleet,
            DisbandFleet,
            ChangeStarBaseUpgradeQueue,
            SendQuest,
            PlayerChangeResource,
            RespondToMission,
            GameLoadFailed,
            MigrationGrants,
            MigrationCatchUp,
        };
        static constexpr int COUNT = MigrationCatchUp + 1;

        // Where a category's commands go (CommandSystem.h).
        enum Category
        {
            NoCategory = -1,
            ToEveryMachine = 0,
            ToHost = 1,
            RelayedByHost = 2,
            Simulation = 3,
        };

        using Creator = Command* (*)();

        static bool IsValid(int id) { return id >= 0 && id < COUNT; }
        // The id's text; "" for an id outside the table.
        static const char16_t* ToString(int id);
        // NoCategory for an id outside the table.
        static int GetCategory(int id);
        // A new command of the id's class, owned by the caller. NULL for an id
        // outside the table (reported "false") and for one whose class is not
        // installed.
        static Command* CreateCommand(int id);
        // Installs the id's class and returns the one it replaces (NULL
        // empties the row). An id outside the table is reported.
        static Creator SetCreator(int id, Creator creator);
    };

    template <class T>
    Command* CreateCommandOf()
    {
        return new T();
    }
}
