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
//
// IBombPlanet drops a bomb each cooldown on its planet target
// (IPlanet::ApplyBombing) and hands each effect of the salvo to
// SpawnBombEffect; the salvo's impact points come from the deterministic
// stream on every machine, its first bomb point from the visual one.
// ICannonShell flies at a planet's centre and hits once the step passes it (or
// reaches it). IAutoRotate turns stations with their own looping sound;
// IMovingSound keeps one moving sound playing. The creation actions
// (Support/EntityCreationActions.h) make frigates, mines, star bases, shells,
// entry vehicles, colonisations, spawned ships and extractors (the first three
// bodies leave from the first mesh point of the action's effect attach info,
// GetFirstAttachPoint of Support/BuffActionEffects.h) through the galaxy and
// the planet (Galaxy::SpawnShips through ShipSpawner,
// IEntryVehicle::CreateEntryVehicle, IPlanet's surface, bombing, colonising
// and module building); the test world and test planet may record them
// instead.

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
