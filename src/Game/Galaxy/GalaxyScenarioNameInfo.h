#pragma once
// The two names of a scenario star, planet or player: the design name by
// which the scenario and the generator refer to it, and the name shown in
// the game. Its keys stand inline among its owner's keys (no sub-object).

#include "Engine/String/FixedString.h"
#include "Game/Core/NameSystem.h"

namespace Kvar
{
    class GalaxyScenarioNameInfo
    {
    public:
        static constexpr int MAX_SHUFFLED_NAMES = NameSystem::MAX_NAMES;
        using NameList = NameSystem::NameStringIndices;

        // The name to show. A name-less element takes the next entry of the
        // shuffled list (string-table indices; the counter grows by one); an
        // "IDS" name is looked up in the string table; any other is itself.
        const char16_t* GetInGameName(const NameList& list, int& counter) const;

        template <class IO>
        void Transfer(IO& io)
        {
            io.String(u"designName", designName);
            io.String(u"inGameName", inGameName);
        }

        FixedString<64> designName;
        FixedString<64> inGameName;
    };
}
