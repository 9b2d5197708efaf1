#pragma once
// How an entity belongs to a player: the owner's player index (-1 none, 0 to
// 9 the normal players, 10 and up the others) and the lookups from an entity
// to its owning player. The entity class saves the index with its own state.
//
// SetPlayerIndex is the only way an owner changes after construction. In a
// galaxy it tells, in this order: the galaxy (per-player lists), the
// entity's own OnPlayerIndexChanged and OnPlayerIndexChangeFinished, the
// selection (when the entity is selected) and the action grid (when the new
// owner is the local player). Outside a galaxy only the index changes.

namespace Kvar
{
    class Archive;
    class Entity;
    class Galaxy;

    class IPlayerOwned
    {
    public:
        explicit IPlayerOwned(Entity* owner) : m_pOwnerEntity(owner) {}
        virtual ~IPlayerOwned() = default;
        IPlayerOwned(const IPlayerOwned&) = delete;
        IPlayerOwned& operator=(const IPlayerOwned&) = delete;

        // The owner as the viewer sees it (a planet answers what the viewer
        // last detected).
        virtual int GetPlayerIndexSeenBy(int viewerPlayerIndex) const;
        virtual void OnPlayerIndexChanged(int oldPlayerIndex, int reason);
        virtual void OnPlayerIndexChangeFinished();

        int GetPlayerIndex() const { return m_PlayerIndex; }
        void SetPlayerIndex(int newPlayerIndex, int reason);
        // "playerIndex" as an unsigned int (-1 reads back as -1); a load sets
        // the owner only when it differs, so an unchanged owner tells no one.
        void LoadPlayerIndex(Archive& archive);
        void SavePlayerIndex(Archive& archive) const;

        // NULL for -1; the player of the entity's galaxy, or of the running
        // game's galaxy for an entity in none.
        Entity* GetPlayer() const;
        Entity* GetPlayer(const Galaxy& galaxy) const;
        // The owner as the local player sees it.
        int GetVisiblePlayerIndex() const;

        // Each takes NULL: -1, NULL or false.
        static int GetEntityPlayerOwnerIndex(const Entity* entity);
        static Entity* GetEntityPlayerOwner(const Entity* entity);
        static bool IsEntityOwnedByActivePlayer(const Entity* entity);

    private:
        Entity* m_pOwnerEntity;
        int m_PlayerIndex = -1;
    };
}
