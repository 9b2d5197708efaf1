/*
 * Archives a buff's finish condition and decides whether a given buff meets it. The type is
 * transferred first and selects which other values follow. IsMet uses the same type as an index
 * into TESTS and calls the function found there with the condition and the buff. The tests keep no
 * state of their own: they compare what the buff has recorded, or the present state of its owner,
 * target and spawners, with the condition's values. Each test decides for itself whether a missing
 * entity or component meets the condition.
 */
#include "Game/Entity/Support/BuffFinishCondition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Player/IPlayer.h"

#include <cmath>

namespace Kvar
{
    // Only the values of the chosen kind are transferred; fields of other kinds keep what they
    // held before. A kind that gains a value needs a case here, or the value is neither read nor
    // written.
    template <class IO>
    void BuffFinishCondition::Transfer(IO& io)
    {
        using Type = BuffFinishConditionType;
        io.Enum(u"finishConditionType", finishConditionType);
        switch (finishConditionType)
        {
        case Type::TimeElapsed:
            io.Object(u"time", time);
            break;
        case Type::DamageTaken:
            io.Object(u"damageNeeded", damageNeeded);
            io.Enum(u"typeOfDamageNeeded", typeOfDamageNeeded);
            break;
        case Type::FightersKilled:
            io.Object(u"fightersKilled", fightersKilled);
            break;
        // Both kinds share one key; they differ only in which spawner is searched for the buff.
        case Type::FirstSpawnerNoLongerHasBuff:
        case Type::LastSpawnerNoLongerHasBuff:
            io.SingleLine(u"buffTypeToQuery", buffTypeToQuery);
            break;
        case Type::ResearchNotMet:
            io.Object(u"researchPrerequisites", researchPrerequisites);
            break;
        default:
            // A condition of no type has no keys after its type, in either direction.
            if constexpr (IO::IS_READING)
            {
                // Kinds without values also reach this default branch, so the range check
                // separates them from a type that names nothing. Such a type is reported but kept,
                // and IsMet later refuses it.
                if (finishConditionType < 0 || finishConditionType >= Type::EnumSize)
                {
                    ArchiveValueReport::Report(io.GetArchive(), u"finishConditionType",
                                               u"Buff finish condition type names no condition (kept as read).");
                }
            }
            break;
        }
    }

