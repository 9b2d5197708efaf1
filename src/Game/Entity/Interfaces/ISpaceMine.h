#pragma once
// A space mine: laid for a player (Init: full hull and shields, its
// abilities, its activation delay), it waits out the delay, then takes the
// first child of its gravity well, in child order, that its first ability
// may strike and that lies within the start follow range, and gives the
// target up beyond the maximum follow range. Both ranges are surface
// distances; a target exactly at either range is still followed.
//
// The mine entity counts the delay down (UpdateActivationDelay) and saves it
// under "remainingActivationDelay" through Load and Save. While the delay is
// above 0 the mine does nothing: the order AI leaves it alone and its
// abilities refuse (MineIsNotActivated).

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IAbility;
    class ISpaceMineDef;

    class ISpaceMine
    {
    public:
        ISpaceMine(Entity* owner, const ISpaceMineDef* def) : m_owner(owner), m_def(def) {}
        virtual ~ISpaceMine() = default;
        ISpaceMine(const ISpaceMine&) = delete;
        ISpaceMine& operator=(const ISpaceMine&) = delete;

        const ISpaceMineDef* GetSpaceMineDef() const { return m_def; }

        // Right after the mine is created, for the player who laid it.
        void Init(int playerIndex);

        Entity* FindTarget() const;
        bool IsValidTarget(const Entity* candidate) const;
        bool IsTargetInStartFollowRange(const Entity& candidate) const;
        bool IsTargetOutOfFollowRange(const Entity& target) const;

        float GetRemainingActivationDelay() const { return m_remainingActivationDelay; }
        bool IsActivated() const { return m_remainingActivationDelay <= 0.0f; }
        void UpdateActivationDelay(float timeStep);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        // The ability whose target filter picks the mine's targets: slot 0.
        IAbility* GetFirstAbility() const;

        Entity* m_owner;
        const ISpaceMineDef* m_def;
        float m_remainingActivationDelay = 0.0f;
    };

    // A mine entity, or a planet module whose role is SPACEMINE; a unit that
    // lays mines is not one.
    bool IsSpaceMineEntity(const Entity& entity);
}
