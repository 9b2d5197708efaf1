/*
 * Moves a quest record between its fields and an archive, and tests whether a player may receive a
 * quest or be its target. Read and Write both run the same Transfer template, so the two
 * directions share one list of keys and one order. IsTargetValid picks a constraint list, asks
 * TargetValidationForPlayer::GetValue for each measured quantity and compares it with the
 * constraint's range. GetValue answers -1 where a player or measure is missing, which fails a
 * constraint whose minimum is 0 or more.
 */
#include "Game/Entity/Interfaces/IQuestDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

namespace Kvar
{
    namespace
    {
        // A negative amount is no demand.
        int CountDemandedQuestResources(const Price& price)
        {
            // Adds one for each resource above zero: 500 credits, 0 metal and 20 crystal give 2,
            // which Transfer reports as more than one demanded resource.
            return (price.m_Credits > 0.0f ? 1 : 0) + (price.m_Metal > 0.0f ? 1 : 0) + (price.m_Crystal > 0.0f ? 1 : 0);
        }

        // Finished modules of the slot type that still stand.
        float CountQuestTargetModules(const IPlayer& player, int slotType)
        {
            int count = 0;
            for (const Entity* module : player.GetOwnedPlanetModules())
            {
                // Without a planet module part or its definition there is no slot type to compare,
                // so such an entity is not counted.
                const IPlanetModule* part = module->GetIPlanetModulePtr();
                const IPlanetModuleDefinition* def = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
                const IDamage* damage = module->GetIDamagePtr();
                const IBuildOverTime* construction = module->GetIBuildOverTimePtr();
                // The damage and construction parts are optional. A module without a damage part
                // cannot be dead here, and one without a construction part passes as finished.
                if (def != nullptr && int(def->planetUpgradeSlotType) == slotType &&
                    (damage == nullptr || !damage->IsDead()) &&
                    (construction == nullptr || construction->IsConstructionFinished()))
                {
                    ++count;
                }
            }
            return float(count);
        }
    }

    float IQuestDefinition::TargetValidationForPlayer::GetValue(int targetType) const
    {
        // With a null galaxy, players is null too, and the lookup below returns null before it
        // reaches either index check, so nothing is reported for the index.
        const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
        // Both bounds are tested before the player system is asked. The tests short-circuit, so an
        // index of -1 is reported once, for the lower bound only.
        const auto player = [&](int index) -> const IPlayer* {
            if (players == nullptr || !VerifyText(index >= 0, u"i >= 0") ||
                !VerifyText(index < players->GetAllPlayersCount(), u"i < size"))
            {
                return nullptr;
            }
            return PlayerOf(players->GetAnyPlayer(index));
        };
        // The target is looked up before the type is known, so a bad target index is reported even
        // for the types that use only the index and not this pointer.
        const IPlayer* target = player(targetPlayerIndex);
        switch (targetType)
        {
        case QuestTargetType::TargetHappiness:
        {
            const IPlayer* sender = player(senderPlayerIndex);
            // Asked of the sender's diplomacy about the target, so the sender must exist; the
            // target pointer is not used.
            return sender != nullptr ? sender->GetDiplomacyAI().GetRelationshipModifier(targetPlayerIndex, -1) : -1.0f;
        }
        case QuestTargetType::TargetCreditIncome:
            return target != nullptr ? target->GetIncomeRate(Resource::Credits, false) : -1.0f;
        case QuestTargetType::TargetMetalIncome:
            return target != nullptr ? target->GetIncomeRate(Resource::Metal, false) : -1.0f;
        case QuestTargetType::TargetCrystalIncome:
            return target != nullptr ? target->GetIncomeRate(Resource::Crystal, false) : -1.0f;
        case QuestTargetType::TargetTacticalSlots:
            // The slot type passed here is the only difference between the tactical and civilian
            // measures.
            return target != nullptr ? CountQuestTargetModules(*target, PlanetUpgradeModuleSlotType::Tactical) : -1.0f;
        case QuestTargetType::TargetCivilianSlots:
            return target != nullptr ? CountQuestTargetModules(*target, PlanetUpgradeModuleSlotType::Civilian) : -1.0f;
        case QuestTargetType::TargetShipSlots:
            // The size of the owned frigate list, taken without the dead and unfinished checks
            // made for modules.
            return target != nullptr ? float(target->GetOwnedFrigates().Size()) : -1.0f;
        case QuestTargetType::TargetDist:
        {
            const IPlayer* receiver = player(receiverPlayerIndex);
            // The distance is read from what the receiver's diplomacy holds about the target. Both
            // a missing receiver and a missing entry lead to -1.
            const PlayerDiplomacyAI::PlayerInfo* info =
                receiver != nullptr ? receiver->GetDiplomacyAI().GetPlayerInfo(targetPlayerIndex) : nullptr;
            return info != nullptr ? float(info->empireDistance) : -1.0f;
        }
        default:
            // The condition is constant, so a type without a case, such as Invalid, is reported
            // each time it is measured.
            VerifyText(false, u"false");
            return -1.0f;
        }
    }

