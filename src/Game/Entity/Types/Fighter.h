#pragma once
// The fighter entity: one craft of a squad, a small ship with hull, weapons,
// ship physics, exhaust and an engine sound, docked in its carrier until its
// squad launches it. While docked it draws no mesh and plays no sound. An
// illusion fighter is worth no experience.
//
// Its death counts a kill for the killer, starts the death explosion and
// tells its buffs (when the death is shown) and leaves its squad; the dead
// step plays the explosion and releases the fighter when it is over. A death
// whose explosion has nothing to play is released at the next dead step.
//
// Saved: "basis", the attacker, the buffs, the child link, the damage, the
// fighter, the moves, "playerIndex", the rigid body, the ship physics, the
// weapons and the death explosion. Its sync-log line is "Fighter:<sum>",
// then the move state's lines.

#include "Engine/Sound/Sound.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMovingSound.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Render/Effect/ExhaustParticleEffect.h"
#include "Game/Render/Effect/ExhaustTrailEffect.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class FighterDef;

    // The parts are laid out for the physics step, which every fighter takes
    // every tenth tick (tens of thousands of them, each a line more is memory
    // the whole machine shares): a settled fighter's step reads nine lines
    // of it. The slot starts a line (EntityPool); the owned part's player
    // shares the entity's first line; the damage part starts a line, so its
    // table pointer and death flag share one (the two plain interfaces
    // after it would otherwise push it over); the rigid body and the
    // steering's head fill three lines; the modifying part comes last,
    // for the basis (below). A part that grows moves the ones after it:
    // count the lines again then (a fighter's physics pass under callgrind).
    class Fighter final : public Entity,
                          public IPlayerOwned,
                          public IAttacker,
                          public IBuffContainer,
                          public IChild,
                          public IDamage,
                          public ICheckSum,
                          public IArchive,
                          public IFighter,
                          public IHUD,
                          public ILinearVelocity,
                          public IMesh,
                          public IMove,
                          public IMovingSound,
                          public IRender,
                          public IRigidBody,
                          public IShipPhysics,
                          public ISpatial,
                          public IUserInterface,
                          public IWeaponOwner,
                          public ISpatialModification
    {
    public:
        explicit Fighter(FighterDef& def);
        ~Fighter() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(IAttacker)
        KVAR_ENTITY_ACCESSORS(IBuffContainer)
        KVAR_ENTITY_ACCESSORS(IChild)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IDamage)
        KVAR_ENTITY_ACCESSORS(IFighter)
        KVAR_ENTITY_ACCESSORS(IHUD)
        KVAR_ENTITY_ACCESSORS(ILinearVelocity)
        KVAR_ENTITY_ACCESSORS(IMesh)
        KVAR_ENTITY_ACCESSORS(IMove)
        KVAR_ENTITY_ACCESSORS(IMovingSound)
        KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        KVAR_ENTITY_ACCESSORS(IRender)
        KVAR_ENTITY_ACCESSORS(IRigidBody)
        KVAR_ENTITY_ACCESSORS(IShipPhysics)
        KVAR_ENTITY_ACCESSORS(ISpatial)
        KVAR_ENTITY_ACCESSORS(ISpatialModification)
        KVAR_ENTITY_ACCESSORS(IUserInterface)
        KVAR_ENTITY_ACCESSORS(IWeaponOwner)

        // IArchive, ICheckSum
        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;
        void WriteCheckSumText() const override;

        // IDamage
        float GetBaseMaxHullPoints() const override;
        float GetBaseHullPointRestoreRate() const override;
        float GetBaseArmorPoints() const override;
        float GetBaseMaxShieldMitigation() const override;
        float GetExperienceForDestroying() const override;
        void OnDeath(Entity* killer) override;
        void UpdateDead(float elapsed) override;

        // ILinearVelocity
        Vector3 GetLinearVelocity() const override { return IRigidBody::GetLinearVelocity(); }

        // IMesh
        int GetMeshCategory() const override { return 2; }
        Mesh* GetMesh() const override { return m_pMesh; }
        Mesh* UpdateMeshState(CameraID::Enum cameraID) override;
        bool IsMeshVisible(CameraID::Enum cameraID) const override;

        // IMovingSound
        Sound3D* GetMovingSound() override;

        // IPlayerOwned
        void OnPlayerIndexChangeFinished() override;

        // IRender
        float GetRenderRadius() const override { return GetMeshBoundingRadius(); }
        Entity* GetOwningStar() const override { return IChild::GetStar(); }
        float GetVisibilityAlpha(CameraID::Enum) const override { return 1.0f; }

        // IShipPhysics
        float GetSteeringArrivalDistance() const override { return 2.0f * GetRadius(); }

        // ISpatial, ISpatialModification
        const GalaxyBasis& GetBasis() const override { return m_Basis; }
        float GetRadius() const override { return GetMeshBoundingRadius(); }
        GalaxyBasis& GetModifiableBasis() override { return m_Basis; }

        // IUserInterface
        float GetMinZoomDistance() const override;
        bool IsSelectableByBox(const Entity*) const override { return true; }
        Brush* GetPicture() const override;

        // IWeaponOwner
        IWeaponOwnerMeshDefData* GetWeaponPointsData() override;

        const ExplosionEffect& GetDeathExplosion() const { return m_DeathExplosion; }
        bool HasEngineSound() const { return m_HasEngineSound; }

    private:
        float GetMeshBoundingRadius() const;

        // Right after the modifying part, the last base, whose table pointer
        // the physics step reads to reach it: the two share the basis's two
        // lines.
        GalaxyBasis m_Basis;
        FighterDef* m_pDef;
        Mesh* m_pMesh = nullptr;
        ExhaustParticleEffect m_ExhaustEffect;
        ExhaustTrailEffect m_ExhaustTrail;
        ExplosionEffect m_DeathExplosion;
        Sound3D m_EngineSound;
        bool m_HasEngineSound = false;
    };
}
