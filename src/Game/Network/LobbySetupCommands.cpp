/*
 * Carries lobby changes between machines as commands: player slots, the host's type and options,
 * the galaxy to be created and chat lines. Each command archives its fields through one Transfer
 * for both directions, and its Execute reaches the lobby of the machine it runs on through the
 * command's receiver. A galaxy that this machine cannot match ends in a message and a disconnect,
 * while other commands that fail their checks are dropped without a word.
 */
#include "Game/Network/LobbySetupCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/LobbySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

namespace Kvar
{
    namespace
    {
        // Gives null when the command has no receiver or the receiver has no lobby installed. Each
        // Execute tests for that first, so a command that runs while no game is being set up
        // changes nothing.
        LobbySetup* LobbyOf(const Command& command)
        {
            const CommandSystem* receiver = command.GetReceiver();
            return receiver != nullptr ? receiver->GetLobbySetup() : nullptr;
        }

        // The index is signed, so both ends are tested: -1 and SLOT_COUNT are refused alike.
        bool IsSlotIndex(int index) { return index >= 0 && index < PlayerSetup::SLOT_COUNT; }

        bool NamesScenarioFile(const GalaxySetup& setup)
        {
            // The location decides, not the name: a setup with a valid location and an empty name
            // still counts as naming a file, and the name is judged separately.
            return setup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid;
        }
    }

    ChangePlayerSetupSlotCommand::ChangePlayerSetupSlotCommand(int slotIndex, const PlayerSetupSlot& newSlot)
        : Command(CommandID::ChangePlayerSetupSlot)
        , playerIndex(slotIndex)
        , slot(newSlot)
    {
    }

