#pragma once
// The shadow range of a drawn entity type. Part of the record of every type
// the galaxy view draws; its keys sit at the record's level.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IRenderDefinition : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float minShadow = 0.0f;
        float maxShadow = 0.0f;
    };
}
