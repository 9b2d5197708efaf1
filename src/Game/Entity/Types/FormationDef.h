#pragma once
// The definition of a formation. A formation's shape comes from its members,
// so its part carries nothing and the file is "entityType" alone; the part is
// still held, as the formation entity binds to it.

#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFormationDefinition.h"

namespace Kvar
{
    class FormationDef final : public EntityDef
    {
    public:
        void Read(Archive&) override {}
        void Write(Archive&) override {}

        IFormationDefinition formationDef;
    };
}
