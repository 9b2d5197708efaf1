#pragma once
// A fighter: one strike craft of a squad. It knows its squad (set only by the
// squad's AddFighter and its two removals), whether it sits docked in its
// carrier, its place in the squad's formation (the leader, the squad's
// first fighter, flies at offset zero), and, for a conjured fighter, when it
// expires. Its routines fly it; this part gives them the carrier's hangar
// point to dock at and the place to form up at after launch. It steers by its
// own tight arcs and ignores the game speed's engine scalars.
//
// The entity class calls OnDestroy before its parts go (the fighter leaves
// its squad without a killer and its parent with it, never joining the
// well's lists on the way out), and Forget when a whole galaxy is torn down.

#include "Engine/Math/Vector3.h"
#include "Game/AI/FighterRoutineSet.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class GalaxyBasis;
    class IFighterDef;

    class IFighter
    {
    public:
        explicit IFighter(Entity* entity = nullptr, const IFighterDef* def = nullptr)
            : m_entity(entity), m_def(def), m_routines(entity)
        {
        }
        virtual ~IFighter() = default;
        IFighter(const IFighter&) = delete;
        IFighter& operator=(const IFighter&) = delete;

        // The carrier of the entity's squad: its owner, else its illusion
        // owner; NULL for an entity that is no fighter or has no squad.
        static Entity* GetFighterSquadOwner(const Entity* entity);
        Entity* GetSquadOwner() const;

        const IFighterDef* GetFighterDef() const { return m_def; }
        // NULL for a fighter without a squad.
        Entity* GetSquad() const { return m_squad; }
        // A hint for a pass over many fighters: the line of the squad link.
        void PrefetchSquadLink() const { __builtin_prefetch(&m_squad); }
        // Joining picks a new formation offset (one direction drawn from the
        // deterministic stream); NULL leaves the squad.
        void SetSquad(Entity* squad);

        bool IsDocked() const { return m_isDocked; }
        void SetIsDocked(bool docked);
        bool IsIllusion() const { return m_isIllusion; }
        float GetIllusionExpiryTime() const { return m_illusionExpiryTime; }
        void MakeIllusion(float expiryTime);

        // The world basis of the fighter's hangar point on its carrier
        // (points shared out by entity ID); false without one.
        bool GetDockPoint(GalaxyBasis& outBasis) const;
        // From the carrier's position: the hangar point pushed out along its
        // forward row by the carrier's radius, plus the formation offset.
        Vector3 GetLaunchOffset() const;
        Vector3 GetFormationOffset() const;
        const Vector3& GetStoredFormationOffset() const { return m_formationOffset; }

        FighterRoutineSet& GetRoutines() { return m_routines; }

        void OnDestroy();
        void Forget() { m_squad = nullptr; }

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void TransferOwnState(IO& io);

        Entity* m_entity;
        const IFighterDef* m_def;
        Entity* m_squad = nullptr;
        bool m_isDocked = false;
        FighterRoutineSet m_routines;
        Vector3 m_formationOffset;
        bool m_isIllusion = false;
        float m_illusionExpiryTime = 0.0f;
    };
}
