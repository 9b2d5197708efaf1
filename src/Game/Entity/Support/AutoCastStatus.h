#pragma once
// What IAbility::GetAutoCastTarget answers: 1 to 6 fire now (IsFire), every
// other value names why not. The values are fixed: the order AI and the
// sync logs compare them as numbers.

namespace Kvar
{
    namespace AutoCastStatus
    {
        enum Enum : int
        {
            NoTarget = 0,
            FireOnSelf = 1,
            FireAtSingleTarget = 3,
            FireAtPlanet = 4,
            // A cannon's planet, or enough targets in range of a radius ability.
            FireAtTargets = 5,
            FireAtPosition = 6,
            GravityWellNotValid = 7,
            NoCandidateInReach = 8,
            TooFewTargetsInRange = 10,
            NotEnoughDamageTaken = 11,
            BuffAlreadyApplied = 12,
            TargetNotSuitingOrder = 13,
            InCombat = 14,
            NotInCombat = 15,
            SquadNotReadyForMines = 16,
            HasOrder = 17,
            HasOrderOtherThanAutoAttack = 18,
            HasOrderOrTargetsMine = 19,
            NotTakingDamage = 20,
            NotBombing = 21,
            NoFiringSolutionOrAttackOrder = 22,
            NotAtEnemyPlanet = 23,
            NotAtEnemyOrAlliedPlanet = 24,
            TooLittleShieldDamage = 25,
            TooLittleHullDamage = 26,
            TooFewIncomingHyperspacers = 27,
            MoveTooShort = 28,
            TargetConditionNotMet = 29,
            NoPlaceFound = 30,
            NotAtHomeworld = 31,
            EnemyFleetWillNotPrevail = 32,
            NotAboutToDie = 33,
            NoDebrisInRange = 34,
        };

        inline bool IsFire(int status) { return status >= FireOnSelf && status <= FireAtPosition; }
    }
}
