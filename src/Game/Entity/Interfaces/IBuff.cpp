/*
 * Carries one buff through its life on an entity and remembers which of its definition's actions
 * have been done. Init sets the people involved and the start time; Update then does the work at
 * most once per game tick: delayed instant actions first, then periodic ones, then those that act
 * over time. Other events come in through PerformInstantActionsForTrigger, and both instant and
 * periodic actions end in PerformInstantAction. The definition is shared and only read, while
 * flags, counters and times belong to this buff. IsFinished merely answers: removing the buff is
 * left to the caller.
 */
#include "Game/Entity/Interfaces/IBuff.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffOverTimeActionParams.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"
#include "Game/Entity/Support/SyncCheckSum.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        using Trigger = InstantActionTriggerType;

        float GameSeconds() { return float(g_TimeSystem.GetGameSeconds()); }

        // Buffs hang only on entities that can carry them.
        bool CanEntityBeAttached(const Entity* entity)
        {
            return entity->GetIBuffContainerPtr() != nullptr || entity->GetICannonShellPtr() != nullptr;
        }

        // Actions that fire every time their event does, rather than until done once.
        bool IsRepeatable(Trigger::Enum trigger)
        {
            return trigger == Trigger::OnWeaponFired || trigger == Trigger::OnDamageTaken ||
                   trigger == Trigger::OnHyperspaceEnter || trigger == Trigger::OnHyperspaceExit;
        }

        // A missing entity counts as 0 in the checksum.
        uint32_t IDOf(const Entity* entity) { return entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u; }

        // Stands in where an action is not caused by damage. It is static because callers pass it
        // on by reference.
        const DamageInfo& NeutralDamageInfo()
        {
            static const BuffInstantActionParams neutral;
            return neutral.damageInfo;
        }
    }

    // The definition must not be null: Update, IsFinished and the modifier getters use it without
    // a check.
    IBuff::IBuff(Entity* buffEntity_, const IBuffDef* def_)
        : buffEntity(buffEntity_)
        , def(def_)
    {
        Reset();
    }

    // A buff has to be let go by its owner before it is destroyed. DetachEntity does not clear the
    // owner, but Reset does.
    IBuff::~IBuff() { VerifyText(owner == nullptr, u"owner == NULL"); }

    // Brings the state back to that of a buff nobody has cast. buffEntity and def stay, so Init
    // can fill the same object again.
    void IBuff::Reset()
    {
        fightersKilled = 0;
        damageRecorded = 0.0f;
        hasPhysicsValues = false;
        physicsRotationAxis = Vector3(0.0f, 1.0f, 0.0f);
        physicsVelocity = Vector3(0.0f, 0.0f, 0.0f);
        physicsAngularSpeed = 0.0f;
        firstSpawner = nullptr;
        firstSpawnerPlayerOwner = nullptr;
        lastSpawner = nullptr;
        owner = nullptr;
        playerOwnerOnSpawn = nullptr;
        target = nullptr;
        // Stands for no level; the periodic actions read their tables at level 0 in that case.
        level = -1;
        range = 0.0f;
        startTime = 0.0f;
        startedThisFrame = false;
        // A value no ordinary tick is expected to have, so the first Update isn't mistaken for a
        // repeat within the same tick.
        lastUpdateTick = 0xFFFFFFFFu;
        hasEnteredHyperspace = false;
        hasExitedHyperspace = false;
        hasUsedAbility = false;
        hullDamageTaken = 0.0f;
        shieldDamageTaken = 0.0f;
        for (int i = 0; i < MAX_INSTANT_ACTIONS; ++i)
        {
            didInstantAction[i] = false;
        }
        for (int i = 0; i < MAX_PERIODIC_ACTIONS; ++i)
        {
            periodicActionCount[i] = 0;
        }
    }

    // Starts from a clean state, so nothing of an earlier use carries over. The checks report
    // unsuitable entities, but the values are stored all the same.
    void IBuff::Init(Entity* firstSpawner_, Entity* firstSpawnerPlayerOwner_, Entity* lastSpawner_, Entity* owner_,
                     Entity* target_, int level_, float range_, float startDelay)
    {
        Reset();
        VerifyText(owner_ != nullptr, u"_owner != NULL");
        VerifyText(firstSpawner_ == nullptr || CanEntityBeAttached(firstSpawner_),
                   u"_firstSpawner == NULL || CanEntityBeAttached(_firstSpawner)");
        VerifyText(lastSpawner_ == nullptr || CanEntityBeAttached(lastSpawner_),
                   u"_lastSpawner == NULL || CanEntityBeAttached(_lastSpawner)");
        VerifyText(target_ == nullptr || CanEntityBeAttached(target_), u"_target == NULL || CanEntityBeAttached(_target)");
        firstSpawner = firstSpawner_;
        firstSpawnerPlayerOwner = firstSpawnerPlayerOwner_;
        lastSpawner = lastSpawner_;
        owner = owner_;
        target = target_;
        level = level_;
        range = range_;
        // Remembers who owned the carrier at this moment, as its ownership may change while the
        // buff lasts.
        playerOwnerOnSpawn = owner_ != nullptr ? IPlayerOwned::GetEntityPlayerOwner(owner_) : nullptr;
        // A delay puts the start in the future: at second 100 with a delay of 2 the start is 102,
        // and at 101 the elapsed time is -1, so IsStarted still says no.
        startTime = GameSeconds() + startDelay;
        startedThisFrame = false;
    }

    float IBuff::GetElapsedTime() const { return GameSeconds() - startTime; }

    bool IBuff::IsStarted() const { return GetElapsedTime() >= 0.0f; }

    // Sets startedNow to true on the first update after the start and otherwise leaves it alone,
    // so the caller must pass it in as false. Before the start nothing happens, not even the tick
    // is noted.
    void IBuff::Update(float timeStep, bool& startedNow)
    {
        if (!IsStarted())
        {
            return;
        }
        const uint32_t tick = uint32_t(g_TimeSystem.GetGameTimeTick());
        // A second call within the same tick does nothing; without this the over-time actions
        // would apply their time step twice.
        if (lastUpdateTick == tick)
        {
            return;
        }
        lastUpdateTick = tick;
        // Only shown: a persistent effect lives while its holder renews it.
        effectReference.KeepAlive();
        if (!startedThisFrame)
        {
            startedThisFrame = true;
            startedNow = true;
        }
        // Asked on each update, since PassesTriggerTest gets the elapsed time and decides whether
        // the delay is over. Once such an action is done, its flag keeps it from firing again.
        PerformInstantActionsForTrigger(Trigger::OnDelay);
        // The definition holds no more periodic actions than there are counters.
        const int periodicCount = def->periodicActions.Size();
        for (int i = 0; i < periodicCount && i < MAX_PERIODIC_ACTIONS; ++i)
        {
            // Each action fires at most once per update. If several intervals passed in one long
            // step, the missed firings are made up one by one in the following updates.
            if (PerformPeriodicAction(def->periodicActions[i], periodicActionCount[i]))
            {
                ++periodicActionCount[i];
            }
        }
        BuffOverTimeActionParams params;
        params.owner = owner;
        params.firstSpawner = firstSpawner;
        params.firstSpawnerPlayerOwner = firstSpawnerPlayerOwner;
        params.lastSpawner = lastSpawner;
        params.target = target;
        params.buff = buffEntity;
        params.level = level;
        // No time has been spent under the buff on its first update, so the over-time actions get
        // a step of 0 there.
        params.timeStep = startedNow ? 0.0f : timeStep;
        for (int i = 0; i < def->overTimeActions.Size(); ++i)
        {
            def->overTimeActions[i].Perform(params);
        }
    }

    // One condition that is met is enough. With an empty list the buff does not finish by this
    // test.
    bool IBuff::IsFinished() const
    {
        for (int i = 0; i < def->finishConditions.Size(); ++i)
        {
            if (def->finishConditions[i].IsMet(*this))
            {
                return true;
            }
        }
        return false;
    }

    // Forgets an entity that is going away. The tests are separate because one entity can hold
    // several roles, as when a unit casts a buff on itself. The owner is not handled here.
    void IBuff::DetachEntity(const Entity* entity)
    {
        VerifyText(entity != nullptr && CanEntityBeAttached(entity), u"CanEntityBeAttached(entity)");
        if (firstSpawner == entity)
        {
            firstSpawner = nullptr;
        }
        if (lastSpawner == entity)
        {
            lastSpawner = nullptr;
        }
        if (target == entity)
        {
            target = nullptr;
        }
    }

    // For triggers that bring no details of their own: the actions aim at the buff's target, and
    // -1 fills the numbers that don't apply.
    void IBuff::PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger)
    {
        PerformInstantActionsForTrigger(trigger, target, WeaponClassType::Invalid, -1.0f, nullptr, -1.0f, -1.0f,
                                        -1.0f, false, NeutralDamageInfo());
    }

    // For events with their own target, weapon class and value, but no damage to report.
    void IBuff::PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger, Entity* actionTarget,
                                                WeaponClassType::Enum weaponClass, float value)
    {
        PerformInstantActionsForTrigger(trigger, actionTarget, weaponClass, value, nullptr, -1.0f, -1.0f, -1.0f,
                                        false, NeutralDamageInfo());
    }

    // The full form, which the two shorter ones end in. It goes through the actions in the
    // definition's order and runs those that wait for this trigger.
    void IBuff::PerformInstantActionsForTrigger(InstantActionTriggerType::Enum trigger, Entity* actionTarget,
                                                WeaponClassType::Enum weaponClass, float value, Entity* damageDealer,
                                                float hullDamage, float shieldDamage, float totalDamage,
                                                bool canPropagate, const DamageInfo& damageInfo)
    {
        // The definition holds no more instant actions than there are flags.
        const int count = def->instantActions.Size();
        for (int i = 0; i < count && i < MAX_INSTANT_ACTIONS; ++i)
        {
            const BuffInstantAction& action = def->instantActions[i];
            // An action done before is passed over, unless its trigger is one that repeats.
            if (didInstantAction[i] && !IsRepeatable(action.instantActionTriggerType))
            {
                continue;
            }
            // The trigger is compared first, so an action waiting for another event is neither run
            // nor allowed a random draw. An action that fails its test keeps the flag false and
            // gets another chance at the next such event. For repeatable actions the flag just
            // tells the outcome of the latest call, and any other trigger sets it back to false.
            didInstantAction[i] = action.instantActionTriggerType == trigger &&
                                  PerformInstantAction(action, actionTarget, weaponClass, value, damageDealer,
                                                       hullDamage, shieldDamage, totalDamage, canPropagate, damageInfo);
        }
    }

    // Returns whether the action counts as done, which is not quite the same as whether it had an
    // effect.
    bool IBuff::PerformInstantAction(const BuffInstantAction& action, Entity* actionTarget,
                                     WeaponClassType::Enum weaponClass, float value, Entity* damageDealer,
                                     float hullDamage, float shieldDamage, float totalDamage, bool canPropagate,
                                     const DamageInfo& damageInfo)
    {
        // A single-target action whose target is gone counts as done, so it is not retried.
        if (action.GetTargetting() == BuffInstantActionTargetting::SingleTarget && actionTarget == nullptr)
        {
            return true;
        }
        // May draw from the deterministic stream, so machines stay in step only if they reach this
        // call equally often and in the same order.
        if (!action.PassesTriggerTest(level, GetElapsedTime(), weaponClass, g_Core.GetDeterministicRandomStream()))
        {
            return false;
        }
        BuffInstantActionParams params;
        params.buff = buffEntity;
        params.owner = owner;
        params.firstSpawner = firstSpawner;
        params.firstSpawnerPlayerOwner = firstSpawnerPlayerOwner;
        params.lastSpawner = lastSpawner;
        params.target = actionTarget;
        params.level = level;
        params.value = value;
        params.damageDealer = damageDealer;
        params.hullDamage = hullDamage;
        params.shieldDamage = shieldDamage;
        params.totalDamage = totalDamage;
        params.canPropagate = canPropagate;
        params.damageInfo = damageInfo;
        // The effect reference is handed along so that an action can tie a lasting effect to this
        // buff; Update keeps it alive from then on.
        PerformBuffInstantAction(params, action, effectReference);
        return true;
    }

    // Count is the number of firings so far, and the next is due at count times the interval after
    // the start. With an interval of 2 seconds and a limit of 3, the firings come due at 0, 2 and
    // 4 seconds, then stop. An interval of 0 fires on each update.
    bool IBuff::PerformPeriodicAction(const BuffPeriodicAction& action, unsigned int count)
    {
        if (action.actionCountType == ActionCountType::Finite)
        {
            const float limit = action.actionCount.GetValue(level < 0 ? 0 : level);
            // The limit is cut to a whole number, so a table value of 3.7 allows 3 firings.
            if (double(count) >= double(int(limit)))
            {
                return false;
            }
        }
        const float interval = action.actionIntervalTime.GetValue(level < 0 ? 0 : level);
        if (!(float(count) * interval <= GetElapsedTime()))
        {
            return false;
        }
        // The result is ignored on purpose of the count: a firing whose chance test fails, or
        // whose target is gone, still uses up its turn. Propagation is allowed here, unlike in the
        // two short trigger forms.
        PerformInstantAction(action.instantAction, target, WeaponClassType::Invalid, -1.0f, nullptr, -1.0f, -1.0f,
                             -1.0f, true, NeutralDamageInfo());
        return true;
    }

    // Looks at the definition alone, so it can say yes during the start delay, while
    // GetFloatModifierValue still gives 0.
    bool IBuff::HasFloatModifier(BuffEntityModifierType::Enum type) const
    {
        return std::any_of(def->entityModifiers.begin(), def->entityModifiers.end(),
                           [type](const BuffEntityModifier& modifier) { return modifier.buffEntityModifierType == type; });
    }

    // Unlike the float question above, this one waits for the start, because there is no separate
    // value getter to hold the effect back.
    bool IBuff::HasBoolModifier(BuffEntityBoolModifierType::Enum type) const
    {
        return IsStarted() &&
               std::find(def->entityBoolModifiers.begin(), def->entityBoolModifiers.end(), type) !=
                   def->entityBoolModifiers.end();
    }

    // Tells whether the definition has such an action at all, regardless of whether it has already
    // been done.
    bool IBuff::HasInstantActionTrigger(InstantActionTriggerType::Enum trigger) const
    {
        return std::any_of(def->instantActions.begin(), def->instantActions.end(),
                           [trigger](const BuffInstantAction& action)
                           { return action.instantActionTriggerType == trigger; });
    }

    // Adds up each entry of the type, as a definition may list it more than once: 0.1 and 0.15
    // give 0.25. A type that isn't listed gives 0.
    float IBuff::GetFloatModifierValue(BuffEntityModifierType::Enum type) const
    {
        if (!IsStarted())
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < def->entityModifiers.Size(); ++i)
        {
            if (def->entityModifiers[i].buffEntityModifierType == type)
            {
                sum += def->entityModifiers[i].value.GetValue(level);
            }
        }
        return sum;
    }

    // Unlike the modifier sum, this does not filter by type; each action is asked and answers for
    // the type itself.
    float IBuff::GetInstantActionValue(int valueType) const
    {
        if (!IsStarted())
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < def->instantActions.Size(); ++i)
        {
            sum += def->instantActions[i].GetValue(BuffInstantActionValueType::Enum(valueType), level);
        }
        return sum;
    }

    float IBuff::GetOverTimeActionValue(int valueType) const
    {
        if (!IsStarted())
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < def->overTimeActions.Size(); ++i)
        {
            sum += def->overTimeActions[i].GetValue(BuffOverTimeActionValueType::Enum(valueType), level);
        }
        return sum;
    }

    // Stores a motion for the owner's physics. The flag is needed because the values alone can't
    // tell a motion of zero from none having been set.
    void IBuff::SetPhysicsValues(const Vector3& rotationAxis, const Vector3& velocity, float angularSpeed)
    {
        hasPhysicsValues = true;
        // Its owner's physics steps look for such a buff from now on.
        if (owner != nullptr)
        {
            owner->MarkMotionBuff();
        }
        physicsRotationAxis = rotationAxis;
        physicsVelocity = velocity;
        physicsAngularSpeed = angularSpeed;
    }

    // An index out of range is reported and answered with false; the && keeps the array from being
    // read in that case.
    bool IBuff::DidInstantAction(int index) const
    {
        return Verify(index >= 0 && index < MAX_INSTANT_ACTIONS) && didInstantAction[index];
    }

    unsigned int IBuff::GetPeriodicActionCount(int index) const
    {
        return Verify(index >= 0 && index < MAX_PERIODIC_ACTIONS) ? periodicActionCount[index] : 0u;
    }

    // The key list for both directions. The definition and the effect reference are not stored, so
    // a buff must be built with its definition before it is loaded.
    template <class IO>
    void IBuff::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"firstSpawner", firstSpawner);
        TransferEntityPtr(io, u"firstSpawnerPlayerOwner", firstSpawnerPlayerOwner);
        TransferEntityPtr(io, u"lastSpawner", lastSpawner);
        TransferEntityPtr(io, u"owner", owner);
        TransferEntityPtr(io, u"playerOwnerOnSpawn", playerOwnerOnSpawn);
        TransferEntityPtr(io, u"target", target);
        // Unsigned in the file: -1 (no level) is stored as 4294967295.
        unsigned int storedLevel = unsigned(level);
        io.UnsignedInt(u"level", storedLevel);
        // Turns 4294967295 back into -1 on loading; on saving it puts back the value that was
        // there. The tick and the kill count below go through a local in the same way.
        level = int(storedLevel);
        io.Float(u"range", range);
        io.Float(u"startTime", startTime);
        io.Bool(u"startedThisFrame", startedThisFrame);
        unsigned int storedTick = lastUpdateTick;
        io.UnsignedInt(u"lastUpdateTick", storedTick);
        lastUpdateTick = storedTick;
        io.Bool(u"hasEnteredHyperspace", hasEnteredHyperspace);
        io.Bool(u"hasExitedHyperspace", hasExitedHyperspace);
        io.Bool(u"hasUsedAbility", hasUsedAbility);
        io.Float(u"hullDamageTaken", hullDamageTaken);
        io.Float(u"shieldDamageTaken", shieldDamageTaken);
        unsigned int storedKills = fightersKilled;
        io.UnsignedInt(u"fightersKilled", storedKills);
        fightersKilled = storedKills;
        io.Float(u"damageRecorded", damageRecorded);
        io.Bool(u"hasPhysicsValues", hasPhysicsValues);
        io.Vector3(u"physicsRotationAxis", physicsRotationAxis);
        io.Vector3(u"physicsVelocity", physicsVelocity);
        io.Float(u"physicsAngularSpeed", physicsAngularSpeed);
        FixedString<32> label;
        // Writes each slot, not just those the definition uses, so the number of keys is fixed:
        // didInstantAction:0, didInstantAction:1 and so on. Changing MAX_INSTANT_ACTIONS or
        // MAX_PERIODIC_ACTIONS therefore changes the saved format.
        for (int i = 0; i < MAX_INSTANT_ACTIONS; ++i)
        {
            String::Format(label, u"didInstantAction:%d", i);
            io.Bool(label.Get(), didInstantAction[i]);
        }
        for (int i = 0; i < MAX_PERIODIC_ACTIONS; ++i)
        {
            String::Format(label, u"periodicActionCount:%d", i);
            io.UnsignedInt(label.Get(), periodicActionCount[i]);
        }
    }

    void IBuff::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBuff::Save(Archive& archive) const
    {
        // Writing changes nothing; the key list is shared with Load.
        ArchiveWriter io{archive};
        const_cast<IBuff*>(this)->Transfer(io);
    }

    // Sums the same state that Transfer stores, so a field added there belongs here too if
    // machines have to agree on it. Effects are left out, being local to the view.
    uint32_t IBuff::GetCheckSum() const
    {
        uint32_t sum = IDOf(firstSpawner) + IDOf(firstSpawnerPlayerOwner) + IDOf(lastSpawner) + IDOf(owner) +
                       IDOf(playerOwnerOnSpawn) + IDOf(target);
        sum += CalculateCheckSum(range) + CalculateCheckSum(startTime) + CalculateCheckSum(hullDamageTaken) +
               CalculateCheckSum(shieldDamageTaken) + CalculateCheckSum(damageRecorded) +
               CalculateCheckSum(physicsAngularSpeed);
        sum += CalculateVector3CheckSum(physicsRotationAxis) + CalculateVector3CheckSum(physicsVelocity);
        sum += (hasUsedAbility ? 1u : 0u) + (hasExitedHyperspace ? 1u : 0u) + (hasEnteredHyperspace ? 1u : 0u) +
               (startedThisFrame ? 1u : 0u) + (hasPhysicsValues ? 1u : 0u);
        // The sum wraps on overflow as unsigned numbers do; a level of -1 adds 4294967295, which
        // amounts to subtracting 1.
        sum += lastUpdateTick + uint32_t(level) + fightersKilled;
        for (int i = 0; i < MAX_INSTANT_ACTIONS; ++i)
        {
            sum += didInstantAction[i] ? 1u : 0u;
        }
        for (int i = 0; i < MAX_PERIODIC_ACTIONS; ++i)
        {
            sum += periodicActionCount[i];
        }
        return sum;
    }
}
