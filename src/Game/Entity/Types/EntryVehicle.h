#pragma once
// The entry vehicle entity: a craft a launcher drops at a planet, flying by
// ship physics to a point on the surface (IEntryVehicle keeps its entry
// state). It trails exhaust in its launcher's owner colour while it flies
// and plays its space-travel sound until it enters the atmosphere, its
// atmosphere-entry sound from then on; an empty sound name stays silent.
// The mesh is bound at construction and released at destruction.
//
// Saved: "Basis", the child link, the entry state, the moves, the rigid
// body and the ship physics. Its sync-log line is "EntryVehicle:<sum>".

#include "Engine/Sound/Sound.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Render/Effect/ExhaustParticleEffect.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class EntryVehicleDef;

    class EntryVehicle final : public Entity,
                               public IArchive,
                               public IChild,
                               public ICheckSum,
                               public IEntryVehicle,
                               public ILinearVelocity,
                               public IMesh,
                               public IMove,
                               public IMovingSound,
                               public IRender,
                               public IRigidBody,
                               public IShipPhysics,
                               public ISpatial,
                               public ISpatialModification
    {
    public:
        explicit EntryVehicle(EntryVehicleDef& def);
        ~EntryVehicle() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IEntryVehicle)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IMovingSound)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IRigidBody)
        KVAR_ENTITY_ACCESSORS(IShipPhysics)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IEntryVehicle: the exhaust takes the launcher's owner colour.
        void OnLaunch(Entity* launcher) override;

        // ILinearVelocity
        Vector3 GetLinearVelocity() const override { return IRigidBody::GetLinearVelocity(); }

        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;

        // IMovingSound
        Sound3D* GetMovingSound() override;

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override;
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;

        // IShipPhysics
        float GetSteeringArrivalDistance() const override { return 2.0f * GetRadius(); }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        bool HasAtmosphereEntrySound() const { return m_HasAtmosphereEntrySound; }
        bool HasSpaceTravelSound() const { return m_HasSpaceTravelSound; }
        const ExhaustParticleEffect& GetExhaust() const { return m_ExhaustEffect; }
        const ExhaustTrailEffect& GetExhaustTrail() const { return m_ExhaustTrail; }

    private:
        float GetMeshBoundingRadius() const;

        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
        ExhaustParticleEffect m_ExhaustEffect;
        ExhaustTrailEffect m_ExhaustTrail;
        Sound3D m_AtmosphereEntrySound;
        Sound3D m_SpaceTravelSound;
        bool m_HasAtmosphereEntrySound = false;
        bool m_HasSpaceTravelSound = false;
    };
}
