/*
 * Works out how much antimatter an entity may hold, how fast it comes back, and every change to
 * the amount held. The maximum and the restore rate are computed afresh on each call from the base
 * values, the owning player's research and, for the rate, the owner's buffs, so no cached figure
 * needs renewing. Update feeds regeneration and the culture bonus through AddAntiMatter, which
 * does the capping. The free functions at the end spare callers the null test and the question
 * whether an entity really has a pool.
 */
#include "Game/Entity/Interfaces/IAntiMatterPool.h"

#include "Engine/Debug/Verify.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        using Research = ResearchFloatModifierType;

        // Turns a signed adjustment into a factor that stays positive: 0.25 gives 1.25, and -0.25
        // gives 1 / 1.25 = 0.8, so opposite adjustments cancel out.
        float MultiplierOf(float x) { return x >= 0.0f ? 1.0f + x : 1.0f / (1.0f - x); }

        // Reports a negative amount once; the caller then changes nothing.
        bool IsValidAmount(float antiMatterAmount)
        {
            // Written as "at least 0", so a NaN amount fails as well as a negative one.
            return VerifyText(antiMatterAmount >= 0.0f, u"antiMatterAmount >= 0.0f");
        }
    }

    float IAntiMatterPool::GetMaxAntiMatter(const Galaxy* galaxy) const
    {
        // The result is ignored on purpose: a null galaxy is reported, but the maximum below does
        // not depend on it.
        VerifyText(galaxy != nullptr, u"galaxy != NULL");
        float maximum = GetBaseMaxAntiMatter();
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            maximum *= MultiplierOf(player->GetResearchFloatModifier(Research::AntimatterCapacityAdjustment));
        }
        return maximum;
    }

    float IAntiMatterPool::GetAntiMatterRestoreRate() const
    {
        float rate = GetBaseAntiMatterRestoreRate();
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            rate *= MultiplierOf(player->GetResearchFloatModifier(Research::AntimatterRegenAdjustment));
            const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
            if (buffs != nullptr)
            {
                // Buffs count only for an owner with a player, and they multiply on top of the
                // research factor.
                rate *= buffs->GetFloatModifierAsMultiplier(BuffEntityModifierType::AntimatterRestoreRate);
            }
        }
        return rate;
    }

    float IAntiMatterPool::GetAntiMatterPerc() const
    {
        const float maximum = GetMaxAntiMatter(m_owner != nullptr ? m_owner->GetGalaxy() : nullptr);
        // A maximum of 0 reads as an empty pool instead of dividing by zero.
        return maximum > 0.0f ? m_antiMatter / maximum : 0.0f;
    }

    bool IAntiMatterPool::HasAntiMatter(float antiMatterAmount) const
    {
        return IsValidAmount(antiMatterAmount) && antiMatterAmount <= m_antiMatter;
    }

    // All or nothing: with 30 held, a request for 40 returns false and leaves 30. The test before
    // the subtraction is what keeps the amount from falling below 0.
    bool IAntiMatterPool::TryRemoveAntiMatter(float antiMatterAmount)
    {
        if (!HasAntiMatter(antiMatterAmount))
        {
            return false;
        }
        m_antiMatter -= antiMatterAmount;
        return true;
    }

    void IAntiMatterPool::AddAntiMatter(float antiMatterAmount)
    {
        if (!IsValidAmount(antiMatterAmount))
        {
            return;
        }
        const float maximum = GetMaxAntiMatter(m_owner != nullptr ? m_owner->GetGalaxy() : nullptr);
        // The inner max keeps a negative maximum from becoming a negative amount. The cap also
        // pulls down an amount already above the maximum: 120 held against 100 becomes 100 even
        // when 0 is added.
        m_antiMatter = std::min(m_antiMatter + antiMatterAmount, std::max(maximum, 0.0f));
    }

    void IAntiMatterPool::RemoveAntiMatter(float antiMatterAmount)
    {
        if (!IsValidAmount(antiMatterAmount))
        {
            return;
        }
        // Unlike TryRemoveAntiMatter this takes what is there: 30 held less 40 leaves 0.
        m_antiMatter = std::max(m_antiMatter - antiMatterAmount, 0.0f);
    }

    void IAntiMatterPool::SetAntiMatter(float antiMatterAmount)
    {
        if (IsValidAmount(antiMatterAmount))
        {
            // Not capped here; an amount above the maximum stays until the next AddAntiMatter.
            m_antiMatter = antiMatterAmount;
        }
    }

    void IAntiMatterPool::Update(float timeStep)
    {
        const Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        const float maximum = GetMaxAntiMatter(galaxy);
        // A full pool leaves here, so it gets no culture bonus either.
        if (!CanRestoreAntiMatter() || !(m_antiMatter < maximum))
        {
            return;
        }
        if (galaxy != nullptr && galaxy->GetDebugSwitches().IsAntiMatterInfinite())
        {
            // Adding the whole maximum fills the pool from any level, because AddAntiMatter caps
            // the sum.
            AddAntiMatter(maximum);
            return;
        }
        // A negative rate or step counts as 0; passed on, it would be reported as an invalid
        // amount.
        AddAntiMatter(std::max(GetAntiMatterRestoreRate() * timeStep, 0.0f));

        // Culture adds a fixed amount per update, whatever the step.
        const IPlayer* player = OwnerPlayerOf(m_owner);
        const float perCulture =
            player != nullptr ? player->GetResearchFloatModifier(Research::CultureAntimatterRegenAmount) : 0.0f;
        const IChild* child = m_owner != nullptr ? m_owner->GetIChildPtr() : nullptr;
        const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        const IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        const AllPlayerOrbitBodyInfo* infos = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
        // -1 stands for no player and fails the index test below, before the per-player table is
        // read.
        const int index = player != nullptr ? player->GetPlayerIndex() : -1;
        if (!(perCulture > 0.0f) || infos == nullptr || index < 0 || index >= infos->Size())
        {
            return;
        }
        const float culture = infos->Get(index).GetCultureValue();
        if (culture > 0.0f)
        {
            // For example 0.2 per culture at a culture value of 3 adds 0.6 in this update.
            AddAntiMatter(perCulture * culture);
        }
    }

    bool EntityHasAntiMatterPool(const Entity* entity)
    {
        const IAntiMatterPool* pool = entity != nullptr ? entity->GetIAntiMatterPoolPtr() : nullptr;
        // Having the interface is not enough: the pool itself must also say that it is in use.
        return pool != nullptr && pool->HasAntiMatterPool();
    }

    void RemoveEntityAntiMatter(Entity& entity, float antiMatterAmount)
    {
        IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        if (pool != nullptr && pool->HasAntiMatterPool())
        {
            pool->RemoveAntiMatter(antiMatterAmount);
        }
    }
}
