#pragma once
// The Formation record's part. A formation's layout comes from its members'
// definitions, so the part has no keys of its own.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IFormationDefinition : public Archivable
    {
    public:
        IFormationDefinition() = default;
        virtual ~IFormationDefinition() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}
    };
}
