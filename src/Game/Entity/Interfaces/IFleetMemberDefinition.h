#pragma once
// The ships' side of fleets (capital ships and frigates): whether a new ship
// joins a fleet at its orbit body by itself.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IFleetMemberDefinition : public Archivable
    {
    public:
        IFleetMemberDefinition() = default;
        virtual ~IFleetMemberDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        bool autoJoinFleetDefault = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
