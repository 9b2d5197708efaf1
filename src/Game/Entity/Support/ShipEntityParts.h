#pragma once
// What the capital ship and the frigate carry beside their interfaces: the
// bound level mesh and its per-camera visibility, the exhaust and flair
// effects of the mesh in use, the death explosion and the three engine
// sounds. The ship forwards its level-mesh hooks, its moving sound and its
// dead-state step here.
//
// Binding a level entry sets up the ship's mesh-derived parts (buff attach
// points, weapon, hangar and bombing points, exhaust and flair effects) from
// the definition's shared tables of that entry; clearing lets go of them in
// reverse.

#include "Engine/Sound/Sound.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Entity/Support/HyperspaceState.h"
#include "Game/Entity/Support/MeshNameInfo.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Render/Effect/ExhaustParticleEffect.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/MeshVisibilityHelper.h"

namespace Kvar
{
    class Entity;
    class ExplosionEffectDefGroupRef;
    class Mesh;
    class ParticleSimulationDefinitionRef;
    class SoundID;

    class ShipEntityParts
    {
    public:
        static constexpr int FLAIR_POINTS = 10;

        // Draws the explosion's alternative (one deterministic draw when the
        // group has any); an empty sound name leaves that sound silent.
        ShipEntityParts(Entity& owner, ExplosionEffectDefGroupRef& explosion, const SoundID& chargingSound,
                        const SoundID& travelSound, const SoundID& engineSound);
        ~ShipEntityParts();
        ShipEntityParts(const ShipEntityParts&) = delete;
        ShipEntityParts& operator=(const ShipEntityParts&) = delete;

        // A mesh already bound, or one that cannot be had, is reported; the
        // ship goes on without (or with the old) mesh.
        void LoadMesh(const char16_t* meshName);
        void ReleaseMesh();
        Mesh* GetMesh() const { return m_pMesh; }
        // The bound mesh's bounding radius; 0 without a mesh.
        float GetMeshRadius() const;

        void ApplyMeshInfo(const MeshNameInfo<FLAIR_POINTS>& info, ShipMeshLevelData& data,
                           const ParticleSimulationDefinitionRef& exhaustDefinition);
        void ClearMeshInfo();

        // The charging sound while charging, the travel sound in hyperspace,
        // the engine otherwise; NULL for a silent one.
        Sound3D* GetMovingSound(HyperspaceState::Enum state);

        ExplosionEffect& GetExplosion() { return m_Explosion; }
        const ExplosionEffect& GetExplosion() const { return m_Explosion; }
        // The death explosion has started and passed the moment the wreck
        // stops being drawn.
        bool IsHiddenByExplosion() const;
        // Plays the explosion on death; a group without a definition has
        // nothing to play.
        bool HasExplosionToPlay() const;
        // The per-tick step of the dead ship (see the ship classes).
        void UpdateDead(float elapsed);
        // Exhaust, flair, damage and buff effects end.
        void StopEffects();
        // The exhaust and flair effects of one frame the ship is drawn.
        void UpdateMeshEffects(CameraID::Enum cameraID);

        MeshVisibilityHelper::Cache& GetVisibilityCache() { return m_Visibility; }
        const MeshVisibilityHelper::Cache& GetVisibilityCache() const { return m_Visibility; }
        ExhaustParticleEffect& GetExhaust() { return m_Exhaust; }
        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Flair; }

    private:
        Entity& m_Owner;
        Mesh* m_pMesh = nullptr;
        MeshVisibilityHelper::Cache m_Visibility;
        ExhaustParticleEffect m_Exhaust;
        FlairEffects<FLAIR_POINTS> m_Flair;
        ExplosionEffect m_Explosion;
        Sound3D m_ChargingSound;
        Sound3D m_TravelSound;
        Sound3D m_EngineSound;
    };
}
