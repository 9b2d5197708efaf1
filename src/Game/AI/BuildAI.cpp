/*
 * Runs a computer player's purchases as a ring of eight updaters that share one spending table,
 * one timer and one pointer to the current updater. Update drives them: it waits out the
 * difficulty's interval, refreshes every updater, may jump to the planet upgrades or bounty
 * updater, then steps the current one and moves round the ring until one declines to hand over.
 * The market functions work out shortfalls and surpluses from the player's present stock and
 * income, and do nothing without a player or a market. Saving and loading share one Transfer, so
 * both use the same keys in the same order.
 */
#include "Game/AI/BuildAI.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIDifficultyValues.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/Price.h"

#include <algorithm>
#include <cfloat>

namespace Kvar
{
    namespace
    {
        // Medium's pause between two build AI updates; Easy waits twice as long.
        constexpr float BUILD_AI_MEDIUM_INTERVAL = 25.0f;
        constexpr float BUILD_AI_EASY_INTERVAL = 50.0f;
        // Seconds of credit income a shortfall may wait for before a surplus is sold.
        constexpr float BUILD_AI_CREDIT_WAIT = 45.0f;
        constexpr int BUILD_AI_TEXT_COLOR = 135;
        constexpr int BUILD_AI_CURRENT_COLOR = 112;
        constexpr int BUILD_AI_BACKGROUND_COLOR = 7;

        // The named colour with its alpha set to zero, so debug text is drawn with no visible
        // backing.
        Color BuildAIBackground()
        {
            Color color = Color::GetNamedColor(BUILD_AI_BACKGROUND_COLOR);
            color.a = 0.0f;
            return color;
        }
    }

    // The updaters receive this while the build AI is still being constructed, so their
    // constructors may store the pointer but must not call through it. The array elements are
    // default-constructed and therefore get their owner and build AI in the body. Copying is
    // deleted, which keeps these back pointers valid.
    BuildAI::BuildAI(Entity* owner)
        : m_pOwner(owner)
        , m_BuildShipsAI(owner, this)
        , m_BuildResearchAI(owner, this)
        , m_BuildPlanetUpgradesAI(owner, this)
        , m_BuildStarBaseUpgradesAI(owner, this)
        , m_BuildBountyAI(owner, this)
    {
        // The checksum, the save and the debug list read every entry, even before the first
        // purchase, so all must start at zero.
        for (float& amount : m_Spending)
        {
            amount = 0.0f;
        }
        for (int i = 0; i < PLANET_MODULE_UPDATER_COUNT; ++i)
        {
            m_PlanetModulesAIs[i].Attach(owner, this);
            // The array index doubles as the module kind, and the ring visits the elements by that
            // same index. Changing the enum's values therefore changes which kind runs at which
            // place.
            m_PlanetModulesAIs[i].SetBuildType(BuildPlanetModulesType::Enum(i));
        }
    }

    // One body for reading and writing: IO is either the reader or the writer, and each call moves
    // the value in that direction.
    template <class IO>
    void BuildAI::Transfer(IO& io)
    {
        io.Counted(u"spending", u"iType", m_Spending);
        io.Object(u"buildShipsAI", m_BuildShipsAI);
        io.Object(u"buildResearchAI", m_BuildResearchAI);
        io.Counted(u"BuildPlanetModulesAIArray", u"type", m_PlanetModulesAIs);
        io.Object(u"buildPlanetUpgradesAI", m_BuildPlanetUpgradesAI);
        io.Object(u"buildStarBaseUpgradesAI", m_BuildStarBaseUpgradesAI);
        io.Object(u"buildBountyAI", m_BuildBountyAI);
        io.Float(u"lastTimeUpdated", m_LastTimeUpdated);
        // A later key: the current updater as its place in the cycle (-1
        // for none). A file without it starts the cycle again, as before,
        // which parts a loaded game from the game that was never saved.
        if (io.Holds(u"currentState"))
        {
            // When writing, this is the value saved, for example 5 for the planet upgrades
            // updater. When reading, it is only a starting value that the next line replaces.
            int current = GetCycleIndex(m_pCurrentState);
            io.Int(u"currentState", current);
            if constexpr (IO::IS_READING)
            {
                // The pointer is set directly and not through MakeCurrent, so Begin does not run
                // again over the state just loaded. An index outside 0 to 7 gives null, and the
                // next update that is due then starts at the ships updater.
                m_pCurrentState = GetCycleUpdater(current);
            }
        }
    }

