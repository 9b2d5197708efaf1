#pragma once
// What an order does to the parts that fight: an attack or bombing order
// hands its target to the attacker or the bomber, and stopping a unit takes
// those targets away again. The order queue reaches them only through this
// seam, so a test can record what the orders hand over (Install). A use
// order aims a single-target ability at its target (a mine that does so
// decloaks), and stopping takes that target away again; the range,
// collision and position answers are the slot's ability's.

namespace Kvar
{
    class Entity;

    class OrderActions
    {
    public:
        constexpr OrderActions() = default;
        virtual ~OrderActions() = default;
        OrderActions(const OrderActions&) = delete;
        OrderActions& operator=(const OrderActions&) = delete;

        // The installed actions, or the neutral ones.
        static OrderActions& Get();
        // NULL puts the neutral ones back.
        static void Install(OrderActions* actions) { s_pInstalled = actions; }

        // The debug switch, the game option and the owner's attacker all allow them.
        virtual bool AreAutoAttacksAllowed(const Entity& owner) const;
        // ATTACK / ATTACKAUTO: the target becomes the attacker's (automatic) target when it may be attacked.
        virtual void StartAttack(Entity& owner, Entity* target, bool automatic);
        // BOMB / BOMBAUTO: the target becomes the bombing target when it is valid.
        virtual void StartBombing(Entity& owner, Entity* target, bool automatic);
        // USETARGETABILITY / USETARGETABILITYAUTO with a slot in 0..4: a
        // single-target ability takes the target when it may be used on it.
        virtual void StartAbility(Entity& owner, int abilityIndex, Entity* target, bool automatic);
        // The attacker, bomber and the front order's ability (slot, -1 for
        // none) of a stopped entity lose their targets.
        virtual void StopActions(Entity& entity, int abilityIndex);

        // The slot whose ability has the definition name, -1 for none.
        virtual int FindAbilityIndex(const Entity& owner, const char16_t* abilityDefName) const;
        // The definition name of the ability in the slot; empty for none.
        virtual const char16_t* GetAbilityDefName(const Entity& owner, int abilityIndex) const;
        // The ability's definition lets its user touch the target (true
        // without an ability in the slot).
        virtual bool CanCollideWithAbilityTarget(const Entity& owner, int abilityIndex) const;
        // The ability's instant action has a range.
        virtual bool HasAbilityRange(const Entity& owner, int abilityIndex) const;
        // The ability's instant action targets a position (targetting 3).
        virtual bool DoesAbilityTargetPosition(const Entity& owner, int abilityIndex) const;

    private:
        static inline OrderActions* s_pInstalled = nullptr;
    };
}
