/*
 * Answers a unit's questions to its player from the maps, arrays and stocks the test fills, and
 * turns the unit's requests into text lines the test can compare. A purchase runs through three
 * methods: MakePurchase writes its own line, AddResourceAmount changes the stock, and
 * AddResourceChange books the change. CanMakePurchase and ArePrerequisitesMet change no stock or
 * level and leave at most one message per call. The damage, kill, quest and diplomacy calls only
 * append to damageEvents, so their order across kinds is kept.
 */
#include "Support/TestPlayer.h"

#include "Game/Research/ResearchPrerequisites.h"
#include "Support/StandInEntities.h"

#include <cstdio>

namespace Kvar::Test
{
    namespace
    {
        // One definition is shared by all test players. As a function static it is built on first
        // use and outlives players created inside a test body.
        EntityDef& TestPlayerDefinition()
        {
            static StandInDef def;
            return def;
        }

        // Each character is cut down to a char, so only ASCII text is sure to come through
        // unchanged. A null pointer gives an empty string.
        std::string Narrow(const char16_t* text)
        {
            std::string narrow;
            for (; text != nullptr && *text != 0; ++text)
            {
                narrow += char(*text);
            }
            return narrow;
        }

        // The %g format keeps six significant digits: 0.5 is written as "0.5", but 1234567 becomes
        // "1.23457e+06". Expected lines with large amounts must be spelled that way.
        std::string Number(float value)
        {
            char buffer[32];
            // A part of 0 taken off a stock is booked as 0, not -0.
            std::snprintf(buffer, sizeof(buffer), "%g", double(value) + 0.0);
            return buffer;
        }

        std::string PriceText(const Price& price)
        {
            return Number(price.m_Credits) + " " + Number(price.m_Metal) + " " + Number(price.m_Crystal);
        }

        std::string ContextText(ResourceChangeContext::Enum context)
        {
            // Invalid gets its text here and is not passed to ResourceChangeContextToString. It
            // can show up in a purchase line, but not in a book line.
            return context == ResourceChangeContext::Invalid ? "Invalid" : Narrow(ResourceChangeContextToString(context));
        }

        bool IsResource(int resource) { return resource >= 0 && resource < 3; }
    }

    TestPlayer::TestPlayer(int playerIndex)
        : Entity(&TestPlayerDefinition())
        , IPlayer(this, nullptr)
        , m_PlayerIndex(playerIndex)
    {
    }

    TestPlayer::~TestPlayer() = default;

    float TestPlayer::GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const
    {
        // A type outside the enum's range gives 0, the neutral modifier, and does not index past
        // the array.
        return type >= 0 && type < ResearchFloatModifierType::EnumSize ? research[type] : 0.0f;
    }

