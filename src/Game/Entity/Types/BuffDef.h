#pragma once
// The definition of a buff: its file is "entityType" and then the keys of
// its buff definition, at the same level.

#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuffDef.h"

namespace Kvar
{
    class BuffDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override { buffDef.Read(archive); }
        void Write(Archive& archive) override { buffDef.Write(archive); }

        IBuffDef buffDef;
    };
}
