#pragma once
// The computer player's choice of planets to attack, clear or defend. Per
// attack type it collects the valid candidates, ranks them (weaker-defended
// targets first; for defence, homeworlds, then the more populous) and
// starts an attack-planet mission on each target that has no attack mission
// of at least the same priority, replacing a lower one; missions of the
// type whose target is no longer a candidate are finished. It also keeps
// idle non-combat frigates out of danger and gives the ships back their
// automatic attack range when the computer stops playing.
//
// The validity test, the ranking and the priorities are shared with the
// attack-planet mission and the mission order. Holds only its owner; nothing
// is saved.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/AIAttackType.h"

namespace Kvar
{
    class Entity;

    class PlayerAttackAI
    {
    public:
        explicit PlayerAttackAI(Entity* owner = nullptr) : m_pOwner(owner) {}

        // One step of one attack type.
        void UpdateAttackType(AIAttackType::Enum type);
        // The valid candidate targets of the type, appended.
        void CollectTargets(EntityList& out, AIAttackType::Enum type);
        // Idle frigates (in no mission) that cannot fight leave armed
        // enemies, and stop retreating once clear.
        void UpdateIdleFrigates();
        // Every frigate and capital ship attacks within its gravity well again.
        void ResetAutoAttackRanges();

        // Whether the player may aim a mission of the type at the target; it
        // must also be reachable from one of the player's planets.
        static bool IsValidAttackTarget(const Entity& playerEntity, const Entity* target, AIAttackType::Enum type);
        // planet1 goes before planet2 for the player and type; either may be
        // an attack-planet mission standing for its target. A pirate planet
        // never goes first.
        static bool IsBetterTarget(const Entity* planet1, const Entity* planet2, int playerIndex,
                                   AIAttackType::Enum type);
        // The priority of an attack mission of the type on the target.
        static float GetAttackPriority(const Entity& target, AIAttackType::Enum type, const Entity& playerEntity);
        // A ship that fights: a capital ship that can attack, or a frigate
        // (neither cargo nor constructor) listing a role the switches allow.
        static bool IsCombatShip(const Entity& entity, bool allowSiege, bool allowScout, bool allowAntiModule,
                                 bool allowAntiMine);

    private:
        Entity* m_pOwner;
    };
}
