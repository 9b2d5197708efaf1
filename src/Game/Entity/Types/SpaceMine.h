#pragma once
// The space mine entity: a small armed unit laid in a gravity well, with
// hull, shield, antimatter, abilities and buffs; it arms after its delay and
// follows targets (ISpaceMine). Mines of one definition and owner group
// together in the empire window.
//
// Its death tells its buffs in every case and starts the death explosion
// when the death is shown; it counts no statistics. The dead step plays the
// explosion and releases the mine when it is over; a death whose explosion
// has nothing to play is released at the next dead step.
//
// Saved: "Basis", the abilities, "CurrentAntiMatter", the buffs, the child
// link, the damage, the empire window, the moves, "OrbitVelocity", the
// orders, "playerIndex", the rigid body, the scuttle state, the ship
// physics, "remainingActivationDelay" and the death explosion. Its sync-log
// line is "Ba=..., AC=..., ... SpM=...".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbiter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUnitSound.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/FlairEffects.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/MeshVisibilityHelper.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class SpaceMineDef;

    class SpaceMine final : public Entity,
                            public IAbilityContainer,
                            public IAntiMatterPool,
                            public IArchive,
                            public IBuffContainer,
                            public IChild,
                            public ICheckSum,
                            public IDamage,
                            public IEmpireWindow,
                            public IHUD,
                            public ILinearVelocity,
                            public IMainViewIcon,
                            public IMesh,
                            public IMove,
                            public IOrbiter,
                            public IOrder,
                            public IPlayerOwned,
                            public IRender,
                            public IRigidBody,
                            public IScuttle,
                            public IShipPhysics,
                            public ISpaceMine,
                            public ISpatial,
                            public ISpatialModification,
                            public IUnitSound,
                            public IUserInterface
    {
    public:
        explicit SpaceMine(SpaceMineDef& def);
        ~SpaceMine() override;
        KVAR_ENTITY_ACCESSORS(IAbilityContainer)
        KVAR_ENTITY_ACCESSORS(IAntiMatterPool)
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IDamage)
        KVAR_ENTITY_ACCESSORS(IEmpireWindow)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMainViewIcon)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IOrbiter)
        KVAR_ENTITY_ACCESSORS(IOrder)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IRigidBody)
        KVAR_ENTITY_ACCESSORS(IScuttle)
        KVAR_ENTITY_ACCESSORS(IShipPhysics)
        KVAR_ENTITY_ACCESSORS(ISpaceMine)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IUnitSound)
        KVAR_ENTITY_ACCESSORS(IUserInterface)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        // The empire window part saves through its own const Save.
        using IEmpireWindow::Save;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;
        // One list of terms gives the checksum and the labelled sync line.
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;

        // IAntiMatterPool
        float GetBaseMaxAntiMatter() const override;
        float GetBaseAntiMatterRestoreRate() const override;
        bool CanRestoreAntiMatter() const override { return CanRegenerate(); }

        // IDamage
        bool CanRegenerate() const override;
        float GetBaseMaxHullPoints() const override;
        float GetBaseMaxShieldPoints() const override;
        float GetBaseHullPointRestoreRate() const override;
        float GetBaseShieldPointRestoreRate() const override;
        float GetBaseArmorPoints() const override;
        float GetBaseMaxShieldMitigation() const override;
        float GetExperienceForDestroying() const override;
        void OnDeath(Entity* killer) override;
        void UpdateDead(float elapsed) override;

        // IEmpireWindow
        bool CanGroupWith(const Entity* other) const override;
        bool IsListed() const override { return !IsDead(); }
        int GetEmpireWindowCategory() const override { return 1; }
        Color GetOwnerColor(float alpha) const override;

        // ILinearVelocity: a mine never reports a velocity.
        Vector3 GetLinearVelocity() const override { return Vector3(0.0f, 0.0f, 0.0f); }

        // IMainViewIcon
        bool IsIconVisible(CameraID::Enum cameraID) override;
        void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) override;
        void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) override;

        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;

        // IOrbiter
        bool IsAffectedByGravity() const override { return false; }

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum cameraID) const override;

        // IScuttle
        std::u16string GetScuttleDisplayName() const override;
        float GetBaseScuttleTime() const override;

        // IShipPhysics
        float GetSteeringArrivalDistance() const override { return 0.25f * GetRadius(); }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        Brush* GetPicture() const override;

        const ExplosionEffect& GetDeathExplosion() const { return m_DeathExplosion; }
        const FlairEffects<1>& GetFlair() const { return m_Flair; }

    private:
        float GetMeshBoundingRadius() const;

        SpaceMineDef* m_pDef;
        GalaxyBasis m_Basis;
        Mesh* m_pMesh = nullptr;
        // Asked from the const visibility test; a view-side cache.
        mutable MeshVisibilityHelper::Cache m_MeshVisibility;
        FlairEffects<1> m_Flair;
        ExplosionEffect m_DeathExplosion;
    };
}
