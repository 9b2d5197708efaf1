#pragma once
// A fighter's names, the statistics counter it adds to, and how far its place
// in the squad's formation lies from the squad leader.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/EntityCountType.h"

namespace Kvar
{
    class IFighterDef : public Archivable
    {
    public:
        IFighterDef() = default;
        virtual ~IFighterDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> nameStringID;
        FixedString<256> counterDescriptionStringID;
        EntityCountType::Enum statCountType = EntityCountType::Invalid;
        float formationOffsetDistance = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
