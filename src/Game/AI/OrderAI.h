#pragma once
// The per-entity order AI: the automatic part of every unit that takes
// orders. It carries out the current order through one of its routines (the
// routine of the order starts when the order becomes the first of the queue,
// runs on every fast step, and once it is done the order is popped and the
// next one starts) and, on the slow step, lets the unit act on its own: spend
// ability points, cast abilities, attack or bomb what is in reach, join the
// fight of a unit it escorts, return to where an automatic action took it
// from, steer a carrier's squads, drive a space mine, and turn an idle unit
// to its resting direction.
//
// The order queue calls it at fixed points: every fast step, when a new order
// starts, when the queue is cleared (every routine finishes, channelling
// stops, a squad's fighters' routines finish), for the checksum and inside
// the unit's saved state, which opens with the seven routines' keys.
//
// Draws on Core's deterministic stream, in this order within a slow step:
// the ability-point pick, then the auto-cast pick (each only when it has
// candidates and none is chosen by rule).
//
// The unit AI lives in src/Game/AI: Routine and its unit and fighter routines
// (held by value, nothing allocated per step), OrderAI (held by IOrder, which
// calls FastUpdate from its update, StartCurrentRoutine when the first order
// starts and FinishAllRoutines whenever the front order stops),
// FighterRoutineSet, PlanetAI, ExploreTargets (the explore queries behind
// PlayerAI::GetPlanetsToExplore) and UnitAIQueries (shared look-ups).
// OrderAI::FastUpdate runs IMove::Update, so the test world's OrderStep steps
// moves too. PlayerAttackAI (owned by PlayerAI) chooses attack targets;
// IMission::IsBefore and MissionManagement::StartAttackPlanetMission ask it.

#include "Game/AI/FighterAttackRoutine.h"
#include "Game/AI/Routine_CapitalShip_AttackTarget.h"
#include "Game/AI/Routine_CapitalShip_BombPlanet.h"
#include "Game/AI/Routine_CapitalShip_Explore.h"
#include "Game/AI/Routine_CapitalShip_UseTargetAbility.h"
#include "Game/AI/Routine_EnvoyEspionage.h"
#include "Game/AI/Routine_MoveToTarget.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IAbility;

    class OrderAI
    {
    public:
        static constexpr float ESCORT_DISTANCE = 7500.0f;
        static constexpr float IDLE_RETURN_RADII = 4.0f;
        static constexpr int ABILITY_SLOTS = 5;

        explicit OrderAI(Entity* owner);
        virtual ~OrderAI() = default;
        OrderAI(const OrderAI&) = delete;
        OrderAI& operator=(const OrderAI&) = delete;

        // The routine that carries out the order; NULL for none.
        Routine* GetRoutineForOrder(int order);
        void StartCurrentRoutine();
        void FinishAllRoutines();
        void FastUpdate(float dt);
        void SlowUpdate();
        bool CanAct(bool whileUsingAbility) const;

        uint32_t GetCheckSum() const;
        void Load(Archive& archive);
        void Save(Archive& archive) const;

        Entity* GetOwner() const { return m_owner; }
        const Routine_CapitalShip_BombPlanet& GetBombPlanetRoutine() const { return m_bombPlanet; }

    private:
        bool NeedsFastTargetEvaluation() const;
        void Think();
        void AutoSpendAbilityPoints();
        void AutoCastTargetedAbility();
        IAbility* PickAutoCastAbility() const;
        void AutoToggleAbilities();
        void AutoAttackOrBomb();
        bool ShouldAutoBomb() const;
        void AssistFollowedUnit();
        void ReturnToLeash();
        void GoBackToLeash();
        void ManageSquads();
        void DriveSpaceMine();
        void TurnToRestingDirection();

        // Every routine, in the saved order.
        template <class Visit>
        void ForEachRoutine(Visit visit) const;

        Entity* m_owner;
        Routine_CapitalShip_AttackTarget m_attackTarget;
        Routine_CapitalShip_BombPlanet m_bombPlanet;
        Routine_CapitalShip_Explore m_explore;
        Routine_MoveToTarget m_moveToTarget;
        Routine_CapitalShip_UseTargetAbility m_useTargetAbility;
        FighterAttackRoutine m_fighterAttack;
        Routine_EnvoyEspionage m_envoyEspionage;
    };
}
