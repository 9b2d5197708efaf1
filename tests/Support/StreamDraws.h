#pragma once
// How far Core's deterministic stream has moved: the tests that pin how
// many values a rule draws take a copy of the stream first.
//
//     const RandomStream before = g_Core.GetDeterministicRandomStream();
//     rule.Run();
//     EXPECT_EQ(DrawsSince(before), 1);

namespace Kvar
{
    class RandomStream;
}

namespace Kvar::Test
{
    // The draws the deterministic stream made since it stood at before;
    // -1 when it is not found within 100000 draws.
    int DrawsSince(RandomStream before);
}
