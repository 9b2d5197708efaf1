#include "Game/Entity/Support/PerformBuffInstantAction.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffInstantActionParams.h"

namespace Kvar
{
    namespace
    {
        using Type = BuffInstantActionType;
        using Step = void (*)(const BuffInstantActionParams& params, const BuffInstantAction& action);

        int LevelOf(const BuffInstantActionParams& params) { return params.level < 0 ? 0 : params.level; }

        // The kinds that act on one target check it is there first.
        bool HasTarget(const BuffInstantActionParams& params)
        {
            return VerifyText(params.target != nullptr, u"params.target != NULL");
        }

        void ApplyToTargetNoFilterNoRange(const BuffInstantActionParams& params, const BuffInstantAction& action)
        {
            if (HasTarget(params))
            {
                ApplyBuffToTargetWithoutFilter(params, params.owner, params.target, 0.0f, action);
            }
        }

        struct Row
        {
            Type::Enum type;
            Step step;
        };
        // The kinds filled so far, in kind order. The effect an action shows
        // at its owner comes with the effect system.
        constexpr Row ROWS[] = {
            {Type::ApplyBuffToSelf, &ApplyBuffToSelf},
            {Type::ApplyOrRemoveBuffToSelf, &ApplyOrRemoveBuffToSelf},
            {Type::ApplyTargettedBuffToSelf, &ApplyBuffToSelf},
            {Type::ApplyTargettedBuffToSelfNoRange, &ApplyBuffToSelf},
            {Type::ApplyTargettedBuffToSelfNoFilterNoRange, &ApplyBuffToSelf},
            {Type::ApplyBuffToTargetNoFilterNoRange, &ApplyToTargetNoFilterNoRange},
        };
    }

    void PerformBuffInstantAction(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        if (!VerifyText(params.owner != nullptr, u"params.owner != NULL"))
        {
            return;
        }
        const Type::Enum type = action.buffInstantActionType;
        if (!VerifyText(type >= 0 && type < Type::EnumSize, u"false"))
        {
            return;
        }
        for (const Row& row : ROWS)
        {
            if (row.type == type)
            {
                row.step(params, action);
                return;
            }
        }
    }

    void ApplyBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        if (IBuffContainer* container = params.owner->GetIBuffContainerPtr())
        {
            container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, params.owner,
                                 params.target, params.level, 0.0f, 0.0f);
        }
    }

    void ApplyOrRemoveBuffToSelf(const BuffInstantActionParams& params, const BuffInstantAction& action)
    {
        IBuffContainer* container = params.owner->GetIBuffContainerPtr();
        if (container != nullptr && container->GetBuffOfType(action.buffType) != nullptr)
        {
            container->RemoveBuffOfType(action.buffType);
            return;
        }
        ApplyBuffToSelf(params, action);
    }

    void ApplyBuffToTargetWithoutFilter(const BuffInstantActionParams& params, Entity* lastSpawner, Entity* target,
                                        float delay, const BuffInstantAction& action)
    {
        IBuffContainer* container = target->GetIBuffContainerPtr();
        if (!VerifyText(container != nullptr, u"target->GetIBuffContainerPtr() != NULL"))
        {
            return;
        }
        container->ApplyBuff(action.buffType, params.firstSpawner, params.firstSpawnerPlayerOwner, lastSpawner,
                             nullptr, params.level, action.range.GetValue(LevelOf(params)), delay);
    }
}
