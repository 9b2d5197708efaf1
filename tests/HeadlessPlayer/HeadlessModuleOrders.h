#pragma once
// What a user does when a module it ordered does not appear: it orders it
// again. A module order's command runs at the tick the host grants it, and
// the planet's placement search at that tick may find no free spot (the
// ships in the well, the positions the deterministic stream draws); the
// command then builds nothing and says nothing. So each module order the
// script gives is followed here: once its command ran on this machine (it is
// in a clump this machine executed) and the planet holds no more modules than
// before, the same command is sent again, a placement search at a later tick,
// up to MAX_TRIES commands in all.

#include <string>
#include <vector>

namespace Kvar::Headless
{
    class HeadlessModuleOrders
    {
    public:
        static constexpr int MAX_TRIES = 20;

        // Right after the script's module step: whether it sent a command
        // (the sent count moved past sentBefore); if so, that order of the
        // selected planet is followed.
        void OnIssued(int sentBefore);
        // After each frame: the followed orders whose commands ran since.
        // Answers the lines to report: "retried T module: ..." for an order
        // given again, "refused T module: ..." for one given up.
        std::vector<std::string> Update();

    private:
        struct Pending
        {
            int planetID = -1;
            int modulesBefore = 0;
            int tries = 1;
        };

        std::vector<Pending> m_Pending;
        int m_ScannedClumps = 0;
    };
}
