#pragma once
// The definition of a formation. A formation's shape comes from its members,
// so its file is "entityType" alone.

#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    class FormationDef final : public EntityDef
    {
    public:
        void Read(Archive&) override {}
        void Write(Archive&) override {}
    };
}