    bool IQuestDefinition::IsTargetValid(const IQuestDefinition& definition, bool forReceiver,
                                         const TargetValidationForPlayer& validation)
    {
        // Compares indexes before anything is measured. With sender 0, receiver 1 and target 0,
        // the target constraints fail here, while the receiver constraints go on to the loop.
        if (validation.targetPlayerIndex == validation.receiverPlayerIndex ||
            (!forReceiver && validation.targetPlayerIndex == validation.senderPlayerIndex))
        {
            return false;
        }
        // Every constraint must hold, and the first failure ends the test. Two constraints of the
        // same type narrow each other: [10, 50] and [30, 80] together accept 30 to 50.
        for (const MinMax& constraint : forReceiver ? definition.receiverConstraints : definition.targetConstraints)
        {
            const float value = validation.GetValue(constraint.type);
            // Both ends are inclusive: with min 2 and max 5, the values 2 and 5 pass and a missing
            // measure of -1 fails. A constraint that keeps the default max has no practical upper
            // limit.
            if (value < constraint.min || value > constraint.max)
            {
                return false;
            }
        }
        return true;
    }

    // The template can be defined here because Read and Write below are its only users. A change
    // to a key made here reaches both.
    template <class IO>
    void IQuestDefinition::MinMax::Transfer(IO& io)
    {
        io.Enum(u"type", type);
        io.Float(u"min", min);
        io.Float(u"max", max);
        // The check needs both bounds, so it comes after max. A range of 5 to 3 is reported, as is
        // one that starts at -1; 0 to 0 is accepted.
        ArchiveValueReport::ReportIf(io, !Math::IsBetweenInclusive(min, 0.0f, max), u"max",
                                     u"A quest constraint's minimum is below 0 or above its maximum (both kept as "
                                     u"read).");
    }

    void IQuestDefinition::MinMax::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IQuestDefinition::MinMax::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The order of these calls is the order in which the keys are read and written, so a new field
    // needs one line here and no change in Read or Write.
    template <class IO>
    void IQuestDefinition::Transfer(IO& io)
    {
        io.String(u"titleStringId", titleStringId);
        io.String(u"infoCardDescStringId", infoCardDescStringId);
        io.Enum(u"questType", questType);
        io.Float(u"duration", duration);
        // The negated comparison also reports a NaN, which a plain "duration <= 0" would let
        // through. The checks on the two happiness changes and on valueToKill are written the same
        // way.
        ArchiveValueReport::ReportIf(io, !(duration > 0.0f), u"duration",
                                     u"A quest's duration is not above 0 (kept as read).");
        io.Float(u"relationshipDecayRate", relationshipDecayRate);
        io.Float(u"happinessChangeForSuccess", happinessChangeForSuccess);
        ArchiveValueReport::ReportIf(io, !(happinessChangeForSuccess > 0.0f), u"happinessChangeForSuccess",
                                     u"A quest's success does not raise happiness: the change is not above 0 (kept "
                                     u"as read).");
        io.Float(u"happinessChangeForFailure", happinessChangeForFailure);
        ArchiveValueReport::ReportIf(io, !(happinessChangeForFailure < 0.0f), u"happinessChangeForFailure",
                                     u"A quest's failure does not lower happiness: the change is not below 0 (kept "
                                     u"as read).");
        io.Object(u"reward", reward);
        io.Object(u"priceDemanded", priceDemanded);
        ArchiveValueReport::ReportIf(io, CountDemandedQuestResources(priceDemanded) > 1, u"priceDemanded",
                                     u"A quest demands more than one resource (kept as read).");
        io.Float(u"valueToKill", valueToKill);
        // Zero is accepted here, unlike for the duration, so a quest without a value to kill
        // raises no report.
        ArchiveValueReport::ReportIf(io, !(valueToKill >= 0.0f), u"valueToKill",
                                     u"A quest's value to kill is below 0 (kept as read).");
        // Each list is a FixedVector with room for MAX_CONSTRAINTS, that is 8, entries of type
        // MinMax.
        io.Counted(u"numReceiverConstraints", u"ReceiverConstraint", receiverConstraints);
        io.Counted(u"numTargetConstraints", u"TargetConstraint", targetConstraints);
        io.Float(u"weight", weight);
    }

    void IQuestDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IQuestDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
