/*
 * Checks how the movement parts of entity definitions are written to files and read back. Parts
 * are filled by hand and compared with the exact text they must give, and parts left at their
 * defaults are checked the same way. Angles are held in radians but stand in files as degrees, so
 * the conversion has a test of its own. The last two tests cover values out of range, which the
 * mass and the formation rank treat differently: a bad mass is replaced and the read goes on, a
 * bad rank fails the read. A report capture stands at the start of each test or case, so an
 * unexpected report is noticed too.
 */
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/ICargoShipDef.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IFleetDefinition.h"
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"
#include "Game/Entity/Interfaces/IFormationDefinition.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Support/CargoShipControllerDef.h"
#include "Game/Entity/Support/DefinitionAngle.h"

#include "Game/Entity/Interfaces/PartText.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Kvar
{
    // Each part gets values other than its defaults, so a key that is not read back cannot pass by
    // chance. The order of the keys belongs to the part and not to the order of the assignments:
    // maxSpeedLinear is set first here and written sixth.
    TEST(MovementDefinitionParts, WriteTheirKeysInOrderAndComeBackUnchanged)
    {
        Kvar::Test::ReportCapture capture;

        IShipPhysicsDefinition physics;
        physics.maxSpeedLinear = 600.0f;
        physics.maxAccelerationLinear = 80.0f;
        physics.maxAccelerationStrafe = 10.0f;
        physics.maxDecelerationLinear = 120.0f;
        // FromDegrees gives the radians the field holds, and the text must show the 20 degrees
        // again. A part that wrote its field directly would give about 0.349066.
        physics.maxAccelerationAngular = DefinitionAngle::FromDegrees(20.0f);
        physics.maxDecelerationAngular = DefinitionAngle::FromDegrees(25.0f);
        physics.maxRollRate = DefinitionAngle::FromDegrees(30.0f);
        physics.maxRollAngle = DefinitionAngle::FromDegrees(45.0f);
        Kvar::Test::ExpectPartFile(physics, "maxAccelerationLinear 80.000000\n"
                                            "maxAccelerationStrafe 10.000000\n"
                                            "maxDecelerationLinear 120.000000\n"
                                            "maxAccelerationAngular 20.000000\n"
                                            "maxDecelerationAngular 25.000000\n"
                                            "maxSpeedLinear 600.000000\n"
                                            "maxRollRate 30.000000\n"
                                            "maxRollAngle 45.000000");

        IRigidBodyDefinition rigidBody;
        // The mass goes through a setter and not a plain field, as the formation rank does further
        // down; these are the two values with a limit.
        rigidBody.SetMass(50.0f);
        Kvar::Test::ExpectPartFile(rigidBody, "mass 50.000000");

        IAutoRotateDef autoRotate;
        autoRotate.angularSpeed = DefinitionAngle::FromDegrees(12.5f);
        autoRotate.rotateSoundName = u"STARBASE_ROTATE";
        // Enumerations are written as their names in quotes, so their numeric values do not matter
        // to a file. Booleans are written as TRUE or FALSE without quotes.
        autoRotate.rotateFacingType = RotateFacingType::AwayFromOrbitBody;
        autoRotate.rotateConstantly = true;
        Kvar::Test::ExpectPartFile(autoRotate, "angularSpeed 12.500000\n"
                                               "rotateSoundName \"STARBASE_ROTATE\"\n"
                                               "rotateFacingType \"AwayFromOrbitBody\"\n"
                                               "rotateConstantly TRUE");

        IOrbitBodyDefinition orbitBody;
        orbitBody.moveAreaRadius = 9000.0f;
        orbitBody.hyperspaceExitRadius = 7000.0f;
        orbitBody.isWormhole = true;
        orbitBody.maxStarBaseCountPerPlayer = 1;
        orbitBody.maxSpaceMineCountPerPlayer = 12;
        Kvar::Test::ExpectPartFile(orbitBody, "moveAreaRadius 9000.000000\n"
                                              "hyperspaceExitRadius 7000.000000\n"
                                              "isWormhole TRUE\n"
                                              "maxStarBaseCountPerPlayer 1\n"
                                              "maxSpaceMineCountPerPlayer 12");

        IFleetDefinition fleet;
        fleet.defaultCohesionRange = CohesionRange::Near;
        Kvar::Test::ExpectPartFile(fleet, "defaultCohesionRange \"Near\"");

        IFleetMemberDefinition fleetMember;
        fleetMember.autoJoinFleetDefault = true;
        Kvar::Test::ExpectPartFile(fleetMember, "autoJoinFleetDefault TRUE");

        IFormationMemberDefinition formationMember;
        // Within the limit: 3 is the last rank, so 2 is kept as it is.
        formationMember.SetFormationRank(2);
        Kvar::Test::ExpectPartFile(formationMember, "formationRank 2");

        ICargoShipDef cargoShip;
        cargoShip.cargoType = CargoType::RefineryResources;
        cargoShip.maxCargoCapacity = 35.5f;
        Kvar::Test::ExpectPartFile(cargoShip, "cargoType \"RefineryResources\"\n"
                                              "maxCargoCapacity 35.500000");

        CargoShipControllerDef controller;
        controller.cargoShipType = EntityDefName(u"FrigateCargo");
        controller.maxCargoShipCount = 3;
        controller.cargoShipRespawnTime = 40.0f;
        Kvar::Test::ExpectPartFile(controller, "cargoShipType \"FrigateCargo\"\n"
                                               "maxCargoShipCount 3\n"
                                               "cargoShipRespawnTime 40.000000");

        IFighterDef fighter;
        fighter.nameStringID = u"IDS_FIGHTER_NAME";
        fighter.counterDescriptionStringID = u"IDS_FIGHTER_COUNTER";
        fighter.statCountType = EntityCountType::AllFighters;
        fighter.formationOffsetDistance = 80.0f;
        Kvar::Test::ExpectPartFile(fighter, "nameStringID \"IDS_FIGHTER_NAME\"\n"
                                            "counterDescriptionStringID \"IDS_FIGHTER_COUNTER\"\n"
                                            "statCountType \"AllFighters\"\n"
                                            "formationOffsetDistance 80.000000");

        IFormationDefinition formation;
        // A formation definition has no keys, so the file ends after the line with the part's
        // name.
        EXPECT_EQ(Kvar::Test::PART_TEXT_HEADER + "Part\r\n", Kvar::Test::PartText(formation));
        capture.ExpectNone();
    }

    // Defaults are written out in full and not left out. The radii of an orbit body start at -1
    // and not at 0, and the enumerations start as Invalid, which is written like any other name.
    TEST(MovementDefinitionParts, DefaultRecordsWriteTheirDefaults)
    {
        Kvar::Test::ReportCapture capture;
        IOrbitBodyDefinition orbitBody;
        EXPECT_EQ(Kvar::Test::PartTextOf("moveAreaRadius -1.000000\n"
                                         "hyperspaceExitRadius -1.000000\n"
                                         "isWormhole FALSE\n"
                                         "maxStarBaseCountPerPlayer 0\n"
                                         "maxSpaceMineCountPerPlayer 0"),
                  Kvar::Test::PartText(orbitBody));
        IFleetDefinition fleet;
        EXPECT_EQ(Kvar::Test::PartTextOf("defaultCohesionRange \"Invalid\""), Kvar::Test::PartText(fleet));
        ICargoShipDef cargoShip;
        EXPECT_EQ(Kvar::Test::PartTextOf("cargoType \"Invalid\"\nmaxCargoCapacity 0.000000"), Kvar::Test::PartText(cargoShip));
        capture.ExpectNone();
    }

    TEST(DefinitionAngle, AnglesReadAsRadiansAndWriteBackAsTheirDegrees)
    {
        Kvar::Test::ReportCapture capture;
        IAutoRotateDef autoRotate;
        // All four keys are given although only the angle is of interest, in the same order as the
        // part writes them.
        ASSERT_TRUE(Kvar::Test::ReadPartText("angularSpeed 90\r\nrotateSoundName \"\"\r\n"
                                             "rotateFacingType \"None\"\r\nrotateConstantly FALSE\r\n",
                                             autoRotate));
        // A quarter turn: 90 * pi / 180 = 1.5707964 as a float. The comparison is exact, so even a
        // change in the last bit of the conversion would fail.
        EXPECT_EQ(1.5707964f, autoRotate.angularSpeed);
        EXPECT_NE(std::string::npos, Kvar::Test::PartText(autoRotate).find("angularSpeed 90.000000"));

        // The factors are exact inverses, so degrees go through radians and
        // back to within one float step, over the whole range files use.
        for (float degrees = -1080.0f; degrees <= 1080.0f; degrees += 0.37f)
        {
            const float back = DefinitionAngle::ToDegrees(DefinitionAngle::FromDegrees(degrees));
            // The limit is the gap to the next float away from zero; aiming nextafter at twice the
            // value gives that direction for both signs. At 90 the gap is 2^-17, about 0.0000076.
            // For exactly 0 it is 0, so zero would have to come back unchanged.
            EXPECT_LE(std::fabs(back - degrees), std::fabs(std::nextafter(degrees, 2.0f * degrees) - degrees))
                << degrees;
        }
        capture.ExpectNone();
    }

    TEST(IRigidBodyDefinition, AMassBelowTheMinimumOrNotFiniteIsReportedAndReplaced)
    {
        struct Case
        {
            float mass;
            float kept;
            bool isRepaired;
        };
        // The limit itself is still accepted, so only values below it are repaired. Not a number
        // needs its own row: every comparison with it is false, so a plain "less than the minimum"
        // would let it through. Infinity is above the minimum and needs a check as well.
        const Case cases[] = {
            {50.0f, 50.0f, false},
            {0.0f, IRigidBodyDefinition::MIN_MASS, true},
            {-5.0f, IRigidBodyDefinition::MIN_MASS, true},
            // Written as text it would read as 0 next time.
            {1e-7f, IRigidBodyDefinition::MIN_MASS, true},
            {IRigidBodyDefinition::MIN_MASS, IRigidBodyDefinition::MIN_MASS, false},
            {std::numeric_limits<float>::quiet_NaN(), IRigidBodyDefinition::MIN_MASS, true},
            {std::numeric_limits<float>::infinity(), IRigidBodyDefinition::MIN_MASS, true},
        };
        for (const Case& c : cases)
        {
            // A fresh capture for each row, so the report of one mass cannot count for the next.
            Kvar::Test::ReportCapture capture;
            IRigidBodyDefinition written;
            written.SetMass(c.mass);
            // Binary form and not text, since text has six decimals and would already turn 1e-7
            // into 0.000000 before the read could judge it.
            const std::string file = Kvar::Test::WriteArchiveFile(written, u"Part", ArchiveForm::Binary, true);
            IRigidBodyDefinition read;
            Kvar::Test::ReadArchiveFile(file, read, u"Part", true);
            // The replaced mass is compared exactly: the minimum itself is stored, not a value
            // close to it.
            EXPECT_EQ(c.kept, read.GetMass()) << c.mass;
            if (!c.isRepaired)
            {
                capture.ExpectNone();
            }
            else
            {
                // Said with where it stands, as a failed read is, but the read goes on.
                capture.ExpectWhat({u"Mass below 0.001, infinite or not a number: raised to 0.001, the least mass an "
                                    u"entity moves with.\n"});
            }
        }
    }

    // Unlike the mass, a rank above the limit makes the read return false. The part still ends up
    // with a valid rank, since 4 becomes 3, so code that goes on after the failure never sees one
    // out of range.
    TEST(IFormationMemberDefinition, ARankAboveThreeFailsTheReadAndIsHeldAtThree)
    {
        struct Case
        {
            const char* text;
            unsigned int rank;
            bool isReported;
        };
        // 3 and 4 stand on either side of the limit. The last row is the largest signed 32-bit
        // number, which must be held at 3 just as 4 is.
        const Case cases[] = {
            {"0", 0, false},
            {"3", 3, false},
            {"4", 3, true},
            {"2147483647", 3, true},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            IFormationMemberDefinition def;
            // A rank the file did not say must not be passed on as if it had.
            EXPECT_EQ(!c.isReported, Kvar::Test::ReadPartText(std::string("formationRank ") + c.text + "\r\n", def))
                << c.text;
            // Checked for the failed reads too: the part must hold 3 then, not the number from the
            // file and not its default.
            EXPECT_EQ(c.rank, def.GetFormationRank()) << c.text;
            if (c.isReported)
            {
                capture.ExpectWhat({u"IFormationMember formationRank above the last rank, 3.\n"});
            }
            else
            {
                capture.ExpectNone();
            }
        }
    }
}
