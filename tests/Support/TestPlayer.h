#pragma once
// A player entity for the tests: its index, whom it regards as enemy or
// friend, with whom it shares its vision, its summed research float
// modifiers and whether its computer player raids. Everything starts
// neutral; tests set what they need.

#include "Game/Entity/Entity.h"
#include "Game/Player/IPlayer.h"

#include <array>
#include <set>

namespace Kvar::Test
{
    class TestPlayer final : public Entity, public IPlayer
    {
    public:
        explicit TestPlayer(int playerIndex);
        ~TestPlayer() override;
        KVAR_ENTITY_ACCESSORS(IPlayer)

        int GetPlayerIndex() const override { return m_PlayerIndex; }
        bool IsEnemy(int other) const override { return enemies.count(other) != 0; }
        bool IsFriendlyPlayer(int other) const override
        {
            return other != -1 && (other == m_PlayerIndex || friends.count(other) != 0);
        }
        bool HasExternalVisionWith(int other) const override { return sharedVision.count(other) != 0; }
        float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const override;
        bool IsPirateRaider() const override { return isPirateRaider; }

        std::set<int> enemies;
        std::set<int> friends;
        std::set<int> sharedVision;
        std::array<float, ResearchFloatModifierType::EnumSize> research{};
        bool isPirateRaider = false;

    private:
        int m_PlayerIndex;
    };
}
