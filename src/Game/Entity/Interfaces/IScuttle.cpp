/*
 * Runs the countdown by which an owner gives up a unit or planet, and works out what is paid back
 * for it. ToggleScuttle flips the flag and restarts the timer; UpdateScuttle watches the time left
 * and, once it is used up, makes the refund and ends the entity or its ownership. No end time is
 * stored: the total is derived from the base time and the owner's research whenever it is needed.
 * The payment and the forecast of GetExpectedScuttleRefund take price and fraction from the same
 * static methods.
 */
#include "Game/Entity/Interfaces/IScuttle.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"

#include <cmath>

namespace Kvar
{
    IScuttle::IScuttle(Entity* owner) : m_owner(owner) { m_scuttleTimer.Start(); }

    // The same command starts and cancels a scuttle. Each refusal returns before the flag changes,
    // so a refused command leaves a running countdown as it was.
    void IScuttle::ToggleScuttle(int actingPlayerIndex)
    {
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        // Only the owner scuttles: the command's sender is the acting player
        // (-1 for the game's own scuttles of ownerless units).
        if (actingPlayerIndex != ownerIndex)
        {
            return;
        }
        const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
        // This refuses cancelling as well as starting: while the modifier is on, a countdown
        // already running goes on, since UpdateScuttle does not ask for it.
        if (buffs != nullptr && buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeScuttled))
        {
            return;
        }
        if (IDamage::IsEntityDead(m_owner))
        {
            return;
        }
        const Galaxy* galaxy = m_owner->GetGalaxy();
        const float total = GetScuttleTimes().totalTime;
        // Messages are for the local player's own units, and only when there is time to wait: a
        // total of 0 is over at the next UpdateScuttle.
        const bool notify = galaxy != nullptr && ownerIndex == galaxy->GetGame().GetLocalPlayerIndex() && total > 0.0f;
        const bool isPlanet = m_owner->GetIPlanetPtr() != nullptr;
        m_isScuttled = !m_isScuttled;
        if (m_isScuttled)
        {
            // Only a start resets the timer. A scuttle cancelled and ordered again waits the full
            // time, with no credit for the part already served.
            m_scuttleTimer.Start();
        }
        // The action grid shows whether the unit is being scuttled.
        g_Selection.OnEntityStateChanged(m_owner);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        if (!notify || events == nullptr)
        {
            return;
        }
        const std::u16string name = GetScuttleDisplayName();
        FixedString<256> text;
        GameEventType::Enum type;
        if (m_isScuttled)
        {
            type = isPlanet ? GameEventType::ScuttlePlanetStarted : GameEventType::ScuttleShipStarted;
            // The time is announced as a whole number, halves rounded away from zero: a total of
            // 12.5 reads 13.
            String::Format(text,
                           g_StringSystem.GetString(isPlanet ? u"IDS_GAMEMESSAGE_SCUTTLEPLANETSTARTED"
                                                             : u"IDS_GAMEMESSAGE_SCUTTLESHIPSTARTED"),
                           name.c_str(), int(std::lround(total)));
        }
        else
        {
            type = isPlanet ? GameEventType::ScuttlePlanetStopped : GameEventType::ScuttleShipStopped;
            String::Format(text,
                           g_StringSystem.GetString(isPlanet ? u"IDS_GAMEMESSAGE_SCUTTLEPLANETSTOPPED"
                                                             : u"IDS_GAMEMESSAGE_SCUTTLESHIPSTOPPED"),
                           name.c_str());
        }
        events->AddGameEvent(GameEvent(type, text.Get(), m_owner));
    }

    IScuttle::ScuttleTimes IScuttle::GetScuttleTimes() const
    {
        ScuttleTimes times;
        times.baseTime = GetBaseScuttleTime();
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        if (player != nullptr)
        {
            const float m = player->GetResearchFloatModifier(ResearchFloatModifierType::ScuttleRateAdjustment);
            // The branches meet at 1 for m = 0 and keep the multiplier above 0, where 1 + m alone
            // would reach 0 at m = -1. An m of 0.25 gives 1.25, a factor of 0.8, and turns a base
            // time of 10 into 8; an m of -0.25 gives 0.8, a factor of 1.25, and turns 10 into
            // 12.5.
            const float multiplier = m >= 0.0f ? 1.0f + m : 1.0f / (1.0f - m);
            if (multiplier > 0.0f)
            {
                times.rateFactor = 1.0f / multiplier;
            }
        }
        times.totalTime = times.baseTime * times.rateFactor;
        return times;
    }

    // Research gained during a countdown counts at once, because the total is taken afresh: with 5
    // elapsed of 10, a factor falling from 1 to 0.8 cuts the time left from 5 to 3.
    float IScuttle::GetRemainingScuttleTime() const
    {
        Verify(IsScuttled());
        const Galaxy* galaxy = m_owner->GetGalaxy();
        // The switch zeroes the total only here; GetScuttleTimes, and so the announced time, keeps
        // its normal value.
        const float total =
            galaxy != nullptr && galaxy->GetDebugSwitches().AreBuildTimesInstant() ? 0.0f : GetScuttleTimes().totalTime;
        const float remaining = total - m_scuttleTimer.GetElapsedTime();
        return remaining > 0.0f ? remaining : 0.0f;
    }

    float IScuttle::GetScuttleProgress() const
    {
        const float total = GetScuttleTimes().totalTime;
        // Answered before the division by the total, and before GetRemainingScuttleTime, which
        // expects a running scuttle.
        if (total <= 0.0f)
        {
            return 1.0f;
        }
        const float progress = 1.0f - GetRemainingScuttleTime() / total;
        return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    }

    void IScuttle::UpdateScuttle()
    {
        // The flag must be tested first, as GetRemainingScuttleTime verifies that it is set.
        if (!m_isScuttled || GetRemainingScuttleTime() > 0.0f)
        {
            return;
        }
        // Cleared before the effects, so the refund is made once: later updates return at the test
        // above.
        m_isScuttled = false;
        if (IDamage* damage = m_owner->GetIDamagePtr())
        {
            const Price price = GetScuttleRefundPrice(m_owner);
            const float fraction = GetScuttleRefundFraction(m_owner);
            // A unit without an owning player has no economy to refund to.
            Entity* owner = IPlayerOwned::GetEntityPlayerOwner(m_owner);
            if (IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr)
            {
                player->RefundPurchase(m_owner, price, fraction);
            }
            // Comes after the refund, which still needs the unit's owner and its state of
            // construction.
            damage->SetIsDead(fraction != 0.0f);
        }
        else if (m_owner->GetIPlanetPtr() != nullptr)
        {
            // A planet is not destroyed; it loses its owner, -1 being the index of no player.
            m_owner->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
        }
        else if (Galaxy* galaxy = m_owner->GetGalaxy())
        {
            galaxy->ReleaseEntity(*m_owner);
        }
    }

    Price IScuttle::GetScuttleRefundPrice(const Entity* entity)
    {
        if (const ICapitalShip* ship = entity->GetICapitalShipPtr())
        {
            return ship->GetCapitalShipDef() != nullptr ? ship->GetCapitalShipDef()->basePrice : Price();
        }
        if (const IFrigate* frigate = entity->GetIFrigatePtr())
        {
            return frigate->GetFrigateDef() != nullptr ? frigate->GetFrigateDef()->basePrice : Price();
        }
        if (const IPlanetModule* module = entity->GetIPlanetModulePtr())
        {
            // The price its planet's module list asks for the module, shared
            // by the copies one build makes. That price already holds the
            // owner's cost research: taking it again would refund less than
            // was paid. Off its planet a module has no list to be priced by.
            const IPlanetModuleDefinition* def = module->GetPlanetModuleDefinition();
            const Entity* planet = module->GetPlanet();
            const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
            const PlanetModules* modules = part != nullptr ? part->GetModules() : nullptr;
            const EntityDef* record = entity->GetDef();
            if (modules == nullptr || record == nullptr)
            {
                return Price();
            }
            const Price price = modules->GetModuleBuildCost(EntityDefName(record->name.GetText()));
            // The definition's reading reports a count of 0; it counts as one.
            const unsigned int copies = def != nullptr ? def->spawnCount : 1u;
            // A build that makes 4 copies for 400 credits refunds each copy on a price of 100.
            // Counts of 0 and 1 both take the whole price.
            const float share = copies > 1 ? 1.0f / float(copies) : 1.0f;
            return Price(price.m_Credits * share, price.m_Metal * share, price.m_Crystal * share);
        }
        // Squads and planets have no price of their own. They must leave here, since what passes
        // the star base test below is verified to be a mine.
        if (entity->GetISquadPtr() != nullptr || entity->GetIPlanetPtr() != nullptr)
        {
            return Price();
        }
        if (const IStarBase* starBase = entity->GetIStarBasePtr())
        {
            return starBase->GetTotalPrice();
        }
        const ISpaceMine* mine = entity->GetISpaceMinePtr();
        if (!Verify(mine != NULL) || mine->GetSpaceMineDef() == nullptr)
        {
            return Price();
        }
        return mine->GetSpaceMineDef()->scuttleValue;
    }

    // Forecasts what UpdateScuttle would refund now, without paying it: the player is asked for
    // the price instead of being credited.
    Price IScuttle::GetExpectedScuttleRefund() const
    {
        // Temporary units (an expiry time) give nothing back.
        const IDamage* damage = m_owner->GetIDamagePtr();
        // An expiry time of exactly -1 marks a unit that does not expire.
        if (damage == nullptr || damage->GetExpiryTime() != -1.0f)
        {
            return Price();
        }
        const IPlayerOwned* owned = m_owner->GetIPlayerOwnedPtr();
        if (owned == nullptr || owned->GetPlayerIndex() == -1)
        {
            return Price();
        }
        Entity* owner = IPlayerOwned::GetEntityPlayerOwner(m_owner);
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        return player != nullptr ? player->GetRefundPrice(m_owner, GetScuttleRefundPrice(m_owner),
                                                          GetScuttleRefundFraction(m_owner))
                                 : Price();
    }

    // A unit still being built is refunded by the part already constructed; one without a build
    // part counts as complete.
    float IScuttle::GetScuttleRefundFraction(const Entity* entity)
    {
        const IBuildOverTime* build = entity->GetIBuildOverTimePtr();
        return build != nullptr ? build->GetConstructionPerc() : 1.0f;
    }
}
