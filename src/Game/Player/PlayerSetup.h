#pragma once
// Who plays a game before the galaxy exists: ten slots, one per normal
// player index, the setup type, the lobby's game type and the scenario's
// value. The setup screens build and edit it, the host keeps the machines'
// copies in step through a PlayerSetupTransport, and the player system
// keeps two copies for the whole game. A setup is a value.
//
// Slot changes are the host's: a screen requests one (RequestSlotChange),
// the host checks it against the rules of the machine that sent it
// (SendSlotChange) and sends the slot to every machine, where
// OnSlotChanged copies it in. A request outside the sender's rules, or for
// a slot the sender does not hold, is reported and changes nothing; the
// slot's machine, name and availability are never taken from a request.
//
// Random draws (races, colours, themes, pictures) use Core's deterministic
// stream, in the order of the operations below.
//
// PlayerSetup (src/Game/Player/) is the ten slots of a game before the galaxy
// exists; it is a value, and the player system will keep two copies. Machines
// keep their copies in step through one narrow PlayerSetupTransport until the
// network commands exist: the host alone changes slots, checking each screen
// request against the edit rules of the machine the transport names as its
// sender (never a field of the request), and sends the slot to every machine.
// The program's transport, LocalPlayerSetupTransport, serves one machine: a
// send executes on the sending setup at once. Tests run a host and clients in
// one process over tests/Support/LoopbackSetupNetwork (sends are queued and
// delivered in order to every machine). Races and the sizes of their theme and
// picture groups come from the installed PlayerRaceCatalog (the game's reads
// the loaded definitions; tests install TestRaceCatalog). All random draws of
// the setup use Core's deterministic stream.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupTransport.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Player/PlayerSlotEditRules.h"

namespace Kvar
{
    struct PlayerSetupScenario;

    class PlayerSetup final : public Archivable
    {
    public:
        static constexpr int SLOT_COUNT = 10;
        // The longest name a joining player's name is cut to when a counter
        // has to make it unique.
        static constexpr int MAX_UNIQUE_NAME_LENGTH = 20;
        // The largest tick frequency a client takes from a host.
        static constexpr int MAX_HOST_TICK_FREQUENCY = 1000000;
        // The finest checksum detail there is; a host's larger value is taken as it.
        static constexpr int MAX_HOST_CHECKSUM_DETAIL = 3;
        static constexpr const char16_t* NETWORK_ERROR_TITLE = u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR";

        PlayerSetup();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The transport this machine's setup talks through (the program's
        // local one unless set); copies share it.
        void SetTransport(PlayerSetupTransport& transport) { m_pTransport = &transport; }
        PlayerSetupTransport& GetTransport() const { return *m_pTransport; }

        int GetType() const { return m_Type; }
        void SetType(int type) { m_Type = type; }
        int GetGameType() const { return m_GameType; }
        void SetGameType(int gameType) { m_GameType = gameType; }
        int GetScenarioValue() const { return m_ScenarioValue; }
        // Out of range: reported, and slot 0 answers.
        PlayerSetupSlot& GetSlot(int slotIndex);
        const PlayerSetupSlot& GetSlot(int slotIndex) const;
        bool IsHost() const;

        // Every slot reset, the colours a random permutation, slot i in team i.
        void Reset(int defaultAvailableStatus);

        // Builders; each starts with Reset(Available).
        void SetUpTutorial(const PlayerSetupScenario& scenario, const char16_t* playerName);
        void SetUpSinglePlayerSkirmish(const PlayerSetupScenario& scenario, const char16_t* playerName,
                                       int themeIndex, int pictureIndex, int colorIndex);
        void SetUpRandomizerPreview(const char16_t* playerName, int themeIndex, int pictureIndex, int colorIndex);
        // The header is the setup the saved game holds.
        void SetUpSinglePlayerSavedGame(const PlayerSetup& header, const char16_t* localPlayerName);
        // For the two host saved-game types; the old human slots take the status.
        void SetUpHostSavedGame(int type, const PlayerSetup& header, const char16_t* savedGameName,
                                int oldHumanSlotStatus);
        void ApplyScenario(const PlayerSetupScenario& scenario, int status);

