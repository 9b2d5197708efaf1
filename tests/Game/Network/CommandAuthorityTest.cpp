/*
 * Checks what a command may do, judged by the player index of its sender. One test compares the
 * sender with an acting player's index, the other asks three questions about entities of different
 * owners: ownership, ship builder and abilities. SentBy makes the commands for both. The sender -1
 * stands for the system and is refused in every case here.
 */
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestWorld.h"

#include "Game/Network/CommandAuthority.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        // Every command is a Ping, so differing results come from the sender and not from the kind
        // of command.
        TestCommand SentBy(int sender)
        {
            TestCommand command(CommandID::Ping);
            command.SetSenderPlayerIndex(sender);
            return command;
        }
    }

    // Equal numbers are not enough, they must also be a possible player: 12 with 12 passes, but 16
    // with 16 and -1 with -1 fail.
    TEST(CommandAuthority, ActingPlayerMustBeTheSender)
    {
        struct Case
        {
            int sender;
            int acting;
            bool passes;
        };
        const Case cases[] = {
            {0, 0, true},   {3, 3, true},  {9, 9, true}, {0, 1, false}, {3, 0, false},
            // The system acts for no player, even when a field says -1 too.
            {-1, -1, false}, {-1, 0, false}, {12, 12, true}, {16, 16, false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.passes, CommandAuthority::IsSender(SentBy(c.sender), c.acting))
                << "sender " << c.sender << " acting " << c.acting;
        }
    }

    // Ownership is strict, but the builder and the abilities of a planet are open to any player's
    // command, whoever owns the planet. A frigate gets no such exception.
    TEST(CommandAuthority, UnitsMustBeTheSendersWithTheBuilderAndOrbitBodyExceptions)
    {
        ReportCapture capture;
        TestWorld world(3);
        TestEntity& own = world.Create(TestKind::Frigate);
        own.SetPlayerIndex(0, 0);
        TestEntity& others = world.Create(TestKind::Frigate);
        others.SetPlayerIndex(1, 0);
        // No owner is set here or on neutralPlanet, so both stay with no player.
        TestEntity& unowned = world.Create(TestKind::Frigate);
        TestEntity& othersPlanet = world.Create(TestKind::Planet);
        othersPlanet.SetPlayerIndex(2, 0);
        TestEntity& neutralPlanet = world.Create(TestKind::Planet);

        struct Case
        {
            const char* name;
            int sender;
            const Entity* entity;
            bool owned;
            bool builder;
            bool abilities;
        };
        // The frigate "others" appears twice: refused for sender 0, allowed for sender 1, so the
        // sender alone decides.
        const Case cases[] = {
            {"own frigate", 0, &own, true, true, true},
            {"another player's frigate", 0, &others, false, false, false},
            {"a frigate of no player", 0, &unowned, false, false, false},
            {"another player's planet", 0, &othersPlanet, false, true, true},
            {"a planet of no player", 0, &neutralPlanet, false, true, true},
            {"the owner itself", 1, &others, true, true, true},
            {"no entity", 0, nullptr, false, false, false},
            // A system command owns nothing, not even what belongs to no one.
            {"system sender, unowned frigate", -1, &unowned, false, false, false},
            {"system sender, planet", -1, &neutralPlanet, false, false, false},
        };
        for (const Case& c : cases)
        {
            const TestCommand command = SentBy(c.sender);
            EXPECT_EQ(c.owned, CommandAuthority::IsOwnedBySender(command, c.entity)) << c.name;
            EXPECT_EQ(c.builder, CommandAuthority::MayUseShipBuilder(command, c.entity)) << c.name;
            EXPECT_EQ(c.abilities, CommandAuthority::MayUseAbilitiesOf(command, c.entity)) << c.name;
        }
        // A refusal is a normal answer, even for a null entity, and leaves no report.
        capture.ExpectNone();
    }
}