    // Stops at the first prerequisite that falls short, so later ones add no message; an empty
    // list is met. With level 1 researched and 1 queued, a prerequisite of level 2 is met when
    // countQueued is set (1 + 1) and unmet otherwise. A subject missing from researchLevels counts
    // as level 0 here, whereas GetResearchSubjectLevel reports it as -1.
    bool TestPlayer::ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool countQueued,
                                         bool showMessage) const
    {
        for (int i = 0; i < prerequisites.prerequisites.Size(); ++i)
        {
            const ResearchPrerequisite& prerequisite = prerequisites.prerequisites[i];
            const std::u16string subject = prerequisite.subject.GetText();
            const auto researched = researchLevels.find(subject);
            const auto queued = queuedLevels.find(subject);
            int level = researched != researchLevels.end() ? researched->second : 0;
            if (countQueued && queued != queuedLevels.end())
            {
                level += queued->second;
            }
            if (level < prerequisite.level)
            {
                if (showMessage)
                {
                    messages.push_back("ResearchNeedPrerequisite " + Narrow(subject.c_str()) + " " +
                                       std::to_string(prerequisite.level));
                }
                return false;
            }
        }
        return true;
    }

    float TestPlayer::GetResourceAmount(Resource::Enum resource) const
    {
        return IsResource(resource) ? stocks[size_t(resource)] : 0.0f;
    }

    // The amount is signed and the stock is not clamped, so it can go below 0. A resource out of
    // range changes no stock but is still passed on for booking.
    void TestPlayer::AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context)
    {
        if (IsResource(resource))
        {
            stocks[size_t(resource)] += amount;
        }
        AddResourceChange(context, resource, amount);
    }

    // The parts, stocks and SHORTFALL names share the order credits, metal, crystal, and the first
    // shortfall ends the check. With stocks 100, 5, 0 and a price of 100, 20, 3, credits are
    // covered exactly, metal fails, and only "BuyNoMetal" is reported.
    bool TestPlayer::CanMakePurchase(const Price& price, bool showMessage, UISimulationContext::Enum) const
    {
        static const char* const SHORTFALL[] = {"BuyNoCredits", "BuyNoMetal", "BuyNoCrystal"};
        const float parts[] = {price.m_Credits, price.m_Metal, price.m_Crystal};
        for (size_t i = 0; i < 3; ++i)
        {
            // A part of 0 or below is not tested; a part or a stock that is not a number falls short.
            if (!(parts[i] <= 0.0f) && !(stocks[i] >= parts[i]))
            {
                if (showMessage)
                {
                    messages.push_back(SHORTFALL[i]);
                }
                return false;
            }
        }
        return true;
    }

    // Does not check that the price is covered; a caller that cares asks CanMakePurchase first. A
    // price of 100, 20, 0 gives one purchase line followed by three book lines, with -100, -20 and
    // 0. With an Invalid context the stocks still drop but the book lines are left out.
    void TestPlayer::MakePurchase(const Price& price, ResourceChangeContext::Enum context)
    {
        economy.push_back("purchase " + PriceText(price) + " " + ContextText(context));
        AddResourceAmount(Resource::Credits, -price.m_Credits, context);
        AddResourceAmount(Resource::Metal, -price.m_Metal, context);
        AddResourceAmount(Resource::Crystal, -price.m_Crystal, context);
    }

    void TestPlayer::RefundPurchase(Entity* entity, const Price& price, float builtFraction)
    {
        economy.push_back("refund " + std::to_string(entity != nullptr ? entity->GetEntityID() : -1) + " " +
                          PriceText(price) + " " + Number(builtFraction));
    }

    int TestPlayer::GetResearchSubjectLevel(const EntityDefName& subject) const
    {
        const auto researched = researchLevels.find(subject.GetText());
        return researched != researchLevels.end() ? researched->second : -1;
    }

    void TestPlayer::ChangeBountyOnPlayer(int playerIndex, float amount, bool)
    {
        economy.push_back("bounty-on " + std::to_string(playerIndex) + " " + Number(amount));
    }

    void TestPlayer::AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount)
    {
        if (context == ResourceChangeContext::Invalid)
        {
            return;
        }
        // The range is checked before the lookup, so ResourceToString only sees the three
        // resources that have a stock.
        const char16_t* resourceName = IsResource(resource) ? ResourceToString(resource) : u"Invalid";
        economy.push_back("book " + ContextText(context) + " " + Narrow(resourceName) + " " + Number(amount));
    }

    // The class-specific bonus is added to the general modifier of the same type: 0.25 for the
    // pair and 0.5 in research give 0.75. A pair not listed adds 0.
    float TestPlayer::GetWeaponClassResearchModifier(ResearchFloatModifierType::Enum type,
                                                     WeaponClassType::Enum weaponClass) const
    {
        const auto found = weaponClassResearch.find({int(type), int(weaponClass)});
        return (found != weaponClassResearch.end() ? found->second : 0.0f) + GetResearchFloatModifier(type);
    }

    // The line holds the ID and not a pointer, so it can still be read after the dead entity is
    // gone.
    void TestPlayer::CollectBounty(Entity& deadEntity)
    {
        damageEvents.push_back("bounty " + std::to_string(deadEntity.GetEntityID()));
    }

    void TestPlayer::RecordLoss(Entity& deadEntity)
    {
        damageEvents.push_back("loss " + std::to_string(deadEntity.GetEntityID()));
    }

    void TestPlayer::RecordKill(Entity& deadEntity)
    {
        damageEvents.push_back("kill " + std::to_string(deadEntity.GetEntityID()));
    }

    void TestPlayer::OnDiplomaticAction(int actionKind, int otherPlayerIndex, const Entity& subject)
    {
        damageEvents.push_back("diplomacy " + std::to_string(actionKind) + " " + std::to_string(otherPlayerIndex) + " " +
                               std::to_string(subject.GetEntityID()));
    }

    void TestPlayer::OnQuestEntityKilled(const Entity& deadEntity, const Entity& killer)
    {
        damageEvents.push_back("quest " + std::to_string(deadEntity.GetEntityID()) + " " +
                               std::to_string(killer.GetEntityID()));
    }

    // Goes into damageEvents with the subject's ID, while TauntFromPlayer fills the separate
    // taunts list, so the order between the two kinds of taunt is not recorded.
    void TestPlayer::SendTaunt(int tauntKind, const Entity& subject)
    {
        damageEvents.push_back("taunt " + std::to_string(tauntKind) + " " + std::to_string(subject.GetEntityID()));
    }
}
