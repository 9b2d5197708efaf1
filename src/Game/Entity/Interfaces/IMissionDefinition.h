#pragma once
// What kind of mission a mission definition makes. The whole of a mission
// record's file: "missionType", the MissionType's name. A name that is not a
// mission kind reads as Invalid (reported by the name lookup).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/MissionType.h"

namespace Kvar
{
    class IMissionDefinition : public Archivable
    {
    public:
        IMissionDefinition() = default;
        explicit IMissionDefinition(MissionType::Enum type) : missionType(type) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        MissionType::Enum missionType = MissionType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
