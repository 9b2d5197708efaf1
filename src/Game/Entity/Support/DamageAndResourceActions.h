#pragma once
// The instant actions that hurt, kill, repair or pay: damage to the owner,
// retaliation and propagation of damage received, antimatter drain, theft
// and restoration, hull and shield restoration, debris turned into hull,
// bounties, stolen resources, credits given and goodwill earned with the
// owner of the planet in the performer's well. Each is one row of the
// dispatcher (PerformBuffInstantAction); every per-level value is read at the
// params' level (0 below 0). A handler whose owner (or dealer, victim or
// thief) lacks the interface or player it needs touches nothing.
//
// The damage they deal is a guaranteed hit of a capital ability, backloaded,
// at once and never propagated again.

namespace Kvar
{
    class BuffReferenceToEffect;
    struct BuffInstantAction;
    struct BuffInstantActionParams;

    namespace DamageAndResourceActions
    {
        using Params = BuffInstantActionParams;
        using Action = BuffInstantAction;
        using Reference = BuffReferenceToEffect;

        void DoDamage(const Params& params, const Action& action, Reference&);
        void DoDamagePercOfCurrentHull(const Params& params, const Action& action, Reference&);
        void DoDamageToPlanet(const Params& params, const Action& action, Reference&);
        void AddPopulationToPlanet(const Params& params, const Action& action, Reference&);
        void MakeDead(const Params& params, const Action& action, Reference&);
        void RecordDamage(const Params& params, const Action& action, Reference&);
        void PropagateWeaponDamage(const Params& params, const Action& action, Reference&);
        void RetaliateDamage(const Params& params, const Action& action, Reference&);
        void RestoreHullPoints(const Params& params, const Action& action, Reference&);
        void RestoreShieldPoints(const Params& params, const Action& action, Reference&);
        void ConvertNearbyDebrisToHull(const Params& params, const Action& action, Reference&);
        void RemoveAntiMatter(const Params& params, const Action& action, Reference&);
        void RemoveAntiMatterPerc(const Params& params, const Action& action, Reference&);
        void RestoreAntiMatter(const Params& params, const Action& action, Reference&);
        void ConvertDamageToAntiMatter(const Params& params, const Action& action, Reference&);
        void StealAntiMatterForFirstSpawner(const Params& params, const Action& action, Reference&);
        void RetaliateBounty(const Params& params, const Action& action, Reference&);
        void StealResources(const Params& params, const Action& action, Reference&);
        void GiveCreditsToPlayer(const Params& params, const Action& action, Reference&);
        // The planet's owner warms to the performer's player as an envoy's
        // visit would have him (the planet's envoy bonus, capped and decaying).
        void ApplyRelationshipModifier(const Params& params, const Action& action, Reference&);
        // A new capital ship takes back the level its player's last lost
        // ship of the type had reached, once.
        void ResurrectCapitalShip(const Params& params, const Action& action, Reference&);
    }
}
