#pragma once
// Every change of credits, metal and crystal a player had, summed under the
// reason it happened. Amounts are magnitudes: a context belongs to the
// gained section (GainedFromDebug to GainedFromFailedQuestRefund) or the
// lost section (LostToPlanetIncome on) by its value, and its share is taken
// of the total of that section, so the report of a player's economy lists
// each reason once, on the side it counts for.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Player/ResourceChangeContext.h"

namespace Kvar
{
    class ResourceChangeTotals : public Archivable
    {
    public:
        static constexpr int CONTEXT_COUNT = ResourceChangeContext::EnumSize;
        static constexpr int RESOURCE_COUNT = Resource::EnumSize;
        // The first context of the lost section.
        static constexpr int FIRST_LOST_CONTEXT = ResourceChangeContext::LostToPlanetIncome;
        using FloatPerResourceChangeContext = FixedArray<float, CONTEXT_COUNT>;

        ResourceChangeTotals();

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // One change: its magnitude under the context, and into the gained
        // total when the amount is above 0, the lost total otherwise. A
        // context of -1 books nothing.
        void Book(ResourceChangeContext::Enum context, Resource::Enum resource, float amount);
        // Every amount and total of the other record added to this one.
        void Add(const ResourceChangeTotals& other);

        float GetAmount(int context, int resource) const;
        // The amount over its section's total of that resource; 0 for an
        // empty section.
        float GetPercent(int context, int resource) const;
        // "-" for nothing booked, else the whole amount left-aligned in ten
        // columns and its share in percent: "1234       (25%)".
        FixedString<256> FormatAmount(int context, int resource) const;
        // The contexts of a section, in value order, with an amount in at
        // least one resource.
        FixedVector<int, CONTEXT_COUNT> GetChangedContexts(bool gained) const;
        float GetTotalGained(int resource) const { return m_TotalGained[resource]; }
        float GetTotalLost(int resource) const { return m_TotalLost[resource]; }

        static bool IsGainedContext(int context) { return context >= 0 && context < FIRST_LOST_CONTEXT; }

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<FloatPerResourceChangeContext, RESOURCE_COUNT> m_PerResource;
        FixedArray<float, RESOURCE_COUNT> m_TotalGained;
        FixedArray<float, RESOURCE_COUNT> m_TotalLost;
    };
}
