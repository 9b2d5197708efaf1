/*
 * Turns a request to use an ability into an order on the caster's queue. Execute checks the
 * caster, finds the ability it holds and reads from the definition how that ability is aimed. This
 * decides between two paths: abilities without a chosen target are ordered from the type alone,
 * the others need a target entity and a finite offset.
 */
#include "Game/Network/SetCapitalShipUseAbilityCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"

#include <cfloat>

namespace Kvar
{
    template <class IO>
    void SetCapitalShipUseAbilityCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"TargetterID", targetterID);
        IntAsUnsigned(io, u"TargetID", targetID);
        io.SingleLine(u"abilityType", abilityType);
        io.Bool(u"m_stopAllOrders", stopAllOrders);
        io.Vector3(u"m_offset", offset);
    }

    void SetCapitalShipUseAbilityCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetCapitalShipUseAbilityCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void SetCapitalShipUseAbilityCommand::Execute(Galaxy* galaxy)
    {
        Entity* targetter = galaxy != nullptr ? galaxy->GetEntityByID(targetterID) : nullptr;
        // The order matters: the later conditions dereference targetter, so MayUseAbilitiesOf has
        // to refuse a null one first.
        if (!CommandAuthority::MayUseAbilitiesOf(*this, targetter) ||
            !IsActionable(targetter->GetIAbilityContainerPtr() != nullptr, u"pTargetter->GetIAbilityContainerPtr() != NULL") ||
            !IsActionable(targetter->GetIOrderPtr() != nullptr, u"pTargetter->GetIOrderPtr() != NULL"))
        {
            return;
        }
        // The type is looked up on the caster itself, so naming an ability it lacks ends at the
        // null definition below.
        const Entity* abilityEntity = targetter->GetIAbilityContainerPtr()->FindAbility(abilityType);
        const IAbility* ability = abilityEntity != nullptr ? abilityEntity->GetIAbilityPtr() : nullptr;
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        IOrder& orders = *targetter->GetIOrderPtr();
        const int targetting = def->m_buffApplyAction.GetTargetting();
        if (targetting != BuffInstantActionTargetting::SingleTarget &&
            targetting != BuffInstantActionTargetting::LocationTarget)
        {
            if (!IHyperspace::IsHyperspaceActive(targetter))
            {
                // The request's target and offset are not used: the position is filled with
                // FLT_MAX and the target is null. Mode 2 is also what the aimed path passes when
                // stop-all is off.
                orders.PushUseAbilityOrder(abilityType.GetText(), Vector3(FLT_MAX, FLT_MAX, FLT_MAX), nullptr, false, 2);
            }
            // Leaves even when hyperspace prevented the order, so this kind never reaches the
            // target checks.
            return;
        }
        Entity* target = galaxy->GetEntityByID(targetID);
        // The offset comes from the message, so NaN and infinity are kept out of the order here.
        if (target == nullptr || !IsActionable(target->GetISpatialPtr() != nullptr, u"pTarget->GetISpatialPtr() != 0") ||
            !CommandFields::IsFinite(offset))
        {
            return;
        }
        orders.PushUseAbilityOrder(abilityType.GetText(), offset, target, true, stopAllOrders ? 0 : 2);
    }
}
