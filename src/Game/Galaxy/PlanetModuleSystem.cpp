/*
 * Steps the registered planet modules in one pass over the list, at a fixed tick interval and with
 * a fixed time step. Update decides who takes a step, and UpdateModule carries it out by asking
 * the module for each part and skipping those it lacks. Targets for turning come from the attack
 * part and from the first order's ability. The list holds references to entities owned elsewhere,
 * so each module has to be removed before it goes.
 */
#include "Game/Galaxy/PlanetModuleSystem.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IAutoRotate.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IRefinery.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/CargoShipController.h"

namespace Kvar
{
    namespace
    {
        // A module without a damage part cannot die and counts as alive.
        bool IsModuleAlive(const Entity& module)
        {
            const IDamage* damage = module.GetIDamagePtr();
            return damage == nullptr || !damage->IsDead();
        }

        // No target, a target without a position or a rotation without a definition leaves the
        // facing as it is, so callers may pass NULL unchecked.
        void TurnTowards(IAutoRotate& rotate, const Entity* target, float dt)
        {
            const ISpatial* spatial = target != nullptr ? target->GetISpatialPtr() : nullptr;
            const IAutoRotateDef* def = rotate.GetAutoRotateDef();
            if (spatial != nullptr && def != nullptr)
            {
                rotate.RotateTowardsPosition(dt, spatial->GetPosition(), def->angularSpeed);
            }
        }

        // The target of the module's first order when its ability must face it.
        const Entity* FacedAbilityTarget(const Entity& module)
        {
            const IOrder* order = module.GetIOrderPtr();
            const IAbilityContainer* abilities = module.GetIAbilityContainerPtr();
            if (order == nullptr || abilities == nullptr)
            {
                return nullptr;
            }
            const char16_t* name = order->GetFirstOrderAbilityDefName();
            // An order that names no ability gives nothing to face; the test comes before a
            // definition name is built from the text.
            if (name == nullptr || name[0] == 0)
            {
                return nullptr;
            }
            const Entity* ability = abilities->FindAbility(EntityDefName(name));
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
            return def != nullptr && def->m_needsToFaceTarget ? part->GetTarget() : nullptr;
        }
    }

    PlanetModuleSystem::~PlanetModuleSystem()
    {
        VerifyText(allModules.Size() == 0, u"allModules.Size() == 0");
    }

    void PlanetModuleSystem::AddEntity(Entity& entity)
    {
        allModules.PushBack(entity);
    }

    void PlanetModuleSystem::RemoveEntity(Entity& entity)
    {
        // It must be listed.
        Verify(allModules.Erase(entity));
    }

    void PlanetModuleSystem::Update()
    {
        // With an interval of 50, ticks 0, 50 and 100 act and 51 to 99 return here. Each run hands
        // on m_TimeStep (0.5), so the two values belong together: an interval of 25 with the same
        // step would give the modules twice the time per tick.
        if (g_TimeSystem.GetGameTimeTick() % m_UpdateInterval != 0)
        {
            return;
        }
        for (Entity* module : allModules)
        {
            const IBuildOverTime* build = module->GetIBuildOverTimePtr();
            if (IsModuleAlive(*module) && build != nullptr && build->IsConstructionFinished())
            {
                UpdateModule(*module, m_TimeStep);
            }
            if (IScuttle* scuttle = module->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
        }
    }

    // The caller must have checked that the module has a build part, since it is used below
    // without a test.
    void PlanetModuleSystem::UpdateModule(Entity& module, float dt)
    {
        // The mesh comes before the status test, so a module that is not functional still gets its
        // mesh updated.
        if (IChangeMesh<10>* mesh = module.GetIChangeMeshPlanetModulePtr())
        {
            mesh->UpdateMesh(module);
        }
        // Any status but 0 ends the step: no turning, no cargo ships, and a mine's activation
        // delay stands still.
        if (module.GetIBuildOverTimePtr()->GetFunctionalStatus() != 0)
        {
            return;
        }
        IAutoRotate* rotate = module.GetIAutoRotatePtr();
        if (rotate != nullptr)
        {
            // A module that may not attack passes NULL on and so does not turn towards a main
            // target.
            const IAttacker* attacker = CanEntityAttack(&module) ? module.GetIAttackerPtr() : nullptr;
            TurnTowards(*rotate, attacker != nullptr ? attacker->GetMainTarget() : nullptr, dt);
            // Both turns get the full dt. With a main target and an ability target at once, this
            // one starts from the facing the first turn left, so the ability has the last word.
            TurnTowards(*rotate, FacedAbilityTarget(module), dt);
            const IPlanetModule* part = module.GetIPlanetModulePtr();
            if (part != nullptr && part->GetPlanet() != nullptr)
            {
                rotate->Update(&module, part->GetPlanet(), dt);
            }
            const IAutoRotateDef* def = rotate->GetAutoRotateDef();
            if (def != nullptr && def->rotateConstantly)
            {
                // The constant spin is about the module's own forward axis and comes on top of the
                // turns above.
                rotate->RotateAboutAxis(dt, module.GetISpatialPtr()->GetOrientation().GetForward(), def->angularSpeed);
            }
        }
        // Both cargo controllers need the planet; a module without one skips them but still
        // reaches the mine step below.
        Entity* planet = module.GetIPlanetModulePtr() != nullptr ? module.GetIPlanetModulePtr()->GetPlanet() : nullptr;
        if (planet != nullptr)
        {
            if (ITradePort* port = module.GetITradePortPtr(); port != nullptr && port->CanTrade())
            {
                port->GetCargoShipController().Update(*planet);
            }
            // Unlike the trade port, a refinery has no condition of its own to pass.
            if (IRefinery* refinery = module.GetIRefineryPtr())
            {
                refinery->GetCargoShipController().Update(*planet);
            }
        }
        if (ISpaceMine* mine = module.GetISpaceMinePtr())
        {
            mine->UpdateActivationDelay(dt);
        }
    }
}
