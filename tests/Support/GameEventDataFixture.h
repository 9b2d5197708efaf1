#pragma once
// The game event data of tests/Game/Core/Fixtures/GameEventData.gameeventdata
// read into an event system, as the game's start-up reads the data file: all
// 169 types, a few listed in each category with the throttles, filters and
// cull lists the tests use. Its listed categories have no brushes, so the
// read reports each of those types; the caller's capture takes them.

#include <string>

namespace Kvar
{
    class LocalGameEventSystem;
}

namespace Kvar::Test
{
    void ReadGameEventDataFixture(LocalGameEventSystem& events);
    // A fixture file of tests/Game/Core/Fixtures, whole.
    std::string ReadGameCoreFixture(const char* fileName);
}
