#pragma once
// The commands players say to and ask of each other: pact offers and war,
// missions offered and answered, requests to an ally, pings and chat lines.
// Every machine changes its alliance and mission state at the same tick;
// what they show appears only on the machines of the players concerned.
// Each acts only for its sender: the player its fields name as acting
// (requester, quest sender, responder, pinger, chat author) must be the
// sender, and an alliance type, code or index no sender could have written
// changes nothing. Only the pact offer has a provisional effect (the
// sender's offering flag).

#include "Engine/String/FixedString.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class Entity;

    class RequestAllianceChangeCommand final : public Command
    {
    public:
        enum Action
        {
            ToggleOffer = 0,
            DeclareWar = 1,
        };

        RequestAllianceChangeCommand() : Command(CommandID::RequestAllianceChange) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int action = ToggleOffer;
        int requesterPlayerIndex = 0;
        int requesteePlayerIndex = 0;
        int allianceType = 0;
        // Serves the eligibility check only: the offer toggles.
        bool isOffering = true;

    private:
        template <class IO>
        void Transfer(IO& io);
        void ToggleOfferOn(Galaxy& galaxy) const;
        void DeclareWarOn(Galaxy& galaxy) const;
    };

    // Its execution takes the reward from the sender, capped at the stock
    // of that tick, makes the quest hold what was taken, and gives it back
    // when the offer is refused or no quest is made.
    class SendQuestCommand final : public Command
    {
    public:
        SendQuestCommand() : Command(CommandID::SendQuest) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        QuestInfo quest;
    };

    // The receiver of a mission answers it; response 0 rejects.
    class RespondToMissionCommand final : public Command
    {
    public:
        RespondToMissionCommand() : Command(CommandID::RespondToMission) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int response = 0;
        // The player answering (the mission's receiver).
        int sendingPlayerIndex = -1;
        // The player who offered the mission.
        int receivingPlayerIndex = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    // Asks an ally to attack (0) or defend (1) a planet, or withdraws the
    // request (2, no target, no notice).
    class PingAllyRequestCommand final : public Command
    {
    public:
        enum RequestType
        {
            AttackPlanet = 0,
            DefendPlanet = 1,
            Cancel = 2,
        };

        PingAllyRequestCommand() : Command(CommandID::PingAllyRequest) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int requesteePlayerID = -1;
        int requesterPlayerID = -1;
        int requestType = AttackPlanet;
        int targetEntityID = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
        void NotifyLocalRequestee(Galaxy& galaxy, Entity& target) const;
    };

    // A ping on an entity, shown to the pinger and its friends.
    class PingCommand final : public Command
    {
    public:
        PingCommand() : Command(CommandID::Ping) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        int playerID = -1;
        int entityID = -1;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class InGameChatMessageCommand final : public Command
    {
    public:
        static constexpr int MAX_MESSAGE_LENGTH = 200;
        static constexpr int RECIPIENT_COUNT = 10;
        using SendToPlayersArray = FixedArray<bool, RECIPIENT_COUNT>;

        InGameChatMessageCommand();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;

        FixedString<MAX_MESSAGE_LENGTH + 1> message;
        int fromPlayer = 0;
        SendToPlayersArray sendToPlayers;
        int messageType = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
