#pragma once
// A player destroys one of their own units, or gives up a planet: scuttling
// counts down (research makes it faster or slower), can be cancelled until
// it runs out, and then refunds the built share of the unit's price and
// destroys it (a planet loses its owner instead, a squad is released).
//
// Only the unit's owner may scuttle it: a toggle by any other player changes
// nothing, identically on every machine. The entity classes save the state
// ("IsScuttled", "ScuttleTimer") in their own block.

#include "Engine/Time/Timer.h"
#include "Game/Player/Price.h"

#include <string>

namespace Kvar
{
    class Entity;

    class IScuttle
    {
    public:
        struct ScuttleTimes
        {
            float baseTime = 0.0f;
            float rateFactor = 1.0f;
            float totalTime = 0.0f;
        };

        explicit IScuttle(Entity* owner);
        virtual ~IScuttle() = default;

        // The name the scuttle messages use, and the seconds before research.
        virtual std::u16string GetScuttleDisplayName() const = 0;
        virtual float GetBaseScuttleTime() const = 0;

        bool IsScuttled() const { return m_isScuttled; }
        // Starts or stops the countdown for the acting player (the sender of
        // the command, or the owner's index for the game's own scuttles);
        // refused, silently, for a player that does not own the unit, under
        // CannotBeScuttled or for a dead unit.
        void ToggleScuttle(int actingPlayerIndex);
        ScuttleTimes GetScuttleTimes() const;
        // Reports when not scuttling and answers all the same.
        float GetRemainingScuttleTime() const;
        // 1 when the total time is 0.
        float GetScuttleProgress() const;
        // Every tick: at the end of the countdown refunds and destroys.
        void UpdateScuttle();

        // The price a finished scuttle refunds a share of; zero for a squad
        // or a planet.
        static Price GetScuttleRefundPrice(const Entity* entity);
        // What finishing the scuttle would pay the owner now: zero for a
        // temporary unit and for one without an owning player.
        Price GetExpectedScuttleRefund() const;
        // The built share of a unit built over time, else 1.
        static float GetScuttleRefundFraction(const Entity* entity);

        // "IsScuttled", "ScuttleTimer".
        template <class IO>
        void TransferScuttle(IO& io)
        {
            io.Bool(u"IsScuttled", m_isScuttled);
            io.Object(u"ScuttleTimer", m_scuttleTimer);
        }

    private:
        Entity* m_owner;
        bool m_isScuttled = false;
        Timer<1> m_scuttleTimer;
    };
}
