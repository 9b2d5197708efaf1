#pragma once
// A named group of alternative explosions; each dying entity of a
// definition that names the group picks one of them. Read from the
// explosion data; written as its name, its count and one empty object per
// alternative (the alternatives themselves are read-only).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Effect/ExplosionEffectDef.h"

namespace Kvar
{
    class ExplosionEffectDefGroup : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> groupName;
        DynamicVector<ExplosionEffectDef, 1> defs;
    };
}