    void BuffFinishCondition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffFinishCondition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    namespace
    {
        using Condition = BuffFinishConditionType;
        using Test = bool (*)(const BuffFinishCondition& condition, const IBuff& buff);

        // Level tables are read at level 0 when the buff's level is negative, so a level of -1
        // gives the first level's values.
        int LevelOf(const IBuff& buff) { return buff.GetLevel() < 0 ? 0 : buff.GetLevel(); }

        bool AllOnDelayInstantActionsDone(const BuffFinishCondition&, const IBuff& buff)
        {
            const IBuffDef& def = buff.GetBuffDef();
            // The second bound keeps the index below the number of actions a buff can answer for;
            // definitions past it are ignored.
            for (int i = 0; i < def.instantActions.Size() && i < IBuff::MAX_INSTANT_ACTIONS; ++i)
            {
                // Actions with another trigger are skipped. A buff with no OnDelay action
                // therefore meets the condition at once.
                if (def.instantActions[i].instantActionTriggerType == InstantActionTriggerType::OnDelay &&
                    !buff.DidInstantAction(i))
                {
                    return false;
                }
            }
            return true;
        }

        bool AllPeriodicActionsDone(const BuffFinishCondition&, const IBuff& buff)
        {
            const IBuffDef& def = buff.GetBuffDef();
            for (int i = 0; i < def.periodicActions.Size() && i < IBuff::MAX_PERIODIC_ACTIONS; ++i)
            {
                // The count is cut to a whole number: a table value of 2.9 asks for 2 runs, and
                // 0.5 asks for none, so that action counts as done from the start.
                const int count = int(def.periodicActions[i].actionCount.GetValue(LevelOf(buff)));
                if (double(buff.GetPeriodicActionCount(i)) < double(count))
                {
                    return false;
                }
            }
            return true;
        }

        // An owner without a pool has nothing to run out of: the buff goes on.
        bool AntiMatterDepleted(const BuffFinishCondition&, const IBuff& buff)
        {
            const Entity* owner = buff.GetOwner();
            const IAntiMatterPool* pool = owner != nullptr ? owner->GetIAntiMatterPoolPtr() : nullptr;
            // Depleted means 5 or less, not zero: a pool at 5.0 meets the condition and one at 5.1
            // does not.
            return pool != nullptr && pool->GetAntiMatter() <= 5.0f;
        }

        bool TimeElapsed(const BuffFinishCondition& condition, const IBuff& buff)
        {
            // Reaching the time is enough: a time of 10 is met at exactly 10, and a time of 0 is
            // met on the first test.
            return buff.GetElapsedTime() >= condition.time.GetValue(LevelOf(buff));
        }

        bool DamageTaken(const BuffFinishCondition& condition, const IBuff& buff)
        {
            // The damage must exceed this amount. With 100 needed from both kinds, 60 hull and 40
            // shield damage do not meet it, but 61 and 40 do. With 0 needed, some damage must
            // still have been taken.
            const float needed = condition.damageNeeded.GetValue(LevelOf(buff));
            switch (condition.typeOfDamageNeeded)
            {
            case DamageAffectType::AFFECTS_ONLY_HULL: return buff.GetHullDamageTaken() > needed;
            case DamageAffectType::AFFECTS_ONLY_SHIELDS: return buff.GetShieldDamageTaken() > needed;
            case DamageAffectType::AFFECTS_SHIELDS_AND_HULL:
                return buff.GetHullDamageTaken() + buff.GetShieldDamageTaken() > needed;
            default: VerifyText(false, u"false"); return false;
            }
        }

        bool OutOfRange(const BuffFinishCondition&, const IBuff& buff)
        {
            const Entity* lastSpawner = buff.GetLastSpawner();
            const Entity* owner = buff.GetOwner();
            // Without both entities and their positions no distance can be measured, and the buff
            // counts as out of range.
            if (lastSpawner == nullptr || owner == nullptr || lastSpawner->GetISpatialPtr() == nullptr ||
                owner->GetISpatialPtr() == nullptr)
            {
                return true;
            }
            // The limit itself is outside: with a range of 1000, a distance of exactly 1000 meets
            // the condition.
            return GetEntityDistance(*owner, *lastSpawner, true) >= buff.GetRange();
        }

        bool FightersKilled(const BuffFinishCondition& condition, const IBuff& buff)
        {
            const float needed = condition.fightersKilled.GetValue(LevelOf(buff));
            // Fractions are dropped from the needed number, so 2.9 is met by 2 kills and 0.5 is
            // met with no kill at all.
            return double(buff.GetFightersKilled()) >= std::floor(double(needed));
        }

        // A spawner that is gone, or that cannot hold buffs, counts as no longer having the buff.
        // This lets a buff tied to its spawner finish when that spawner disappears.
        bool SpawnerNoLongerHasBuff(const BuffFinishCondition& condition, const Entity* spawner)
        {
            const IBuffContainer* container = spawner != nullptr ? spawner->GetIBuffContainerPtr() : nullptr;
            return container == nullptr || container->GetBuffOfType(condition.buffTypeToQuery) == nullptr;
        }

        bool FirstSpawnerNoLongerHasBuff(const BuffFinishCondition& condition, const IBuff& buff)
        {
            return SpawnerNoLongerHasBuff(condition, buff.GetFirstSpawner());
        }

        bool LastSpawnerNoLongerHasBuff(const BuffFinishCondition& condition, const IBuff& buff)
        {
            return SpawnerNoLongerHasBuff(condition, buff.GetLastSpawner());
        }

        bool OwnerChanged(const BuffFinishCondition&, const IBuff& buff)
        {
            // Compares the present owner with the one recorded at spawn. An entity that changes
            // hands and returns to its first player between two tests does not meet the condition.
            return IPlayerOwned::GetEntityPlayerOwner(buff.GetOwner()) != buff.GetPlayerOwnerOnSpawn();
        }

        bool OwnerIsFriendlyToFirstSpawner(const BuffFinishCondition&, const IBuff& buff)
        {
            const IPlayer* player = PlayerOf(buff.GetFirstSpawnerPlayerOwner());
            // A missing spawner player meets this condition, unlike ResearchNotMet below, where it
            // does not.
            return player == nullptr ||
                   player->IsFriendlyPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(buff.GetOwner()));
        }

        bool ResearchNotMet(const BuffFinishCondition& condition, const IBuff& buff)
        {
            // Without a spawner player there is no research to fall short of.
            const IPlayer* player = PlayerOf(buff.GetFirstSpawnerPlayerOwner());
            return player != nullptr && !player->ArePrerequisitesMet(condition.researchPrerequisites, false, false);
        }

        bool TargetIsConstructed(const BuffFinishCondition&, const IBuff& buff)
        {
            const IBuildOverTime* build = buff.GetTarget() != nullptr ? buff.GetTarget()->GetIBuildOverTimePtr() : nullptr;
            // Anything without construction counts as finished, so a missing target meets the
            // condition.
            return build == nullptr || build->IsConstructionFinished();
        }

        bool TargetConstructionCannotBeUpdated(const BuffFinishCondition&, const IBuff& buff)
        {
            const IBuildOverTime* build = buff.GetTarget() != nullptr ? buff.GetTarget()->GetIBuildOverTimePtr() : nullptr;
            // Here absence works the other way: a missing target, or one without construction,
            // does not meet the condition. Only a target that can be built but is not being built
            // does.
            return build != nullptr && !build->IsBeingConstructed();
        }

        // An owner without damage has no shields to fail.
        bool ShieldFailure(const BuffFinishCondition&, const IBuff& buff)
        {
            const IDamage* damage = buff.GetOwner() != nullptr ? buff.GetOwner()->GetIDamagePtr() : nullptr;
            // The threshold is strict: 0.04 meets the condition, exactly 0.05 does not.
            return damage != nullptr && damage->GetShieldPointsPerc() < 0.05f;
        }

