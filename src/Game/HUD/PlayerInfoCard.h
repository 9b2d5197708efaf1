#pragma once
// The bounty card of a player (the detailed info card window's kind-6
// context, opened by the pirate page's bounty rows and the quick pirate
// button): who the bounty is on, what a bounty does, how much the local
// player has put on that player (pending raises included) and how much one
// press of the change-bounty button adds ("largeAmount" while Shift is
// held). The local player's own row shows only its description; a context
// without a player (-1) the general lines without name or personal amount.
// The card has one mode, 0; any other is reported and fills nothing.

namespace Kvar
{
    class InfoCard;

    class PlayerInfoCard
    {
    public:
        static constexpr int MODE_BOUNTY = 0;

        // The record the window builds from its kind-6 context; the third
        // word belongs to whoever opened the context and is not read.
        struct Context
        {
            InfoCard& card;
            float alpha;
            int mode;
            int playerIndex;
            int value2;
        };

        static void Fill(const Context& context);

    private:
        static void FillBounty(const Context& context);
    };
}
