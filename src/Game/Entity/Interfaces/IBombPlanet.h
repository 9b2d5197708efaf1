#pragma once
// A unit that bombs planets (capital ships and frigates whose definition has
// "canBomb"). Given a planet as its target (a bomb order), it drops a bomb
// each time its cooldown has run out: the planet loses population and
// health, the bomber's weapon-fired buffs react with the bomb's travel time,
// and a salvo of bomb effects travels from its "Bomb" mesh points to the
// planet's surface over half the bombing period.
//
// The salvo's impact points are drawn from the deterministic stream on every
// machine (before anything decides whether the salvo is seen); only the bomb
// point it starts from is drawn from the visual stream. Each effect of the
// salvo goes to SpawnBombEffect, which shows it through the weapon effects.
//
// Bomb points are collected once per definition (BombMeshData, shared by the
// bombers of the definition and counted).

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IBombPlanetDefinition;

    class IBombPlanet
    {
    public:
        static constexpr int MAX_BOMB_POINTS = 10;

        struct BombMeshData
        {
            FixedVector<int, MAX_BOMB_POINTS> bombEffectPointIndices;
            int setupReferenceCount = 0;
        };

        // One effect of a salvo: from a bomb point of the bomber to a point
        // of the planet's surface (relative to the planet), starting after
        // the delay and arriving the transit time later.
        struct BombEffect
        {
            Entity* bomber = nullptr;
            Entity* planet = nullptr;
            Vector3 muzzleOffset;
            Matrix33 muzzleOrientation;
            GalaxyPositionOffset impact;
            bool hullHit = true;
            bool shieldsHit = false;
            float startDelay = 0.0f;
            float travelSpeed = 0.0f;
            float beamDuration = 0.0f;
        };

        // Without an owner: the definition's answers alone (the buff
        // modifier getters).
        IBombPlanet() = default;
        IBombPlanet(Entity* owner, const IBombPlanetDefinition* def) : m_owner(owner), m_def(def) {}
        virtual ~IBombPlanet();
        IBombPlanet(const IBombPlanet&) = delete;
        IBombPlanet& operator=(const IBombPlanet&) = delete;

        virtual const IBombPlanetDefinition* GetBombPlanetDefinition() const { return m_def; }
        // The level of the tables: frigates give their own, capital ships 0.
        virtual int GetBombingLevel() const { return 0; }
        // Shows one effect of a salvo through the weapon effects, when the
        // view can see the bomber or the planet.
        virtual void SpawnBombEffect(const BombEffect& effect);

        static bool HasBombingCapability(const Entity* entity);
        float GetBombingRange() const;
        float GetBombingDamage() const;
        float GetBombingPopulationKilled() const;
        float GetCooldownProgress() const;
        bool IsBombing() const;
        static bool IsValidTarget(const Entity* bomber, const Entity* planet, bool useDetection, bool checkRange);
        bool IsValidTarget(const Entity* planet, bool useDetection, bool checkRange) const;

        // The bomb order starts (reported when the planet is not a valid
        // target, and kept all the same) and stops.
        void SetTarget(Entity* planet);
        void ClearTarget() { m_target = nullptr; }
        Entity* GetTarget() const { return m_target; }
        float GetLastTimeBombed() const { return m_lastTimeBombed; }
        // Bombs when the cooldown allows; without a planet target nothing.
        void TryBomb();
        void DropBomb();

        void SetupMeshData(BombMeshData* meshData);
        void ReleaseMeshData();
        // A bomb point (index modulo the count) in the owner's mesh; zero
        // and identity without points.
        void GetBombPointInfo(int index, Vector3& offset, Matrix33& orientation) const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        float GetResearchFactor(int type) const;
        void PlayBombEffects(bool absorbed);

        Entity* m_owner = nullptr;
        const IBombPlanetDefinition* m_def = nullptr;
        BombMeshData* m_meshData = nullptr;
        Entity* m_target = nullptr;
        float m_lastTimeBombed = 0.0f;
    };
}
