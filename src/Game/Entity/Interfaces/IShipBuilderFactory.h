#pragma once
// An entity that builds the ships queued at its gravity well (IShipBuilder):
// a ship-factory planet module on a planet its player owns, or a star base.
// A module keeps the defaults; a star base builds for its player at any well
// (NeedsOwnedWell false), frigates only while its "FrigateBuildRate" upgrade
// value v is above 0, at build times scaled by 1 / v.

namespace Kvar
{
    class IShipBuilderFactory
    {
    public:
        virtual ~IShipBuilderFactory() = default;
        virtual float GetBuildTimeMultiplier() const { return 1.0f; }
        virtual bool NeedsOwnedWell() const { return true; }
        // A star base's "FrigateBuildRate" upgrade value, counting upgrades
        // still under way when countPending; 0 for any other factory.
        virtual float GetFrigateBuildRate(bool /*countPending*/) const { return 0.0f; }
    };
}
