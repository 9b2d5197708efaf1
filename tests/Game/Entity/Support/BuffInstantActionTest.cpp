/*
 * Checks the instant-action record from three sides: the keys it stores for each kind and trigger,
 * the reports it makes when a read action breaks a rule, and the answers it gives about range,
 * targetting, values and triggers. KIND_KEYS is the hand-written expectation; ExpectedKeys expands
 * a row of it, and TopLevelKeys pulls the real keys out of the written text for comparison.
 * MakeAction supplies an action that breaks no rule, and tests then spoil single fields of it.
 * Nearly all of this depends on the rows standing in the order of BuffInstantActionType.
 */
#include "Game/Entity/Support/BuffInstantAction.h"

#include "Engine/Math/RandomStream.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::BuffInstantActionTests
{
    namespace
    {
        // The keys each kind stores after its trigger keys, written out
        // independently of the record's own table. B buffType, F targetFilter,
        // R range, M maxTargetCount, E effectInfo, W the weapon-effects block.
        const char* const KIND_KEYS[] = {
            "B E",                                                                  // ApplyBuffToSelf
            "B F",                                                                  // ApplyBuffToSelfWithFilter
            "B E toggleStateOnNameStringID toggleStateOnDescStringID",              // ApplyOrRemoveBuffToSelf
            "B F R E",                                                              // ApplyTargettedBuffToSelf
            "B F E",                                                                // ...NoRange
            "B E",                                                                  // ...NoFilterNoRange
            "B F R E",                                                              // ApplyBuffToTarget
            "B F R entryVehicleType numEntryVehicles travelTime entryVehicleLaunchInfo", // ...WithEntryVehicles
            "B F R travelSpeed W",                                                  // ApplyBuffToTargetWithTravel
            "B travelSpeed W",                                                      // ...WithTravelNoFilterNoRange
            "B F E",                                                                // ApplyBuffToTargetNoRange
            "B",                                                                    // ...NoFilterNoRange
            "B F",                                                                  // ApplyBuffToTargetOnWeaponFired
            "B F M E",                                                              // ApplyBuffToTargetsAtOrbitBody
            "B F columnRadius M E",                                                 // ApplyBuffToTargetsInColumn
            "B F coneHeight coneAngle M E",                                         // ...InDirectionalCone
            "B F R M E",                                                            // ApplyBuffToTargetsInRadius
            "B F R M E travelSpeed effectStaggerDelay W",                           // ...InRadiusWithTravel
            "B F R M chainDelay W",                                                 // ...InRadiusWithChainTravel
            "B F R M travelSpeed effectStaggerDelay W",                             // ...InRadiusOfTargetWithTravel
            "B F E",                                                                // ApplyBuffToTargetsLinked
            "B",                                                                    // ApplyBuffToLastSpawnerNoFilterNoRange
            "B travelSpeed W",                                                      // ...LastSpawnerWithTravel...
            "B F E",                                                                // ApplyBuffToLocalOrbitBody
            "B F travelSpeed W",                                                    // ...LocalOrbitBodyWithTravel
            "B F E",                                                                // ApplyBuffToIncomingHyperspacers
            "impulse",                                                              // ApplyImpulseFromSpawner
            "force",                                                                // ApplyForceFromSpawner
            "populationAdded",                                                      // AddPopulationToPlanet
            "R travelSpeed",                                                        // AttractDebris
            "",                                                                     // ChangePlayerIndexToFirstSpawner
            ("F R delayUntilColonization entryVehicleType numEntryVehicles travelTime entryVehicleLaunchInfo "
             "afterColonizeBuffType"),                                                // ColonizePlanet
            "damageType antiMatterFromDamagePerc",                                  // ConvertDamageToAntiMatter
            "R hullPerDebris debrisCleanupSounds",                                  // ConvertNearbyDebrisToHull
            "spaceMineType expiryTime",                                             // ConvertSquadMembersToMines
            "numFrigates impulse expiryTime spawnFrigateSoundID",                   // CreateClonedFrigate
            "frigateType numFrigates matchOwnerDamageState impulse expiryTime spawnFrigateSoundID postSpawnBuff",
            "frigateType numFrigates impulse expiryTime spawnFrigateSoundID F R",   // CreateFrigateAtTarget
            "spaceMineType numMines impulse angleVariance expiryTime spawnMineSoundID", // CreateSpaceMine
            "squadType numSquads expiryTime spawnSquadSoundID",                     // CreateSquad
            "starBaseType placementRadius",                                         // CreateStarBase
            "numFighters expiryTime E",                                             // CreateIllusionFighters
            "cannonShellType E",                                                    // CreateCannonShell
            "damage damageAffectType damageType isDamageShared",                    // DoDamage
            "hullDamagePerc damageAffectType damageType isDamageShared",            // DoDamagePercOfCurrentHull
            "damage populationKilled",                                              // DoDamageToPlanet
            "", "", "", "",                                                         // interrupts, force attacks
            "minRandomAngularSpeed maxRandomAngularSpeed minRandomLinearSpeed maxRandomLinearSpeed",
            "minLinearSpeed maxLinearSpeed",                                        // InitializeMovementTowardLastSpawner
            "",                                                                     // MakeDead
            "F R M",                                                                // PropagateWeaponDamage...
            "",                                                                     // RecordDamage
            "buffTypeToRemove",                                                     // RemoveBuffOfType
            "antiMatter",                                                           // RemoveAntiMatter
            "antiMatterPerc",                                                       // RemoveAntiMatterPerc
            "", "",                                                                 // MatchTargetVelocity, ResetPhysicsState
            "antiMatter E",                                                         // RestoreAntiMatter
            "hull",                                                                 // RestoreHullPoints
            "shields",                                                              // RestoreShieldPoints
            "bountyAmount",                                                         // RetaliateBounty
            "damageRetaliationPerc",                                                // RetaliateDamage
            "", "",                                                                 // ResurrectCapitalShip, SetTaunt...
            "antiMatter",                                                           // StealAntiMatterForFirstSpawner
            "resourceToSteal resourceAmount",                                       // StealResources
            "",                                                                     // Explore
            "E", "E",                                                               // PlayAttachedEffect, ...Persistant...
            "W",                                                                    // PlayPersistantBeamEffect
            "E R numEffects delayBetweenEffects",                                   // PlayDetachedEffectsInRadius
            "spawnShipsLevelCount spawnShips spawnShipsArrivalDelayTime spawnShipsHyperspaceSpawnType",
            "numExtractors",                                                        // SpawnResourceExtractors
            "teleportDistance",                                                     // TeleportTowardsMoveTarget
            "teleportStopOffset",                                                   // TeleportTowardsTarget
            "angleOffset",                                                          // TiltUpVectorInTargetDirection
            "relationshipIncrease",                                                 // ApplyRelationshipModifier...
            "credits E",                                                            // GiveCreditsToPlayer
        };
        // The kind's numeric value is used as an index into the table, so a new kind without a row
        // must not compile. Two rows swapped by mistake would pass this line and show up only as
        // wrong keys in the test.
        static_assert(sizeof(KIND_KEYS) / sizeof(KIND_KEYS[0]) == BuffInstantActionType::EnumSize);

        // Turns one row into the full list of keys expected in the text. The row "B F E" becomes
        // buffInstantActionType, instantActionTriggerType, buffType, targetFilter, effectInfo. An
        // empty row leaves just the first two.
        std::vector<std::string> ExpectedKeys(const std::string& row)
        {
            // Every kind starts with these two. No trigger keys follow them, because the triggers
            // that MakeAction chooses, AlwaysPerform and OnDamageTaken, store none.
            std::vector<std::string> keys = {"buffInstantActionType", "instantActionTriggerType"};
            std::istringstream words(row);
            std::string word;
            while (words >> word)
            {
                // Only these single capital letters are short forms. Any other word falls through
                // to the last branch and is taken as the key itself, so a misspelt key in a row
                // shows up as a failed comparison.
                if (word == "B") keys.push_back("buffType");
                else if (word == "F") keys.push_back("targetFilter");
                else if (word == "R") keys.push_back("range");
                else if (word == "M") keys.push_back("maxTargetCount");
                else if (word == "E") keys.push_back("effectInfo");
                else if (word == "W")
                {
                    // The block in the order it is stored, seven keys in all. It is the form for
                    // an origin other than Target: MakeAction sets Targetter, so
                    // weaponEffectAttachInfo is stored here and not the spawn info.
                    for (const char* key : {"hasWeaponEffects", "weaponEffectOriginType", "weaponEffectAttachInfo",
                                            "weaponEffectImpactOffsetType", "canWeaponEffectHitHull",
                                            "canWeaponEffectHitShields", "weaponEffectsDef"})
                    {
                        keys.push_back(key);
                    }
                }
                else keys.push_back(word);
            }
            return keys;
        }

        // The keys at the record's own level of a text body written under a label.
        std::vector<std::string> TopLevelKeys(const std::string& body)
        {
            std::vector<std::string> keys;
            std::istringstream lines(body);
            std::string line;
            while (std::getline(lines, line))
            {
                // One tab and then something else marks the record's own keys; the contents of a
                // filter or an effect block lie deeper and are skipped. The length test keeps
                // line[1] within the string.
                if (line.size() > 1 && line[0] == '\t' && line[1] != '\t')
                {
                    // Cuts from behind the tab up to the first space or carriage return. With
                    // neither present the length is far beyond the end, and substr then takes the
                    // rest of the line.
                    keys.push_back(line.substr(1, line.find_first_of(" \r") - 1));
                }
            }
            return keys;
        }

        // A valid action of the kind: whatever its validation asks for is set.
        BuffInstantAction MakeAction(BuffInstantActionType::Enum type)
        {
            BuffInstantAction action;
            action.buffInstantActionType = type;
            action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            // These two kinds act on damage taken, and a different trigger on such an action is
            // reported when it is read. With AlwaysPerform they would fail the round trip's check
            // for no reports.
            if (type == BuffInstantActionType::RetaliateDamage || type == BuffInstantActionType::ConvertDamageToAntiMatter)
            {
                action.instantActionTriggerType = InstantActionTriggerType::OnDamageTaken;
            }
            // From here on the fields are filled whatever the kind is. A kind that wrote a field
            // it should not store would therefore produce an extra key and be noticed.
            action.buffType = EntityDefName(u"BuffSample");
            action.targetFilter.objects.Add(TargetObject::Frigate);
            action.targetFilter.ownerships.Add(TargetOwnership::Player);
            action.targetFilter.constraints.Add(TargetConstraint::LinkedSquad);
            // Only level 2 gets a value, so a test that reads the range back has to ask for level
            // 2 to see 3000.
            action.range.SetValue(2, 3000.0f);
            action.effectInfo.effectAttachInfo.attachType = BuffEffectAttachType::Center;
            action.effectInfo.smallEffectName.SetName(u"Small");
            // On for every kind, since kinds that travel or play a beam are reported without
            // weapon effects. Kinds without the block simply do not store it.
            action.hasWeaponEffects = true;
            action.weaponEffectOriginType = WeaponEffectOriginType::Targetter;
            action.weaponEffectAttachInfo.attachType = BuffEffectAttachType::Above;
            // RandomMesh goes together with canWeaponEffectHitHull below: hitting the hull counts
            // only for an impact on the mesh, and a centre impact with that flag on would be
            // reported.
            action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::RandomMesh;
            action.canWeaponEffectHitHull = true;
            // The persistent beam gets a beam definition and every other kind a missile one.
            action.weaponEffectsDef.weaponType =
                type == BuffInstantActionType::PlayPersistantBeamEffect ? WeaponType::Beam : WeaponType::Missile;
            // One entry in the list, so that the kind that spawns ships has an element to write
            // and read back and not just a count of zero.
            action.spawnShips.AddNew().minFleetPoints = 4.0f;
            action.spawnShipsHyperspaceSpawnType = HyperspaceSpawnType::PirateRaid;
            action.resourceToSteal = Resource::Metal;
            action.damageType = DamageType::ENERGY;
            action.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
            action.debrisCleanupSounds.Add(SoundID(u"Clean"));
            return action;
        }
    }

    TEST(BuffInstantAction, EveryKindStoresExactlyItsKeysInOrderAndRoundTrips)
    {
        // Walks through all the numeric values from 0 up to EnumSize, so the enum has to stay
        // without gaps for the casts and the table index to be right.
        for (int type = 0; type < BuffInstantActionType::EnumSize; ++type)
        {
            SCOPED_TRACE(std::string("kind ") + std::to_string(type));
            // A new capture for each kind keeps a report from one kind from being counted against
            // the next.
            Kvar::Test::ReportCapture capture;
            BuffInstantAction action = MakeAction(BuffInstantActionType::Enum(type));
            const std::string body = Kvar::Test::WriteTextBody(action, u"action");
            // Compares whole lists, so a missing key, an extra key and a wrong order all fail. The
            // values are left to the round trip below.
            EXPECT_EQ(ExpectedKeys(KIND_KEYS[type]), TopLevelKeys(body));
            Kvar::Test::ExpectArchiveRoundTrip(action, u"action");
            capture.ExpectNone();
        }
    }

    TEST(BuffInstantAction, TriggerKeysFollowTheTrigger)
    {
        struct Row
        {
            InstantActionTriggerType::Enum trigger;
            std::vector<std::string> keys;
        };
        // The keys expected between the trigger type and the kind's own keys. For OnWeaponFired
        // the class key appears twice because two classes are added below, with their number
        // stored in front of them.
        const Row rows[] = {
            {InstantActionTriggerType::AlwaysPerform, {}},
            {InstantActionTriggerType::OnAbilityUsed, {}},
            {InstantActionTriggerType::OnChance, {"buffApplyChance"}},
            {InstantActionTriggerType::OnDelay, {"delayTime"}},
            {InstantActionTriggerType::OnWeaponFired,
             {"numWeaponClasses", "weaponClassForWeaponPassive", "weaponClassForWeaponPassive",
              "passiveWeaponEffectChance"}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(int(row.trigger));
            Kvar::Test::ReportCapture capture;
            BuffInstantAction action;
            // MakeDead stores no keys of its own, so whatever follows the first two keys comes
            // from the trigger.
            action.buffInstantActionType = BuffInstantActionType::MakeDead;
            action.instantActionTriggerType = row.trigger;
            // The classes are set for every trigger, but only OnWeaponFired may write them; the
            // other rows would show them as extra keys.
            action.weaponClassesForWeaponPassive.Add(WeaponClassType::BEAM);
            action.weaponClassesForWeaponPassive.Add(WeaponClassType::WAVE);
            std::vector<std::string> expected = {"buffInstantActionType", "instantActionTriggerType"};
            expected.insert(expected.end(), row.keys.begin(), row.keys.end());
            EXPECT_EQ(expected, TopLevelKeys(Kvar::Test::WriteTextBody(action, u"action")));
            Kvar::Test::ExpectArchiveRoundTrip(action, u"action");
            capture.ExpectNone();
        }
    }

    TEST(BuffInstantAction, WeaponEffectsBlockEndsAfterItsFlagWhenOff)
    {
        Kvar::Test::ReportCapture capture;
        // A kind whose row is short, "B travelSpeed W", so the weapon-effects block stands at the
        // end and it is easy to see where it stops.
        BuffInstantAction action = MakeAction(BuffInstantActionType::ApplyBuffToLastSpawnerWithTravelNoFilterNoRange);
        action.hasWeaponEffects = false;
        // A centre impact together with the hull flag from MakeAction would be reported if both
        // were stored. With the block off neither reaches the text, so the round trip stays
        // without reports.
        action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::Center;
        const std::string body = Kvar::Test::WriteTextBody(action, u"action");
        EXPECT_EQ((std::vector<std::string>{"buffInstantActionType", "instantActionTriggerType", "buffType",
                                            "travelSpeed", "hasWeaponEffects"}),
                  TopLevelKeys(body));
        // Read back, the flags it never stored are off: no impact-offset complaint.
        Kvar::Test::ExpectArchiveRoundTrip(action, u"action");

        // With the block on and a target origin, the spawn info takes the attach info's place.
        action.hasWeaponEffects = true;
        // The origin decides which of two keys is written: Target stores
        // targetCentricEffectPointSpawnInfo, while the Targetter of MakeAction stores
        // weaponEffectAttachInfo.
        action.weaponEffectOriginType = WeaponEffectOriginType::Target;
        // Back to an impact on the mesh, because the block is stored again and the hull flag is
        // still on.
        action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::RandomMesh;
        action.targetCentricEffectPointSpawnInfo.spawnType = RandomSpawnType::CompletelyRandom;
        const std::vector<std::string> keys = TopLevelKeys(Kvar::Test::WriteTextBody(action, u"action"));
        // Two leading keys, buffType, travelSpeed and the seven of the block make 11. This is an
        // ASSERT so that a shorter list ends the test before keys[6] is read.
        ASSERT_EQ(11u, keys.size());
        // Index 6 follows hasWeaponEffects at 4 and weaponEffectOriginType at 5, the place where
        // the attach info would stand.
        EXPECT_EQ("targetCentricEffectPointSpawnInfo", keys[6]);
        Kvar::Test::ExpectArchiveRoundTrip(action, u"action");
        capture.ExpectNone();
    }

    TEST(BuffInstantAction, ReadChecksReportButKeepTheRecord)
    {
        // Each row names the three fields that are laid over an action from MakeAction, and the
        // reports this should bring. Only one rule is broken in a row, so each expects a single
        // report.
        struct Row
        {
            const char* name;
            BuffInstantActionType::Enum type;
            InstantActionTriggerType::Enum trigger;
            bool hasWeaponEffects;
            WeaponEffectImpactOffsetType::Enum impact;
            std::vector<std::u16string> reports;
        };
        // Said with the file, the key and the line where the action ends.
        const Row rows[] = {
            {"retaliate on chance", BuffInstantActionType::RetaliateDamage, InstantActionTriggerType::OnChance, true,
             WeaponEffectImpactOffsetType::RandomMesh,
             {u"An action on damage taken has another trigger than \"OnDamageTaken\" (kept as read).\n"}},
            {"travel without effects", BuffInstantActionType::ApplyBuffToTargetWithTravelNoFilterNoRange,
             InstantActionTriggerType::AlwaysPerform, false, WeaponEffectImpactOffsetType::RandomMesh,
             {u"An action that travels or plays a beam has no weapon effects (kept as read).\n"}},
            {"hit hull at the centre", BuffInstantActionType::PlayPersistantBeamEffect,
             InstantActionTriggerType::AlwaysPerform, true, WeaponEffectImpactOffsetType::Center,
             {u"Hitting the hull or the shields counts only for an impact on the mesh (\"RandomMesh\" or "
              u"\"CenterOffsetBySpatialRadius\"); ignored here (kept as read).\n"}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            // Starting from an action that breaks no rule makes sure that the report comes from
            // the fields changed below and from nothing else.
            BuffInstantAction action = MakeAction(row.type);
            action.instantActionTriggerType = row.trigger;
            action.hasWeaponEffects = row.hasWeaponEffects;
            action.weaponEffectImpactOffsetType = row.impact;
            const std::string text = Kvar::Test::WriteArchiveFile(action, u"action", ArchiveForm::Text, false);
            // Read into a fresh record, so that nothing of the original action can hide a field
            // that was not read.
            BuffInstantAction read;
            Kvar::Test::ReadArchiveFile(text, read, u"action", false);
            // Taken before the record is written again, so the list holds what the first write and
            // the read reported, and nothing from the second write.
            const std::vector<std::u16string> reports = capture.TakeWhats();
            EXPECT_EQ(row.reports, reports);
            // The same text again means that the offending values were kept and not corrected: a
            // reported action goes back to the file as it came.
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"action", ArchiveForm::Text, false));
        }
    }

    TEST(BuffInstantAction, AnglesOffsetsAreDegreesInTheFileAndMineSpreadIsNot)
    {
        Kvar::Test::ReportCapture capture;
        // Read from hand-written text and not from a written record, because a round trip alone
        // would not notice a conversion missing in both directions.
        BuffInstantAction tilt;
        EXPECT_TRUE(Kvar::Test::ReadTextBody(tilt, "buffInstantActionType \"TiltUpVectorInTargetDirection\"\r\n"
                                                   "instantActionTriggerType \"AlwaysPerform\"\r\n"
                                                   "angleOffset 30.000000\r\n"));
        // 30 degrees times pi / 180 is 0.5235988 radians; the long literal is that value as a
        // float, so an exact comparison works.
        EXPECT_EQ(0.5235987901687622f, tilt.angle);
        // Writing turns the radians back into degrees, so the file shows 30 again and not
        // 0.523599.
        EXPECT_NE(std::string::npos, Kvar::Test::WriteTextBody(tilt, u"a").find("\tangleOffset 30.000000\r\n"));
        // The mine's spread uses the same angle field, but under the key angleVariance and without
        // conversion. 90 is written as 90; taken for radians it would come out as about 5156.6.
        BuffInstantAction mine = MakeAction(BuffInstantActionType::CreateSpaceMine);
        mine.angle = 90.0f;
        EXPECT_NE(std::string::npos, Kvar::Test::WriteTextBody(mine, u"a").find("\tangleVariance 90.000000\r\n"));
        capture.ExpectNone();
    }

    TEST(BuffInstantAction, QueriesFollowTheKind)
    {
        Kvar::Test::ReportCapture capture;
        // The kinds for which HasRange holds, by the same numbers as the rows of KIND_KEYS: 3 is
        // ApplyTargettedBuffToSelf and 37 is CreateFrigateAtTarget. Storing a range key is not
        // enough: ApplyBuffToTargetsInRadius, number 16, has one and still gives false.
        const int ranged[] = {3, 6, 7, 8, 19, 31, 37};
        for (int type = 0; type < BuffInstantActionType::EnumSize; ++type)
        {
            const bool expected = std::find(std::begin(ranged), std::end(ranged), type) != std::end(ranged);
            EXPECT_EQ(expected, BuffInstantAction::HasRange(BuffInstantActionType::Enum(type))) << type;
        }
        EXPECT_EQ(BuffInstantActionTargetting::LocationTarget,
                  BuffInstantAction::GetTargetting(BuffInstantActionType::CreateStarBase));
        EXPECT_EQ(BuffInstantActionTargetting::TargetsInRadius,
                  BuffInstantAction::GetTargetting(BuffInstantActionType::ApplyBuffToTargetsInRadius));
        // Targetting and range are separate questions: this kind aims at a single target, yet it
        // is not among the ranged kinds above.
        EXPECT_EQ(BuffInstantActionTargetting::SingleTarget,
                  BuffInstantAction::GetTargetting(BuffInstantActionType::TeleportTowardsTarget));

        BuffInstantAction target = MakeAction(BuffInstantActionType::ApplyBuffToTarget);
        // 3000 is the value MakeAction put at level 2. The level below zero on the next line gives
        // 0 and no report.
        EXPECT_EQ(3000.0f, target.GetRange(2));
        EXPECT_EQ(0.0f, target.GetRange(-1));

        // Damage to a planet answers for two values, the damage and the population killed. A value
        // that belongs to another kind, such as HullDamagePerc, gives 0.
        BuffInstantAction planet = MakeAction(BuffInstantActionType::DoDamageToPlanet);
        planet.damage.SetAllLevels(50.0f);
        planet.population.SetAllLevels(2.0f);
        EXPECT_EQ(50.0f, planet.GetValue(BuffInstantActionValueType::Damage, 1));
        EXPECT_EQ(2.0f, planet.GetValue(BuffInstantActionValueType::PopulationKilled, 1));
        EXPECT_EQ(0.0f, planet.GetValue(BuffInstantActionValueType::HullDamagePerc, 1));
        BuffInstantAction damage = MakeAction(BuffInstantActionType::DoDamage);
        damage.damage.SetAllLevels(7.0f);
        // Set on purpose although DoDamage does not use it: GetValue must go by the kind and give
        // 0, not the 2 that the field holds.
        damage.population.SetAllLevels(2.0f);
        EXPECT_EQ(7.0f, damage.GetValue(BuffInstantActionValueType::Damage, 0));
        EXPECT_EQ(0.0f, damage.GetValue(BuffInstantActionValueType::PopulationKilled, 0));
        // Everything up to here must be without reports, so the check stands before the call below
        // that is meant to cause two.
        capture.ExpectNone();

        BuffInstantAction self = MakeAction(BuffInstantActionType::ApplyBuffToSelf);
        // Asking for the range of a kind that targets its owner breaks two conditions, and both
        // are reported, the targetting first. The returned value is not looked at.
        self.GetRange(0);
        capture.Expect({u"GetTargetting() != BuffInstantActionTargetting::SelfTarget", u"HasRange()"});
    }

    TEST(BuffInstantAction, TriggerTests)
    {
        Kvar::Test::ReportCapture capture;
        RandomStream random;
        BuffInstantAction action;
        action.instantActionTriggerType = InstantActionTriggerType::OnChance;
        // With a chance of 1 the test must pass whatever number is drawn, so the random stream
        // needs no particular seed. Twenty draws give a wrong comparison more than one opportunity
        // to show.
        action.triggerChance.SetAllLevels(1.0f);
        for (int i = 0; i < 20; ++i)
        {
            EXPECT_TRUE(action.PassesTriggerTest(0, 0.0f, WeaponClassType::BEAM, random));
        }
        // The same action is used throughout, so earlier settings stay in place when the trigger
        // changes. Here an empty class list means that no weapon passes, not that all do.
        action.instantActionTriggerType = InstantActionTriggerType::OnWeaponFired;
        EXPECT_FALSE(action.PassesTriggerTest(0, 0.0f, WeaponClassType::BEAM, random)) << "no classes listed";
        action.weaponClassesForWeaponPassive.Add(WeaponClassType::BEAM);
        EXPECT_TRUE(action.PassesTriggerTest(0, 0.0f, WeaponClassType::BEAM, random));
        // Only a listed class passes; BEAM was added and WAVE was not.
        EXPECT_FALSE(action.PassesTriggerTest(0, 0.0f, WeaponClassType::WAVE, random));
        action.instantActionTriggerType = InstantActionTriggerType::OnDelay;
        action.delayTime = 2.0f;
        // The second argument is compared with delayTime: 1.5 is too early for a delay of 2, and
        // exactly 2.0 already passes. BEAM is still listed, but the weapon class plays no part for
        // this trigger, so Invalid does no harm.
        EXPECT_FALSE(action.PassesTriggerTest(0, 1.5f, WeaponClassType::Invalid, random));
        EXPECT_TRUE(action.PassesTriggerTest(0, 2.0f, WeaponClassType::Invalid, random));
        action.instantActionTriggerType = InstantActionTriggerType::OnOwnerDeath;
        // Passes with no time gone by and no weapon class, although a delay and a class are still
        // set on the action; neither counts for this trigger.
        EXPECT_TRUE(action.PassesTriggerTest(0, 0.0f, WeaponClassType::Invalid, random));
        capture.ExpectNone();
    }
}