        int GetSlotIndexOfNetworkPlayer(int networkPlayerID) const;
        PlayerSetupSlot* GetSlotOfNetworkPlayer(int networkPlayerID);
        // -1 for a slot that is not one of this setup's.
        int GetSlotIndex(const PlayerSetupSlot* slot) const;
        bool IsLocalSlot(const PlayerSetupSlot& slot) const;
        int GetLocalSlotIndex() const;
        int FindSlotByName(const char16_t* name, bool allowFriendSlots) const;
        int FindSlotForJoiningPlayer(bool allowFriendSlots) const;

        // Swaps colours with the slot that holds the colour, unless that one is Human.
        void AssignColor(int slotIndex, int colorIndex);
        // An index of the race's group that no other slot in the game uses,
        // else a fallback up to 100.
        int ChooseRandomTheme(int slotIndex) const;
        int ChooseRandomPicture(int slotIndex) const;

        void SetSlotHuman(PlayerSetupSlot& slot, const char16_t* name, int themeIndex, int pictureIndex);
        void SetSlotRace(PlayerSetupSlot& slot, const EntityDefName& race, bool isRandom);
        void ResetSlot(PlayerSetupSlot& slot, int defaultAvailableStatus);

        int CountTeams() const;
        bool CanStartGame() const;
        void CloseOpenSlots();
        void ClearNetworkPlayers();
        PlayerSetupGameInfo GetGameInfo(bool firstFlag, bool secondFlag) const;
        PlayerSlotEditRules GetSlotEditRules(int slotIndex) const;
        // The rules the slot would have on this machine holding the given
        // content (a screen's change before it is requested).
        PlayerSlotEditRules GetSlotEditRules(int slotIndex, const PlayerSetupSlot& asSlot) const;
        // What a slot that becomes a computer player takes, and what every
        // reset gives each slot.
        int GetDefaultAIDifficulty() const { return PlayerAIDifficulty::Medium; }
        int GetDefaultAIStyle() const { return PlayerAIStyle::Random; }

        // Host side.
        void PlaceJoiningPlayer(const char16_t* name, int networkPlayerID, bool allowFriendSlots, int themeIndex,
                                int pictureIndex, int colorIndex);
        void BroadcastSetupType();
        void OnNetworkPlayerDisconnected(int networkPlayerID);
        // A request from the machine the transport names; see the class comment.
        void SendSlotChange(int senderNetworkPlayerID, int slotIndex, const PlayerSetupSlot& requested);
        // Every machine: the host's change of a slot; a change of the slot's
        // status also tells the lobby service the new counts.
        void OnSlotChanged(int slotIndex, const PlayerSetupSlot& slot);
        // A screen's request, sent to the host.
        void RequestSlotChange(int slotIndex, const PlayerSetupSlot& slot);
        // A client: the host's setup type and identity.
        void OnHostSetupType(int hostType, const HostExeInfo& hostInfo);

    private:
        template <class IO>
        void Transfer(IO& io);
        PlayerSlotEditRules ComputeEditRules(const PlayerSetupSlot& slot, int type, bool isLocal) const;
        bool IsRequestAllowed(int senderNetworkPlayerID, int slotIndex, const PlayerSetupSlot& requested,
                              PlayerSetupSlot& accepted) const;
        int ChooseRandomEntry(int slotIndex, bool isPicture) const;
        void ReadHeader(const PlayerSetup& header);
        void PlaceLocalPlayerAmongComputers(const char16_t* playerName, int themeIndex, int pictureIndex,
                                            int colorIndex);

        int m_Type = -1;
        FixedArray<PlayerSetupSlot, SLOT_COUNT> m_Slots;
        int m_GameType = -1;
        int m_ScenarioValue = 0;
        // The saved game a host loads, told to the joining machines; not saved.
        FixedString<256> m_SavedGameName;
        PlayerSetupTransport* m_pTransport;
    };
}
