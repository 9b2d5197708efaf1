#pragma once
// The antimatter an entity holds and its abilities spend. The amount never
// goes below 0 and, through AddAntiMatter, never above the maximum; every
// change takes a non-negative amount (a negative one is reported and changes
// nothing, so a removal can never lift the pool past its maximum). The
// concrete entity type supplies the base maximum and restore rate; research
// and buffs adjust them when asked. The type saves the amount among its own
// keys (TransferAntiMatter, "CurrentAntiMatter").

#include "Game/Entity/Support/SyncCheckSum.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class IAntiMatterPool
    {
    public:
        explicit IAntiMatterPool(Entity* owner = nullptr) : m_owner(owner) {}
        virtual ~IAntiMatterPool() = default;
        IAntiMatterPool(const IAntiMatterPool&) = delete;
        IAntiMatterPool& operator=(const IAntiMatterPool&) = delete;

        // Whether the target filters and the costs see a pool at all.
        virtual bool HasAntiMatterPool() const { return GetBaseMaxAntiMatter() > 0.0f; }
        virtual float GetBaseMaxAntiMatter() const { return 0.0f; }
        // Per second.
        virtual float GetBaseAntiMatterRestoreRate() const { return 0.0f; }
        virtual bool CanRestoreAntiMatter() const { return true; }

        // The base maximum times the owner player's capacity research.
        float GetMaxAntiMatter(const Galaxy* galaxy) const;
        // The base rate times the owner player's regeneration research and
        // the owner's "AntimatterRestoreRate" buffs.
        float GetAntiMatterRestoreRate() const;
        float GetAntiMatter() const { return m_antiMatter; }
        // 0 for a maximum of 0.
        float GetAntiMatterPerc() const;

        bool HasAntiMatter(float antiMatterAmount) const;
        // Removes the amount only when the pool holds it all.
        bool TryRemoveAntiMatter(float antiMatterAmount);
        // Clamped to the maximum.
        void AddAntiMatter(float antiMatterAmount);
        // Clamped at 0.
        void RemoveAntiMatter(float antiMatterAmount);
        // The amount the entity type starts with or loads: at least 0.
        void SetAntiMatter(float antiMatterAmount);

        // The restore step of one antimatter-system update (seconds).
        void Update(float timeStep);

        template <class IO>
        void TransferAntiMatter(IO& io)
        {
            io.Float(u"CurrentAntiMatter", m_antiMatter);
        }
        uint32_t GetCheckSum() const { return CalculateCheckSum(m_antiMatter); }

    protected:
        void SetAntiMatterPoolOwner(Entity* owner) { m_owner = owner; }

    private:
        Entity* m_owner;
        float m_antiMatter = 0.0f;
    };

    // The entity has a pool that counts (HasAntiMatterPool).
    bool EntityHasAntiMatterPool(const Entity* entity);
    // The cost of a jump and other charges that do not depend on the pool
    // holding enough: removed down to 0 from an entity that has a pool that
    // counts; nothing otherwise.
    void RemoveEntityAntiMatter(Entity& entity, float antiMatterAmount);
}
