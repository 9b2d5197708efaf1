#pragma once
// The whole definition of one kind of buff: how copies stack, whether it can
// be interrupted or is channelled, and its instant, periodic and over-time
// actions, entity modifiers, switches and finish conditions.
//
// The running buff keeps state for at most five instant actions and two
// periodic actions, so the record holds no more: further ones in a file are
// read and dropped, reported, and the read fails (a file written from the
// record would lose them).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/BuffEntityBoolModifierType.h"
#include "Game/Entity/Support/BuffEntityModifier.h"
#include "Game/Entity/Support/BuffExclusivityForAIType.h"
#include "Game/Entity/Support/BuffFinishCondition.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffOverTimeAction.h"
#include "Game/Entity/Support/BuffPeriodicAction.h"
#include "Game/Entity/Support/BuffStackingLimitType.h"
#include "Game/Entity/Support/OnReapplyDuplicateType.h"

namespace Kvar
{
    struct IBuffDef : public Archivable
    {
        static constexpr int MAX_INSTANT_ACTIONS = 5;
        static constexpr int MAX_PERIODIC_ACTIONS = 2;

        virtual ~IBuffDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The last TimeElapsed condition (the buff's duration), or NULL.
        const BuffFinishCondition* GetTimeElapsedFinishCondition() const;

        OnReapplyDuplicateType::Enum onReapplyDuplicateType = OnReapplyDuplicateType::Invalid;
        BuffStackingLimitType::Enum buffStackingLimitType = BuffStackingLimitType::Invalid;
        // 0 or less: no limit. Unsigned in the file.
        int stackingLimit = -1;
        // Stored only while stackingLimit is above 0.
        bool allowFirstSpawnerToStack = false;
        BuffExclusivityForAIType::Enum buffExclusivityForAIType = BuffExclusivityForAIType::Invalid;
        bool isInterruptable = false;
        bool isChannelling = false;
        FixedVector<BuffInstantAction, MAX_INSTANT_ACTIONS> instantActions;
        FixedVector<BuffPeriodicAction, MAX_PERIODIC_ACTIONS> periodicActions;
        DynamicVector<BuffOverTimeAction, 1> overTimeActions;
        DynamicVector<BuffEntityModifier, 1> entityModifiers;
        DynamicVector<BuffEntityBoolModifierType::Enum, 1> entityBoolModifiers;
        DynamicVector<BuffFinishCondition, 1> finishConditions;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