        bool TargetNoLongerActivelyBeingConstructed(const BuffFinishCondition&, const IBuff& buff)
        {
            const Entity* target = buff.GetTarget();
            // Only planet modules can keep this condition unmet. A lost target or another kind of
            // entity meets it before the modifier is looked at.
            if (target == nullptr || target->GetIPlanetModulePtr() == nullptr)
            {
                return true;
            }
            const IBuffContainer* container = target->GetIBuffContainerPtr();
            // The construction state is read from a modifier in the module's buff container, not
            // from IBuildOverTime as in the two construction tests above. Once no buff there
            // switches it on, the condition is met.
            return container == nullptr ||
                   !container->IsBoolModifierOn(BuffEntityBoolModifierType::ActivelyBeingConstructed);
        }

        bool TargetOwnerIsNeutral(const BuffFinishCondition&, const IBuff& buff)
        {
            // Neutral means an owner index of -1; a target with any other index does not meet the
            // condition.
            return IPlayerOwned::GetEntityPlayerOwnerIndex(buff.GetTarget()) == -1;
        }

        // Met when the owner has no player; otherwise whether that player is
        // friendly to the target's.
        bool IsOwnerFriendlyToTarget(const IBuff& buff, bool& hasPlayer)
        {
            // hasPlayer is reported apart from the result because false alone would not tell a
            // hostile target from an owner without a player.
            const IPlayer* player = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(buff.GetOwner()));
            hasPlayer = player != nullptr;
            // A missing target gives false here, and the two callers read that differently.
            return hasPlayer && buff.GetTarget() != nullptr &&
                   player->IsFriendlyPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(buff.GetTarget()));
        }

        bool TargetOwnerIsFriendly(const BuffFinishCondition&, const IBuff& buff)
        {
            bool hasPlayer = false;
            const bool friendly = IsOwnerFriendlyToTarget(buff, hasPlayer);
            return !hasPlayer || friendly;
        }

        bool TargetOwnerIsHostile(const BuffFinishCondition&, const IBuff& buff)
        {
            bool hasPlayer = false;
            const bool friendly = IsOwnerFriendlyToTarget(buff, hasPlayer);
            // Not the exact opposite of TargetOwnerIsFriendly. Without an owner player both are
            // met; with a player but no target, only this one is met.
            return !hasPlayer || !friendly;
        }

        // One row per kind in kind order.
        constexpr Test TESTS[Condition::EnumSize] = {
            [](const BuffFinishCondition&, const IBuff& buff) { return buff.HasUsedAbility(); },
            &AllOnDelayInstantActionsDone,
            &AllPeriodicActionsDone,
            &AntiMatterDepleted,
            &TimeElapsed,
            &DamageTaken,
            [](const BuffFinishCondition&, const IBuff& buff) { return buff.HasEnteredHyperspace(); },
            [](const BuffFinishCondition&, const IBuff& buff) { return buff.HasExitedHyperspace(); },
            &OutOfRange,
            [](const BuffFinishCondition&, const IBuff& buff) { return buff.GetTarget() == nullptr; },
            &FightersKilled,
            &FirstSpawnerNoLongerHasBuff,
            &LastSpawnerNoLongerHasBuff,
            [](const BuffFinishCondition&, const IBuff& buff) {
                // Asks about the last spawner at the moment of the test, whereas the entered and
                // exited rows above read what the buff itself has recorded.
                return IHyperspace::IsHyperspaceActive(buff.GetLastSpawner());
            },
            &OwnerChanged,
            &OwnerIsFriendlyToFirstSpawner,
            &ResearchNotMet,
            &ShieldFailure,
            &TargetIsConstructed,
            &TargetNoLongerActivelyBeingConstructed,
            &TargetConstructionCannotBeUpdated,
            &TargetOwnerIsNeutral,
            &TargetOwnerIsFriendly,
            &TargetOwnerIsHostile,
        };
    }

    namespace
    {
        // Runs at compile time. If the enum grows and the table does not, the missing rows at the
        // end are filled with null, which this loop finds.
        constexpr bool EveryConditionHasATest()
        {
            for (Test test : TESTS)
            {
                if (test == nullptr)
                {
                    return false;
                }
            }
            return true;
        }
        // Catches a missing row but not a misplaced one: two swapped rows still compile and
        // silently test the wrong condition. A new kind's row must go at the enumerator's own
        // position.
        static_assert(EveryConditionHasATest(), "every finish condition kind has its test");
    }

    bool BuffFinishCondition::IsMet(const IBuff& buff) const
    {
        // The check comes before the table access because an unknown type is kept when read. Such
        // a condition is reported and never met, so it cannot finish a buff by itself.
        if (!VerifyText(finishConditionType >= 0 && finishConditionType < Condition::EnumSize, u"false"))
        {
            return false;
        }
        const Test test = TESTS[finishConditionType];
        return test != nullptr && test(*this, buff);
    }
}
