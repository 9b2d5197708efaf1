/*
 * Hands the order over to the owner's IEnvoy part, doing nothing on start or update when there is
 * none; Finish is not called from here.
 */
#include "Game/AI/Routine_EnvoyEspionage.h"

#include "Game/AI/UnitAIQueries.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IEnvoy.h"

namespace Kvar
{
    void Routine_EnvoyEspionage::OnStart()
    {
        if (IEnvoy* envoy = GetOwner()->GetIEnvoyPtr())
        {
            envoy->StartEspionage();
        }
    }

    void Routine_EnvoyEspionage::Update(float)
    {
        if (IEnvoy* envoy = GetOwner()->GetIEnvoyPtr())
        {
            envoy->UpdateEspionage();
        }
    }

    void Routine_EnvoyEspionage::OnFinish()
    {
        // The move is stopped even when the owner has no IEnvoy part.
        UnitAI::StopMoving(*GetOwner());
    }
}
