#pragma once
// The fleets of the listed members take the cohesion range after the first
// fleet's (None, Near, Far, then None again), whatever their own ranges
// were. A fleet is entered once per listed member, so it may be set several
// times to the same value; the action grid is rebuilt after each.
//
// PreExecute (the sending machine) steps from the range the interface shows
// and leaves one pending range per entry, Execute from the committed one, so
// two quick presses show two steps at once and apply the same two at their
// ticks. UndoPreExecute takes one pending range back per entry.

#include "Game/Network/EntityListCommand.h"

namespace Kvar
{
    class IFleet;

    class ChangeCohesionRangeCommand final : public EntityListCommand
    {
    public:
        ChangeCohesionRangeCommand() : EntityListCommand(CommandID::ChangeCohesionRange, u"entityIDCount", u"entityID") {}

        void Execute(Galaxy* galaxy) override;
        void PreExecute(Galaxy* galaxy) override;
        void UndoPreExecute(Galaxy* galaxy) override;

    private:
        DynamicVector<IFleet*, 1> CollectFleets(const Galaxy* galaxy) const;
    };
}
