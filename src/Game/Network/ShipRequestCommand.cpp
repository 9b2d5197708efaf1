/*
 * Turns a queue request into two effects: a provisional one on the sending machine and a committed
 * one at the command's tick. PreExecute gets price and supply from ProvisionalEffect and books
 * them as pending entries, which UndoPreExecute later takes off one for one. Execute checks the
 * sender and the builder, then Commit asks the builder again and changes the real queue. The two
 * flags set at construction choose between capital ship and frigate calls, and between adding and
 * removing.
 */
#include "Game/Network/ShipRequestCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    namespace
    {
        constexpr auto SIMULATION = UISimulationContext::Simulation;
        constexpr auto USER_INTERFACE = UISimulationContext::UserInterface;

        // The sender's player: PreExecute runs only on the sending machine,
        // for its local player's own commands.
        IPlayer* SenderPlayer(const Galaxy* galaxy, const Command& command)
        {
            Entity* player = galaxy != nullptr ? galaxy->GetPlayer(command.GetSenderPlayerIndex()) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    // Reading and writing both run through this body, so they keep the same field order. The two
    // flags are not stored: they come from the constructor, as does the label the ship type is
    // stored under.
    template <class IO>
    void ShipRequestCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"shipBuilderID", shipBuilderID);
        IntAsUnsigned(io, u"requestingPlayerIndex", requestingPlayerIndex);
        io.SingleLine(m_TypeKey, shipType);
    }

    void ShipRequestCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ShipRequestCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    IShipBuilder* ShipRequestCommand::FindBuilder(const Galaxy* galaxy) const
    {
        Entity* builder = galaxy != nullptr ? galaxy->GetEntityByID(shipBuilderID) : nullptr;
        return builder != nullptr ? builder->GetIShipBuilderPtr() : nullptr;
    }

    // Tries the change against the committed queue and returns whether it was made. An addition
    // needs an Ok status from the builder; a removal needs at least one matching request still
    // queued, and with none left it returns false before calling the builder's removal.
    bool ShipRequestCommand::Commit(IShipBuilder& builder) const
    {
        const int sender = GetSenderPlayerIndex();
        if (m_IsAdd)
        {
            const int status =
                m_IsCapitalShip
                    ? builder.GetCanRequestShipStatusForCapitalShip(shipType, requestingPlayerIndex, false, false, false, SIMULATION)
                    : builder.GetCanRequestShipStatusForFrigate(shipType, requestingPlayerIndex, false, false, false, SIMULATION);
            if (status != CanRequestShipStatus::Ok)
            {
                return false;
            }
            return m_IsCapitalShip ? builder.RequestCapitalShip(shipType, requestingPlayerIndex, sender)
                                   : builder.RequestFrigate(shipType, requestingPlayerIndex, sender);
        }
        const int queued = m_IsCapitalShip ? builder.GetNumCapitalShipRequests(shipType, requestingPlayerIndex, SIMULATION)
                                           : builder.GetNumFrigateRequests(shipType, requestingPlayerIndex, SIMULATION);
        if (queued <= 0)
        {
            return false;
        }
        return m_IsCapitalShip ? builder.RemoveCapitalShipRequest(shipType, requestingPlayerIndex, sender)
                               : builder.RemoveFrigateRequest(shipType, requestingPlayerIndex, sender);
    }

    void ShipRequestCommand::Execute(Galaxy* galaxy)
    {
        Entity* builder = galaxy != nullptr ? galaxy->GetEntityByID(shipBuilderID) : nullptr;
        // The order of the checks matters: the last one calls through builder without a null test,
        // so it depends on MayUseShipBuilder having refused a missing builder first.
        if (!CommandAuthority::IsSender(*this, requestingPlayerIndex) ||
            !CommandAuthority::MayUseShipBuilder(*this, builder) ||
            !IsActionable(builder->GetIShipBuilderPtr() != nullptr, u"shipBuilder->GetIShipBuilderPtr() != 0"))
        {
            return;
        }
        Commit(*builder->GetIShipBuilderPtr());
    }

    // Only works out the figures; PreExecute books them. Paths that find no price leave change as
    // it came in, so the caller must pass a fresh one. An addition priced at 400 credits gives
    // -400, while a removal takes the queried refund as it stands.
    void ShipRequestCommand::ProvisionalEffect(IShipBuilder* builder, const IPlayer& player, Price& change,
                                               float& supply) const
    {
        const float slotCount = IShipBuilder::GetSlotCount(shipType, requestingPlayerIndex, m_IsCapitalShip);
        const EntityDefName none;
        // The price query takes both names, so exactly one carries the requested type and the
        // other stays a default one.
        const EntityDefName& capitalShipType = m_IsCapitalShip ? shipType : none;
        const EntityDefName& frigateType = m_IsCapitalShip ? none : shipType;
        if (m_IsAdd)
        {
            supply = 0.0f;
            if (builder == nullptr)
            {
                return;
            }
            const int status =
                m_IsCapitalShip
                    ? builder->GetCanRequestShipStatusForCapitalShip(shipType, requestingPlayerIndex, false, false, false, USER_INTERFACE)
                    : builder->GetCanRequestShipStatusForFrigate(shipType, requestingPlayerIndex, false, false, false, USER_INTERFACE);
            const bool passes = status == CanRequestShipStatus::Ok;
            if (passes)
            {
                const Price price = builder->GetShipPrice(requestingPlayerIndex, capitalShipType, frigateType, false, USER_INTERFACE);
                for (int resource = 0; resource < Resource::EnumSize; ++resource)
                {
                    change.SetAmount(resource, -price.GetAmount(resource));
                }
            }
            if (m_IsCapitalShip || passes)
            {
                supply = slotCount;
            }
            return;
        }
        // A removal always gives its supply back, found or not.
        supply = -slotCount;
        if (builder == nullptr)
        {
            return;
        }
        // If the player has never had a capital ship, one queued request gives 1 > 1 and no
        // refund, while two give 2 > 1 and a refund. Once the player has had one, the queue count
        // is not asked.
        const bool refunds =
            m_IsCapitalShip
                // The only queued capital ship before any was built is the free first one.
                ? player.HasHadCapitalShip() ||
                      builder->GetNumCapitalShipRequests(shipType, requestingPlayerIndex, USER_INTERFACE) > 1
                : builder->GetNumFrigateRequests(shipType, requestingPlayerIndex, USER_INTERFACE) > 0;
        if (refunds)
        {
            change = builder->GetShipPrice(requestingPlayerIndex, capitalShipType, frigateType, true, USER_INTERFACE);
        }
    }

    void ShipRequestCommand::PreExecute(Galaxy* galaxy)
    {
        IPlayer* player = SenderPlayer(galaxy, *this);
        if (player == nullptr)
        {
            return;
        }
        IShipBuilder* builder = FindBuilder(galaxy);
        Price change;
        float supply = 0.0f;
        // The figures are taken before the fake entry goes in, so the status, count and price
        // queries are answered without this request's own entry.
        ProvisionalEffect(builder, *player, change, supply);
        if (builder != nullptr)
        {
            builder->AddFakeRequest(shipType, requestingPlayerIndex, m_IsAdd, m_IsCapitalShip);
        }
        // All three amounts are added even when the request failed its check and there is nothing
        // to pay, because UndoPreExecute removes one entry per resource regardless.
        for (Resource::Enum resource : {Resource::Metal, Resource::Credits, Resource::Crystal})
        {
            player->GetPendingResourceChanges(resource)->Add(change.GetAmount(resource));
        }
        PlayerEconomyShipSlots& slots = player->GetShipSlotRecord();
        if (m_IsCapitalShip)
        {
            slots.pendingSupplySlotsUsedByCapitalShips.Add(supply);
            slots.pendingUsedCapitalShipSlots.Add(m_IsAdd ? 1 : -1);
        }
        else
        {
            slots.pendingSupplySlotsUsedByFrigates.Add(supply);
        }
    }

    // Takes entries back by age, not by value: RemoveOldest fits only if commands are undone in
    // the order they were pre-executed. The branch on m_IsCapitalShip must match the one in
    // PreExecute, or the wrong pending list would be shortened.
    void ShipRequestCommand::UndoPreExecute(Galaxy* galaxy)
    {
        IPlayer* player = SenderPlayer(galaxy, *this);
        if (player == nullptr)
        {
            return;
        }
        // Only the fake entry depends on the builder. If it can no longer be found, the pending
        // amounts below still have to come off, since PreExecute books them with or without a
        // builder.
        if (IShipBuilder* builder = FindBuilder(galaxy))
        {
            builder->RemoveFakeRequest(shipType, requestingPlayerIndex, m_IsAdd, m_IsCapitalShip);
        }
        for (Resource::Enum resource : {Resource::Metal, Resource::Credits, Resource::Crystal})
        {
            player->GetPendingResourceChanges(resource)->RemoveOldest();
        }
        PlayerEconomyShipSlots& slots = player->GetShipSlotRecord();
        if (m_IsCapitalShip)
        {
            slots.pendingSupplySlotsUsedByCapitalShips.RemoveOldest();
            slots.pendingUsedCapitalShipSlots.RemoveOldest();
        }
        else
        {
            slots.pendingSupplySlotsUsedByFrigates.RemoveOldest();
        }
    }
}
