/*
 * Runs one fighter's step: it updates movement, refreshes the targets of an armed fighter that has
 * a main target, picks a routine from the squad's order and runs it. The routines never call each
 * other; control passes between them only through the choice made here. That choice depends on the
 * order, on whether the launch is done, and on a flag that remembers whether a player's order has
 * come since the launch.
 */
#include "Game/AI/FighterRoutineSet.h"

#include "Engine/Archive/Archive.h"
#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/Order.h"

namespace Kvar
{
    FighterRoutineSet::FighterRoutineSet(Entity* fighter)
        : m_fighter(fighter)
        , m_attack(fighter)
        , m_dock(fighter)
        , m_formUp(fighter)
        , m_launch(fighter)
        , m_move(fighter)
    {
    }

    void FighterRoutineSet::Update()
    {
        if (m_fighter == nullptr)
        {
            return;
        }
        if (IMove* move = m_fighter->GetIMovePtr())
        {
            move->Update();
        }
        if (IAttacker* attacker = m_fighter->GetIAttackerPtr();
            attacker != nullptr && m_fighter->GetIWeaponOwnerPtr() != nullptr && attacker->GetMainTarget() != nullptr)
        {
            attacker->RefreshTargets();
        }
        // Without a squad no choice is made, and the current routine goes on as it is.
        if (const Entity* squad = UnitAI::SquadOfFighter(*m_fighter))
        {
            Routine* chosen = GetRoutineForOrder(UnitAI::CurrentOrderOf(*squad));
            if (chosen != m_current)
            {
                // The previous routine is left as it is; the new one starts afresh.
                m_current = chosen;
                if (chosen != nullptr)
                {
                    // A routine that lost its turn was not finished, so the chosen one may still
                    // be under way from an earlier turn or from a save. Finishing it first clears
                    // that before the start.
                    chosen->Finish();
                    chosen->Start();
                }
            }
        }
        // Form-up and attack can finish while the order still stands, so they are started again.
        // Dock, launch and move stay done until another routine has been chosen in between.
        if ((m_current == &m_formUp || m_current == &m_attack) && m_current->IsDone())
        {
            m_current->Start();
        }
        if (m_current != nullptr && !m_current->IsDone())
        {
            // None of the five routines reads the time passed to its update, so zero will do.
            m_current->Run(0.0f);
        }
    }

    bool FighterRoutineSet::MayLaunch() const
    {
        const Entity* carrier = UnitAI::CarrierOfFighter(*m_fighter);
        const ISquadOwner* owner = carrier != nullptr ? carrier->GetISquadOwnerPtr() : nullptr;
        // A fighter without a carrier may launch, but one whose carrier owns no squads may not.
        return carrier == nullptr || (owner != nullptr && owner->CanLaunchSquads(false));
    }

    Routine* FighterRoutineSet::GetRoutineForOrder(int order)
    {
        if (m_fighter == nullptr)
        {
            return nullptr;
        }
        // Docking is tested first so that a dock order can break off a launch still under way.
        if (order == Order::DOCK || order == Order::AUTODOCK)
        {
            return &m_dock;
        }
        const IFighter* fighter = m_fighter->GetIFighterPtr();
        if (fighter != nullptr && fighter->IsDocked() && MayLaunch())
        {
            return &m_launch;
        }
        // An unfinished launch outranks the squad's other orders. The flag is set on each such
        // choice, so a player's order clears it only if it still stands after the launch.
        if (!m_launch.IsDone() && MayLaunch())
        {
            m_noOrderSinceLaunch = true;
            return &m_launch;
        }
        switch (order)
        {
        case Order::MOVETOLERANCE:
        case Order::MOVEARBITRARY:
        case Order::USETARGETABILITY:
            m_noOrderSinceLaunch = false;
            return &m_move;
        // Automatic orders leave the flag alone, so a squad that has only moved or attacked by
        // itself since its launch forms up again afterwards.
        case Order::MOVEARBITRARYAUTO:
        case Order::USETARGETABILITYAUTO:
            return &m_move;
        case Order::ATTACK:
            m_noOrderSinceLaunch = false;
            return &m_attack;
        case Order::ATTACKAUTO:
            return &m_attack;
        default:
            // With another order or none, a target comes before the formation.
            if (UnitAI::CurrentTargetOf(*m_fighter) != nullptr)
            {
                return &m_attack;
            }
            if (UnitAI::SquadOfFighter(*m_fighter) != nullptr && m_noOrderSinceLaunch)
            {
                return &m_formUp;
            }
            return nullptr;
        }
    }

    bool FighterRoutineSet::IsFormingUp()
    {
        const Entity* squad = m_fighter != nullptr ? UnitAI::SquadOfFighter(*m_fighter) : nullptr;
        // This asks through the real choice, so it can set or clear the flag just as a step does.
        return squad != nullptr && GetRoutineForOrder(UnitAI::CurrentOrderOf(*squad)) == &m_formUp;
    }

    void FighterRoutineSet::FinishAllRoutines()
    {
        // The current routine stays selected. If the order does not change, the next step restarts
        // only form-up or attack.
        m_attack.Finish();
        m_dock.Finish();
        m_formUp.Finish();
        m_launch.Finish();
        m_move.Finish();
    }

    void FighterRoutineSet::Save(Archive& archive) const
    {
        // Attack and dock both write a value named "state", so Load must read the routines in this
        // same order.
        m_attack.Write(archive);
        m_dock.Write(archive);
        m_formUp.Write(archive);
        m_launch.Write(archive);
        m_move.Write(archive);
        archive.WriteBool(u"m_noOrderSinceLaunch", m_noOrderSinceLaunch);
    }

    void FighterRoutineSet::Load(Archive& archive)
    {
        m_attack.Read(archive);
        m_dock.Read(archive);
        m_formUp.Read(archive);
        m_launch.Read(archive);
        m_move.Read(archive);
        archive.ReadBool(u"m_noOrderSinceLaunch", m_noOrderSinceLaunch);
        // With no current routine, the next step treats whatever it chooses as new.
        m_current = nullptr;
    }

    uint32_t FighterRoutineSet::GetCheckSum() const
    {
        // The current routine is left out, as it is from the save; unsigned addition may wrap
        // without harm.
        return (m_noOrderSinceLaunch ? 1u : 0u) + m_attack.GetCheckSum() + m_dock.GetCheckSum() +
               m_formUp.GetCheckSum() + m_launch.GetCheckSum() + m_move.GetCheckSum();
    }
}
