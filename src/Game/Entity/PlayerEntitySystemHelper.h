#pragma once
// The per-race lists of buildable definitions, kept in each player
// definition: each player definition derives them from the loaded
// definitions (PlayerDefEntities::Build) and empties them again before the
// definitions go.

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
