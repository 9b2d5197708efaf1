#pragma once
// The formation entity: the group of ships that move in formation. All of
// its logic is IFormation's; its saved state and checksum are the
// formation's alone, and it writes no sync-log line of its own.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IFormation.h"

namespace Kvar
{
    class FormationDef;

    class Formation final : public Entity, public IArchive, public IFormation
    {
    public:
        explicit Formation(FormationDef& def);
        ~Formation() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IFormation)

        void Load(Archive& archive) override { IFormation::Load(archive); }
        void Save(Archive& archive) override { IFormation::Save(archive); }
    };
}
