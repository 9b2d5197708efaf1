#pragma once
// The per-race lists of buildable definitions, kept in each player
// definition: emptied again before the definitions go. Deriving them is the
// players' (their definitions build them from the loaded definitions); until
// then Build only remembers the system.

namespace Kvar
{
    class EntitySystem;
    class IPlayerDef;

    class PlayerEntitySystemHelper
    {
    public:
        void Build(EntitySystem& system);
        // Over the player definitions the system still lists.
        void Clear();

    protected:
        ~PlayerEntitySystemHelper() = default;

    private:
        EntitySystem* m_pSystem = nullptr;
    };
}
