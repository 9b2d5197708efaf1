/*
 * Moves a carrier from placeholder to finished by adding each time step's share of the build time,
 * and smooths the progress shown between steps. Progress keeps two samples, prev and next, each a
 * percentage with its game time; GetConstructionPerc blends between them, while the placeholder
 * tests look at prev alone. Once next reaches 1, Progress hands over to FinishConstruction, which
 * sets the finished flag, calls the carrier and stops the build effect.
 * FinishConstructionImmediately takes the same way out after filling hull and shields.
 */
#include "Game/Entity/Interfaces/IBuildOverTime.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/Effect/AttachedEffect.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        float Now() { return float(g_TimeSystem.GetGameSeconds()); }
    }

    IBuildOverTime::BuildEffectRef::~BuildEffectRef()
    {
        if (!VerifyText(effect == nullptr, u"effect == NULL"))
        {
            Stop();
        }
    }

    void IBuildOverTime::BuildEffectRef::OnEffectReleased(EffectWithReference* released)
    {
        // The held pointer is cast to the base type so that both sides compare as the same
        // subobject. A release of some other effect leaves the entry alone.
        if (effect != nullptr && static_cast<EffectWithReference*>(effect) == released)
        {
            effect = nullptr;
        }
    }

    void IBuildOverTime::BuildEffectRef::Stop()
    {
        if (effect == nullptr)
        {
            return;
        }
        effect->Stop();
        effect->Detach(this);
        effect = nullptr;
    }

    IBuildOverTime::IBuildOverTime(Entity* owner, const IBuildOverTimeDefinition* def) : m_owner(owner), m_def(def) {}

    void IBuildOverTime::SetBuildEffect(AttachedEffect* effect)
    {
        // Setting the effect already held must do nothing: going on would stop it and then store
        // it again as if it were running.
        if (effect == buildEffect.effect)
        {
            return;
        }
        // The old effect goes first, because Stop works on the stored pointer and clears it.
        buildEffect.Stop();
        buildEffect.effect = effect;
        if (effect != nullptr)
        {
            effect->SetReference(&buildEffect);
        }
    }

    namespace
    {
        enum class LocalView
        {
            NoPlayer,
            // The owner's player is the local player or holds a cease-fire toward it.
            Friendly,
            Other,
        };

        // An owner without a player is neither Friendly nor Other, so both placeholder queries
        // below answer false for it.
        LocalView GetLocalView(const Entity& owner)
        {
            const Entity* playerEntity = IPlayerOwned::GetEntityPlayerOwner(&owner);
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            if (player == nullptr)
            {
                return LocalView::NoPlayer;
            }
            const Galaxy* galaxy = owner.GetGalaxy();
            const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
            const bool friendly =
                player->GetPlayerIndex() == local || player->HasAllianceFlag(local, AllianceType::CeaseFire);
            return friendly ? LocalView::Friendly : LocalView::Other;
        }
    }

    // Also false once the carrier is real, so a false here does not mean that it is hidden.
    bool IBuildOverTime::IsVisibleToLocalPlayer() const
    {
        return IsPlaceHolder() && GetLocalView(*m_owner) == LocalView::Friendly;
    }

    bool IBuildOverTime::IsPlaceHolderHiddenFromLocalPlayer() const
    {
        return IsPlaceHolder() && GetLocalView(*m_owner) == LocalView::Other;
    }

    // While this is false Progress adds nothing, so a carrier held up by a buff keeps its
    // percentage and goes on from there later.
    bool IBuildOverTime::IsBeingConstructed() const
    {
        if (m_IsConstructionFinished)
        {
            return false;
        }
        const IScuttle* scuttle = m_owner->GetIScuttlePtr();
        if (scuttle != nullptr && scuttle->IsScuttled())
        {
            return false;
        }
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        if (buffs != nullptr && buffs->IsConstructionDisabled())
        {
            return false;
        }
        return CanConstructionProgress();
    }

    void IBuildOverTime::Progress(float timeStep)
    {
        if (!IsBeingConstructed())
        {
            return;
        }
        // Taken before the step, since the shift below or FinishConstruction can raise prev above
        // 0. With steps of 0.1 in separate ticks, the first leaves prev at 0 and the second moves
        // it to 0.1, so the carrier stops being a placeholder in the second tick.
        const bool wasPlaceHolder = prevConstructionPerc <= 0.0f;
        const float buildTime = GetBuildTime();
        const Galaxy* galaxy = m_owner->GetGalaxy();
        // No build time: done in one step (a division would give infinity or NaN).
        const float step = (galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant()) || buildTime <= 0.0f
            ? 1.0f
            : timeStep / buildTime;
        if (IDamage* damage = m_owner->GetIDamagePtr())
        {
            // A timeStep of 0.1 with a build time of 50 gives a step of 0.002, so a maximum hull
            // of 1000 gains 2 points.
            damage->AddHullPoints(std::max(0.0f, step * damage->GetMaxHullPoints(galaxy)));
            damage->AddShieldPoints(std::max(0.0f, step * damage->GetMaxShieldPoints(galaxy)));
        }
        const float now = Now();
        // Only the first step of a tick opens a new interval; later ones in the same tick just
        // raise next. Shifting again would make both times equal, and GetConstructionPerc would
        // then return 0.
        if (nextConstructionPercTime != now)
        {
            prevConstructionPerc = nextConstructionPerc;
            prevConstructionPercTime = nextConstructionPercTime;
            nextConstructionPercTime = now;
        }
        nextConstructionPerc += step;
        if (nextConstructionPerc >= 1.0f)
        {
            // There is no return after this: finishing sets prev to 1, so a carrier built in a
            // single step still passes the placeholder test below.
            FinishConstruction(IPlayerOwned::GetEntityPlayerOwner(m_owner));
        }
        if (wasPlaceHolder && prevConstructionPerc > 0.0f)
        {
            // Every player looks at the carrier again, now that it is real.
            const IChild* child = m_owner->GetIChildPtr();
            Entity* parent = child != nullptr ? child->GetParent() : nullptr;
            IOrbitBody* orbitBody = parent != nullptr ? parent->GetIOrbitBodyPtr() : nullptr;
            AllPlayerOrbitBodyInfo* info = orbitBody != nullptr ? orbitBody->GetAllPlayerOrbitBodyInfo() : nullptr;
            if (info != nullptr)
            {
                info->OnEntityRemoved(*m_owner);
                info->OnEntityAdded(*m_owner);
            }
        }
    }

    // Expects a carrier that is not finished yet. Flag, percentages and times are set before the
    // callback, so OnConstructionFinished already finds the carrier finished.
    void IBuildOverTime::FinishConstruction(Entity* player)
    {
        Verify(!m_IsConstructionFinished);
        prevConstructionPerc = 1.0f;
        nextConstructionPerc = 1.0f;
        m_IsConstructionFinished = true;
        nextConstructionPercTime = Now();
        prevConstructionPercTime = nextConstructionPercTime;
        OnConstructionFinished(player);
        if (Galaxy* galaxy = m_owner->GetGalaxy())
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
        // Comes after the callback, so an effect the carrier sets in there is stopped as well.
        StopBuildEffect();
    }

    // Hull and shields are set outright rather than added, so damage taken while building is made
    // good.
    void IBuildOverTime::FinishConstructionImmediately(Entity* player)
    {
        if (IDamage* damage = m_owner->GetIDamagePtr())
        {
            const Galaxy* galaxy = m_owner->GetGalaxy();
            const float hull = damage->GetMaxHullPoints(galaxy);
            damage->SetCurrentHullPoints(hull);
            if (hull <= 0.0f)
            {
                damage->SetIsDead();
            }
            damage->SetCurrentShieldPoints(damage->GetMaxShieldPoints(galaxy));
        }
        FinishConstruction(player);
    }

    // The shown value runs one interval behind the real one. With prev 0.2 at 10.0 s and next 0.3
    // at 10.1 s, a call at 10.05 s gives 0.2 + 0.1 * 0.5 = 0.25; from 10.2 s on it stays at 0.3
    // until another step comes.
    float IBuildOverTime::GetConstructionPerc() const
    {
        if (m_IsConstructionFinished)
        {
            return 1.0f;
        }
        const float interval = nextConstructionPercTime - prevConstructionPercTime;
        // Before the first step both times are 0, and the division below needs a real interval.
        if (interval <= 0.0f)
        {
            return 0.0f;
        }
        return prevConstructionPerc + (nextConstructionPerc - prevConstructionPerc) *
                                          std::min(1.0f, (Now() - nextConstructionPercTime) / interval);
    }

    int IBuildOverTime::GetFunctionalStatus() const
    {
        // The order ranks the states: a dead carrier reports DEAD even when unfinished, and a
        // disabling buff counts only after construction.
        if (IDamage::IsEntityDead(m_owner))
        {
            return DEAD;
        }
        if (!m_IsConstructionFinished)
        {
            return UNDER_CONSTRUCTION;
        }
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        if (buffs != nullptr && buffs->IsModuleFunctionalityDisabled())
        {
            return DISABLED;
        }
        return FUNCTIONAL;
    }

    // Load and Save share this list, so names and order cannot drift apart. The build effect is
    // not part of it.
    template <class IO>
    void IBuildOverTime::Transfer(IO& io)
    {
        io.Bool(u"IsConstructionFinished", m_IsConstructionFinished);
        io.Float(u"prevConstructionPerc", prevConstructionPerc);
        io.Float(u"nextConstructionPerc", nextConstructionPerc);
        io.Float(u"prevConstructionPercTime", prevConstructionPercTime);
        io.Float(u"nextConstructionPercTime", nextConstructionPercTime);
    }

    void IBuildOverTime::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBuildOverTime::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        const_cast<IBuildOverTime*>(this)->Transfer(io);
    }

    // Covers the same five values that Transfer carries; a new saved field that affects progress
    // belongs in both.
    uint32_t IBuildOverTime::GetCheckSum() const
    {
        return CalculateCheckSum(prevConstructionPerc) + CalculateCheckSum(nextConstructionPerc) +
               CalculateCheckSum(prevConstructionPercTime) + CalculateCheckSum(nextConstructionPercTime) +
               (m_IsConstructionFinished ? 1u : 0u);
    }
}
