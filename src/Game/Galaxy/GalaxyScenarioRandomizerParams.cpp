// The parameter records of the random map and their checks.

#include "Game/Galaxy/GalaxyScenarioRandomizer.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        using Randomizer = GalaxyScenarioRandomizer;

        // Adds in 64 bits, so that several large group counts cannot wrap the sum. No groups give
        // 0.
        int64_t SumOfMaxCounts(const DynamicVector<Randomizer::PlanetGroup, 1>& groups)
        {
            int64_t sum = 0;
            for (const Randomizer::PlanetGroup& group : groups)
            {
                sum += group.maxCount;
            }
            return sum;
        }

        // Stays in 64 bits for both of its users: MaxPlanetCount64 multiplies the sum, and
        // GetMaxPlayerCount clamps it to int.
        int64_t MaxPlayerCount64(const DynamicVector<Randomizer::StarParams, 1>& stars)
        {
            int64_t sum = 0;
            for (const Randomizer::StarParams& star : stars)
            {
                sum += star.maxPlayerCount;
            }
            return sum;
        }

        // The planets the parameters can make, exact below the limit and
        // some value above it otherwise: no product can overflow 64 bits.
        int64_t MaxPlanetCount64(const Randomizer::Params& params)
        {
            const int64_t limit = int64_t(Randomizer::MAX_PLANETS) + 1;
            const int64_t players = MaxPlayerCount64(params.stars);
            const int64_t extras = SumOfMaxCounts(params.playerParams.extraPlanetGroups);
            int64_t count = players;
            // Must come before the product. If MAX_PLANETS is 2000, both factors are at most 2001
            // past this point, so players * extras is at most 4,004,001. The INT64_MAX returned
            // here is only a mark for "over the limit", not a count.
            if (players > limit || extras > limit)
            {
                return INT64_MAX;
            }
            // Each player counts as one planet plus the full size of every extra group: 10 players
            // with groups of at most 2 and 3 planets give 10 + 10 * 5 = 60.
            count += players * extras;
            for (const Randomizer::StarParams& star : params.stars)
            {
                for (const Randomizer::StarRingParams& ring : star.rings)
                {
                    count += SumOfMaxCounts(ring.planetGroups);
                    // Tested after each ring, so the walk ends at the first ring that takes the
                    // total over the limit and the sum cannot keep growing over many stars.
                    if (count > limit)
                    {
                        return INT64_MAX;
                    }
                }
            }
            return count;
        }

        // The result is false in every case, so a check can report its reason and refuse in one
        // return statement.
        bool RefuseRandomMap(const char16_t* why)
        {
            ReportError(u"Random map parameters refused: %s.\n", why);
            return false;
        }

        // The farthest a range puts a point at the given distance.
        bool IsRangeInReach(const Randomizer::RadiusRange& range, float distance)
        {
            // Both bounds are tested before fmax, because fmax returns the other operand when one
            // is NaN and would hide the bad bound.
            if (!Math::IsFinite(range.minPercentage) || !Math::IsFinite(range.maxPercentage))
            {
                return false;
            }
            // The bound farther from zero decides, whatever its sign and whichever comes first:
            // -1.5 to 0.5 at distance 1000 reaches 1.5 * 1000 = 1500. In double the product of two
            // float values cannot overflow, and a NaN distance fails the comparison below.
            const double factor =
                std::fmax(std::fabs(double(range.minPercentage)), std::fabs(double(range.maxPercentage)));
            return factor * double(distance) <= double(Randomizer::MAX_DISTANCE);
        }

        // Zero is a valid radius; negative, infinite and NaN values are refused.
        bool IsRadiusInReach(float radius)
        {
            return Math::IsFinite(radius) && radius >= 0.0f && radius <= Randomizer::MAX_DISTANCE;
        }
    }

    // One field list serves both directions: Read runs it with an ArchiveReader and Write with an
    // ArchiveWriter, so a field added here is loaded and saved under the same key and at the same
    // place in the order. The other records follow the same pattern. The template bodies are in
    // this source file, so a call from another one would need an explicit instantiation.
    template <class IO>
    void GalaxyScenarioRandomizer::RadiusRange::Transfer(IO& io)
    {
        io.Float(u"minPercentage", minPercentage);
        io.Float(u"maxPercentage", maxPercentage);
    }

    void GalaxyScenarioRandomizer::RadiusRange::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Not const although it saves: Transfer is shared with Read and has to be able to change the
    // fields.
    void GalaxyScenarioRandomizer::RadiusRange::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The list takes two keys, one for the number of entries and one for the entries themselves.
    // Keys are spelled out apart from the member names, so renaming a member does not change them.
    template <class IO>
    void GalaxyScenarioRandomizer::PlanetGroup::Transfer(IO& io)
    {
        io.UnsignedInt(u"minCount", minCount);
        io.UnsignedInt(u"maxCount", maxCount);
        io.Counted(u"planetTypeCount", u"planetType", planetTypeNames);
    }

    void GalaxyScenarioRandomizer::PlanetGroup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioRandomizer::PlanetGroup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioRandomizer::StarRingParams::Transfer(IO& io)
    {
        io.Object(u"starRadiusRange", starRadiusRange);
        io.Float(u"militiaColonizationPerc", militiaColonizationPerc);
        io.Counted(u"planetGroupCount", u"planetGroup", planetGroups);
    }

    void GalaxyScenarioRandomizer::StarRingParams::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioRandomizer::StarRingParams::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioRandomizer::StarParams::Transfer(IO& io)
    {
        io.String(u"type", type);
        io.Float(u"radius", radius);
        io.Float(u"connectionStarRadiusRange", connectionStarRadiusRange);
        io.Float(u"connectionChance", connectionChance);
        io.UnsignedInt(u"maxPlayerCount", maxPlayerCount);
        io.Counted(u"ringCount", u"ring", rings);
    }

    void GalaxyScenarioRandomizer::StarParams::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioRandomizer::StarParams::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GalaxyScenarioRandomizer::PlayerParams::Transfer(IO& io)
    {
        io.UnsignedInt(u"startingCredits", startingCredits);
        io.UnsignedInt(u"startingMetal", startingMetal);
        io.UnsignedInt(u"startingCrystal", startingCrystal);
        io.String(u"homePlanetType", homePlanetType);
        io.Object(u"homePlanetStarRadiusRange", homePlanetStarRadiusRange);
        io.Bool(u"areExtraPlanetsColonized", areExtraPlanetsColonized);
        io.Float(u"extraPlanetsMaxRadius", extraPlanetsMaxRadius);
        io.Object(u"extraPlanetsRadiusRange", extraPlanetsRadiusRange);
        io.Counted(u"extraPlanetGroupCount", u"extraPlanetGroup", extraPlanetGroups);
    }

    void GalaxyScenarioRandomizer::PlayerParams::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioRandomizer::PlayerParams::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The root of the record tree: stars hold rings and rings hold planet groups, each level with
    // its own Read and Write.
    template <class IO>
    void GalaxyScenarioRandomizer::Params::Transfer(IO& io)
    {
        io.Object(u"starPosOffsetRange", starPosOffsetRange);
        io.Object(u"playerParams", playerParams);
        io.Counted(u"starCount", u"star", stars);
    }

    void GalaxyScenarioRandomizer::Params::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioRandomizer::Params::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Clamps instead of wrapping: limits that add up to 3,000,000,000 give 2,147,483,647.
    int GalaxyScenarioRandomizer::Params::GetMaxPlayerCount() const
    {
        const int64_t count = MaxPlayerCount64(stars);
        return count < INT_MAX ? int(count) : INT_MAX;
    }

    // Only a result up to MAX_PLANETS is sure to be a true count. The over-limit mark INT64_MAX
    // comes out as INT_MAX.
    int GalaxyScenarioRandomizer::Params::GetMaxPlanetCount() const
    {
        const int64_t count = MaxPlanetCount64(*this);
        return count < INT_MAX ? int(count) : INT_MAX;
    }

    // Stops at the first failed test and reports that one alone. The size limits come first, so
    // the loop below runs over a bounded number of stars. An empty star list skips the loop, but
    // the player settings are still checked.
    bool GalaxyScenarioRandomizer::Params::CheckParams() const
    {
        if (stars.Size() > MAX_STARS)
        {
            // The number in this text, like the one in the planet message below, is written out by
            // hand and has to be changed together with its constant.
            return RefuseRandomMap(u"more than 200 stars");
        }
        if (MaxPlanetCount64(*this) > MAX_PLANETS)
        {
            return RefuseRandomMap(u"more than 2000 planets");
        }
        const PlayerParams& player = playerParams;
        // The radius is tested first because it then serves as the distance for the range.
        if (!IsRadiusInReach(player.extraPlanetsMaxRadius) ||
            !IsRangeInReach(player.extraPlanetsRadiusRange, player.extraPlanetsMaxRadius))
        {
            return RefuseRandomMap(u"an extra planet distance that is not a number or too far");
        }
        const float centreRadius = stars.IsEmpty() ? 0.0f : stars[0].radius;
        for (const StarParams& star : stars)
        {
            // The two lane settings only have to be finite; their size is not limited here.
            if (!IsRadiusInReach(star.radius) || !Math::IsFinite(star.connectionStarRadiusRange) ||
                !Math::IsFinite(star.connectionChance))
            {
                return RefuseRandomMap(u"a star radius or lane setting that is not a number or too far");
            }
            // A star's offset is judged against the first star's radius plus its own: radii of 300
            // and 200 give 500, and a range up to 1.5 then reaches 750. For the first star itself
            // its own radius counts twice.
            const float offsetDistance = IsRadiusInReach(centreRadius) ? centreRadius + star.radius : 0.0f;
            if (!IsRangeInReach(starPosOffsetRange, offsetDistance) ||
                !IsRangeInReach(player.homePlanetStarRadiusRange, star.radius))
            {
                return RefuseRandomMap(u"a star or home planet distance that is not a number or too far");
            }
            for (const StarRingParams& ring : star.rings)
            {
                if (!IsRangeInReach(ring.starRadiusRange, star.radius) || !Math::IsFinite(ring.militiaColonizationPerc))
                {
                    return RefuseRandomMap(u"a ring distance or chance that is not a number or too far");
                }
            }
        }
        return true;
    }
}
