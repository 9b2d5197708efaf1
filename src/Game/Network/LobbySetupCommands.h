#pragma once
// The commands that keep every machine's copy of the game being set up equal
// to the host's, and carry the LAN game lobby's chat. They execute at once on
// receipt, before any game exists, on the machine's LobbySetup (none
// installed: they do nothing). None has a provisional effect.
//
// The host decides and sends, the clients adopt: a slot change, the galaxy
// creation info and the host's setup type go to every machine (the host
// included); a screen's slot request goes to the host, which judges it by
// the network player of the connection it came on (the host's own for its
// own requests), never by what the request holds; a chat line goes through
// the host to every machine and names the sender's own slot only.
//
// Names from the host (a scenario file, a saved game) become a path only
// when they are plain file names; any other name means the galaxy cannot be
// had here, as a missing file does: the galaxy creation info whose setup
// fails its read still shows the message and leaves the host.
//
// InstallLobbySetupCommands fills their rows of the command factory.
//
// The LobbySetup is the game being set up (its PlayerSetup, GalaxySetup, the
// client's link to the host, the lobby screens); the game setup installs it
// (CommandSystem::SetLobbySetup). The command system hands each received
// command its receipt (Command::GetReceiver, GetOrigin), by which a slot
// request and a relayed chat line are judged. NetworkPlayerSetupTransport is
// the networked PlayerSetupTransport: its four sends are these commands,
// whether it is connected and its network player ID are the CommandNetwork's,
// the rest is the machine's own transport (the program's
// LocalPlayerSetupTransport).

#include "Engine/String/FixedString.h"
#include "Game/Core/GameOptions.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/HostExeInfo.h"
#include "Game/Player/PlayerSetupSlot.h"

#include <cstdint>

namespace Kvar
{
    class LobbySetup;

    // Every machine: the host's change of one slot.
    class ChangePlayerSetupSlotCommand : public Command
    {
    public:
        ChangePlayerSetupSlotCommand() : ChangePlayerSetupSlotCommand(CommandID::ChangePlayerSetupSlot) {}
        ChangePlayerSetupSlotCommand(int slotIndex, const PlayerSetupSlot& newSlot);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerIndex = 0;
        PlayerSetupSlot slot;

    protected:
        explicit ChangePlayerSetupSlotCommand(int commandID) : Command(commandID) {}

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // The host: a screen's request for a change of one slot; the host sends
    // the slot it accepts to every machine.
    class RequestChangePlayerSetupSlotCommand final : public ChangePlayerSetupSlotCommand
    {
    public:
        RequestChangePlayerSetupSlotCommand() : ChangePlayerSetupSlotCommand(CommandID::RequestChangePlayerSetupSlot) {}
        RequestChangePlayerSetupSlotCommand(int slotIndex, const PlayerSetupSlot& requested);

        void Execute(Galaxy* galaxy) override;
    };

    // Every machine: the host's setup type, build identity and settings, and
    // the game options.
    class ChangeClientPlayerSetupTypeCommand final : public Command
    {
    public:
        ChangeClientPlayerSetupTypeCommand() : Command(CommandID::ChangeClientPlayerSetupType) {}
        ChangeClientPlayerSetupTypeCommand(int hostType, const HostExeInfo& info, const GameOptions& options);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int hostPlayerSetupType = -1;
        HostExeInfo hostExeInfo;
        GameOptions gameOptions;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Every machine: how the galaxy will be made, and the checksum of the
    // host's scenario file (0 without one).
    class SetGalaxyCreationInfoCommand final : public Command
    {
    public:
        SetGalaxyCreationInfoCommand() : Command(CommandID::SetGalaxyCreationInfo) {}
        SetGalaxyCreationInfoCommand(const GalaxySetup& setup, uint32_t checksum);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        // A galaxy setup this machine refuses to read (a name that is no plain
        // file name, a value outside its range) cannot be had here either.
        void OnReadFailed() override;

        // The checksum of the scenario file the setup names as this machine
        // reads it; 0 for a setup without one or a file that does not load.
        static uint32_t GetScenarioFileCheckSum(const GalaxySetup& setup);

        GalaxySetup galaxySetup;
        unsigned int scenarioFileChecksum = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
        // The scenario or saved game the setup names is here (a random galaxy
        // needs nothing).
        bool IsGalaxyAvailable() const;
        // The message, then the game client leaves the host.
        void Refuse(LobbySetup& lobby, const char16_t* textKey) const;
    };

    // Every machine, relayed by the host: a line of the LAN game lobby's chat.
    class LobbyChatMessageCommand final : public Command
    {
    public:
        static constexpr int MESSAGE_LENGTH = 200;

        LobbyChatMessageCommand() : Command(CommandID::LobbyChatMessage) {}
        LobbyChatMessageCommand(const char16_t* text, int slotIndex);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        FixedString<MESSAGE_LENGTH + 1> message;
        int senderSlotIndex = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    void InstallLobbySetupCommands();
}