    void BuildAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuildAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The terms are added as unsigned integers, so overflow wraps in a defined way and gives the
    // same sum everywhere. The star base and bounty updaters add their skipped flag, and the
    // bounty updater its bid count as well.
    uint32_t BuildAI::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const float amount : m_Spending)
        {
            sum += CalculateCheckSum(amount);
        }
        sum += m_BuildShipsAI.GetCheckSum();
        sum += m_BuildResearchAI.GetCheckSum();
        for (const BuildPlanetModulesAI& modules : m_PlanetModulesAIs)
        {
            sum += modules.GetCheckSum();
        }
        sum += m_BuildPlanetUpgradesAI.GetCheckSum();
        sum += CalculateCheckSum(m_LastTimeUpdated);
        sum += m_BuildStarBaseUpgradesAI.IsStateSkipped() ? 1u : 0u;
        sum += m_BuildBountyAI.IsStateSkipped() ? 1u : 0u;
        return sum + uint32_t(m_BuildBountyAI.GetBidCount());
    }

    IPlayer* BuildAI::GetPlayer() const { return m_pOwner != nullptr ? m_pOwner->GetIPlayerPtr() : nullptr; }

    // The const_cast lets const and non-const callers share one walk. A const caller must take the
    // updater by const reference, as DoesAnyStateWantToRun does, or it could change the state of a
    // const build AI.
    template <class Visit>
    void BuildAI::ForEachUpdater(Visit visit) const
    {
        BuildAI& self = const_cast<BuildAI&>(*this);
        visit(self.m_BuildShipsAI);
        visit(self.m_BuildResearchAI);
        for (BuildPlanetModulesAI& modules : self.m_PlanetModulesAIs)
        {
            visit(modules);
        }
        visit(self.m_BuildPlanetUpgradesAI);
        visit(self.m_BuildStarBaseUpgradesAI);
        visit(self.m_BuildBountyAI);
    }

    void BuildAI::OnGalaxyCreated()
    {
        m_BuildResearchAI.Prepare();
        // Done for a new galaxy only: OnGalaxyLoaded leaves the bid count as it was read.
        m_BuildBountyAI.ResetBidCount();
    }

    // Without a player the slowest pace, Easy, applies. An interval of 0 means an update whenever
    // the game clock has advanced since the last one. An unknown difficulty is reported and then
    // treated the same way.
    float BuildAI::GetUpdateInterval() const
    {
        const IPlayer* player = GetPlayer();
        const int difficulty = player != nullptr ? player->GetComputerPlayerDifficulty() : PlayerAIDifficulty::Easy;
        switch (difficulty)
        {
        case PlayerAIDifficulty::Easy: return BUILD_AI_EASY_INTERVAL;
        case PlayerAIDifficulty::Medium: return BUILD_AI_MEDIUM_INTERVAL;
        case PlayerAIDifficulty::Hard:
        case PlayerAIDifficulty::Unfair:
        case PlayerAIDifficulty::Nightmare:
        case PlayerAIDifficulty::Impossible: return 0.0f;
        default: VerifyText(false, u"false"); return 0.0f;
        }
    }

    // The skipped flag is cleared before Begin, so an updater starts its turn unmarked even if it
    // handed over last time.
    void BuildAI::MakeCurrent(BuildAIUpdater& updater)
    {
        m_pCurrentState = &updater;
        updater.SetStateSkipped(false);
        updater.Begin();
    }

    void BuildAI::Update()
    {
        const float now = float(g_TimeSystem.GetGameSeconds());
        // The comparison is strict: on Medium, with the last update at 100 seconds, a call at 125
        // still returns and the first one after it runs. As the timer starts at 0, Easy makes its
        // first purchases only after 50 seconds.
        if (!(now - m_LastTimeUpdated > GetUpdateInterval()))
        {
            return;
        }
        m_LastTimeUpdated = now;
        // All updaters are refreshed, not just the current one, because any of them may be asked
        // below whether it wants to run, or may become current.
        ForEachUpdater([](BuildAIUpdater& updater) { updater.Refresh(); });
        const IPlayer* player = GetPlayer();
        // The test for already being current keeps Begin from restarting an updater that is in the
        // middle of its turn.
        if (m_pCurrentState != &m_BuildPlanetUpgradesAI && player != nullptr && player->GetHomePlanet() == nullptr)
        {
            MakeCurrent(m_BuildPlanetUpgradesAI);
        }
        // This comes second, so when both conditions hold the bounty updater is the one stepped
        // first. The ring then continues from its place, which means the ships updater follows.
        if (m_pCurrentState != &m_BuildBountyAI && m_BuildBountyAI.WantsToRun())
        {
            MakeCurrent(m_BuildBountyAI);
        }
        // The limit ends the update even if every updater keeps handing over: 19 passes are two
        // full rounds of eight and three more. The updater made current in the last pass is not
        // stepped until the next update.
        for (int transition = 0; transition < MAX_TRANSITIONS_PER_UPDATE; ++transition)
        {
            if (m_pCurrentState != nullptr)
            {
                // True means the updater has nothing more to do now and passes the turn on. False
                // ends the update and leaves it current, so the next update resumes with it.
                const bool handOver = m_pCurrentState->Step();
                m_pCurrentState->SetStateSkipped(handOver);
                if (!handOver)
                {
                    return;
                }
            }
            BuildAIUpdater* next = GetNextState();
            if (!VerifyText(next != nullptr, u"currentState != NULL"))
            {
                return;
            }
            MakeCurrent(*next);
        }
    }

    // An index is a place in the ring and is also what the save stores, so reordering this table
    // changes which updater an existing save resumes. The table must list exactly CYCLE_LENGTH
    // updaters.
    BuildAIUpdater* BuildAI::GetCycleUpdater(int index) const
    {
        BuildAI& self = const_cast<BuildAI&>(*this);
        BuildAIUpdater* const cycle[CYCLE_LENGTH] = {&self.m_BuildShipsAI,
                                                     &self.m_BuildResearchAI,
                                                     &self.m_PlanetModulesAIs[0],
                                                     &self.m_PlanetModulesAIs[1],
                                                     &self.m_PlanetModulesAIs[2],
                                                     &self.m_BuildPlanetUpgradesAI,
                                                     &self.m_BuildStarBaseUpgradesAI,
                                                     &self.m_BuildBountyAI};
        return index >= 0 && index < CYCLE_LENGTH ? cycle[index] : nullptr;
    }

    // Finds the updater by address. Null, or an updater of another build AI, gives -1.
    int BuildAI::GetCycleIndex(const BuildAIUpdater* updater) const
    {
        for (int i = 0; i < CYCLE_LENGTH; ++i)
        {
            if (updater != nullptr && GetCycleUpdater(i) == updater)
            {
                return i;
            }
        }
        return -1;
    }

    BuildAIUpdater* BuildAI::GetNextState() const
    {
        if (m_pCurrentState == nullptr)
        {
            return GetCycleUpdater(0);
        }
        const int index = GetCycleIndex(m_pCurrentState);
        // The remainder closes the ring: after the bounty updater at 7 comes (7 + 1) % 8 = 0, the
        // ships updater.
        return index >= 0 ? GetCycleUpdater((index + 1) % CYCLE_LENGTH) : m_pCurrentState;
    }

    // Once one updater has said yes, the remaining ones are visited but no longer asked. The
    // updater that is asking is itself among those visited.
    bool BuildAI::DoesAnyStateWantToRun() const
    {
        bool wants = false;
        ForEachUpdater([&wants](const BuildAIUpdater& updater) { wants = wants || updater.WantsToRun(); });
        return wants;
    }

    void BuildAI::BuyMissingResource(Resource::Enum resource, const Price& price)
    {
        IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        if (player == nullptr || market == nullptr)
        {
            return;
        }
        // Negative when the stock falls short. With 300 in stock, a price of 500 and an income of
        // 2 per second, diff is -200 and the wait 100 seconds, so 200 units are bought if the
        // threshold is below 100.
        const float diff = player->GetResourceAmount(resource) - price.GetAmount(resource);
        if (diff >= 0.0f)
        {
            return;
        }
        // Without income the wait is endless, which is past every threshold.
        const float income = player->GetIncomeRateAfterLoss(resource);
        const float wait = income != 0.0f ? -diff / income : FLT_MAX;
        const float threshold = PlayerAIDifficultyValues::Get(player->GetComputerPlayerDifficulty()).buildThreshold;
        if (wait > threshold)
        {
            market->BuyResource(player->GetPlayerIndex(), resource, -diff);
        }
    }

    int BuildAI::ChooseResourceToSell(const Price& price, float& surplus) const
    {
        surplus = 0.0f;
        const IPlayer* player = GetPlayer();
        if (player == nullptr)
        {
            return -1;
        }
        int chosen = -1;
        for (const Resource::Enum resource : {Resource::Metal, Resource::Crystal})
        {
            // Keeps back the larger of the two needs. With 900 metal, a dearest purchase of 400
            // and a price of 500, the metal surplus is 400.
            const float keep = std::max(player->GetHighestPurchasePrice().GetAmount(resource), price.GetAmount(resource));
            const float resourceSurplus = player->GetResourceAmount(resource) - keep;
            // Since surplus starts at 0, a resource that is short or exactly sufficient is never
            // chosen, and crystal must beat metal outright.
            if (resourceSurplus > surplus)
            {
                surplus = resourceSurplus;
                chosen = resource;
            }
        }
        return chosen;
    }

    // Each pass reads credits and stock again and tries to cover the whole remaining shortfall
    // with one sale, so a further pass happens only when the last sale brought in less than
    // needed.
    void BuildAI::SellResourcesForCredits(const Price& price)
    {
        IPlayer* player = GetPlayer();
        const Galaxy* galaxy = GalaxyOf(m_pOwner);
        Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        if (player == nullptr || market == nullptr)
        {
            return;
        }
        const int playerIndex = player->GetPlayerIndex();
        for (;;)
        {
            const float credits = player->GetResourceAmount(Resource::Credits);
            const float shortfall = price.m_Credits - credits;
            if (shortfall <= 0.0f)
            {
                return;
            }
            float surplus = 0.0f;
            const int chosen = ChooseResourceToSell(price, surplus);
            // This must come before the cast below, because chosen is -1 when there is no surplus.
            if (surplus <= 0.0f)
            {
                return;
            }
            const Resource::Enum resource = Resource::Enum(chosen);
            // A surplus of at least three times what the dearest purchase needs is sold even when
            // income would soon cover the shortfall.
            const bool isLarge = 3.0f * player->GetHighestPurchasePrice().GetAmount(resource) <= surplus;
            const float income = player->GetIncomeRateAfterLoss(Resource::Credits);
            // A shortfall of 600 at an income of 20 takes 30 seconds, so nothing is sold. At an
            // income of 10 it takes 60 seconds and the sale goes ahead.
            if (income > 0.0f && shortfall / income < BUILD_AI_CREDIT_WAIT && !isLarge)
            {
                return;
            }
            const float unit = Market::ApplyShift(market->GetSellPrice(resource, playerIndex));
            // Also keeps the division below from dividing by zero.
            if (unit <= 0.0f)
            {
                return;
            }
            // A shortfall of 600 at 1.5 credits a unit needs 400 units. If the surplus cannot
            // supply them all, nothing is sold, since a partial sale would still leave the price
            // unpaid.
            const float units = shortfall / unit;
            if (surplus < units)
            {
                return;
            }
            // Taken before the sale, so the check after it can tell whether any units really left
            // the stock.
            const float stock = player->GetResourceAmount(resource);
            market->SellResource(playerIndex, resource, units);
            // A sale the market refused, or that paid nothing, would be tried forever.
            if (player->GetResourceAmount(Resource::Credits) <= credits || player->GetResourceAmount(resource) == stock)
            {
                return;
            }
        }
    }

    bool BuildAI::IsCapitalShipSupplyShareLow() const
    {
        const IPlayer* player = GetPlayer();
        if (player == nullptr || player->CountOwnedPlanetModules(PlanetModuleRoleType::CAPITALSHIPFACTORY, false) == 0)
        {
            return false;
        }
        const PlayerEconomyShipSlots slots = player->GetShipSlotRecord();
        // Amounts to frigates using at least about twice the supply of the capital ship requests:
        // with 20 for requests, 50 for frigates passes (50 against 46.7) and 30 does not (30
        // against 33.3). With both at zero the answer is true.
        return slots.supplySlotsUsedByFrigates >=
               (slots.supplySlotsUsedByCapitalShipRequests + slots.supplySlotsUsedByFrigates) * 0.6666667f;
    }

    void BuildAI::RenderSpendingDebug() const
    {
        float total = 0.0f;
        for (const float amount : m_Spending)
        {
            total += amount;
        }
        const Color color = Color::GetNamedColor(BUILD_AI_TEXT_COLOR);
        DebugTextRender::StringList lines;
        for (int type = 0; type < BuildSpendingType::EnumSize; ++type)
        {
            FixedString<256> text;
            // The entry's fraction of all spending, so 300 out of 1200 shows as 0.25. Before the
            // first purchase the total is zero and the share is shown as 0.
            const float share = total != 0.0f ? m_Spending[type] / total : 0.0f;
            String::Format(text, u"%s %.0f %.02f", BuildSpendingType::ToName(type), double(m_Spending[type]),
                           double(share));
            DebugTextRender::AddString(lines, text.Get(), color, BuildAIBackground());
        }
        DebugTextRender::RenderStrings(lines, Point(int(0.75f * float(g_Core.GetClientWidth())), 15),
                                       DebugTextRender::Placement::TopLeft, false, u' ');
    }

    void BuildAI::RenderDebug() const
    {
        const IPlayer* player = GetPlayer();
        const Color color = Color::GetNamedColor(BUILD_AI_TEXT_COLOR);
        DebugTextRender::StringList lines;
        const char16_t* style = player != nullptr ? PlayerAIStyle::ToName(player->GetStyle()) : nullptr;
        DebugTextRender::AddString(lines, style != nullptr ? style : u"", color, BuildAIBackground());
        DebugTextRender::RenderStrings(lines, Point(10, 10), DebugTextRender::Placement::TopLeft, false, u' ');
        const int width = g_Core.GetClientWidth() / 15;
        int column = 0;
        const auto columnColor = [this](const BuildAIUpdater& updater) {
            return Color::GetNamedColor(&updater == m_pCurrentState ? BUILD_AI_CURRENT_COLOR : BUILD_AI_TEXT_COLOR);
        };
        // Each call moves one column to the right: at a client width of 1500 the columns start at
        // 100, 400, 700 and so on. The calls below therefore have to stay in the order the columns
        // should appear.
        const auto nextX = [&column, width]() { return width + 300 * column++; };
        BuildPlanetModulesAI::RenderEntityLists(m_BuildShipsAI.GetPriorityBuildList(),
                                                m_BuildShipsAI.GetExtraBuildList(), nextX(),
                                                columnColor(m_BuildShipsAI));
        m_BuildResearchAI.DebugRender(nextX(), columnColor(m_BuildResearchAI));
        for (const BuildPlanetModulesAI& modules : m_PlanetModulesAIs)
        {
            modules.DebugRender(nextX(), columnColor(modules));
        }
        m_BuildPlanetUpgradesAI.DebugRender(nextX(), columnColor(m_BuildPlanetUpgradesAI));
        m_BuildStarBaseUpgradesAI.DebugRender(nextX(), columnColor(m_BuildStarBaseUpgradesAI));
        m_BuildBountyAI.DebugRender(nextX(), columnColor(m_BuildBountyAI));
    }
}
