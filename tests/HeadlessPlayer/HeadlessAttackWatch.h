#pragma once
// What became of the players' attack orders, seen from the game state at the
// end of each tick, so that every machine says the same at the same tick:
// the order's command ran (it passed every check on its way from the player
// through the host), its attackers took its target as theirs, and the
// target lost hull or shield points after it. A test compares these lines
// between machines; nothing here changes the game.

#include <string>
#include <vector>

namespace Kvar::Headless
{
    class HeadlessAttackWatch
    {
    public:
        // Followed at once; later orders are still named when they ran.
        static constexpr size_t MAX_FOLLOWED = 16;

        // At the end of each tick: the lines to report.
        //     "attack ran T S Y NAME N" player S's attack order at target Y (of
        //                               definition NAME; its first target) with N
        //                               attackers ran in tick T
        //     "attacking T A Y"         attacker A of such an order first held Y as
        //                               its target at the end of tick T
        //     "attack hit T Y H S"      Y first had fewer hull or shield points at the
        //                               end of tick T than as the order ran (H, S: now)
        std::vector<std::string> Update(int tick);

    private:
        struct Followed
        {
            int attackerID = -1;
            int targetID = -1;
            float hull = 0.0f;
            float shield = 0.0f;
            bool isAttacking = false;
            bool isHit = false;
        };

        std::vector<Followed> m_Followed;
        int m_ScannedClumps = 0;
    };
}
