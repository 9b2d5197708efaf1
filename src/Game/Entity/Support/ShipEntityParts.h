#pragma once
// What the capital ship and the frigate carry beside their interfaces: the
// bound level mesh and its per-camera visibility, the exhaust and flair
// effects of the mesh in use, the death explosion and the three engine
// sounds. The ship forwards its level-mesh hooks, its mesh state, its moving
// sound and its dead-state step here.
//
// Binding a level entry sets up the ship's mesh-derived parts (buff attach
// points, weapon, hangar and bombing points, exhaust and flair effects) from
// the definition's shared tables of that entry; clearing lets go of them in
// reverse. The level list, its tables and the exhaust definition are the
// ship definition's, read through the definition given at construction.

#include "Engine/Sound/Sound.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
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
    struct IWeaponOwnerMeshDefData;

    class ShipEntityParts
    {
    public:
        static constexpr int FLAIR_POINTS = 10;
        using LevelCaches = ShipMeshLevelCaches<IChangeMeshDef<FLAIR_POINTS>::MAX_MESH_NAME_INFOS>;

        // Draws the explosion's alternative (one deterministic draw when the
        // group has any); an empty sound name leaves that sound silent.
        template <class ShipDef>
        ShipEntityParts(Entity& owner, ShipDef& def)
            : ShipEntityParts(owner, def.explosionName, def.hyperspaceChargingSoundID, def.hyperspaceTravelSoundID,
                              def.engineSoundID)
        {
            m_pMeshDef = &def.changeMeshDef;
            m_pLevelCaches = &def.meshLevelCaches;
            m_pExhaustDefinition = &def.exhaustParticleSystemName;
        }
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

        // Sets up the mesh-derived parts of the level list's entry; an index
        // outside the list is reported and sets up nothing.
        void ApplyMeshInfo(int index);
        void ClearMeshInfo();
        // The entry in use bound again from scratch: cleared, its mesh let go
        // of and bound again, set up. Nothing while no entry is in use.
        void ResetMesh(int indexInUse);
        // The weapon points of the entry in use; NULL while none is.
        IWeaponOwnerMeshDefData* GetWeaponPoints(int indexInUse) const;

        // "oldMeshNameIndex": the index in use, or the one a load restored
        // until a mesh entry is bound again.
        int GetSavedMeshIndex(int indexInUse) const { return indexInUse != -1 ? indexInUse : m_LoadedMeshIndex; }
        void SetLoadedMeshIndex(int index) { m_LoadedMeshIndex = index; }

        // The charging sound while charging, the travel sound in hyperspace,
        // the engine otherwise; NULL for a silent one.
        Sound3D* GetMovingSound(HyperspaceState::Enum state);

        ExplosionEffect& GetExplosion() { return m_Explosion; }
        const ExplosionEffect& GetExplosion() const { return m_Explosion; }
        // The death explosion has started and passed the moment the wreck
        // stops being drawn.
        bool IsHiddenByExplosion() const;
        // The per-tick step of the dead ship (see the ship classes).
        void UpdateDead(float elapsed);
        // One frame the ship is drawn: no mesh once the wreck is hidden;
        // otherwise the buff, hyperspace, damage, exhaust and flair effects
        // are kept up and the bound mesh is given.
        Mesh* UpdateMeshState(CameraID::Enum cameraID);

        // The cached distance test with its hysteresis; a camera whose
        // distance was not sampled keeps its last answer. The cache is
        // view-side state, so the test is asked of a const ship.
        bool UpdateMeshVisibility(CameraID::Enum cameraID, bool isDistanceValid, float distance, float threshold) const;
        // 1 minus the cached fade ratio of the camera.
        float GetVisibilityAlpha(CameraID::Enum cameraID) const { return 1.0f - m_Visibility[cameraID].ratio; }
        const MeshVisibilityHelper::Cache& GetVisibilityCache() const { return m_Visibility; }
        // The exhaust in the owner's colour (a ship of no player: the neutral one).
        void RecolourExhaust(int playerIndex);
        const ExhaustParticleEffect& GetExhaust() const { return m_Exhaust; }
        const FlairEffects<FLAIR_POINTS>& GetFlair() const { return m_Flair; }

    private:
        ShipEntityParts(Entity& owner, ExplosionEffectDefGroupRef& explosion, const SoundID& chargingSound,
                        const SoundID& travelSound, const SoundID& engineSound);

        Entity& m_Owner;
        const IChangeMeshDef<FLAIR_POINTS>* m_pMeshDef = nullptr;
        const LevelCaches* m_pLevelCaches = nullptr;
        const ParticleSimulationDefinitionRef* m_pExhaustDefinition = nullptr;
        Mesh* m_pMesh = nullptr;
        int m_LoadedMeshIndex = -1;
        mutable MeshVisibilityHelper::Cache m_Visibility;
        ExhaustParticleEffect m_Exhaust;
        FlairEffects<FLAIR_POINTS> m_Flair;
        ExplosionEffect m_Explosion;
        Sound3D m_ChargingSound;
        Sound3D m_TravelSound;
        Sound3D m_EngineSound;
    };
}
