/*
 * Carries out the dealings between players: alliance offers and war declarations, quests and the
 * answers to them, requests to allies, pings and chat. Each Execute first makes sure that the
 * player named in the fields is the one who sent the command, and does nothing otherwise. Changes
 * to alliances, resources and quests are made without regard to the local player, while pings,
 * notices and chat lines compare the local player's index and appear only where they concern it.
 * The alliance command also has a provisional side, which queues an expected flag on the
 * requester's record until it is undone.
 */
#include "Game/Network/DiplomacyCommands.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/AI/AllyRequestManager.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandLookups.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/ResourceChangeContext.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        using namespace CommandLookups;

        // The type travels as a plain int, so it has to pass here before it is cast to the
        // enumeration or used to pick a record.
        bool IsAllianceType(int type)
        {
            return type >= 0 && type < AllianceType::EnumSize;
        }

        // The requester's record toward another normal player; NULL for
        // itself, a player that is not normal, or an alliance type outside
        // the enumeration.
        PlayerAlliance::AllianceStatus* OfferRecordOf(IPlayer* requester, int requesteeIndex, int type)
        {
            // The null test comes first because the later ones call the requester. The last one
            // keeps the index within the player records the requester holds, which can be fewer
            // than MAX_NORMAL_PLAYERS.
            if (requester == nullptr || !IsAllianceType(type) || requesteeIndex < 0 ||
                requesteeIndex >= MAX_NORMAL_PLAYERS || requesteeIndex == requester->GetPlayerIndex() ||
                requesteeIndex >= requester->GetPlayerInfoCount())
            {
                return nullptr;
            }
            return &requester->GetAllianceStatus(requesteeIndex, AllianceType::Enum(type));
        }
    }

    // RequestAllianceChangeCommand

    template <class IO>
    void RequestAllianceChangeCommand::Transfer(IO& io)
    {
        // Reading and writing run this same list, so a field added, removed or moved here changes
        // both directions together. The values are not checked at this point; that is left to
        // Execute and PreExecute.
        IntAsUnsigned(io, u"action", action);
        CommandFields::PlayerIndex4Bits(io, u"requesterPlayerIndex", requesterPlayerIndex);
        CommandFields::PlayerIndex4Bits(io, u"requesteePlayerIndex", requesteePlayerIndex);
        IntAsUnsigned(io, u"allianceType", allianceType);
        io.Bool(u"isOffering", isOffering);
    }

    void RequestAllianceChangeCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void RequestAllianceChangeCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void RequestAllianceChangeCommand::Execute(Galaxy* galaxy)
    {
        // Both helpers below dereference the requester without a test of their own and rely on
        // these checks. An action that is neither of the two known ones falls through and changes
        // nothing.
        if (galaxy == nullptr || !CommandAuthority::IsSender(*this, requesterPlayerIndex) ||
            GetNormalPlayer(galaxy, requesterPlayerIndex) == nullptr ||
            GetNormalPlayer(galaxy, requesteePlayerIndex) == nullptr || requesteePlayerIndex == requesterPlayerIndex)
        {
            return;
        }
        if (action == ToggleOffer)
        {
            ToggleOfferOn(*galaxy);
        }
        else if (action == DeclareWar)
        {
            DeclareWarOn(*galaxy);
        }
    }

    // Flips the requester's own flag toward the other player. The new value is the opposite of the
    // flag at this tick, so two commands in a row turn an offer on and off again; isOffering only
    // feeds the permission check.
    void RequestAllianceChangeCommand::ToggleOfferOn(Galaxy& galaxy) const
    {
        IPlayer& requester = *GetNormalPlayer(&galaxy, requesterPlayerIndex);
        if (!IsAllianceType(allianceType))
        {
            return;
        }
        const AllianceType::Enum type = AllianceType::Enum(allianceType);
        constexpr UISimulationContext::Enum SIM = UISimulationContext::Simulation;
        // Permission is asked again against the simulation's state, because the answer PreExecute
        // got came from the user interface's view and may no longer hold at this tick.
        if (requester.GetCanChangeAllianceStatus(requesteePlayerIndex, type, isOffering, SIM) !=
            CanChangeAllianceStatus::CanChange)
        {
            return;
        }
        const bool offering = requester.HasAllianceFlag(requesteePlayerIndex, type);
        // Withdrawing from a pact the other side accepted breaks it, and the
        // requester's relations pay for it.
        if (offering && requester.IsAllied(requesteePlayerIndex, type, SIM))
        {
            // This runs before ChangeAlliance, while the pact still stands; after the flag is
            // cleared, the IsAllied test above could no longer recognise it.
            requester.GetDiplomacyAI().OnAllianceBroken(type, requesteePlayerIndex);
        }
        requester.ChangeAlliance(requesteePlayerIndex, type, !offering);
    }

    void RequestAllianceChangeCommand::DeclareWarOn(Galaxy& galaxy) const
    {
        IPlayer& requester = *GetNormalPlayer(&galaxy, requesterPlayerIndex);
        // A second declaration that arrives when peace has already ended stops here, so relations
        // do not pay for the same war twice.
        if (!requester.IsAtPeaceWith(requesteePlayerIndex))
        {
            return;
        }
        // The diplomacy side hears of the war while the alliances are still in place; only then
        // are they broken.
        requester.GetDiplomacyAI().OnWarDeclared(requesteePlayerIndex);
        requester.BreakAllAlliancesWith(requesteePlayerIndex);
    }

    // Shows the expected result to the requester's interface before the command executes. It looks
    // the player up by the command's sender, not by requesterPlayerIndex, and UndoPreExecute does
    // the same, so both reach the same record.
    void RequestAllianceChangeCommand::PreExecute(Galaxy* galaxy)
    {
        IPlayer* requester = GetNormalPlayer(galaxy, GetSenderPlayerIndex());
        PlayerAlliance::AllianceStatus* record = OfferRecordOf(requester, requesteePlayerIndex, allianceType);
        if (action != ToggleOffer || record == nullptr)
        {
            return;
        }
        constexpr UISimulationContext::Enum UI = UISimulationContext::UserInterface;
        const AllianceType::Enum type = AllianceType::Enum(allianceType);
        const bool current = requester->HasAllianceFlagInContext(requesteePlayerIndex, type, UI);
        const bool canChange = requester->GetCanChangeAllianceStatus(requesteePlayerIndex, type, isOffering, UI) ==
                               CanChangeAllianceStatus::CanChange;
        // An entry is added even when the change is refused, and then repeats the current value:
        // with the flag off, an allowed toggle adds true and a refused one adds false. Undoing
        // removes one entry per command, so skipping the refused case would make it remove another
        // command's entry.
        record->pendingChanges.Add(canChange ? !current : current);
    }

    void RequestAllianceChangeCommand::UndoPreExecute(Galaxy* galaxy)
    {
        PlayerAlliance::AllianceStatus* record =
            OfferRecordOf(GetNormalPlayer(galaxy, GetSenderPlayerIndex()), requesteePlayerIndex, allianceType);
        // The conditions mirror those of PreExecute, so one removal answers one addition. Taking
        // the oldest entry assumes that commands are undone in the order in which they were
        // pre-executed.
        if (action == ToggleOffer && record != nullptr)
        {
            record->pendingChanges.RemoveOldest();
        }
    }

    // SendQuestCommand

    void SendQuestCommand::Read(Archive& archive)
    {
        archive.ReadObject(u"quest", quest);
    }

    void SendQuestCommand::Write(Archive& archive)
    {
        archive.WriteObject(u"quest", quest);
    }

    void SendQuestCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* sender = GetNormalPlayer(galaxy, quest.senderIndex);
        if (sender == nullptr || !CommandAuthority::IsSender(*this, quest.senderIndex))
        {
            return;
        }
        // The reward is held by the quest from this tick on: taken here,
        // capped at the stock of this tick (two quick offers never drive a
        // stock below 0), and given back when no quest comes of the offer.
        // An amount no sender could have meant is left for the offer check
        // to refuse, and nothing is taken for it.
        constexpr Resource::Enum RESOURCES[] = {Resource::Credits, Resource::Metal, Resource::Crystal};
        // The amounts are capped in a copy, which leaves the command's own quest as it was
        // received.
        QuestInfo offer = quest;
        Price taken;
        for (Resource::Enum kind : RESOURCES)
        {
            const float asked = quest.reward.GetAmount(kind);
            // NaN, infinite, zero and negative amounts are skipped: nothing is deducted for them
            // and the offer keeps the value as it came.
            if (std::isfinite(asked) && asked > 0.0f)
            {
                // With 300 in stock, an offer of 500 takes 300 and the quest then promises 300; a
                // second offer at the same tick finds 0 and takes 0. The inner max treats a
                // negative stock as 0, so the amount taken is never below zero.
                const float amount = std::min(asked, std::max(sender->GetResourceAmount(kind), 0.0f));
                taken.SetAmount(kind, amount);
                offer.reward.SetAmount(kind, amount);
            }
        }
        for (Resource::Enum kind : RESOURCES)
        {
            sender->AddResourceAmount(kind, -taken.GetAmount(kind), ResourceChangeContext::LostToPayForQuestReward);
        }
        // The stock has already been reduced when the quest is offered. On refusal the refund uses
        // the amounts in taken, not those in quest.reward: in the example above 300 goes back,
        // where the requested 500 would create resources.
        if (!sender->GetDiplomacyAI().GetQuestManager().SendQuest(GetSenderPlayerIndex(), offer))
        {
            for (Resource::Enum kind : RESOURCES)
            {
                sender->AddResourceAmount(kind, taken.GetAmount(kind), ResourceChangeContext::GainedFromFailedQuestRefund);
            }
        }
    }

    // RespondToMissionCommand

    template <class IO>
    void RespondToMissionCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"response", response);
        IntAsUnsigned(io, u"sendingPlayerIndex", sendingPlayerIndex);
        IntAsUnsigned(io, u"receivingPlayerIndex", receivingPlayerIndex);
    }

    void RespondToMissionCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void RespondToMissionCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void RespondToMissionCommand::Execute(Galaxy* galaxy)
    {
        // The sending player is the one who answers, so it is the index held against the command's
        // sender. The receiver and the response go on to RespondToQuest as they arrived.
        if (galaxy != nullptr && CommandAuthority::IsSender(*this, sendingPlayerIndex))
        {
            QuestManager::RespondToQuest(*galaxy, sendingPlayerIndex, receivingPlayerIndex, response);
        }
    }

    // PingAllyRequestCommand

    template <class IO>
    void PingAllyRequestCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"requesteePlayerID", requesteePlayerID);
        IntAsUnsigned(io, u"requesterPlayerID", requesterPlayerID);
        IntAsUnsigned(io, u"requestType", requestType);
        IntAsUnsigned(io, u"targetEntityID", targetEntityID);
    }

    void PingAllyRequestCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PingAllyRequestCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Serves two kinds of requestee: a computer player gets the request through its ally request
    // manager, and a requestee who is the local player gets a notice and a ping.
    void PingAllyRequestCommand::Execute(Galaxy* galaxy)
    {
        IPlayer* requestee = GetNormalPlayer(galaxy, requesteePlayerID);
        // The range test relies on AttackPlanet being the lowest request type and Cancel the
        // highest; a type added outside that span would be dropped here.
        if (requestee == nullptr || !CommandAuthority::IsSender(*this, requesterPlayerID) || requestType < AttackPlanet ||
            requestType > Cancel)
        {
            return;
        }
        Entity* target = GetEntity(galaxy, targetEntityID);
        // A cancellation may come without a target, so the pointer handed to HandleAllyRequest can
        // be null in that case alone.
        if (requestType != Cancel && target == nullptr)
        {
            return;
        }
        if (requestee->IsComputerPlayerOn())
        {
            requestee->GetDiplomacyAI().GetAllyRequestManager().HandleAllyRequest(GetSenderPlayerIndex(),
                                                                                  requesterPlayerID, requestType,
                                                                                  target);
        }
        // Leaving out Cancel is also what makes dereferencing target valid, since the other types
        // have returned above when it was null.
        if (requestType != Cancel && GetLocalPlayerIndex(galaxy) == requesteePlayerID)
        {
            NotifyLocalRequestee(*galaxy, *target);
        }
    }

    // Only presents the request on this machine. The event and the ping are independent: without
    // an event system the ping still shows, and a target that cannot be pinged still gets its
    // message.
    void PingAllyRequestCommand::NotifyLocalRequestee(Galaxy& galaxy, Entity& target) const
    {
        // Whatever is not AttackPlanet is worded as a defence request, so a further request type
        // would need its own text and event type here.
        const bool attack = requestType == AttackPlanet;
        if (GameEventSystem* events = galaxy.GetGameEventSystem())
        {
            FixedString<512> text;
            String::Format(text,
                           g_StringSystem.GetString(attack ? u"IDS_GAMEMESSAGE_ALLYREQUESTATTACKPLANET"
                                                           : u"IDS_GAMEMESSAGE_ALLYREQUESTDEFENDPLANET"),
                           MainViewInterface::Get().GetEntityDisplayName(target).Get());
            events->AddGameEvent(GameEvent(attack ? GameEventType::AllyRequestAttackPlanet
                                                  : GameEventType::AllyRequestDefendPlanet,
                                           text.Get(), &target));
        }
        if (IPing* ping = target.GetIPingPtr())
        {
            ping->Ping(target, false, GetNormalPlayerEntity(&galaxy, requesterPlayerID));
        }
    }

    // PingCommand

    template <class IO>
    void PingCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"playerID", playerID);
        IntAsUnsigned(io, u"entityID", entityID);
    }

    void PingCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PingCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void PingCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = GetEntity(galaxy, entityID);
        IPing* ping = entity != nullptr ? entity->GetIPingPtr() : nullptr;
        IPlayer* pinger = GetNormalPlayer(galaxy, playerID);
        // The three lookups above may each come back null, and they are tested together before the
        // local player is considered.
        if (ping == nullptr || pinger == nullptr || !CommandAuthority::IsSender(*this, playerID))
        {
            return;
        }
        // Every machine runs the command; only the pinger's friends see it.
        const int local = GetLocalPlayerIndex(galaxy);
        // The range is tested before the friendship, so a local index outside the normal player
        // slots is never passed to IsFriendlyPlayer, and that machine shows nothing.
        if (local >= 0 && local < MAX_NORMAL_PLAYERS && pinger->IsFriendlyPlayer(local))
        {
            ping->Ping(*entity, true, GetNormalPlayerEntity(galaxy, playerID));
        }
    }

    // InGameChatMessageCommand

    InGameChatMessageCommand::InGameChatMessageCommand() : Command(CommandID::InGameChatMessage)
    {
        // A new message is addressed to nobody until its recipients are set.
        for (int i = 0; i < RECIPIENT_COUNT; ++i)
        {
            sendToPlayers[i] = false;
        }
    }

    template <class IO>
    void InGameChatMessageCommand::Transfer(IO& io)
    {
        CommandFields::String(io, u"Message", message);
        CommandFields::PlayerIndex4Bits(io, u"FromPlayer", fromPlayer);
        // One flag is stored per slot under its own key, SendToPlayer0, SendToPlayer1 and so on.
        // The number of slots is fixed and not stored, so both sides must agree on
        // RECIPIENT_COUNT.
        for (int i = 0; i < RECIPIENT_COUNT; ++i)
        {
            FixedString<16> key;
            String::Format(key, u"SendToPlayer%d", i);
            io.Bool(key.Get(), sendToPlayers[i]);
        }
        IntAsUnsigned(io, u"MessageType", messageType);
    }

    void InGameChatMessageCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void InGameChatMessageCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void InGameChatMessageCommand::Execute(Galaxy* galaxy)
    {
        // The message type is checked here because it is cast to the text context enumeration
        // further down.
        if (galaxy == nullptr || !CommandAuthority::IsSender(*this, fromPlayer) || messageType < 0 ||
            messageType >= ChatTextContext::EnumSize)
        {
            return;
        }
        const int local = GetLocalPlayerIndex(galaxy);
        // The bounds come before the array access: a local index of -1 yields false without
        // reading sendToPlayers.
        const bool addressed = local >= 0 && local < RECIPIENT_COUNT && sendToPlayers[local];
        const GalaxyGame& game = galaxy->GetGame();
        // A recording played back with everything visible shows the message even when the local
        // player was not among its recipients.
        if (addressed || (game.IsPlayingBackRecording() && game.IsPlaybackAllVisible()))
        {
            galaxy->GetChatMessages().AddChatPlayerMessage(message.Get(), fromPlayer,
                                                           ChatTextContext::Enum(messageType));
        }
    }
}
