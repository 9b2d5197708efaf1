/*
 * Records one walk over the owned planets as an answer per planet. Drop clears answers, lists and
 * mark together, so nothing outlives its step.
 */
#include "Game/Player/PlayerAIThreats.h"

namespace Kvar
{
    void PlayerAIThreats::AddPlanet(Entity* planet, bool isThreatened) { m_Answers.Insert(planet) = isThreatened; }

    int PlayerAIThreats::FindAnswer(const Entity& planet) const
    {
        const bool* answer = m_Answers.Find(&planet);
        return answer == nullptr ? -1 : *answer ? 1 : 0;
    }

    void PlayerAIThreats::Drop()
    {
        m_IsMade = false;
        m_Answers.Clear();
        m_Planets.Clear();
        m_Threats.Clear();
    }
}
