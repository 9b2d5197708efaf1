#pragma once
// The running state of one buff: who spawned it, whom it sits on and aims
// at, its level and range, when it starts, what happened to its owner while
// it ran, the physics values it may impose, which instant actions it has
// performed and how often each periodic action ran.
//
// The owner's buff container drives it: Init when applied, Update once per
// buff tick (one started update per game tick at most), the triggers when
// the owner's events fire, IsFinished after each update. A buff waiting for
// its start time does nothing and reports no modifier or value (only
// HasFloatModifier answers, for the stacking and the container's queries).
// The owner is cleared by the container before the buff entity is released.
//
// Game draws (trigger chances) come from Core's deterministic stream in
// action order. The state has room for five instant actions and two
// periodic actions, as many as a definition holds.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/BuffEntityBoolModifierType.h"
#include "Game/Entity/Support/BuffEntityModifierType.h"
#include "Game/Entity/Support/InstantActionTriggerType.h"
#include "Game/Entity/Support/WeaponClassType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class DamageInfo;
    class Entity;
    struct BuffInstantAction;
    struct BuffPeriodicAction;
    struct IBuffDef;

    class IBuff
    {
    public:
        static constexpr int MAX_INSTANT_ACTIONS = 5;
        static constexpr int MAX_PERIODIC_ACTIONS = 2;

        IBuff(Entity* buffEntity, const IBuffDef* def);
        virtual ~IBuff();
        IBuff(const IBuff&) = delete;
        IBuff& operator=(const IBuff&) = delete;

        void Reset();
        void Init(Entity* firstSpawner, Entity* firstSpawnerPlayerOwner, Entity* lastSpawner, Entity* owner,
                  Entity* target, int level, float range, float startDelay);

        // The game time has reached the start time.
        bool IsStarted() const;
        // startedNow is set when this update is the buff's first started one.
        void Update(float timeStep, bool& startedNow);
        bool IsFinished() const;
        // The entity is released: no spawner or target points at it any more.
        void DetachEntity(const Entity* entity);
        // The container lets go of the buff (replaced, removed, owner going).
        void ClearOwner() { owner = nullptr; }
        // The persistent effects its actions started wind down and are let go of.
        void StopEffect() { effectReference.Stop(); }
        BuffReferenceToEffect& GetEffectReference() { return effectReference; }

        void PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger);
        void PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger, Entity* actionTarget,
                                             WeaponClassType::Enum weaponClass, float value);
        void PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger, Entity* actionTarget,
                                             WeaponClassType::Enum weaponClass, float value, Entity* damageDealer,
                                             float hullDamage, float shieldDamage, float totalDamage,
                                             bool canPropagate, const DamageInfo& damageInfo);
        // True when the action counts as done.
        bool PerformInstantAction(const BuffInstantAction& action, Entity* actionTarget,
                                  WeaponClassType::Enum weaponClass, float value, Entity* damageDealer,
                                  float hullDamage, float shieldDamage, float totalDamage, bool canPropagate,
                                  const DamageInfo& damageInfo);
        // True when the action's next interval had come (the caller counts it).
        bool PerformPeriodicAction(const BuffPeriodicAction& action, unsigned int count);

        bool HasFloatModifier(BuffEntityModifierType::Enum type) const;
        bool HasBoolModifier(BuffEntityBoolModifierType::Enum type) const;
        bool HasInstantActionTrigger(InstantActionTriggerType::Enum trigger) const;
        float GetFloatModifierValue(BuffEntityModifierType::Enum type) const;
        float GetInstantActionValue(int valueType) const;
        float GetOverTimeActionValue(int valueType) const;

        // The owner's events.
        void OnAbilityUsed() { hasUsedAbility = true; }
        void OnHyperspaceEnter() { hasEnteredHyperspace = true; }
        void OnHyperspaceExit() { hasExitedHyperspace = true; }
        void AddDamageTaken(float hull, float shield)
        {
            hullDamageTaken += hull;
            shieldDamageTaken += shield;
        }
        // The buff's own actions.
        void AddFightersKilled(unsigned int count) { fightersKilled += count; }
        void AddDamageRecorded(float damage) { damageRecorded += damage; }
        void SetPhysicsValues(const Vector3& rotationAxis, const Vector3& velocity, float angularSpeed);

        const IBuffDef& GetBuffDef() const { return *def; }
        // NULL for a stand-in built without its definition part.
        const IBuffDef* GetBuffDefPtr() const { return def; }
        Entity* GetBuffEntity() const { return buffEntity; }
        Entity* GetFirstSpawner() const { return firstSpawner; }
        Entity* GetFirstSpawnerPlayerOwner() const { return firstSpawnerPlayerOwner; }
        Entity* GetLastSpawner() const { return lastSpawner; }
        Entity* GetOwner() const { return owner; }
        Entity* GetPlayerOwnerOnSpawn() const { return playerOwnerOnSpawn; }
        Entity* GetTarget() const { return target; }
        int GetLevel() const { return level; }
        float GetRange() const { return range; }
        float GetStartTime() const { return startTime; }
        // The current game time minus the start time.
        float GetElapsedTime() const;
        bool HasEnteredHyperspace() const { return hasEnteredHyperspace; }
        bool HasExitedHyperspace() const { return hasExitedHyperspace; }
        bool HasUsedAbility() const { return hasUsedAbility; }
        float GetHullDamageTaken() const { return hullDamageTaken; }
        float GetShieldDamageTaken() const { return shieldDamageTaken; }
        unsigned int GetFightersKilled() const { return fightersKilled; }
        float GetDamageRecorded() const { return damageRecorded; }
        bool HasPhysicsValues() const { return hasPhysicsValues; }
        const Vector3& GetPhysicsRotationAxis() const { return physicsRotationAxis; }
        const Vector3& GetPhysicsVelocity() const { return physicsVelocity; }
        float GetPhysicsAngularSpeed() const { return physicsAngularSpeed; }
        bool DidInstantAction(int index) const;
        unsigned int GetPeriodicActionCount(int index) const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);

        uint32_t fightersKilled;
        float damageRecorded;
        bool hasPhysicsValues;
        Vector3 physicsRotationAxis;
        Vector3 physicsVelocity;
        float physicsAngularSpeed;
        Entity* buffEntity;
        const IBuffDef* def;
        Entity* firstSpawner;
        Entity* firstSpawnerPlayerOwner;
        Entity* lastSpawner;
        Entity* owner;
        Entity* playerOwnerOnSpawn;
        Entity* target;
        int level;
        float range;
        float startTime;
        bool startedThisFrame;
        uint32_t lastUpdateTick;
        bool hasEnteredHyperspace;
        bool hasExitedHyperspace;
        bool hasUsedAbility;
        float hullDamageTaken;
        float shieldDamageTaken;
        FixedArray<bool, MAX_INSTANT_ACTIONS> didInstantAction;
        FixedArray<unsigned int, MAX_PERIODIC_ACTIONS> periodicActionCount;
        // Not saved, untouched by Reset.
        BuffReferenceToEffect effectReference;
    };
}
