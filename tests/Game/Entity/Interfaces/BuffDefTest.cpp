/*
 * Checks how buff definitions are read from and written to archives. One test loads a complete
 * text file through the entity system, saves it as binary, loads that, saves it as text and
 * compares the bytes with the start. The other two feed bare text bodies straight to a buff
 * definition, to pin down a key that is present for some limits and a list longer than its
 * maximum. Reports raised on the way are captured, then compared with what is expected or, where
 * they don't matter, taken away.
 */
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Types/BuffDef.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kvar
{
    namespace
    {
        // A hand-written buff file: a stacking limit, a chance-triggered
        // action, a finite periodic action, an over-time action, a modifier,
        // a switch and two durations (the later one counts).
        const std::string BUFF_FILE = "\xEF\xBB\xBFTXT\r\n"
                                      "entityType \"Buff\"\r\n"
                                      "onReapplyDuplicateType \"PrioritizeNewBuffs\"\r\n"
                                      "buffStackingLimitType \"PerPlayer\"\r\n"
                                      "stackingLimit 2\r\n"
                                      "allowFirstSpawnerToStack TRUE\r\n"
                                      "buffExclusivityForAIType \"NotExclusive\"\r\n"
                                      "isInterruptable FALSE\r\n"
                                      "isChannelling TRUE\r\n"
                                      "numInstantActions 1\r\n"
                                      "instantAction\r\n"
                                      "\tbuffInstantActionType \"DoDamage\"\r\n"
                                      "\tinstantActionTriggerType \"OnChance\"\r\n"
                                      "\tbuffApplyChance\r\n"
                                      "\t\tLevel:0 0.250000\r\n"
                                      "\t\tLevel:1 0.500000\r\n"
                                      "\t\tLevel:2 0.750000\r\n"
                                      "\tdamage\r\n"
                                      "\t\tLevel:0 100.000000\r\n"
                                      "\t\tLevel:1 200.000000\r\n"
                                      "\t\tLevel:2 300.000000\r\n"
                                      "\tdamageAffectType \"AFFECTS_SHIELDS_AND_HULL\"\r\n"
                                      "\tdamageType \"ENERGY\"\r\n"
                                      "\tisDamageShared FALSE\r\n"
                                      "numPeriodicActions 1\r\n"
                                      "periodicAction\r\n"
                                      "\tactionCountType \"Finite\"\r\n"
                                      "\tactionCount\r\n"
                                      "\t\tLevel:0 3.000000\r\n"
                                      "\t\tLevel:1 4.000000\r\n"
                                      "\t\tLevel:2 5.000000\r\n"
                                      "\tactionIntervalTime\r\n"
                                      "\t\tLevel:0 1.000000\r\n"
                                      "\t\tLevel:1 1.000000\r\n"
                                      "\t\tLevel:2 1.000000\r\n"
                                      "\tbuffInstantActionType \"RestoreShieldPoints\"\r\n"
                                      "\tinstantActionTriggerType \"AlwaysPerform\"\r\n"
                                      "\tshields\r\n"
                                      "\t\tLevel:0 10.000000\r\n"
                                      "\t\tLevel:1 20.000000\r\n"
                                      "\t\tLevel:2 30.000000\r\n"
                                      "numOverTimeActions 1\r\n"
                                      "overTimeAction\r\n"
                                      "\tbuffOverTimeActionType \"EarnCredits\"\r\n"
                                      "\tearnRate\r\n"
                                      "\t\tLevel:0 1.000000\r\n"
                                      "\t\tLevel:1 2.000000\r\n"
                                      "\t\tLevel:2 3.000000\r\n"
                                      "numEntityModifiers 1\r\n"
                                      "entityModifier\r\n"
                                      "\tbuffEntityModifierType \"WeaponCooldown\"\r\n"
                                      "\tvalue\r\n"
                                      "\t\tLevel:0 -0.250000\r\n"
                                      "\t\tLevel:1 -0.250000\r\n"
                                      "\t\tLevel:2 -0.250000\r\n"
                                      "numEntityBoolModifiers 1\r\n"
                                      "entityBoolModifier \"DisableWeapons\"\r\n"
                                      "numFinishConditions 2\r\n"
                                      "finishCondition\r\n"
                                      "\tfinishConditionType \"TimeElapsed\"\r\n"
                                      "\ttime\r\n"
                                      "\t\tLevel:0 10.000000\r\n"
                                      "\t\tLevel:1 10.000000\r\n"
                                      "\t\tLevel:2 10.000000\r\n"
                                      "finishCondition\r\n"
                                      "\tfinishConditionType \"TimeElapsed\"\r\n"
                                      "\ttime\r\n"
                                      "\t\tLevel:0 20.000000\r\n"
                                      "\t\tLevel:1 25.000000\r\n"
                                      "\t\tLevel:2 30.000000\r\n";

        // The order of the members matters: system is handed references to archives and dataFiles,
        // so these are declared before it, which builds them first and destroys them after it.
        struct Files
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system{archives, dataFiles};

            // Resolves the name inside the temporary folder and takes ownership of the loaded
            // definition, which is freed when the returned pointer goes out of scope. The tests
            // check the result for null before they use it. pHasReadFailed can be left out when
            // the flag is of no interest.
            std::unique_ptr<EntityDef> Load(const char* name, bool* pHasReadFailed = nullptr)
            {
                return std::unique_ptr<EntityDef>(system.LoadDefFromFile(folder.Path(name).c_str(), pHasReadFailed));
            }
        };
    }

    // Goes text, binary, text. The binary step in the middle means that a field lost by either
    // form, in reading or in writing, changes the final text.
    TEST(BuffDef, AHandWrittenBuffFileConvertsBothWaysUnchanged)
    {
        // Declared before the files, so that reports raised while they are set up are held against
        // the test as well.
        Kvar::Test::ReportCapture capture;
        Files files;
        files.folder.WriteBytes("Sample.entity", BUFF_FILE);
        const std::unique_ptr<EntityDef> def = files.Load("Sample.entity");
        ASSERT_NE(nullptr, def);
        // The loader returns the base type. The cast checks that a file with entityType "Buff"
        // really produced a BuffDef, and gives access to its buff fields.
        BuffDef* buff = dynamic_cast<BuffDef*>(def.get());
        ASSERT_NE(nullptr, buff);
        EXPECT_EQ(2, buff->buffDef.stackingLimit);
        ASSERT_NE(nullptr, buff->buffDef.GetTimeElapsedFinishCondition());
        // Both TimeElapsed conditions have a value for level 1: 10 in the first and 25 in the
        // second. Getting 25 shows that the later one is returned and that GetValue counts levels
        // from 0, as the file does.
        EXPECT_EQ(25.0f, buff->buffDef.GetTimeElapsedFinishCondition()->time.GetValue(1));

        ASSERT_TRUE(files.system.SaveDefToFile(files.folder.Path("Binary.entity").c_str(), ArchiveForm::Binary,
                                               def.get()));
        // Works on a second definition built from the binary file alone, so nothing left over in
        // the first one can hide a loss.
        const std::unique_ptr<EntityDef> again = files.Load("Binary.entity");
        ASSERT_NE(nullptr, again);
        ASSERT_TRUE(files.system.SaveDefToFile(files.folder.Path("Text.entity").c_str(), ArchiveForm::Text,
                                               again.get()));
        // A comparison of bytes, so the byte order mark, the CRLF line ends, the tabs, the key
        // order and the six decimals of the floats must all come back too.
        EXPECT_EQ(BUFF_FILE, files.folder.ReadBytes("Text.entity"));
        capture.ExpectNone();
    }

    // The flag belongs to the file when the limit is 1, and is absent when the limit is 0 or -1.
    // Each row checks this for reading, for writing and for a round trip.
    TEST(IBuffDef, StackingLimitDecidesWhetherTheFirstSpawnerFlagIsStored)
    {
        struct Row
        {
            const char* limitInFile; // the text archive writes unsigned values with their signed bits
            int limit;
            // Whether the flag's line is in the input and is expected in the output. It doubles as
            // the expected value, since a definition that never read the flag must hold false.
            bool hasFlag;
        };
        const Row rows[] = {{"0", 0, false}, {"-1", -1, false}, {"1", 1, true}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.limitInFile);
            Kvar::Test::ReportCapture capture;
            IBuffDef def;
            // The exclusivity key follows directly after the limit or the flag. If the reader
            // looked for the flag in the wrong rows, or left it unread, the keys around it would
            // no longer match what it asks for.
            const std::string body = std::string("stackingLimit ") + row.limitInFile + "\r\n" +
                                     (row.hasFlag ? "allowFirstSpawnerToStack TRUE\r\n" : "") +
                                     "buffExclusivityForAIType \"NotExclusive\"\r\n";
            // The body stops before the count keys. That raises reports but does not fail the
            // read, hence the expected true.
            EXPECT_TRUE(Kvar::Test::ReadTextBody(def, "onReapplyDuplicateType \"PrioritizeOldBuffs\"\r\n"
                                                      "buffStackingLimitType \"ForAllPlayers\"\r\n" +
                                                          body));
            EXPECT_EQ(row.limit, def.stackingLimit);
            EXPECT_EQ(BuffExclusivityForAIType::NotExclusive, def.buffExclusivityForAIType);
            EXPECT_EQ(row.hasFlag, def.allowFirstSpawnerToStack);
            const std::string written = Kvar::Test::WriteTextBody(def, u"buff");
            // Searches for the neighbouring lines as one piece, so a flag written for 0 or -1, or
            // left out for 1, breaks the match. The leading tabs come from writing the body nested
            // under the name "buff".
            EXPECT_NE(std::string::npos, written.find(std::string("\tstackingLimit ") + row.limitInFile + "\r\n" +
                                                      (row.hasFlag ? "\tallowFirstSpawnerToStack TRUE\r\n" : "") +
                                                      "\tbuffExclusivityForAIType"));
            Kvar::Test::ExpectArchiveRoundTrip(def, u"buff");
            // Missing count keys are reported by the reads above.
            capture.TakeWhats();
        }
    }

    // A list over its maximum must not throw the reader off: the extra element is read and
    // discarded, the keys after it are still understood, and the read as a whole returns false.
    TEST(IBuffDef, ASixthInstantActionIsReadDroppedAndFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        IBuffDef def;
        // With a limit of 0 no allowFirstSpawnerToStack line belongs here, so the exclusivity key
        // comes next.
        std::string body = "onReapplyDuplicateType \"PrioritizeOldBuffs\"\r\nbuffStackingLimitType \"ForAllPlayers\"\r\n"
                           "stackingLimit 0\r\nbuffExclusivityForAIType \"NotExclusive\"\r\nisInterruptable TRUE\r\n"
                           "isChannelling FALSE\r\nnumInstantActions 6\r\n";
        // Writes as many elements as the count announces, one more than the five allowed.
        for (int i = 0; i < 6; ++i)
        {
            body += "instantAction\r\n\tbuffInstantActionType \"MakeDead\"\r\n"
                    "\tinstantActionTriggerType \"AlwaysPerform\"\r\n";
        }
        body += "numPeriodicActions 0\r\nnumOverTimeActions 0\r\nnumEntityModifiers 0\r\n"
                "numEntityBoolModifiers 1\r\nentityBoolModifier \"PhaseOut\"\r\nnumFinishConditions 0\r\n";
        EXPECT_FALSE(Kvar::Test::ReadTextBody(def, body));
        capture.ExpectWhat({u"numInstantActions exceeds the maximum allowed. 6 requested but only 5 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        // Five are kept. The bool modifier stands behind the sixth action in the text, so finding
        // PhaseOut below proves that the sixth was consumed and not left in the reader's way.
        EXPECT_EQ(5, def.instantActions.Size());
        ASSERT_EQ(1, def.entityBoolModifiers.Size());
        EXPECT_EQ(BuffEntityBoolModifierType::PhaseOut, def.entityBoolModifiers[0]);
    }
}
