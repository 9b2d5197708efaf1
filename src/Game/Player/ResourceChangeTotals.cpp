/*
 * Keeps a table of amounts by resource and context beside a gained and a lost total per resource,
 * and formats them for a report. Book updates the table and one total together, and Add merges
 * another record into this one. Book picks the total by the sign of the amount, while GetPercent
 * picks it by the context, so shares are right only if gains are booked as positive and losses as
 * negative amounts.
 */
#include "Game/Player/ResourceChangeTotals.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"

#include <cmath>

namespace Kvar
{
    // Book and Add only accumulate, so each cell and total has to start at 0.
    ResourceChangeTotals::ResourceChangeTotals()
    {
        for (FloatPerResourceChangeContext& amounts : m_PerResource)
        {
            for (float& amount : amounts)
            {
                amount = 0.0f;
            }
        }
        for (int resource = 0; resource < RESOURCE_COUNT; ++resource)
        {
            m_TotalGained[resource] = 0.0f;
            m_TotalLost[resource] = 0.0f;
        }
    }

    template <class IO>
    void ResourceChangeTotals::Transfer(IO& io)
    {
        for (int resource = 0; resource < RESOURCE_COUNT; ++resource)
        {
            // The saved layout repeats per resource: the context amounts, then the gained total,
            // then the lost total.
            io.Counted(u"resourceChangeContextCount", u"context", m_PerResource[resource]);
            io.Float(u"totalGained", m_TotalGained[resource]);
            io.Float(u"totalLost", m_TotalLost[resource]);
        }
    }

    void ResourceChangeTotals::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ResourceChangeTotals::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ResourceChangeTotals::Book(ResourceChangeContext::Enum context, Resource::Enum resource, float amount)
    {
        // Invalid is the only value filtered out here; another context, and the resource, index
        // the arrays as given and must be in range.
        if (context == ResourceChangeContext::Invalid)
        {
            return;
        }
        const float magnitude = std::fabs(amount);
        // Booking -50 under LostToShipPurchase adds 50 to that cell and 50 to the lost total. An
        // amount of 0 takes the lost branch but changes nothing.
        m_PerResource[resource][context] += magnitude;
        if (amount > 0.0f)
        {
            m_TotalGained[resource] += magnitude;
        }
        else
        {
            m_TotalLost[resource] += magnitude;
        }
    }

    void ResourceChangeTotals::Add(const ResourceChangeTotals& other)
    {
        for (int resource = 0; resource < RESOURCE_COUNT; ++resource)
        {
            for (int context = 0; context < CONTEXT_COUNT; ++context)
            {
                m_PerResource[resource][context] += other.m_PerResource[resource][context];
            }
            m_TotalGained[resource] += other.m_TotalGained[resource];
            m_TotalLost[resource] += other.m_TotalLost[resource];
        }
    }

    float ResourceChangeTotals::GetAmount(int context, int resource) const
    {
        // Only the context is checked; the caller must pass a valid resource.
        VerifyText(context >= 0 && context < CONTEXT_COUNT, u"context >= 0 && context < ResourceChangeContext::Count");
        return m_PerResource[resource][context];
    }

    float ResourceChangeTotals::GetPercent(int context, int resource) const
    {
        // A share of the side the context counts for: a purchase is a share
        // of what was spent, not of what was earned.
        const float total = IsGainedContext(context) ? m_TotalGained[resource] : m_TotalLost[resource];
        // The result is a fraction, not a percentage: 250 out of a total of 1000 gives 0.25, which
        // FormatAmount multiplies by 100.
        return total != 0.0f ? GetAmount(context, resource) / total : 0.0f;
    }

    FixedString<256> ResourceChangeTotals::FormatAmount(int context, int resource) const
    {
        FixedString<256> text;
        const float amount = GetAmount(context, resource);
        // Only an exact 0 becomes a dash. An amount of 0.4 is still printed, rounded to 0, with
        // its share.
        if (amount == 0.0f)
        {
            text = u"-";
            return text;
        }
        FixedString<64> value;
        String::Format(value, u"%.0f", amount);
        FixedString<64> percent;
        String::Format(percent, u"%.0f%%", GetPercent(context, resource) * 100.0f);
        String::Format(text, u"%-10s (%s)", value.Get(), percent.Get());
        return text;
    }

    FixedVector<int, ResourceChangeTotals::CONTEXT_COUNT> ResourceChangeTotals::GetChangedContexts(bool gained) const
    {
        FixedVector<int, CONTEXT_COUNT> contexts;
        for (int context = 0; context < CONTEXT_COUNT; ++context)
        {
            if (IsGainedContext(context) != gained)
            {
                continue;
            }
            for (int resource = 0; resource < RESOURCE_COUNT; ++resource)
            {
                if (m_PerResource[resource][context] != 0.0f)
                {
                    contexts.Add(context);
                    // One non-zero resource is enough. Stopping here lists a context once instead
                    // of once per resource, which also keeps the list within its capacity of
                    // CONTEXT_COUNT.
                    break;
                }
            }
        }
        return contexts;
    }
}
