#pragma once
// The instant actions that put new entities into the galaxy, or take the
// owner out in exchange: frigates, space mines, a star base in place of its
// constructor, a cannon shell at a planet, entry vehicles and colonisation,
// ships spawned at the owner's planet, and resource extractors on a planet's
// free asteroids. Every per-level value is read at the action's level (0 for
// a negative one) and counts are floored.
//
// Each does nothing when the owner lacks the interface it acts through; a
// missing first spawner player creates nothing that needs one (no mine, no
// star base, no extractor) and reads no per-player record.

namespace Kvar
{
    struct BuffInstantAction;
    class EntityDefName;
    struct BuffInstantActionParams;

    void CreateFrigates(const BuffInstantActionParams& params, const BuffInstantAction& action,
                        const EntityDefName& frigateType);
    void CreateSpaceMines(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void CreateStarBase(const BuffInstantActionParams& params, const BuffInstantAction& action);
    // Squads and fighters that are illusions, made by an owner that holds squads.
    void CreateSquads(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void CreateIllusionFighters(const BuffInstantActionParams& params, const BuffInstantAction& action);
    // A squad's undocked fighters turn into mines while the first spawner's
    // player has room for them in the well.
    void ConvertSquadMembersToMines(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void CreateCannonShell(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void LaunchEntryVehicles(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void ColonizePlanet(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void SpawnShipsAtPlanet(const BuffInstantActionParams& params, const BuffInstantAction& action);
    void SpawnResourceExtractors(const BuffInstantActionParams& params, const BuffInstantAction& action);
}
