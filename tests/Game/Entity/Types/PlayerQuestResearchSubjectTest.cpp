/*
 * Checks that players, quests and research subjects can be created by the game and survive a save,
 * load and save. The main test registers records, starts a two-player game, changes research,
 * alliances and identity, and then counts sync log lines before the round trip.
 */
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IRelease.h"
#include "Game/Entity/Types/Quest.h"
#include "Game/Entity/Types/QuestDef.h"

#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Counts matches only at the start of a line. In "aX\nX" the prefix "X" is found twice but
        // counted once, since the first match follows an "a".
        int CountLines(const std::string& text, const std::string& prefix)
        {
            int count = 0;
            for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
            {
                count += at == 0 || text[at - 1] == '\n' ? 1 : 0;
            }
            return count;
        }
    }

    TEST(PlayerQuestResearchSubject, TheGameBuildsTheThreeClasses)
    {
        for (EntityType::Enum type : {EntityType::Player, EntityType::Quest, EntityType::ResearchSubject})
        {
            EXPECT_NE(nullptr, EntityClassFactory::GetCreateFunction(type)) << type;
        }
    }

    TEST(PlayerQuestResearchSubject, SaveLoadSaveKeepsPlayersSubjectsAndQuestsWithTheirSyncLines)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Records().Register<Quest, QuestDef>(EntityType::Quest);
        game.Records().Add<QuestDef>(EntityType::Quest, u"QuestA");
        game.AddSubject(u"Armor", ResearchField::Combat, 3).researchSubjectDef.floatModifierTables.AddNew().modifierType =
            ResearchFloatModifierType::ArmorBaseAdjustment;
        game.AddSubject(u"Relic", ResearchField::Artifact, 1);
        // Comes after the records and subjects are added, because the players take their subjects
        // from them.
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        Quest& quest = world.Create<Quest>(u"QuestA");
        EXPECT_NE(nullptr, quest.GetIReleasePtr());

        game.Subject(0, u"Armor").StartUpgrade(false);
        game.Subject(0, u"Armor").StartUpgrade(true);
        game.Subject(1, u"Relic").ChangeArtifactOwnershipCount(true);
        world.TickUntil(2.0);
        game.Player(0).UpdateResearch(1.0f);
        game.Player(0).ChangeAlliance(1, AllianceType::Trade, true);
        game.Player(1).ChangeAlliance(0, AllianceType::Trade, true);
        game.Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
        // The cease-fire is withdrawn again, leaving the trade alliance in place on both sides.
        game.Player(1).ChangeAlliance(0, AllianceType::CeaseFire, false);
        game.Player(0).SetIdentity(u"Ann", u"Scenario", 1, 2);
        capture.TakeAll();

        const std::string log = world.CaptureSyncLog();
        EXPECT_EQ(2, CountLines(log, "Player Checksum: "));
        // Two subjects for each of two players.
        EXPECT_EQ(4, CountLines(log, "ResearchSubject:"));
        // An unstarted quest sums its nine zero floats, its roll of -1 and its four indices of -1.
        EXPECT_EQ(1, CountLines(log, "Quest Checksum: -1082081421\n"));
        Kvar::Test::ExpectSaveLoadSave(world);
        capture.TakeAll();
    }
}
