/*
 * Moves the diplomacy tuning record and its three nested records between memory and an archive.
 * Each class has one Transfer template that names its keys in order; Read runs it with an
 * ArchiveReader and Write with an ArchiveWriter, so both directions share one list of keys. The
 * main Transfer hands the nested records to io.Object as values of their own. The constructors
 * only zero the float arrays, which have no initialiser in the class.
 */
#include "Game/AI/PlayerDiplomacyAIDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // One float per name of the list under "<prefix>:<name>".
        template <class IO, int N>
        void TransferDiplomacyDefNamedFloats(IO& io, const char16_t* prefix, const char16_t* const (&names)[N],
                                             FixedArray<float, N>& values)
        {
            // N is deduced from both the name list and the value array, so a list and an array of
            // different lengths fail to compile.
            for (int i = 0; i < N; ++i)
            {
                // The longest prefix passed here, relationshipLevelMissionBonus, takes 29
                // characters and the colon one more, so a new prefix or name must still fit in the
                // 96 of this key.
                FixedString<96> key;
                String::Format(key, u"%s:%s", prefix, names[i]);
                io.Float(key.Get(), values[i]);
            }
        }

        template <int N>
        void ZeroDiplomacyDefFloats(FixedArray<float, N>& values)
        {
            // Taken by reference, since a copy would leave the array untouched.
            for (float& value : values)
            {
                value = 0.0f;
            }
        }
    }

    PlayerDiplomacyAIDef::TreatyRelationshipChangeArray::TreatyRelationshipChangeArray()
    {
        ZeroDiplomacyDefFloats(values);
    }

    template <class IO>
    void PlayerDiplomacyAIDef::TreatyRelationshipChangeArray::Transfer(IO& io)
    {
        // TREATY_TYPE_COUNT is PeaceTreaty + 1, so an alliance type placed after PeaceTreaty gets
        // no key here and has no slot in values. The names are used without a prefix because this
        // record is transferred as an object under its own key.
        for (int type = 0; type < TREATY_TYPE_COUNT; ++type)
        {
            io.Float(AllianceType::NAMES[type], values[type]);
        }
    }

    void PlayerDiplomacyAIDef::TreatyRelationshipChangeArray::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDiplomacyAIDef::TreatyRelationshipChangeArray::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlayerDiplomacyAIDef::MilitaryActionTypeRelationshipChange::Transfer(IO& io)
    {
        io.Float(u"AllyKilled", allyKilled);
        io.Float(u"EnemyKilled", enemyKilled);
    }

    void PlayerDiplomacyAIDef::MilitaryActionTypeRelationshipChange::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDiplomacyAIDef::MilitaryActionTypeRelationshipChange::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlayerDiplomacyAIDef::QuestLevelInfo::Transfer(IO& io)
    {
        // The length comes from the data and not from an enum, so code that indexes this list by
        // level has to check its size first.
        io.Counted(u"QuestDefNameCount", u"QuestDefName", questDefNames);
    }

    void PlayerDiplomacyAIDef::QuestLevelInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDiplomacyAIDef::QuestLevelInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Runs after the members are built: the treaty arrays have zeroed themselves and the plain
    // floats have their initialisers. A new float array added to the class needs its own line
    // here.
    PlayerDiplomacyAIDef::PlayerDiplomacyAIDef()
    {
        ZeroDiplomacyDefFloats(breakRelationshipThreshold);
        ZeroDiplomacyDefFloats(relationshipRequirement);
        ZeroDiplomacyDefFloats(breakRelationshipPenalty);
        ZeroDiplomacyDefFloats(flavorTextLevel);
        ZeroDiplomacyDefFloats(relationshipLevelMissionBonus);
    }

    template <class IO>
    void PlayerDiplomacyAIDef::Transfer(IO& io)
    {
        // The order of the calls in this function is the order of the keys, and it differs from
        // the member order in the class. A new value needs one call, placed where its key stands
        // in the data.
        TransferDiplomacyDefNamedFloats(io, u"breakRelationshipThreshold", AllianceType::NAMES,
                                        breakRelationshipThreshold);
        TransferDiplomacyDefNamedFloats(io, u"relationshipRequirement", AllianceType::NAMES, relationshipRequirement);
        TransferDiplomacyDefNamedFloats(io, u"breakRelationshipPenalty", AllianceType::NAMES, breakRelationshipPenalty);
        io.Float(u"timeBetweenTreatyOffers", timeBetweenTreatyOffers);
        io.Float(u"timeBetweenQuests", timeBetweenQuests);
        io.Float(u"maxRelationship", maxRelationship);
        io.Float(u"rejectMissionsPenalty", rejectMissionsPenalty);
        io.Float(u"rejectMissionsMin", rejectMissionsMin);
        io.Float(u"militaryActionsMin", militaryActionsMin);
        io.Float(u"militaryActionsMax", militaryActionsMax);
        io.Float(u"militaryActionsDecayRate", militaryActionsDecayRate);
        // Declared near the end of the class but transferred here, as are the adjacent territory
        // modifiers that follow. Sorting these calls by declaration would change the key order.
        for (int type = 0; type < MilitaryActionType::EnumSize; ++type)
        {
            io.Object(MilitaryActionType::NAMES[type], militaryActionTypeRelationshipChanges[type]);
        }
        io.Counted(u"adjacentTerritoryModifiers", u"modifier", adjacentTerritoryModifiers);
        // Max comes before min here, while the military presence pair below has min first.
        io.Float(u"aggressivenessModifierMax", aggressivenessModifierMax);
        io.Float(u"aggressivenessModifierMin", aggressivenessModifierMin);
        io.Float(u"aggressivenessModifierIncrement", aggressivenessModifierIncrement);
        io.Float(u"raceRelationsIncrement", raceRelationsIncrement);
        io.Float(u"militaryPresenceMin", militaryPresenceMin);
        io.Float(u"militaryPresenceMax", militaryPresenceMax);
        io.Object(u"allyTreatyRelationshipChanges", allyTreatyRelationshipChanges);
        io.Object(u"enemyTreatyRelationshipChanges", enemyTreatyRelationshipChanges);
        // The lists of modifiers share the element key "modifier", so the first key is what tells
        // them apart.
        io.Counted(u"allyPactCountRelationshipChanges", u"modifier", allyPactCountRelationshipChanges);
        io.Counted(u"enemyPactCountRelationshipChanges", u"modifier", enemyPactCountRelationshipChanges);
        io.Float(u"creditsGivenRelationshipRatio", creditsGivenRelationshipRatio);
        io.Float(u"metalGivenRelationshipRatio", metalGivenRelationshipRatio);
        io.Float(u"crystalGivenRelationshipRatio", crystalGivenRelationshipRatio);
        io.Float(u"resourceGivenMax", resourceGivenMax);
        io.Float(u"resourceGivenChangeRate", resourceGivenChangeRate);
        io.Float(u"tradeBonusRatePerTrip", tradeBonusRatePerTrip);
        io.Float(u"tradeBonusCap", tradeBonusCap);
        io.Float(u"tradeBonusDecayRate", tradeBonusDecayRate);
        io.Float(u"planetaryEnvoyBonusDecayRate", planetaryEnvoyBonusDecayRate);
        io.Float(u"planetaryEnvoyBonusMax", planetaryEnvoyBonusMax);
        io.Float(u"planetaryEnvoyBonusTimeout", planetaryEnvoyBonusTimeout);
        io.Float(u"questTimeoutRatio", questTimeoutRatio);
        TransferDiplomacyDefNamedFloats(io, u"flavorTextLevel", RelationshipLevel::NAMES, flavorTextLevel);
        TransferDiplomacyDefNamedFloats(io, u"relationshipLevelMissionBonus", RelationshipLevel::NAMES,
                                        relationshipLevelMissionBonus);
        io.Float(u"diplomaticVictoryMultiplier", diplomaticVictoryMultiplier);
        io.Float(u"positiveDiplomaticPointsPerPoint", positiveDiplomaticPointsPerPoint);
        io.Float(u"negativeDiplomaticPointsPerPoint", negativeDiplomaticPointsPerPoint);
        io.Float(u"aiBonusMax", aiBonusMax);
        io.Float(u"aiBonusRate", aiBonusRate);
        for (int type = 0; type < QuestType::EnumSize; ++type)
        {
            // The fixed parts of the key take 9 + 10 = 19 characters, which leaves 45 of the 64
            // for the type's name and any terminator. Renaming an entry of QuestType::NAMES also
            // renames its key in the data.
            FixedString<64> key;
            String::Format(key, u"QuestType%sLevelInfos", QuestType::NAMES[type]);
            io.Object(key.Get(), questTypeLevelInfos[type]);
        }
    }

    void PlayerDiplomacyAIDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerDiplomacyAIDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
