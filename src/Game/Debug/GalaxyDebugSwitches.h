#pragma once
// The debug menu's switches that the galaxy's entities consult while the
// simulation runs. The galaxy hands out the one its owner installed
// (Galaxy::GetDebugSwitches); the game's debug menu (GameDebugMenu) derives
// from this class. This base is the answer of a galaxy no game owns: every
// switch off.

namespace Kvar
{
    class GalaxyDebugSwitches
    {
    public:
        virtual ~GalaxyDebugSwitches() = default;

        // Every new damage is dropped (a tutorial step sets it too).
        virtual bool IsDamageDisabled() const { return false; }
        // The tutorials' steps turn "Damage Disabled" and "No Slot
        // Restrictions" on and off.
        virtual void SetDamageDisabled(bool /*disabled*/) {}
        virtual void SetSlotRestrictionsOff(bool /*off*/) {}
        // Build and scuttle times of 0.
        virtual bool AreBuildTimesInstant() const { return false; }
        // "Max Planet Population": every planet grows to its maximum at once.
        virtual bool IsMaxPlanetPopulationOn() const { return false; }
        // The ability switches: cooldowns end at the next update, pools fill
        // at their next update, auto-cast is off, and the user interface
        // shows committed values only (also while the network asks for them).
        virtual bool AreAbilityCooldownsInstant() const { return false; }
        virtual bool IsAntiMatterInfinite() const { return false; }
        virtual bool IsAutoCastDisabled() const { return false; }
        virtual bool ShowsSimulationValuesOnly() const { return false; }
        // "Force show simulation values": the players' user interface shows
        // the committed values.
        virtual bool IsForceShowSimulationValues() const { return false; }
        // Every ship slot check passes.
        virtual bool AreSlotRestrictionsOff() const { return false; }
        // Star bases take any number of upgrade stages.
        virtual bool AreUpgradeSlotsUnrestricted() const { return false; }
        // "Hyperspace Disabled": every jump is refused.
        virtual bool IsHyperspaceDisabled() const { return false; }
        // "All Entities Visible": the local viewer sees everything.
        virtual bool AreAllEntitiesVisible() const { return false; }
        // "All Entities Detected": every player detects every orbit body and
        // every ship in hyperspace at each detection pass.
        virtual bool AreAllEntitiesDetected() const { return false; }
        // "AI Disabled": the computer players make no alliance offers.
        virtual bool IsAIDisabled() const { return false; }
        // "AI Always Accept Alliances": computer players accept every offer,
        // break none and take their alliance step at every update.
        virtual bool AlwaysAcceptAlliances() const { return false; }
        // "Auto Attack Disabled": no automatic attack is issued or reported.
        virtual bool IsAutoAttackDisabled() const { return false; }
        // "Weapons Disabled": attackers fire no weapons.
        virtual bool AreWeaponsDisabled() const { return false; }
        // The debug variable "IgnoreWinLostConditions": no player loses or wins.
        virtual bool AreWinLostConditionsIgnored() const { return false; }
    };
}
