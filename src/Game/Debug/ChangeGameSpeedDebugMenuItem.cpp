/*
 * Picks one speed option of the running galaxy's setup and moves it one value on or back, with the
 * wrapping and the chat line shared by a single template.
 */
#include "Game/Debug/ChangeGameSpeedDebugMenuItem.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Debug/DebugMenuGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySetup.h"

namespace Kvar
{
    namespace
    {
        // Scope supplies Enum, EnumSize and ToName. Its values must run from 0 to EnumSize - 1
        // without gaps, as the step is done on the integer and cast back.
        template <class Scope>
        void Step(typename Scope::Enum& value, bool forward, const char16_t* name)
        {
            const int count = Scope::EnumSize;
            // In C++ the remainder keeps the dividend's sign, so count is added before the second
            // modulo: with count 4, back from 0 gives -1, then 3, and forward from 3 gives 0.
            const int next = ((static_cast<int>(value) + (forward ? 1 : -1)) % count + count) % count;
            value = static_cast<typename Scope::Enum>(next);
            FixedString<256> text;
            String::Format(text, u"%s changed to %s", name, Scope::ToName(next));
            DebugMenuGame::PostChatMessage(text.Get());
        }
    }

    void ChangeGameSpeedDebugMenuItem::Execute(bool forward)
    {
        Galaxy* galaxy = DebugMenuGame::Get().GetRunningGalaxy();
        if (galaxy == nullptr)
        {
            return;
        }
        // A reference, so Step writes straight into the running galaxy's options.
        GameOptions& options = galaxy->GetGalaxySetup().gameOptions;
        switch (m_Option)
        {
        case Option::Build:
            Step<BuildSpeed>(options.buildSpeed, forward, u"BuildSpeed");
            break;
        case Option::Culture:
            Step<CultureSpeed>(options.cultureSpeed, forward, u"CultureSpeed");
            break;
        case Option::IncomeRate:
            Step<IncomeSpeed>(options.incomeSpeed, forward, u"IncomeSpeed");
            break;
        case Option::Research:
            Step<ResearchSpeed>(options.researchSpeed, forward, u"ResearchSpeed");
            break;
        case Option::ShipPhysics:
            Step<ShipPhysicsSpeed>(options.shipPhysicsSpeed, forward, u"ShipPhysicsSpeed");
            break;
        case Option::FleetSupplyScalar:
            Step<FleetSupplyScalar>(options.fleetSupplyScalar, forward, u"FleetSupplyScalar");
            break;
        }
    }
}
