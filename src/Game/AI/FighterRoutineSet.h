#pragma once
// A fighter's five routines (attack, dock, form up, launch, move) and the
// choice among them, made on every fighter step from its squad's order. A
// docked fighter launches for every squad order but DOCK and AUTODOCK (when
// its carrier may launch); a launched fighter with no order since its launch
// forms up on the carrier until the squad gets one. Only the routines and
// "m_noOrderSinceLaunch" are saved: the current routine is chosen again at
// the next step, so a loaded game goes on from the saved states.

#include "Game/AI/FighterAttackRoutine.h"
#include "Game/AI/FighterDockRoutine.h"
#include "Game/AI/FighterFormUpRoutine.h"
#include "Game/AI/FighterLaunchRoutine.h"
#include "Game/AI/FighterMoveRoutine.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class FighterRoutineSet
    {
    public:
        explicit FighterRoutineSet(Entity* fighter = nullptr);
        FighterRoutineSet(const FighterRoutineSet&) = delete;
        FighterRoutineSet& operator=(const FighterRoutineSet&) = delete;

        Entity* GetFighter() const { return m_fighter; }

        // The fighter's step, once per 50 ticks (the galaxy's AI update system).
        void Update();
        // The routine for the squad's order; NULL for none. Choosing a launch
        // or a player's order marks whether the fighter has had an order since.
        Routine* GetRoutineForOrder(int order);
        bool IsFormingUp();
        void FinishAllRoutines();
        Routine* GetCurrentRoutine() const { return m_current; }
        bool HasHadNoOrderSinceLaunch() const { return m_noOrderSinceLaunch; }
        const FighterAttackRoutine& GetAttackRoutine() const { return m_attack; }

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        bool MayLaunch() const;

        Entity* m_fighter;
        FighterAttackRoutine m_attack;
        FighterDockRoutine m_dock;
        FighterFormUpRoutine m_formUp;
        FighterLaunchRoutine m_launch;
        FighterMoveRoutine m_move;
        Routine* m_current = nullptr;
        bool m_noOrderSinceLaunch = true;
    };
}
