#pragma once
// An entity's own saved keys as a record of their own: writing it saves the
// entity, reading it loads the entity.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Interfaces/IArchive.h"

namespace Kvar::Test
{
    class SavedEntityState final : public Archivable
    {
    public:
        explicit SavedEntityState(IArchive& state) : m_State(state) {}
        void Read(Archive& archive) override { m_State.Load(archive); }
        void Write(Archive& archive) override { m_State.Save(archive); }

    private:
        IArchive& m_State;
    };
}