    // RequestChangePlayerSetupSlotCommand inherits Read and Write, so a change to these fields
    // alters the form of both commands.
    template <class IO>
    void ChangePlayerSetupSlotCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        io.Object(u"slot", slot);
    }

    void ChangePlayerSetupSlotCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangePlayerSetupSlotCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Takes the slot as already decided and puts it into this machine's player setup, whereas the
    // request derived from this command goes through SendSlotChange.
    void ChangePlayerSetupSlotCommand::Execute(Galaxy* /*galaxy*/)
    {
        LobbySetup* lobby = LobbyOf(*this);
        // The host sends only its own ten slots: another index was made up.
        if (lobby == nullptr || !IsSlotIndex(playerIndex))
        {
            return;
        }
        lobby->GetPlayerSetup().OnSlotChanged(playerIndex, slot);
    }

    RequestChangePlayerSetupSlotCommand::RequestChangePlayerSetupSlotCommand(int slotIndex,
                                                                             const PlayerSetupSlot& requested)
        : ChangePlayerSetupSlotCommand(CommandID::RequestChangePlayerSetupSlot)
    {
        // Set in the body because a constructor cannot initialise its base class's members in its
        // own initialiser list.
        playerIndex = slotIndex;
        slot = requested;
    }

    // Applies nothing by itself: the wanted slot goes to the player setup together with the
    // sender, so that the change can be judged by who asked for it.
    void RequestChangePlayerSetupSlotCommand::Execute(Galaxy* /*galaxy*/)
    {
        LobbySetup* lobby = LobbyOf(*this);
        if (lobby == nullptr)
        {
            return;
        }
        // Judged by the connection it came on: a client's network player, or
        // this machine's own (the host's) when it took the local loop.
        PlayerSetup& setup = lobby->GetPlayerSetup();
        const CommandOrigin& origin = GetOrigin();
        const int sender = origin.kind == CommandOrigin::Client ? origin.networkPlayerID
                                                                 : setup.GetTransport().GetLocalNetworkPlayerID();
        setup.SendSlotChange(sender, playerIndex, slot);
    }

    ChangeClientPlayerSetupTypeCommand::ChangeClientPlayerSetupTypeCommand(int hostType, const HostExeInfo& info,
                                                                           const GameOptions& options)
        : Command(CommandID::ChangeClientPlayerSetupType)
        , hostPlayerSetupType(hostType)
        , hostExeInfo(info)
        , gameOptions(options)
    {
    }

    template <class IO>
    void ChangeClientPlayerSetupTypeCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"hostPlayerSetupType", hostPlayerSetupType);
        io.Object(u"hostExeInfo", hostExeInfo);
        io.Object(u"gameOptions", gameOptions);
    }

    void ChangeClientPlayerSetupTypeCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangeClientPlayerSetupTypeCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ChangeClientPlayerSetupTypeCommand::Execute(Galaxy* /*galaxy*/)
    {
        LobbySetup* lobby = LobbyOf(*this);
        if (lobby == nullptr)
        {
            return;
        }
        // Stored before OnHostSetupType runs, so whatever that call sets off already finds the
        // host's options in the galaxy setup.
        lobby->GetGalaxySetup().gameOptions = gameOptions;
        lobby->GetPlayerSetup().OnHostSetupType(hostPlayerSetupType, hostExeInfo);
    }

    // The checksum has to be worked out the way GetScenarioFileCheckSum does it for the same
    // setup, because Execute compares it with that function's result on the receiving machine.
    SetGalaxyCreationInfoCommand::SetGalaxyCreationInfoCommand(const GalaxySetup& setup, uint32_t checksum)
        : Command(CommandID::SetGalaxyCreationInfo)
        , galaxySetup(setup)
        , scenarioFileChecksum(checksum)
    {
    }

    template <class IO>
    void SetGalaxyCreationInfoCommand::Transfer(IO& io)
    {
        io.Object(u"galaxySetup", galaxySetup);
        io.UnsignedInt(u"scenarioFileChecksum", scenarioFileChecksum);
    }

    void SetGalaxyCreationInfoCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetGalaxyCreationInfoCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Loads the whole scenario to obtain the checksum recorded with it. The result is 0 when the
    // setup names no scenario file, when the name is not a plain file name and when the scenario
    // does not load, so 0 alone does not tell these cases apart.
    uint32_t SetGalaxyCreationInfoCommand::GetScenarioFileCheckSum(const GalaxySetup& setup)
    {
        if (!NamesScenarioFile(setup) || !IsPlainFileName(setup.scenarioFileName.Get()))
        {
            return 0;
        }
        GalaxyScenario scenario;
        if (!GalaxyScenarioFileSystem::LoadScenario(setup.scenarioFileName.Get(), setup.scenarioFileLocation,
                                                    scenario))
        {
            return 0;
        }
        return scenario.fileChecksum;
    }

    // Looks for one file at most. A saved game comes first, and a scenario named beside it is not
    // looked for here; a setup that names neither needs no file and is available.
    bool SetGalaxyCreationInfoCommand::IsGalaxyAvailable() const
    {
        // The names come from the host: each is checked before it can become
        // part of a path, and one that may not is as good as missing.
        if (galaxySetup.savedGameType != GameSaveType::Invalid)
        {
            const char16_t* name = galaxySetup.savedGameFileName.Get();
            return IsPlainFileName(name) && GameSaveFiles::DoesSavedGameExist(galaxySetup.savedGameType, name);
        }
        if (NamesScenarioFile(galaxySetup))
        {
            const char16_t* name = galaxySetup.scenarioFileName.Get();
            return IsPlainFileName(name) &&
                   GalaxyScenarioFileSystem::DoesScenarioExist(galaxySetup.scenarioFileLocation, name);
        }
        return true;
    }

    // The common end for a setup that cannot be read, a file that is missing and a scenario that
    // differs: the user is shown the text for the key, then this machine leaves the host. The
    // check in between only reports, as its result does not decide whether the disconnect follows.
    void SetGalaxyCreationInfoCommand::Refuse(LobbySetup& lobby, const char16_t* textKey) const
    {
        lobby.GetPlayerSetup().GetTransport().ShowMessage(PlayerSetup::NETWORK_ERROR_TITLE, textKey, nullptr,
                                                          nullptr);
        // Only a client can lack the host's file.
        const CommandSystem* receiver = GetReceiver();
        VerifyText(receiver == nullptr || !receiver->GetNetwork().IsServerSetUp(),
                   u"!g_Game.networkSystem->GetGameServer().IsSetup()");
        lobby.DisconnectFromHost();
    }

    // A setup that cannot be read is answered like one whose file is missing, so this machine does
    // not stay in the lobby with a galaxy setup other than the host's.
    void SetGalaxyCreationInfoCommand::OnReadFailed()
    {
        LobbySetup* lobby = LobbyOf(*this);
        if (lobby != nullptr)
        {
            Refuse(*lobby, u"IDS_GAMESERVERGALAXYSETUPNOTVALID");
        }
    }

    void SetGalaxyCreationInfoCommand::Execute(Galaxy* /*galaxy*/)
    {
        LobbySetup* lobby = LobbyOf(*this);
        if (lobby == nullptr)
        {
            return;
        }
        // Tested before anything is stored, so a refused galaxy leaves the current setup and the
        // lobby screens as they were.
        if (!IsGalaxyAvailable())
        {
            Refuse(*lobby, u"IDS_GAMESERVERGALAXYSETUPNOTVALID");
            return;
        }
        // The setup is replaced as a whole, game options included, so these take the place of the
        // ones an earlier ChangeClientPlayerSetupTypeCommand stored.
        lobby->GetGalaxySetup() = galaxySetup;
        lobby->OnGalaxySetupChanged();
        // A scenario file that no longer loads differs from the host's as much
        // as one with other contents; the new setup stays either way.
        if (NamesScenarioFile(galaxySetup) && GetScenarioFileCheckSum(galaxySetup) != scenarioFileChecksum)
        {
            // Reached, for example, when the host sent checksum 1234 and the local file gives
            // 1235, or gives 0 because it did not load. A setup without a scenario file skips the
            // comparison.
            Refuse(*lobby, u"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST");
        }
    }

    LobbyChatMessageCommand::LobbyChatMessageCommand(const char16_t* text, int slotIndex)
        : Command(CommandID::LobbyChatMessage)
        , senderSlotIndex(slotIndex)
    {
        // A null text becomes an empty message, and one that is too long is cut to what the field
        // holds.
        message.SetTruncated(text != nullptr ? text : u"");
    }

    template <class IO>
    void LobbyChatMessageCommand::Transfer(IO& io)
    {
        // Both fields go without a key.
        CommandFields::String(io, nullptr, message);
        // With no keys, only the order tells the two fields apart, so the index has to stay after
        // the text. Its range is tested in Execute, not here.
        CommandFields::PlayerIndex4Bits(io, nullptr, senderSlotIndex);
    }

    void LobbyChatMessageCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void LobbyChatMessageCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void LobbyChatMessageCommand::Execute(Galaxy* /*galaxy*/)
    {
        LobbySetup* lobby = LobbyOf(*this);
        // The range test has to come before the index is used to fetch a slot further down.
        if (lobby == nullptr || !IsSlotIndex(senderSlotIndex))
        {
            return;
        }
        // A line that came over a connection speaks for the slot of the
        // player who typed it (the host relays it with the sender its client
        // connection holds); one naming another slot was made up.
        if (GetOrigin().kind != CommandOrigin::ThisMachine && GetSenderPlayerIndex() != senderSlotIndex)
        {
            // A player in slot 2 whose command names slot 5 ends here. A command that originated
            // on this machine skips the comparison.
            return;
        }
        // A slot that holds no player has nobody to speak for.
        if (lobby->GetPlayerSetup().GetSlot(senderSlotIndex).status != PlayerSetupSlotStatus::Human)
        {
            return;
        }
        // The 8 extra characters leave room for the colon, the space and the terminating null.
        FixedString<PlayerSetupSlot::NAME_CAPACITY + MESSAGE_LENGTH + 8> line;
        // The name comes from this machine's own player setup and not from the command, so a
        // sender cannot choose the name shown before the line.
        String::Format(line, u"%s: %s", lobby->GetPlayerSetup().GetSlot(senderSlotIndex).name.Get(), message.Get());
        lobby->AddLobbyChatLine(line.Get());
    }

    // Has to run before any of these commands can be created from its ID, and a new lobby command
    // needs its own entry here. The slot change and its request share the same fields, so swapping
    // their creators would still read correctly but execute the wrong one.
    void InstallLobbySetupCommands()
    {
        CommandID::SetCreator(CommandID::ChangePlayerSetupSlot, &CreateCommandOf<ChangePlayerSetupSlotCommand>);
        CommandID::SetCreator(CommandID::ChangeClientPlayerSetupType,
                              &CreateCommandOf<ChangeClientPlayerSetupTypeCommand>);
        CommandID::SetCreator(CommandID::SetGalaxyCreationInfo, &CreateCommandOf<SetGalaxyCreationInfoCommand>);
        CommandID::SetCreator(CommandID::RequestChangePlayerSetupSlot,
                              &CreateCommandOf<RequestChangePlayerSetupSlotCommand>);
        CommandID::SetCreator(CommandID::LobbyChatMessage, &CreateCommandOf<LobbyChatMessageCommand>);
    }
}
