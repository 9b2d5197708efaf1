#pragma once
// What the players' bounties ask of the galaxy's pirate raids before they are
// built: the raid state (2 while a raid is being announced, which lets every
// pending bounty increase be told at once), and a new choice of target after
// each change of a bounty. Neutral here: state 0, nothing chosen.

namespace Kvar
{
    // Neutral until the pirates (E6): state 0, nothing chosen.
    class PirateRaidSystem
    {
    public:
        static constexpr int STATE_RAID_ANNOUNCED = 2;

        virtual ~PirateRaidSystem() = default;

        virtual int GetState() const { return 0; }
        virtual void ChooseTarget() {}
    };
}
