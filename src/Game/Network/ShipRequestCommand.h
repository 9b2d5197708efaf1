#pragma once
// The shape and the rules the four ship queue commands share: a builder, the
// requesting player and a ship type, a capital ship or a frigate, added to or
// removed from the builder's queue.
//
// Execute checks the request again against the committed state (the player
// can still pay and has supply and slots, or still has such a request
// queued) and does nothing when it no longer holds. The requesting player
// must be the sender; any player's builder may be asked (an ally's planet
// builds for the requester), and the builder's own checks decide.
//
// On the sending machine PreExecute shows the request at once: a fake entry
// in the builder's queue, the price as a pending deduction (or the refund as
// a pending addition) of metal, credits and crystal, the supply as pending,
// and for capital ships a pending slot. UndoPreExecute takes back exactly
// one of each at the command's tick. What the interface shows while a
// command is in flight differs by kind on purpose: a capital ship's supply
// shows whenever its builder exists, a frigate's only when the request
// passes its check; a removal always gives back supply (and a slot).

#include "Game/Entity/EntityDefName.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class Entity;
    class IPlayer;
    class IShipBuilder;
    class Price;

    class ShipRequestCommand : public Command
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

        int shipBuilderID = 0;
        int requestingPlayerIndex = 0;
        EntityDefName shipType;

    protected:
        ShipRequestCommand(int commandID, const char16_t* typeKey, bool isCapitalShip, bool isAdd)
            : Command(commandID), m_TypeKey(typeKey), m_IsCapitalShip(isCapitalShip), m_IsAdd(isAdd)
        {
        }

    private:
        template <class IO>
        void Transfer(IO& io);
        IShipBuilder* FindBuilder(const Galaxy* galaxy) const;
        // What the request shows as paid (negative) or refunded, and the
        // supply it shows as taken (negative when given back).
        void ProvisionalEffect(IShipBuilder* builder, const IPlayer& player, Price& change, float& supply) const;
        bool Commit(IShipBuilder& builder) const;

        const char16_t* m_TypeKey;
        bool m_IsCapitalShip;
        bool m_IsAdd;
    };
}
