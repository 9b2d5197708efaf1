#pragma once
// The death explosion a destructible entity carries by value: bound once to
// its definition's group (Setup), it picks one alternative of the group from
// the deterministic stream, so every machine of a game picks the same one,
// and plays it from the moment its owner starts it. Each update fires the
// sub-explosions whose play time falls in [elapsed, elapsed + dt) in file
// order and says whether the mesh is to be hidden in this step; the owner
// releases itself once the elapsed time reaches the alternative's total.
//
// The chosen index outlives reloads: it is taken modulo the group's current
// size, and a group left empty (or gone) gives no definition, so nothing
// plays. Sub-explosion effects go to g_AttachedExplosionEffectSystem; the
// explosion owns nothing.
//
// Saved with its owner: "defIndex", "isStarted", "totalTimeElapsed".

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class ExplosionEffectDef;
    class ExplosionEffectDefGroupRef;

    class ExplosionEffect
    {
    public:
        ExplosionEffect() = default;
        virtual ~ExplosionEffect() = default;
        ExplosionEffect(const ExplosionEffect&) = delete;
        ExplosionEffect& operator=(const ExplosionEffect&) = delete;

        // Once (a second owner is reported): one draw from the deterministic
        // stream when the group resolves and holds an alternative.
        void Setup(ExplosionEffectDefGroupRef* groupRef, Entity* owner);
        // The owner starts dying: playback from 0.
        void Start();
        ExplosionEffectDef* GetDef() const;
        void Update(float dt, bool& makeMeshInvisible);
        void PlaySubExplosion(int index);
        // Of the chosen alternative's total play time; 0 without one.
        uint32_t GetCheckSum() const;

        void Save(Archive& archive) const;
        void Load(Archive& archive);

        Entity* GetOwner() const { return m_pOwner; }
        int GetDefIndex() const { return m_DefIndex; }
        bool IsStarted() const { return m_IsStarted; }
        // Started and past its alternative's "makeMeshInvisibleTime": the
        // owner's wreck is no longer drawn.
        bool HasPassedHideMoment() const;
        float GetTotalTimeElapsed() const { return m_TotalTimeElapsed; }

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_pOwner = nullptr;
        ExplosionEffectDefGroupRef* m_pGroupRef = nullptr;
        int m_DefIndex = -1;
        bool m_IsStarted = false;
        float m_TotalTimeElapsed = 0.0f;
    };
}
