/*
 * Fills an InfoCard with the lines about one entity by running a fixed sequence of small steps,
 * whose call order is the layout of the card. The steps test whether the entity has the interface
 * they describe and write nothing when it does not apply, so one Fill serves ships, planets,
 * squads, abilities and research; the two squad steps are guarded by Fill instead. The constructor
 * settles what the steps share: whether the entity is a reference outside a galaxy, whether the
 * local player owns it and whether that player sees it. Steps that return bool let Fill close a
 * block with one gap.
 */
#include "Game/HUD/EntityInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/ICultureRepel.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/HUD/AbilityInfoCard.h"
#include "Game/HUD/BuffInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/PlanetDetailsInfoCardContext.h"
#include "Game/HUD/StarBaseUpgradeInfoCard.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/ICannonShell.h"
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Game/Entity/Support/CanRequestShipStatus.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/SelectionActionType.h"
#include "Game/Research/ResearchField.h"
#include "Game/Research/ResearchPrerequisites.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ITradePort.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"
#include "Game/Entity/Interfaces/IWeapon.h"
#include "Game/Entity/Interfaces/IWeaponDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/WeaponClassType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/ResearchInfoCard.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Clamped, so an unbounded figure (a level with no next total) still prints.
        const char16_t* EntityCardFloorText(float value)
        {
            // The limits are compared in double because a float cannot hold 2147483647: it would
            // round to 2147483648, and casting that to int is undefined. Rounding goes down, so
            // 99.9 shows 99, 0.4 shows 0 and -0.5 shows -1. The lowest int is written as
            // -2147483647 - 1 because 2147483648 alone does not fit an int.
            const double floored = std::floor(double(value));
            const int shown = floored >= 2147483647.0 ? 2147483647 : floored <= -2147483648.0 ? -2147483647 - 1 : int(floored);
            return String::FormatTemp(u"%d", shown);
        }

        // The result may be null, and the callers here test for it: the value items come out
        // empty, the health steps write nothing, and the reward step goes on to the planet bounty.
        const IDamage* EntityCardDamageOf(const Entity& entity) { return entity.GetIDamagePtr(); }

        // Picks the icon that leads the line of a current order or of a jump. Attacking and
        // bombing, ordered or automatic, share one icon, and so do both uses of a targeted
        // ability.
        Brush* EntityCardOrderIcon(int order)
        {
            switch (order)
            {
            case Order::NONE:
                return GetHUDSkinBrush(HUDSkinBrushID::OrderInfoCardIconNone);
            case Order::ATTACK:
            case Order::ATTACKAUTO:
            case Order::BOMB:
            case Order::BOMBAUTO:
                return GetHUDSkinBrush(HUDSkinBrushID::OrderInfoCardIconAttack);
            case Order::USETARGETABILITY:
            case Order::USETARGETABILITYAUTO:
                return GetHUDSkinBrush(HUDSkinBrushID::OrderInfoCardIconAbility);
            case Order::Retreat:
                return GetHUDSkinBrush(HUDSkinBrushID::OrderInfoCardIconRetreat);
            default:
                break;
            }
            // Orders without a case above share the move icon, as long as their number lies
            // between 0 and Order::ENVOYESPIONAGE. Outside that range the check fails and the
            // result is null, which Icon() turns into an empty item. An order numbered past
            // ENVOYESPIONAGE needs this bound raised or a case of its own.
            if (!VerifyText(order >= 0 && order <= Order::ENVOYESPIONAGE, u"false"))
            {
                return nullptr;
            }
            return GetHUDSkinBrush(HUDSkinBrushID::OrderInfoCardIconMove);
        }

        // The orders that say the same as a jump line. AddMovementAndOrderLines leaves out a
        // current order of these three kinds while the ship is jumping. Retreat is not among them,
        // so a retreating ship that jumps gets both lines.
        bool EntityCardIsMoveOrder(int order)
        {
            return order == Order::MOVETOLERANCE || order == Order::MOVEARBITRARY || order == Order::MOVEARBITRARYAUTO;
        }
    }

    // The shared facts are taken once, here: if the entity changes owner, galaxy or visibility
    // before Fill runs, the card still shows the earlier state. A reference counts as not visible,
    // because visibility is asked of the entity's galaxy and it has none. The initialisers read
    // the parameters and not other members, so the order in which the members are declared does
    // not matter.
    EntityInfoCard::EntityInfoCard(InfoCard& card, Entity* builder, Entity& entity, bool showNextLevel, int userInput,
                                   int secondaryUserInput)
        : m_Card(card), m_Entity(entity), m_pBuilder(builder), m_ShowNextLevel(showNextLevel),
          m_IsReference(entity.GetGalaxy() == nullptr),
          m_IsOwnedByLocalPlayer(IPlayerOwned::IsEntityOwnedByActivePlayer(&entity)),
          m_IsVisibleToLocalPlayer(entity.GetGalaxy() != nullptr && entity.GetGalaxy()->IsVisibleToActivePlayer(entity)),
          m_Alpha(card.GetAlpha()), m_UserInput(userInput), m_SecondaryUserInput(secondaryUserInput)
    {
    }

    // The planet lines are written by a helper outside this class, which gets the card, the planet
    // and the alpha in a context. What it may tell comes from the knowledge DetailedInfoCardWindow
    // returns for the planet, and this step makes no test of its own for exploration or
    // visibility.
    void EntityInfoCard::AddPlanetDetailsLines()
    {
        if (m_Entity.GetIPlanetPtr() == nullptr)
        {
            return;
        }
        PlanetDetailsInfoCardContext context;
        context.m_pCard = &m_Card;
        context.m_pPlanet = &m_Entity;
        context.m_Alpha = m_Alpha;
        FillPlanetDetailsLines(context, DetailedInfoCardWindow::GetPlanetKnowledge(m_Entity));
    }

    // Hands abilities and starbase upgrades to cards of their own, which write into the same
    // InfoCard at this place in the sequence. The ability test comes first, so an entity with both
    // interfaces would be shown as an ability.
    void EntityInfoCard::AddPartCard()
    {
        // The upgrade view asks for next-level values.
        if (m_Entity.GetIAbilityPtr() != nullptr)
        {
            AbilityInfoCard(m_Card, m_Entity, m_ShowNextLevel).Fill();
        }
        else if (m_Entity.GetIStarBaseUpgradePtr() != nullptr)
        {
            StarBaseUpgradeInfoCard(m_Card, m_Entity).Fill();
        }
    }

    // Moving a step changes more than the layout, because some steps rely on a later one for the
    // gap between them. AddPrerequisiteLines leaves the gap of a research subject to
    // AddResearchSubjectLines, AddCapitalShipTypeLine leaves its gap to a later step, and
    // AddSquadLines can end without one because AddFighterLines closes the squad block. Check who
    // writes the gap on both sides before reordering.
    void EntityInfoCard::Fill()
    {
        AddTitle();
        AddResearchLabLine();
        AddArtifactLines();
        AddPrerequisiteLines();
        AddResearchSubjectLines();
        AddPlanetTypeLine();
        AddUnexploredLine();
        AddPlanetDetailsLines();
        AddLastObservedLines();
        AddCanBuildModuleLine();
        AddCanRequestShipLine();
        AddConstructionLine();
        AddCapitalShipTypeLine();
        AddStarBaseTypeLine();
        AddCanUseAbilityLine();
        AddAutoCastLine();
        AddPartCard();
        AddScuttleLine();
        AddMovementAndOrderLines();
        AddCostLine();
        AddBuildTimeLine();
        AddModuleSlotLine();
        AddShipSlotLine();

        // The statistics block shares one gap.
        bool wroteStatistics = AddHealthLines();
        // The steps are joined with |= because it runs the right side even when the flag is
        // already set. Written as flag = flag || step, the first step that reports true would keep
        // the ones after it from writing their lines.
        wroteStatistics |= AddMaxHealthLines();
        wroteStatistics |= AddDestroyRewardLine();
        wroteStatistics |= AddCapitalShipExperienceLine();
        AddStarBaseIncomeLines();
        wroteStatistics |= AddCultureProtectLine();
        if (wroteStatistics)
        {
            m_Card.AddCategoryGap();
        }

        AddPlanetModuleLines();
        // This test is the precondition of both squad steps, which use the ISquad pointer without
        // testing it again. A squad that is a reference is handled by AddCanRequestSquadLine and
        // the descriptions instead.
        if (m_Entity.GetISquadPtr() != nullptr && !m_IsReference)
        {
            AddSquadLines();
            AddFighterLines();
        }
        AddCanRequestSquadLine();
        AddSquadOwnerLines();
        AddCapitalShipAbilityPointLines();
        // Weapons are listed for references and placed entities alike, while the bombing damage
        // below is for references alone. Both leave the gap to this method, so an entity whose
        // weapons are all passed over gets no empty space.
        if (AddWeaponLines())
        {
            m_Card.AddCategoryGap();
        }
        if (AddBombingDamageLine())
        {
            m_Card.AddCategoryGap();
        }
        AddBuffLines();
        AddCapitalShipAbilityDescriptionLines();
        AddResourceAsteroidLine();
        AddUnitDescription();
        AddSpaceMineCountLine();
        AddDescription();
        AddKeyMappingLines();
    }

    // Buffs need the entity in sight at this moment. A planet the player has explored but no
    // longer sees shows none, because its current buffs would tell him what goes on there unseen.
    void EntityInfoCard::AddBuffLines()
    {
        if (m_IsReference || !m_IsVisibleToLocalPlayer || m_Entity.GetIBuffContainerPtr() == nullptr)
        {
            return;
        }
        BuffInfoCardContext context;
        context.m_pCard = &m_Card;
        context.m_Alpha = m_Alpha;
        context.m_pEntity = &m_Entity;
        AddBuffInfoCardLines(context);
    }

    // The ability pointer is forced to null for a reference, so the passive test applies to placed
    // abilities alone. The other entities fall through and hand the two input codes given to the
    // constructor to UserInputInfoCard.
    void EntityInfoCard::AddKeyMappingLines()
    {
        // A passive ability is never triggered, so no key of its button does anything.
        const IAbility* ability = m_IsReference ? nullptr : m_Entity.GetIAbilityPtr();
        const IAbilityDef* abilityDef = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        if (abilityDef != nullptr && abilityDef->m_useCostType == UseCostType::Passive)
        {
            return;
        }
        UserInputInfoCard record(m_Card, m_Alpha, m_UserInput, m_SecondaryUserInput);
        UserInputInfoCard::AddMappingLines(record);
    }

    // Puts the class descriptor after the first word of the name, not at its end. If the
    // descriptor text is "Class", then "Alpha Cruiser" becomes "Alpha Class Cruiser" and "Alpha"
    // becomes "Alpha Class". A null name is treated as an empty one.
    FixedString<256> EntityInfoCard::AppendClassDescriptor(const char16_t* name)
    {
        FixedString<256> out;
        const char16_t* descriptor = Text(u"IDS_CLASSDESCRIPTOR");
        const char16_t* text = name != nullptr ? name : u"";
        const char16_t* blank = text;
        while (*blank != 0 && *blank != u' ')
        {
            ++blank;
        }
        FixedString<256> first;
        // For "Alpha Cruiser" the scan stops at index 5, so five characters are copied and blank
        // points at " Cruiser".
        String::CopySubString(0, first, int(blank - text), text);
        // The remainder still starts with its own space, which is why the format has none before
        // the last %s. For a name of one word the remainder is empty and nothing trails the
        // descriptor.
        String::Format(out, u"%s %s%s", first.Get(), descriptor, blank);
        return out;
    }

    // Gives the text that goes in front of the item at this index. With three items that is
    // nothing, then the middle separator, then the last one.
    const char16_t* EntityInfoCard::GetItemSeparator(int index, int count)
    {
        // Index 0 has to be tested first: in a list of one item it is also count - 1, and the item
        // would otherwise start with the "last" separator.
        if (index == 0)
        {
            return u"";
        }
        return Text(index == count - 1 ? u"IDS_ITEMSEPERATOR_LAST" : u"IDS_ITEMSEPERATOR_MIDDLE");
    }

    // The number is the hull in points, but the colour comes from the hull as a fraction of its
    // maximum, so 500 points can look healthy on one ship and critical on another. The entity and
    // the alpha are arguments, and nothing of the card is read. Without IDamage the item is empty.
    InfoCardStringInfo EntityInfoCard::GetHullValueItem(const Entity& entity, float alpha)
    {
        const IDamage* damage = EntityCardDamageOf(entity);
        return damage != nullptr ? InfoCardStringInfo(EntityCardFloorText(damage->GetCurrentHullPoints()),
                                                      g_HUDColor.GetHullColor(damage->GetHullPointsPerc(), alpha))
                                 : InfoCardStringInfo();
    }

    // The maximum is worked out against the galaxy the entity is in, so it has to be asked anew
    // and can't be taken from the definition alone. It has the normal colour, since it says
    // nothing about the state of the ship.
    InfoCardStringInfo EntityInfoCard::GetMaxHullValueItem(const Entity& entity, float alpha)
    {
        const IDamage* damage = EntityCardDamageOf(entity);
        return damage != nullptr ? InfoCardStringInfo(EntityCardFloorText(damage->GetMaxHullPoints(GalaxyOf(&entity))),
                                                      g_HUDColor.GetNormal(alpha))
                                 : InfoCardStringInfo();
    }

    // An entity that has IDamage but no shields would still get a number here. AddHealthLines
    // avoids that by asking for the shield items only when the maximum is above zero.
    InfoCardStringInfo EntityInfoCard::GetShieldsValueItem(const Entity& entity, float alpha)
    {
        const IDamage* damage = EntityCardDamageOf(entity);
        return damage != nullptr ? InfoCardStringInfo(EntityCardFloorText(damage->GetCurrentShieldPoints()),
                                                      g_HUDColor.GetShieldsColor(damage->GetShieldPointsPerc(), alpha))
                                 : InfoCardStringInfo();
    }

    InfoCardStringInfo EntityInfoCard::GetMaxShieldsValueItem(const Entity& entity, float alpha)
    {
        const IDamage* damage = EntityCardDamageOf(entity);
        return damage != nullptr ? InfoCardStringInfo(EntityCardFloorText(damage->GetMaxShieldPoints(GalaxyOf(&entity))),
                                                      g_HUDColor.GetNormal(alpha))
                                 : InfoCardStringInfo();
    }

    // This tests for the interface but not for HasAntiMatterPool(), so an entity that has the
    // interface and no pool would still get a number. The caller has to ask first, as
    // AddHealthLines does.
    InfoCardStringInfo EntityInfoCard::GetAntiMatterValueItem(const Entity& entity, float alpha)
    {
        const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        return pool != nullptr ? InfoCardStringInfo(EntityCardFloorText(pool->GetAntiMatter()),
                                                    g_HUDColor.GetAntiMatterColor(pool->GetAntiMatterPerc(), alpha))
                               : InfoCardStringInfo();
    }

    InfoCardStringInfo EntityInfoCard::GetMaxAntiMatterValueItem(const Entity& entity, float alpha)
    {
        const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
        return pool != nullptr
                   ? InfoCardStringInfo(EntityCardFloorText(pool->GetMaxAntiMatter(GalaxyOf(&entity))), g_HUDColor.GetNormal(alpha))
                   : InfoCardStringInfo();
    }

    Color EntityInfoCard::Plain() { return InfoCardStringInfo::GetPlainColour(); }

    // A null or empty id gives an empty text without a lookup, so the steps can pass ids from
    // definitions unchecked. The description steps still test their id themselves, because an
    // empty text would be followed by a gap on the card.
    const char16_t* EntityInfoCard::Text(const char16_t* stringID)
    {
        return stringID != nullptr && stringID[0] != 0 ? g_StringSystem.GetString(stringID) : u"";
    }

    InfoCardStringInfo EntityInfoCard::Item(const char16_t* text, const Color& colour) const
    {
        return InfoCardStringInfo(text, colour);
    }

    // A null brush gives an empty item, so a missing order icon or HUD icon does not cost the line
    // its text. The size is the card definition's default for icons inside a line.
    InfoCardStringInfo EntityInfoCard::Icon(Brush* brush) const
    {
        return brush != nullptr ? InfoCardStringInfo(brush, m_Card.GetDef().stringInfoIconSizeDefault)
                                : InfoCardStringInfo();
    }

    // Capital ships and frigates alone count as ships; starbases, squads and modules have steps of
    // their own. The request and price steps rely on there being just two kinds: once this holds,
    // an entity without ICapitalShip is handled as a frigate.
    bool EntityInfoCard::IsShip() const
    {
        return m_Entity.GetICapitalShipPtr() != nullptr || m_Entity.GetIFrigatePtr() != nullptr;
    }

    // An entity without IHUD gets neither title nor gap, and the card then starts with whichever
    // later step applies.
    void EntityInfoCard::AddTitle()
    {
        const IHUD* hud = m_Entity.GetIHUDPtr();
        if (hud == nullptr)
        {
            return;
        }
        // -1 stands for "no level text". Levels are stored from 0 and shown from 1, so a capital
        // ship at stored level 0 is titled 1. An ability whose stored level is -1 becomes 0, which
        // still passes the level >= 0 test and is printed as 0.
        int level = -1;
        if (!m_IsReference)
        {
            if (const ICapitalShip* ship = m_Entity.GetICapitalShipPtr())
            {
                level = ship->GetExperienceLevel() + 1;
            }
            else if (const IAbility* ability = m_Entity.GetIAbilityPtr())
            {
                const IAbilityDef* def = ability->GetAbilityDef();
                // An ability is titled with a level when that level is its own or comes from a
                // starbase upgrade. With another level source the title shows the name alone.
                if (def != nullptr && (def->m_levelSourceType == LevelSourceType::Intrinsic ||
                                       def->m_levelSourceType == LevelSourceType::StarBaseUpgradeLevel))
                {
                    level = ability->GetLevel(UISimulationContext::UserInterface) + 1;
                }
            }
        }
        const MainViewInterface::DisplayName name = MainViewInterface::Get().GetEntityDisplayName(m_Entity);
        FixedString<64> levelText;
        if (level >= 0)
        {
            String::Format(levelText, Text(u"IDS_INFOCARD_ENTITYLEVEL"), level);
        }
        m_Card.AddEntityTitle(m_Entity, name.Get(), level >= 0 ? levelText.Get() : nullptr);
        m_Card.AddCategoryGap();
    }

    // Tells whether the local player could order a build through this entity right now. The steps
    // that show a can-build or can-request status leave their line out altogether when this is
    // false, instead of showing a refusal. It fails without an acting entity or a local player,
    // for a player who has lost, and for an entity that is another player's, a fighter, under
    // construction or docking by itself.
    bool EntityInfoCard::IsActingBuilderReady(const Entity* acting, bool forFrigate)
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // The two null tests must stay in front: the conditions are evaluated from left to right,
        // and the later ones use both pointers.
        if (acting == nullptr || local == nullptr || local->GetVictoryStatus() == IPlayer::VICTORY_LOST ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(acting) != HUDWindowPaint::LocalPlayerIndex() ||
            acting->GetIFighterPtr() != nullptr)
        {
            return false;
        }
        if (const IBuildOverTime* build = acting->GetIBuildOverTimePtr(); build != nullptr && !build->IsConstructionFinished())
        {
            return false;
        }
        // Only the automatic docking order rules the entity out; one under a plain Order::DOCK
        // still counts as ready.
        if (const IOrder* order = acting->GetIOrderPtr(); order != nullptr && order->GetCurrentOrderType() == Order::AUTODOCK)
        {
            return false;
        }
        // A starbase can build frigates only once its upgrades give it a frigate build rate above
        // zero. When the question is not about a frigate, its rate is not looked at and the
        // starbase counts as ready. The ship step passes true for frigates, and the module and
        // squad steps pass false.
        if (const IStarBase* base = acting->GetIStarBasePtr(); base != nullptr && forFrigate)
        {
            return base->GetUpgradePropertyValue(StarBaseUpgradePropertyType::FrigateBuildRate, false) > 0.0f;
        }
        return true;
    }

    // An artifact is in one of three states. One that was never owned shows the undiscovered text,
    // one that was owned but is not now shows the unowned status, and one in someone's hands shows
    // nothing here. The never-owned test has to come first, because such an artifact has no owner
    // now either and would get the second text.
    void EntityInfoCard::AddArtifactLines()
    {
        const IResearchSubject* subject = m_Entity.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
        if (def == nullptr || def->researchField != ResearchField::Artifact)
        {
            return;
        }
        // An artifact is discovered once it has been owned.
        if (subject->IsArtifactNeverOwned())
        {
            m_Card.AddMultiLineText(Text(u"IDSInfoCardArtifactUndiscoveredDesc"), m_Card.GetHighlightColor());
            return;
        }
        if (subject->IsArtifactNotOwned())
        {
            m_Card.AddSingleLineText(Text(u"IDSInfoCardArtifactUnownedStatus"), m_Card.GetNegativeColor());
            m_Card.AddCategoryGap();
        }
    }

    // Lists the research still missing for a research subject, placed or reference, or for a
    // planet module that is a reference. A placed entity other than a research subject returns at
    // once, since it exists already and its prerequisites no longer stand in its way.
    void EntityInfoCard::AddPrerequisiteLines()
    {
        const IResearchSubject* subject = m_Entity.GetIResearchSubjectPtr();
        if (!m_IsReference && subject == nullptr)
        {
            return;
        }
        const ResearchPrerequisites* prerequisites = nullptr;
        if (subject != nullptr && subject->GetResearchSubjectDef() != nullptr)
        {
            prerequisites = &subject->GetResearchSubjectDef()->prerequisites;
        }
        else if (const IPlanetModule* module = m_Entity.GetIPlanetModulePtr();
                 module != nullptr && module->GetPlanetModuleDefinition() != nullptr)
        {
            prerequisites = &module->GetPlanetModuleDefinition()->prerequisites;
        }
        // A ship's missing research is told by its can-request status line instead.
        if (prerequisites == nullptr || prerequisites->prerequisites.IsEmpty())
        {
            return;
        }
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        for (const ResearchPrerequisite& needed : prerequisites->prerequisites)
        {
            // Without a local player the level is -1, so each prerequisite counts as missing and
            // its name stays blank. The separate level >= 0 test makes a negative level fail even
            // where level 0 is asked for. If level 2 is needed, level 1 leads to a line and level
            // 2 is passed over.
            const int level = local != nullptr ? local->GetResearchSubjectLevel(needed.subject) : -1;
            if (level >= 0 && level >= needed.level)
            {
                continue;
            }
            const Entity* neededEntity = local != nullptr ? local->GetResearchSubject(needed.subject) : nullptr;
            const IResearchSubject* neededSubject =
                neededEntity != nullptr ? neededEntity->GetIResearchSubjectPtr() : nullptr;
            const char16_t* name = neededSubject != nullptr && neededSubject->GetResearchSubjectDef() != nullptr
                                       ? Text(neededSubject->GetResearchSubjectDef()->nameStringID.Get())
                                       : u"";
            // The text differs for one point and for several, but both receive the number first
            // and the name second, so the two strings have to agree on that order.
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                needed.level == 1 ? u"IDS_INFOCARD_STRINGINFO_PREREQUISITENOTMETONEPOINT"
                                  : u"IDS_INFOCARD_STRINGINFO_PREREQUISITENOTMETMANYPOINTS",
                m_Card.GetNegativeColor(), Item(String::FormatTemp(u"%d", needed.level), m_Card.GetHighlightColor()),
                Item(name, m_Card.GetHighlightColor())));
        }
        // The gap follows even when every prerequisite is met.
        if (subject == nullptr)
        {
            // A research subject gets no gap here because AddResearchSubjectLines runs next and
            // opens with one for subjects other than artifacts. A gap in both places would
            // separate the two blocks twice.
            m_Card.AddCategoryGap();
        }
    }

    // Shows the level reached, the price and time of the next level to buy, the progress of a
    // running upgrade and then the research card lines. A subject at its maximum level returns
    // right after the opening gap.
    void EntityInfoCard::AddResearchSubjectLines()
    {
        const IResearchSubject* subject = m_Entity.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
        if (def == nullptr)
        {
            return;
        }
        // An artifact has no levels to buy: a discovered one shows only the research card.
        if (def->researchField == ResearchField::Artifact)
        {
            if (!subject->IsArtifactNeverOwned())
            {
                AddResearchCardLines();
            }
            return;
        }
        m_Card.AddCategoryGap();
        if (subject->IsMaxLevel())
        {
            return;
        }
        const int current = subject->GetCurrentLevel();
        const int levels = def->maxNumResearchLevels;
        m_Card.AddStringLine(u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTLEVEL",
                             Item(String::FormatTemp(u"%d", current), m_Card.GetNormalColor()),
                             Item(String::FormatTemp(u"%d", levels), m_Card.GetNormalColor()));
        m_Card.AddCategoryGap();

        const int queued = subject->GetQueuedLevels(UISimulationContext::UserInterface);
        // Levels already queued count as bought here. At level 1 of 4 with one level queued, 1 + 1
        // = 2 is below 4, and the price and time shown are those for index 2, the level a further
        // order would add. With three queued, 1 + 3 = 4 is not below 4 and no price is offered.
        if (current + queued < levels)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_RESEARCHSUBJECT_UPGRADECOST",
                                 InfoCardStringInfo::MakePrice(subject->GetUpgradePrice(current + queued), false));
            m_Card.AddStringLine(u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADETIME",
                                 Item(String::FormatTemp(u"%.0f", double(subject->GetUpgradeTime(current + queued))),
                                      m_Card.GetHighlightColor()));
            m_Card.AddCategoryGap();
        }
        // The percentage needs a level queued in both contexts. While the interface counts one
        // that the simulation does not have yet, there is no upgrade running whose progress could
        // be shown.
        if (queued > 0 && subject->GetQueuedLevels(UISimulationContext::Simulation) > 0)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTUPGRADEPERC",
                                 Item(String::FormatTemp(u"%.0f%%", double(subject->GetUpgradeProgress() * 100.0f)),
                                      m_Card.GetHighlightColor()));
            m_Card.AddCategoryGap();
        }
        AddResearchCardLines();
    }

    // Used from two places in AddResearchSubjectLines: for a discovered artifact, which has
    // nothing else to show there, and at the end for a subject below its maximum level. The
    // modifiers come before the unlocks.
    void EntityInfoCard::AddResearchCardLines()
    {
        ResearchInfoCard research(m_Card, m_Entity);
        research.AddModifierLines();
        research.AddUnlockLines();
    }

    // Tells whether the module on offer can be built on the builder's planet. Two entities are
    // involved: the planet in m_pBuilder answers for the module, while the acting entity of the
    // current selection has to be ready to build. If the builder is no planet, has no modules
    // object or nothing selected is ready, there is no line.
    void EntityInfoCard::AddCanBuildModuleLine()
    {
        if (!m_IsReference || m_Entity.GetIPlanetModulePtr() == nullptr || m_pBuilder == nullptr ||
            m_Entity.GetDef() == nullptr)
        {
            return;
        }
        const IPlanet* planet = m_pBuilder->GetIPlanetPtr();
        const PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr;
        if (modules == nullptr ||
            !IsActingBuilderReady(g_Selection.GetActingEntityForSelection(SelectionActionType::BuildPlanetModules), false))
        {
            return;
        }
        const int status =
            modules->GetCanBuildModuleStatus(m_Entity.GetDef()->name, false, false, false, false, nullptr);
        // Status 0 is the one shown in the positive colour; the other values are reasons why not
        // and are shown in the negative one. The text for both comes from the same table, so the
        // line is written even when building is possible.
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_CANBUILDPLANETMODULESTATUS", Plain(),
            Item(Text(CanBuildPlanetModuleStatusToStringID(status)),
                 status == 0 ? m_Card.GetPositiveColor() : m_Card.GetNegativeColor())));
        m_Card.AddCategoryGap();
    }

    // Tells whether the ship on offer can be requested. Unlike the cost and time steps, which ask
    // m_pBuilder, this asks the entity that would act for the current selection, so the card can
    // show a price without a status line.
    void EntityInfoCard::AddCanRequestShipLine()
    {
        if (!m_IsReference || !IsShip() || m_Entity.GetDef() == nullptr)
        {
            return;
        }
        const bool isCapital = m_Entity.GetICapitalShipPtr() != nullptr;
        // Capital ships and frigates are different selection actions, so the same selection can
        // yield a different acting entity for each, or none for one of them.
        Entity* acting = g_Selection.GetActingEntityForSelection(isCapital ? SelectionActionType::BuildCapitalShips
                                                                           : SelectionActionType::BuildFrigates);
        const IShipBuilder* builder = acting != nullptr ? acting->GetIShipBuilderPtr() : nullptr;
        // A frigate passes true for forFrigate, which makes a starbase without a frigate build
        // rate drop out here. The null test of the builder also covers an empty selection.
        if (builder == nullptr || !IsActingBuilderReady(acting, !isCapital))
        {
            return;
        }
        const int local = HUDWindowPaint::LocalPlayerIndex();
        const EntityDefName& name = m_Entity.GetDef()->name;
        // The two kinds have a query each, but the statuses share one meaning and one string
        // table, so the line below serves both. As with modules, 0 gets the positive colour.
        const int status =
            isCapital ? builder->GetCanRequestShipStatusForCapitalShip(name, local, false, false, false,
                                                                        UISimulationContext::UserInterface)
                      : builder->GetCanRequestShipStatusForFrigate(name, local, false, false, false,
                                                                   UISimulationContext::UserInterface);
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_CANREQUESTSHIPSTATUS", Plain(),
            Item(Text(CanRequestShipStatusToStringID(status)),
                 status == 0 ? m_Card.GetPositiveColor() : m_Card.GetNegativeColor())));
        m_Card.AddCategoryGap();
    }

    // Shows what the local player would gain by destroying the entity: experience for one that
    // takes damage, or a bounty for a planet. The owner must be an enemy and the entity detected,
    // so one that is unowned, the player's own or out of detection gives no line. Resource
    // asteroids are left out whoever owns them.
    bool EntityInfoCard::AddDestroyRewardLine()
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&m_Entity);
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        if (m_IsReference || owner == -1 || local == nullptr || m_Entity.GetIResourceAsteroidPtr() != nullptr ||
            !local->IsEnemy(owner) || !local->IsDetected(m_Entity))
        {
            return false;
        }
        // An entity with IDamage is settled inside this branch. If its experience is zero or less
        // the method returns false without looking for a bounty, so the bounty is reached only by
        // a planet without IDamage.
        if (const IDamage* damage = EntityCardDamageOf(m_Entity))
        {
            const float experience = damage->GetExperienceForDestroying();
            if (experience <= 0.0f)
            {
                return false;
            }
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_EXPERIENCEFORDESTROYING",
                                 Item(EntityCardFloorText(experience), m_Card.GetHighlightColor()));
            return true;
        }
        if (m_Entity.GetIPlanetPtr() != nullptr)
        {
            const float bounty = local->GetBountyForDestroying(m_Entity, owner);
            if (bounty <= 0.0f)
            {
                return false;
            }
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_BOUNTYREWARDFORDESTROYING",
                                 Item(EntityCardFloorText(bounty), m_Card.GetHighlightColor()));
            return true;
        }
        return false;
    }

    // Shown while the entity is still being built and gone once it is finished. The progress is a
    // fraction from which a rounded percentage is made: 0.456 prints as 46%, and 0.996 prints as
    // 100% although construction still has a little to go.
    void EntityInfoCard::AddConstructionLine()
    {
        const IBuildOverTime* build = m_Entity.GetIBuildOverTimePtr();
        if (m_IsReference || build == nullptr || build->IsConstructionFinished())
        {
            return;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_PLANETMODULECONSTRUCTIONPERCENTAGE",
                             Item(String::FormatTemp(u"%.0f%%", double(build->GetConstructionPerc() * 100.0f)),
                                  m_Card.GetHighlightColor()));
        m_Card.AddCategoryGap();
    }

    // Names the class of a placed capital ship, with a different text for the leading ship of its
    // player. No gap is written after the line; AddHealthLines opens with one for capital ships.
    void EntityInfoCard::AddCapitalShipTypeLine()
    {
        const ICapitalShip* ship = m_Entity.GetICapitalShipPtr();
        if (m_IsReference || ship == nullptr)
        {
            return;
        }
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(&m_Entity);
        // The check does not stop the method. Without an owner the player stays null below, the
        // ship does not count as leading, and the plain type line is written.
        VerifyText(owner != nullptr, u"m_entity->GetIPlayerOwnedPtr()->GetPlayer() != 0");
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        // Only a ship strictly above every other of its player leads it.
        const bool leads = player != nullptr && ship->IsHighestLevelAmong(player->GetOwnedCapitalShips());
        const ICapitalShipDefinition* def = ship->GetCapitalShipDef();
        const FixedString<256> name = AppendClassDescriptor(def != nullptr ? Text(def->NameStringID.Get()) : u"");
        m_Card.AddLine(InfoCardStringInfo::GetLine(leads ? u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPTYPEASKING"
                                                         : u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPTYPE",
                                                   Plain(), Item(name.Get(), m_Card.GetNormalColor())));
    }

    // Builds the class name in the same way as the capital ship line, but closes the block itself,
    // since AddHealthLines adds its opening gap for capital ships alone.
    void EntityInfoCard::AddStarBaseTypeLine()
    {
        const IStarBase* base = m_Entity.GetIStarBasePtr();
        if (m_IsReference || base == nullptr)
        {
            return;
        }
        const IStarBaseDef* def = base->GetStarBaseDef();
        const FixedString<256> name = AppendClassDescriptor(def != nullptr ? Text(def->nameStringID.Get()) : u"");
        m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_STARBASETYPE", Plain(),
                                                   Item(name.Get(), m_Card.GetNormalColor())));
        m_Card.AddCategoryGap();
    }

    // Shown to the owner alone, so an opponent cannot read from the card that an entity is about
    // to go. The same progress is worded as abandoning for a planet and as scuttling for anything
    // else.
    void EntityInfoCard::AddScuttleLine()
    {
        const IScuttle* scuttle = m_Entity.GetIScuttlePtr();
        if (m_IsReference || !m_IsOwnedByLocalPlayer || scuttle == nullptr || !scuttle->IsScuttled())
        {
            return;
        }
        // The progress is shown at full strength whatever the card's fade.
        Color negative = g_HUDColor.GetNegative(1.0f);
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            m_Entity.GetIPlanetPtr() != nullptr ? u"IDS_INFOCARD_STRINGINFO_ABANDONPERCENTAGE"
                                                : u"IDS_INFOCARD_STRINGINFO_SCUTTLEPERCENTAGE",
            Plain(), Item(String::FormatTemp(u"%.0f%%", double(scuttle->GetScuttleProgress() * 100.0f)), negative)));
        m_Card.AddCategoryGap();
    }

    // Writes the state of a jump, then the current order, then the queued orders up to the limit
    // of the card definition, and one gap after them. An owner's orders are private: they are
    // shown to himself and where the local player has the InternalVision alliance flag towards
    // him.
    void EntityInfoCard::AddMovementAndOrderLines()
    {
        const IOrder* order = m_Entity.GetIOrderPtr();
        if (m_IsReference || order == nullptr)
        {
            return;
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&m_Entity);
        const int local = HUDWindowPaint::LocalPlayerIndex();
        const IPlayer* localPlayer = HUDWindowPaint::LocalPlayer();
        // Both indices are tested against -1 before they are compared. An entity without an owner
        // and a missing local player both have -1, and the comparison alone would take the entity
        // for the player's own.
        if (owner == -1 || local == -1 ||
            (owner != local && (localPlayer == nullptr ||
                                !localPlayer->HasAllianceFlagInContext(owner, AllianceType::InternalVision,
                                                                       UISimulationContext::UserInterface))))
        {
            return;
        }

        const IMove* move = m_Entity.GetIMovePtr();
        // A ship under an explore order is treated as not jumping even if it has a hyperspace
        // segment. The jump line is then left out and the explore order gets its own line further
        // down.
        const IMove::MoveSegment* jump = move != nullptr && order->GetCurrentOrderType() != Order::EXPLORE
                                             ? move->GetHyperspaceMoveSegment()
                                             : nullptr;
        const bool isJumping = jump != nullptr;
        if (isJumping)
        {
            const InfoCardStringInfo orderIcon = Icon(EntityCardOrderIcon(order->GetCurrentOrderType()));
            // The hyperspace target is preferred and the plain target of the segment is the
            // fallback. With neither, the icon and the name stay empty items and the jump line is
            // still written.
            const Entity* destination = jump->m_hyperspaceTarget != nullptr ? jump->m_hyperspaceTarget : jump->m_target;
            InfoCardStringInfo destinationIcon;
            InfoCardStringInfo destinationName;
            if (destination != nullptr)
            {
                // A destination without IHUD costs the line its icon only; the name comes from the
                // main view and is set either way.
                if (const IHUD* hud = destination->GetIHUDPtr())
                {
                    destinationIcon = Icon(hud->GetHUDIcon());
                }
                destinationName = Item(MainViewInterface::Get().GetEntityDisplayName(*destination).Get(),
                                       g_HUDColor.GetEntityDisplayColor(destination, m_Alpha));
            }
            const IMove::MoveSegment* first = move->GetFirstMoveSegment();
            const IFormationMember* member = m_Entity.GetIFormationMemberPtr();
            // The ship waits for its formation when it belongs to one and its first segment
            // reports the formation as not ready to jump. A ship outside a formation never waits.
            const bool waitsForFormation = first != nullptr && member != nullptr && member->GetFormation() != nullptr &&
                                           !first->IsFormationReadyToJump();
            const Color literal = m_Card.GetNormalColor();
            // At most one line describes the jump, and the tests run from its start onwards: still
            // leaving the gravity well, waiting for the formation, then the hyperspace state. The
            // order matters, because a ship that is still clearing the orbit may also have a
            // formation that is not ready.
            if (move->GetFirstExitGravityWellSegment() != nullptr)
            {
                m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_HYPERPSACEMOVE_CLEARINGORBIT", literal,
                                                           orderIcon, destinationIcon, destinationName));
            }
            else if (waitsForFormation)
            {
                m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_HYPERPSACEMOVE_WAITINGFORFORMATION",
                                                           literal, orderIcon));
            }
            else
            {
                // States other than charging and in transit write no line. The ship still counts
                // as jumping, so a plain move order stays hidden below and the closing gap is
                // added.
                const HyperspaceState::Enum state = IHyperspace::GetEntityHyperspaceState(&m_Entity);
                const char16_t* id = state == HyperspaceState::Charging ? u"IDS_INFOCARD_STRINGINFO_HYPERPSACEMOVE_HYPERSPACECHARGING"
                                     : state == HyperspaceState::Hyperspace
                                         ? u"IDS_INFOCARD_STRINGINFO_HYPERPSACEMOVE_HYPERSPACEINTRANSIT"
                                         : nullptr;
                if (id != nullptr)
                {
                    m_Card.AddLine(InfoCardStringInfo::GetLine(id, literal, orderIcon, destinationIcon, destinationName));
                }
            }
        }

        const IOrder::SegmentList& segments = order->GetOrderSegments();
        const IOrder::OrderSegment* first = order->GetFirstOrderSegment();
        // While the ship jumps, a move order would only repeat the jump line and is left out.
        // Another order, such as an attack at the destination, is shown beneath the jump line.
        if (first != nullptr && (!isJumping || !EntityCardIsMoveOrder(first->m_order)))
        {
            m_Card.AddLine(GetOrderLine(*first, false));
        }
        const int maxItems = m_Card.GetDef().maxIndividualOrderItems;
        int listed = 0;
        bool overflowed = false;
        bool isFirst = true;
        // The first segment is the current order handled above, so it is skipped and does not
        // count towards the limit. Overflow is noticed on meeting one segment too many, not on
        // reaching the limit. With a limit of 3, a current order and three queued ones give no
        // overflow line, and a fourth queued one does. With a limit of 0 the first queued order
        // already sets it.
        for (const IOrder::OrderSegment& segment : segments)
        {
            if (isFirst)
            {
                isFirst = false;
                continue;
            }
            if (listed == maxItems)
            {
                overflowed = true;
                break;
            }
            m_Card.AddLine(GetOrderLine(segment, true));
            ++listed;
        }
        if (overflowed)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_ORDERITEMOVERFLOW", m_Card.GetSubValueColor());
        }
        if (isJumping || first != nullptr)
        {
            m_Card.AddCategoryGap();
        }
    }

    // Builds the line for one order. A current order and a queued one have different strings,
    // colours and item counts: the current one passes its order icon as the first item, the queued
    // one does not. A string moved from one role to the other would therefore have its items
    // shifted by one place.
    InfoCardStringInfo::Line& EntityInfoCard::GetOrderLine(const IOrder::OrderSegment& segment, bool isQueued) const
    {
        const Color literal = isQueued ? m_Card.GetSubValueColor() : m_Card.GetNormalColor();
        InfoCardStringInfo targetName;
        InfoCardStringInfo targetIcon;
        // A segment without a target leaves both items empty, and the line is made all the same.
        // The small HUD icon is used here, unlike the jump line, which takes the full one.
        if (segment.m_target != nullptr)
        {
            targetName = Item(MainViewInterface::Get().GetEntityDisplayName(*segment.m_target).Get(),
                              g_HUDColor.GetEntityDisplayColor(segment.m_target, m_Alpha));
            if (const IHUD* hud = segment.m_target->GetIHUDPtr())
            {
                targetIcon = Icon(hud->GetSmallHUDIcon());
            }
        }
        const int type = segment.m_order;
        // The current order leads with its icon, a queued one has none.
        const InfoCardStringInfo icon = isQueued ? InfoCardStringInfo() : Icon(EntityCardOrderIcon(type));
        // The two lambdas cover the shapes the orders share, with a target and without. Their
        // return type is written out because GetLine returns a reference: a deduced type would
        // drop it, and the method would return a reference to a temporary copy.
        auto withTarget = [&](const char16_t* current, const char16_t* queued) -> InfoCardStringInfo::Line& {
            return isQueued ? InfoCardStringInfo::GetLine(queued, literal, targetIcon, targetName)
                            : InfoCardStringInfo::GetLine(current, literal, icon, targetIcon, targetName);
        };
        auto plain = [&](const char16_t* current, const char16_t* queued) -> InfoCardStringInfo::Line& {
            return isQueued ? InfoCardStringInfo::GetLine(queued, literal) : InfoCardStringInfo::GetLine(current, literal, icon);
        };
        switch (type)
        {
        case Order::ATTACK:
            return withTarget(u"IDS_INFOCARD_STRINGINFO_ORDERATTACK", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERATTACK");
        case Order::ATTACKAUTO:
            return withTarget(u"IDS_INFOCARD_STRINGINFO_ORDERATTACKAUTO", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERATTACKAUTO");
        case Order::BOMB:
            return withTarget(u"IDS_INFOCARD_STRINGINFO_ORDERBOMB", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERBOMB");
        case Order::BOMBAUTO:
            return withTarget(u"IDS_INFOCARD_STRINGINFO_ORDERBOMBAUTO", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERBOMBAUTO");
        case Order::MOVETOLERANCE:
            return withTarget(u"IDS_INFOCARD_STRINGINFO_ORDERMOVETOLERANCE",
                              u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERMOVETOLERANCE");
        case Order::MOVEARBITRARY:
            return plain(u"IDS_INFOCARD_STRINGINFO_ORDERMOVEARBITRARY", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERMOVEARBITRARY");
        case Order::MOVEARBITRARYAUTO:
        {
            // An automatic move made by a fleet member other than the leader is worded as moving
            // with the fleet. The leader and a ship without a fleet get the ordinary text.
            const IFleetMember* member = m_Entity.GetIFleetMemberPtr();
            if (member != nullptr && member->GetFleet() != nullptr && !member->IsFleetLeader())
            {
                return plain(u"IDS_INFOCARD_STRINGINFO_ORDERMOVEARBITRARYAUTOINFLEET",
                             u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERMOVEARBITRARYAUTOINFLEET");
            }
            return plain(u"IDS_INFOCARD_STRINGINFO_ORDERMOVEARBITRARYAUTO",
                         u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERMOVEARBITRARYAUTO");
        }
        case Order::USETARGETABILITY:
        case Order::USETARGETABILITYAUTO:
        {
            const IAbilityContainer* container = m_Entity.GetIAbilityContainerPtr();
            // The segment stores the ability as a slot index into the ship's own container. The
            // chain down to the definition is tested link by link, and if one is missing the line
            // is made with a null id, as for an order without a case here.
            const Entity* ability = container != nullptr ? container->GetAbility(segment.m_abilityIndex) : nullptr;
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
            if (def == nullptr)
            {
                return InfoCardStringInfo::GetLine(nullptr, literal);
            }
            // The ability line names the ability and leaves out the target found above, so its
            // strings take one item fewer than those made by withTarget.
            const InfoCardStringInfo name = Item(Text(def->m_nameStringID.Get()), m_Card.GetNegativeColor());
            const bool isAuto = type == Order::USETARGETABILITYAUTO;
            if (isQueued)
            {
                return InfoCardStringInfo::GetLine(isAuto ? u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERUSETARGETABILITYAUTO"
                                                          : u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERUSETARGETABILITY",
                                                   literal, name);
            }
            return InfoCardStringInfo::GetLine(isAuto ? u"IDS_INFOCARD_STRINGINFO_ORDERUSETARGETABILITYAUTO"
                                                      : u"IDS_INFOCARD_STRINGINFO_ORDERUSETARGETABILITY",
                                               literal, icon, name);
        }
        case Order::DOCK:
        case Order::AUTODOCK:
            return plain(u"IDS_INFOCARD_STRINGINFO_ORDERDOCK", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERDOCK");
        case Order::LAUNCH:
            return plain(u"IDS_INFOCARD_STRINGINFO_ORDERLAUNCH", u"IDS_INFOCARD_STRINGINFO_QUEUEDORDERLAUNCH");
        case Order::EXPLORE:
            return InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_ORDEREXPLORE", literal, Icon(EntityCardOrderIcon(type)));
        default:
            // An order type without a case ends here with a null string id. A new order therefore
            // needs its strings added in this switch, and an icon in EntityCardOrderIcon, where it
            // would otherwise get the move icon.
            return InfoCardStringInfo::GetLine(nullptr, literal);
        }
    }

    // Finds the price and build time of a reference as its builder would charge them. It fills
    // both values or neither: on false the outputs keep what the caller put in them. Both pointers
    // must be valid, since they are written without a test. A module is priced by the modules of
    // the builder's planet, a ship by the builder's IShipBuilder, and other entities return false.
    bool EntityInfoCard::GetBuildValues(float* time, Price* price) const
    {
        // A missing builder is never followed: the card of a definition
        // alone has no price or time.
        if (!m_IsReference || m_pBuilder == nullptr || m_Entity.GetDef() == nullptr)
        {
            return false;
        }
        const EntityDefName& name = m_Entity.GetDef()->name;
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pBuilder);
        if (m_Entity.GetIPlanetModulePtr() != nullptr)
        {
            const IPlanet* planet = m_pBuilder->GetIPlanetPtr();
            const PlanetModules* modules = planet != nullptr ? planet->GetModules() : nullptr;
            if (modules == nullptr)
            {
                return false;
            }
            *time = modules->GetModuleBuildTime(name);
            *price = modules->GetModuleBuildCost(name);
            return true;
        }
        const IShipBuilder* builder = m_pBuilder->GetIShipBuilderPtr();
        // A squad or an ability that has a builder ends here, since it is neither a module nor a
        // ship. This also ensures that "not a capital ship" means a frigate below.
        if (builder == nullptr || !IsShip())
        {
            return false;
        }
        const bool isCapital = m_Entity.GetICapitalShipPtr() != nullptr;
        // GetShipPrice has separate arguments for a capital ship and a frigate. The default name
        // fills the one that does not apply, so exactly one of the two holds the ship's definition
        // name.
        const EntityDefName none;
        *price = builder->GetShipPrice(owner, isCapital ? name : none, isCapital ? none : name, false,
                                       UISimulationContext::UserInterface);
        *time = isCapital ? builder->GetCapitalShipBuildTime(owner, name) : builder->GetFrigateBuildTime(owner, name);
        return true;
    }

    // Shares GetBuildValues with AddBuildTimeLine and drops the time it gets with the price.
    // Because both ask the same method, the card shows a cost and a build time together or neither
    // of them.
    void EntityInfoCard::AddCostLine()
    {
        float time = 0.0f;
        Price price;
        if (!GetBuildValues(&time, &price))
        {
            return;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_COST", InfoCardStringInfo::MakePrice(price, false));
        m_Card.AddCategoryGap();
    }

    void EntityInfoCard::AddBuildTimeLine()
    {
        float time = 0.0f;
        Price price;
        if (!GetBuildValues(&time, &price))
        {
            return;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_BUILDTIME",
                             Item(String::FormatTemp(u"%.0f", double(time)), m_Card.GetHighlightColor()));
        m_Card.AddCategoryGap();
    }

    // Tells which kind of planet slot a module takes and how many of them. It is shown for a
    // reference only, where the player is still deciding whether to build.
    void EntityInfoCard::AddModuleSlotLine()
    {
        const IPlanetModule* module = m_Entity.GetIPlanetModulePtr();
        const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
        if (!m_IsReference || def == nullptr)
        {
            return;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_PLANETMODULESLOTDETAILS",
                             Item(Text(PlanetUpgradeModuleSlotType::GetDisplayName(def->planetUpgradeSlotType)),
                                  m_Card.GetNormalColor()),
                             Item(String::FormatTemp(u"%.0f", double(def->planetUpgradeSlotCount)),
                                  m_Card.GetHighlightColor()));
        m_Card.AddCategoryGap();
    }

    // Tells how many ship slots the ship on offer would take. If its definition is missing the
    // number stays 0 and the line is still written, because IsShip() has already settled that the
    // line belongs on the card.
    void EntityInfoCard::AddShipSlotLine()
    {
        if (!m_IsReference || !IsShip())
        {
            return;
        }
        float slots = 0.0f;
        if (const ICapitalShip* ship = m_Entity.GetICapitalShipPtr(); ship != nullptr && ship->GetCapitalShipDef())
        {
            slots = ship->GetCapitalShipDef()->slotCount;
        }
        else if (const IFrigate* frigate = m_Entity.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef())
        {
            slots = frigate->GetFrigateDef()->slotCount;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_SHIPSLOTDETAILS",
                             Item(String::FormatTemp(u"%.0f", double(slots)), m_Card.GetHighlightColor()));
        m_Card.AddCategoryGap();
    }

    // The current state of a placed entity. AddMaxHealthLines is the counterpart for references,
    // and since their tests on m_IsReference exclude each other, at most one of the two writes
    // lines for a card.
    bool EntityInfoCard::AddHealthLines()
    {
        const IDamage* damage = EntityCardDamageOf(m_Entity);
        if (m_IsReference || damage == nullptr)
        {
            return false;
        }
        // AddCapitalShipTypeLine ends without a gap, so one is added here to set the health lines
        // apart from the ship's type.
        if (m_Entity.GetICapitalShipPtr() != nullptr)
        {
            m_Card.AddCategoryGap();
        }
        const Galaxy* galaxy = GalaxyOf(&m_Entity);
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_HULL", GetHullValueItem(m_Entity, m_Alpha),
                             GetMaxHullValueItem(m_Entity, m_Alpha));
        // The maximum decides twice: whether the shield line is shown here and whether the
        // mitigation line is shown below. An entity without shields shows neither, even if it
        // reports some mitigation. One whose shields are shot down to 0 keeps the line, because
        // the maximum is tested and not the current value.
        const float maxShields = damage->GetMaxShieldPoints(galaxy);
        if (maxShields > 0.0f)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_SHIELDS", GetShieldsValueItem(m_Entity, m_Alpha),
                                 GetMaxShieldsValueItem(m_Entity, m_Alpha));
        }
        // Having the interface does not mean having a pool, so both are tested. The value items
        // check for the interface alone.
        if (const IAntiMatterPool* pool = m_Entity.GetIAntiMatterPoolPtr(); pool != nullptr && pool->HasAntiMatterPool())
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_ANTIMATTER", GetAntiMatterValueItem(m_Entity, m_Alpha),
                                 GetMaxAntiMatterValueItem(m_Entity, m_Alpha));
        }
        m_Card.AddCategoryGap();
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_ARMOR",
                             Item(EntityCardFloorText(damage->GetArmorPoints(galaxy)), m_Card.GetHighlightColor()));
        // The mitigation is a fraction: 0.15 prints as 15%. It is left out at zero, where the
        // armour line above would still show its 0.
        const float mitigation = damage->GetShieldMitigation();
        if (mitigation > 0.0f && maxShields > 0.0f)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_SHIELDBONUS",
                                 Item(String::FormatTemp(u"%.0f%%", double(mitigation * 100.0f)),
                                      m_Card.GetHighlightColor()));
        }
        return true;
    }

    // The figures a new unit would start from, shown for a reference in place of the current and
    // maximum pairs of AddHealthLines. The highlight colour is used throughout, as there is no
    // damage to express.
    bool EntityInfoCard::AddMaxHealthLines()
    {
        const IDamage* damage = EntityCardDamageOf(m_Entity);
        if (!m_IsReference || damage == nullptr)
        {
            return false;
        }
        // A reference is in no galaxy, so the running one is used to work out the figures.
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const Color highlight = m_Card.GetHighlightColor();
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_MAXHULL", Item(EntityCardFloorText(damage->GetMaxHullPoints(galaxy)), highlight));
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_MAXARMOR", Item(EntityCardFloorText(damage->GetArmorPoints(galaxy)), highlight));
        if (const float shields = damage->GetMaxShieldPoints(galaxy); shields > 0.0f)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_MAXSHIELDS", Item(EntityCardFloorText(shields), highlight));
        }
        // The line needs the interface, an actual pool and a maximum above zero, so a unit whose
        // pool would hold nothing does not show a 0.
        if (const IAntiMatterPool* pool = m_Entity.GetIAntiMatterPoolPtr(); pool != nullptr && pool->HasAntiMatterPool())
        {
            if (const float most = pool->GetMaxAntiMatter(galaxy); most > 0.0f)
            {
                m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_MAXANTIMATTER", Item(EntityCardFloorText(most), highlight));
            }
        }
        return true;
    }

    // Shows the experience gained and the total for the next level, to the owner alone. Levels are
    // counted from 0, so the 9 tested below is the level that the title prints as 10.
    bool EntityInfoCard::AddCapitalShipExperienceLine()
    {
        const ICapitalShip* ship = m_Entity.GetICapitalShipPtr();
        if (m_IsReference || !m_IsOwnedByLocalPlayer || ship == nullptr)
        {
            return false;
        }
        // The last of the ten levels has no next total to show, but the
        // ship still counts for the statistics block.
        if (ship->GetExperienceLevel() != 9)
        {
            m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPEXPERIENCE",
                                 Item(EntityCardFloorText(ship->GetExperiencePoints()), m_Card.GetHighlightColor()),
                                 Item(EntityCardFloorText(ship->GetExperienceNeededForNextLevel()), m_Card.GetNormalColor()));
        }
        return true;
    }

    // The string speaks of capital ships, but the test is for ICultureRepel alone, so another
    // placed entity with that interface gets the line too. A rate of zero is printed as 0.00 and
    // not left out.
    bool EntityInfoCard::AddCultureProtectLine()
    {
        const ICultureRepel* repel = m_Entity.GetICultureRepelPtr();
        if (m_IsReference || repel == nullptr)
        {
            return false;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPCULTUREPROTECTRATE",
                             Item(String::FormatTemp(u"%.2f", double(repel->GetCultureRepelRate())),
                                  m_Card.GetHighlightColor()));
        return true;
    }

    // A placed module writes its own lines straight into the card. Nothing is reported back, so
    // this step adds no gap after them; a module that wants one has to add it itself.
    void EntityInfoCard::AddPlanetModuleLines()
    {
        if (const IPlanetModule* module = m_Entity.GetIPlanetModulePtr(); module != nullptr && !m_IsReference)
        {
            module->AddInfoCardLines(m_Card);
        }
    }

    // The squads of the player's own carrier: a header with the free command points, the squads
    // grouped by type, and the build rate if it differs from normal. Another player's carrier
    // shows none of this.
    void EntityInfoCard::AddSquadOwnerLines()
    {
        const ISquadOwner* owner = m_Entity.GetISquadOwnerPtr();
        if (m_IsReference || !m_IsOwnedByLocalPlayer || owner == nullptr || !ISquadOwner::EntityHasSquads(&m_Entity))
        {
            return;
        }
        InfoCardStringInfo unspent;
        // With room for 6 squads and 4 counted, 2 points are open and the plural text is used;
        // with 5 counted it is the singular one. At zero or below, the item stays empty and the
        // header is still written, since the squad rows follow it.
        const int open = owner->GetMaxNumSquads() - owner->GetTotalSquadCount(UISimulationContext::UserInterface);
        if (open > 0)
        {
            FixedString<256> text;
            String::Format(text,
                           Text(open == 1 ? u"IDS_INFOCARD_SQUADOWNER_COMMANDPOINTSUNSPENDONEPOINT"
                                          : u"IDS_INFOCARD_SQUADOWNER_COMMANDPOINTSUNSPENDMANYPOINTS"),
                           open);
            unspent = Item(text.Get(), m_Card.GetPositiveColor());
        }
        m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_SQUADOWNER_COMMANDPOINTS", Plain(), unspent));
        // Walking the types 0 to 3 groups the squads by type, whatever their order in the owner's
        // list. A squad whose type index lies outside that range would not be listed.
        for (int type = 0; type < 4; ++type)
        {
            AddSquadTypeLines(*owner, type);
        }
        AddFighterConstructionRateLine(m_Entity, true);
    }

    // Writes the squads of one type, numbered from 1. The counter is local, so the numbering
    // starts again with each type: for squads of types 0, 1, 0 the pass for type 0 prints 1 and 2,
    // and the pass for type 1 prints 1.
    void EntityInfoCard::AddSquadTypeLines(const ISquadOwner& owner, int type)
    {
        int number = 0;
        for (const Entity* squad : owner.GetSquads())
        {
            const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
            if (part == nullptr || owner.GetSquadTypeIndexOfSquad(squad) != type)
            {
                continue;
            }
            ++number;
            const ISquadDef* def = part->GetSquadDef();
            const int most = part->GetMaxNumFighters();
            // The test guards the division for a squad that can hold no fighters. The same
            // fraction gives the text and the colour: 3 fighters of 4 print 75% in the colour of a
            // hull at 75%.
            const float fraction = most > 0 ? float(part->GetFighters().Size()) / float(most) : 0.0f;
            FixedString<256> name;
            String::Format(name, u"%s %d", def != nullptr ? Text(def->nameStringID.Get()) : u"", number);
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_SQUADOWNER_SQUADDETAILS", Plain(), Item(name.Get(), m_Card.GetSubValueColor()),
                Item(String::FormatTemp(u"%.0f%%", double(fraction * 100.0f)), g_HUDColor.GetHullColor(fraction, m_Alpha))));
        }
    }

    // Describes a placed squad through its carrier: who it is, whether combat slows the building
    // of fighters, and how far the next one is. Fill must have tested for ISquad, since the
    // pointer is used at once.
    void EntityInfoCard::AddSquadLines()
    {
        const ISquad* squad = m_Entity.GetISquadPtr();
        const Entity* carrier = squad->GetOwner();
        // A squad without a carrier builds no fighters on this card: the method says so and leaves
        // before the carrier is used. The surviving fighters are still listed by AddFighterLines.
        if (carrier == nullptr)
        {
            m_Card.AddSingleLineText(Text(u"IDS_INFOCARD_SQUAD_NOOWNER"), m_Card.GetNegativeColor());
            m_Card.AddCategoryGap();
            return;
        }
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_SQUAD_OWNER", Plain(),
            Item(MainViewInterface::Get().GetEntityDisplayName(*carrier).Get(),
                 g_HUDColor.GetEntityDisplayColor(carrier, m_Alpha))));
        const IDamage* damage = carrier->GetIDamagePtr();
        // Combat is judged by recent damage to the carrier, not to the squad or its fighters. A
        // carrier without IDamage counts as out of combat.
        const bool isInCombat = damage != nullptr && damage->WasRecentlyDamaged();
        if (isInCombat)
        {
            m_Card.AddCategoryGap();
            m_Card.AddSingleLineText(Text(u"IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONSLOWEDDUETOCOMBAT"),
                                     m_Card.GetNegativeColor());
        }
        // The gap argument is the reverse of isInCombat. In combat the warning has just opened the
        // block and the rate belongs under it; otherwise the rate line has to open a block of its
        // own.
        AddFighterConstructionRateLine(*carrier, !isInCombat);
        // The progress of the next fighter is shown only while the squad has room for one. The
        // fighter's name comes from the local player's reference of the definition named by the
        // squad; if a link in that chain is missing, the name is blank and the percentage is still
        // shown.
        if (squad->GetFighters().Size() < squad->GetMaxNumFighters())
        {
            const ISquadDef* def = squad->GetSquadDef();
            const Entity* fighter = def != nullptr && g_EntitySystem != nullptr
                                        ? g_EntitySystem->GetEntityRefForPlayer(def->fighterEntityDef,
                                                                                HUDWindowPaint::LocalPlayerIndex())
                                        : nullptr;
            const IFighter* part = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
            const IFighterDef* fighterDef = part != nullptr ? part->GetFighterDef() : nullptr;
            m_Card.AddCategoryGap();
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONPERC", Plain(),
                Item(fighterDef != nullptr ? Text(fighterDef->nameStringID.Get()) : u"", m_Card.GetNormalColor()),
                Item(String::FormatTemp(u"%.0f%%", double(squad->GetFighterConstructionPerc() * 100.0f)),
                     m_Card.GetHighlightColor())));
        }
    }

    // Lists the fighters with their hull in percent. Fill calls it right after AddSquadLines, and
    // its closing gap ends the lines of both.
    void EntityInfoCard::AddFighterLines()
    {
        const ISquad* squad = m_Entity.GetISquadPtr();
        int number = 0;
        for (const Entity* fighter : squad->GetFighters())
        {
            const IFighter* part = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
            const IFighterDef* def = part != nullptr ? part->GetFighterDef() : nullptr;
            const IDamage* damage = fighter != nullptr ? fighter->GetIDamagePtr() : nullptr;
            const float fraction = damage != nullptr ? damage->GetHullPointsPerc() : 0.0f;
            FixedString<256> name;
            // The number advances for each entry of the list, even a null one, which prints a
            // blank name and 0%. The numbers therefore follow the positions in the list.
            String::Format(name, u"%s %d", def != nullptr ? Text(def->nameStringID.Get()) : u"", ++number);
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_SQUAD_FIGHTERDETAILS", Plain(), Item(name.Get(), m_Card.GetNormalColor()),
                Item(String::FormatTemp(u"%.0f%%", double(fraction * 100.0f)), g_HUDColor.GetHullColor(fraction, m_Alpha))));
        }
        m_Card.AddCategoryGap();
    }

    // Tells whether the squad on offer can be added. The carrier asked is the sub-selected entity,
    // not m_pBuilder or the acting entity of a selection action, so the line describes the one
    // ship whose squads are being managed.
    void EntityInfoCard::AddCanRequestSquadLine()
    {
        if (!m_IsReference || m_Entity.GetISquadPtr() == nullptr || m_Entity.GetDef() == nullptr)
        {
            return;
        }
        const Entity* carrier = g_Selection.GetSubSelectedEntity();
        const ISquadOwner* owner = carrier != nullptr ? carrier->GetISquadOwnerPtr() : nullptr;
        // Having ISquadOwner is not enough: the entity must really have squads. Readiness is asked
        // with forFrigate false, so a starbase's frigate build rate plays no part.
        if (owner == nullptr || !ISquadOwner::EntityHasSquads(carrier) || !IsActingBuilderReady(carrier, false))
        {
            return;
        }
        const CanAddSquadRequest::Enum status = owner->GetCanAddSquadRequest(
            owner->GetSquadTypeIndex(m_Entity.GetDef()->name), false, UISimulationContext::UserInterface);
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_CANREQUESTSQUADSTATUS", Plain(),
            Item(Text(CanAddSquadRequest::GetStringID(status)),
                 status == CanAddSquadRequest::CanAdd ? m_Card.GetPositiveColor() : m_Card.GetNegativeColor())));
        m_Card.AddCategoryGap();
    }

    // Names the type of a planet once the local player has explored it. AddUnexploredLine, the
    // next step of Fill, covers the opposite case, so a card has at most one of the two.
    void EntityInfoCard::AddPlanetTypeLine()
    {
        const IPlanet* planet = m_Entity.GetIPlanetPtr();
        const IOrbitBody* body = m_Entity.GetIOrbitBodyPtr();
        if (m_IsReference || planet == nullptr || body == nullptr || !body->IsExploredByLocalPlayer())
        {
            return;
        }
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(&m_Entity);
        const IPlayer* ownerPlayer = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        const InfoCardStringInfo type = Item(Text(planet->GetTypeNameStringID()), m_Card.GetNormalColor());
        // The home planet text needs the planet in sight as well as explored. Out of sight, the
        // plain type is shown, so the card does not give away that somebody's home world is there.
        if (ownerPlayer != nullptr && ownerPlayer->GetHomePlanet() == &m_Entity && m_IsVisibleToLocalPlayer)
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_HOMEPLANETTYPE", m_Card.GetNormalColor(), type,
                Item(Text(u"IDS_INFOCARD_STRINGINFO_HOMEPLANETTYPE_HOMESTRING"), m_Card.GetHighlightColor())));
        }
        else
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_PLANETTYPE", Plain(), type));
        }
        m_Card.AddCategoryGap();
    }

    // Stands in for the type line of a planet or star that the local player has not explored yet.
    void EntityInfoCard::AddUnexploredLine()
    {
        const IOrbitBody* body = m_Entity.GetIOrbitBodyPtr();
        if (m_IsReference || body == nullptr || body->IsExploredByLocalPlayer())
        {
            return;
        }
        // The card has a text for an unexplored planet and for an unexplored star. Another kind of
        // orbit body leaves the id null, fails the check and gets no line.
        const char16_t* id = m_Entity.GetIPlanetPtr() != nullptr ? u"IDS_INFOCARD_STRINGINFO_PLANETUNEXPLORED"
                             : m_Entity.GetIStarPtr() != nullptr ? u"IDS_INFOCARD_STRINGINFO_STARUNEXPLORED"
                                                                 : nullptr;
        if (!VerifyText(id != nullptr, u"false"))
        {
            return;
        }
        m_Card.AddStringLine(id, m_Card.GetHighlightColor());
        m_Card.AddCategoryGap();
    }

    // Shows how far a carrier's fighter building departs from the normal rate: a factor of 0.5
    // prints 50% in the negative colour, 1.25 prints 125% in the positive one. AddSquadLines uses
    // it for the squad's carrier and AddSquadOwnerLines for the entity itself.
    void EntityInfoCard::AddFighterConstructionRateLine(const Entity& carrier, bool gapFirst)
    {
        const ISquadOwner* owner = carrier.GetISquadOwnerPtr();
        const float factor = owner != nullptr ? owner->GetFighterBuildRateScalar() : 1.0f;
        // A factor of exactly 1 has nothing to tell, and an entity without ISquadOwner is given
        // that value. The return comes before the gap is written, so an unchanged rate leaves no
        // empty space on the card.
        if (factor == 1.0f)
        {
            return;
        }
        if (gapFirst)
        {
            m_Card.AddCategoryGap();
        }
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_SQUAD_FIGHTERCONSTRUCTIONSLOWEDAMOUNT", Plain(),
            Item(String::FormatTemp(u"%.0f%%", double(factor * 100.0f)),
                 factor > 1.0f ? m_Card.GetPositiveColor() : m_Card.GetNegativeColor())));
    }

    // Shows the reason why a placed ability cannot be used now. A usable ability and a passive one
    // get no line, which is why the text is in the negative colour without a further test. The
    // next-level view skips it, since it describes a level not yet bought.
    void EntityInfoCard::AddCanUseAbilityLine()
    {
        const IAbility* ability = m_Entity.GetIAbilityPtr();
        if (m_IsReference || m_ShowNextLevel || ability == nullptr)
        {
            return;
        }
        const CanUseAbilityStatus::Enum status =
            ability->CanUseAbility(false, false, UISimulationContext::UserInterface);
        if (status == CanUseAbilityStatus::CanUse || status == CanUseAbilityStatus::IsPassive)
        {
            return;
        }
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_CANUSEABILITYSTATUS", Plain(),
            Item(Text(CanUseAbilityStatusToStringID(status)), m_Card.GetNegativeColor())));
        m_Card.AddCategoryGap();
    }

    void EntityInfoCard::AddAutoCastLine()
    {
        const IAbility* ability = m_Entity.GetIAbilityPtr();
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        // The test of def also covers the ability itself: def is non-null only if the ability was,
        // so the ability is used below without a test of its own.
        if (m_IsReference || m_ShowNextLevel || def == nullptr || !def->m_isAutoCastAvailable)
        {
            return;
        }
        const bool isOn = ability->IsAutoCastEnabled(UISimulationContext::UserInterface);
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_ABILITYAUTOCASTSTATUS", Plain(),
            Icon(GetHUDSkinBrush(HUDSkinBrushID::InfoCardIconAutoCast)),
            Item(Text(isOn ? u"IDS_INFOCARD_AUTOCAST_ENABLED" : u"IDS_INFOCARD_AUTOCAST_DISABLED"),
                 isOn ? m_Card.GetPositiveColor() : m_Card.GetNegativeColor())));
        m_Card.AddCategoryGap();
    }

    // Shows the owner what his starbase earns. The population and the tax income appear together
    // once the upgrades give a population above zero; the trade income is independent of them and
    // needs a trade port that earns something.
    void EntityInfoCard::AddStarBaseIncomeLines()
    {
        const IStarBase* base = m_Entity.GetIStarBasePtr();
        const IPlayer* owner = OwnerPlayerOf(&m_Entity);
        if (m_IsReference || base == nullptr || owner == nullptr ||
            IPlayerOwned::GetEntityPlayerOwnerIndex(&m_Entity) != HUDWindowPaint::LocalPlayerIndex())
        {
            return;
        }
        const float population = base->GetUpgradePropertyValue(StarBaseUpgradePropertyType::Population, false);
        if (population > 0.0f)
        {
            // The upgrade value is a float but people are shown whole, rounded to the nearest:
            // 12.6 prints as 13.
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_STARBASEPOPULATION", Plain(),
                Item(String::FormatTemp(u"%d", int(std::lround(population))), m_Card.GetPositiveColor())));
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_STARBASETAXINCOMERATE", Plain(),
                Item(String::FormatTemp(u"%.1f", double(owner->GetStarBaseTaxIncome(m_Entity))),
                     m_Card.GetPositiveColor())));
        }
        if (const ITradePort* port = m_Entity.GetITradePortPtr(); port != nullptr && port->GetTradeIncome() > 0.0f)
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_STARBASETRADEINCOMERATE", Plain(),
                Item(String::FormatTemp(u"%.1f", double(port->GetTradeIncome())), m_Card.GetPositiveColor())));
        }
    }

    // The owner's view of a capital ship's abilities: unspent points in the header, then the level
    // of each ability the ship has. The list for a ship not yet built is in
    // AddCapitalShipAbilityDescriptionLines.
    void EntityInfoCard::AddCapitalShipAbilityPointLines()
    {
        const ICapitalShip* ship = m_Entity.GetICapitalShipPtr();
        if (m_IsReference || !m_IsOwnedByLocalPlayer || ship == nullptr)
        {
            return;
        }
        // Without unspent points this item stays empty and the header is still written, as the
        // ability lines below belong to it.
        InfoCardStringInfo unspent;
        const int points = ship->GetUnspentAbilityPoints(UISimulationContext::UserInterface);
        if (points > 0)
        {
            FixedString<256> text;
            String::Format(text,
                           Text(points == 1 ? u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPUNSPENTABILITYONEPOINT"
                                            : u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPUNSPENTABILITYMANYPOINTS"),
                           points);
            unspent = Item(text.Get(), m_Card.GetPositiveColor());
        }
        m_Card.AddLine(
            InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYPOINTDETAILSHEADER", Plain(), unspent));
        if (const IAbilityContainer* container = m_Entity.GetIAbilityContainerPtr())
        {
            // Five slots are asked by index. An empty slot is passed over, and so is an ability at
            // a level below 0. Levels are stored from 0, so stored level 0 is shown as 1, the same
            // shift as in the title.
            for (int slot = 0; slot < 5; ++slot)
            {
                const Entity* entity = container->GetAbility(slot);
                const IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
                const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
                const int level = ability != nullptr ? ability->GetLevel(UISimulationContext::UserInterface) : -1;
                if (def == nullptr || level < 0)
                {
                    continue;
                }
                m_Card.AddLine(InfoCardStringInfo::GetLine(
                    u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYLEVEL", m_Card.GetSubValueColor(),
                    Item(Text(def->m_nameStringID.Get()), m_Card.GetSubValueColor()),
                    Item(String::FormatTemp(u"%d", level + 1), m_Card.GetHighlightColor())));
            }
        }
        m_Card.AddCategoryGap();
    }

    // Lists by name the abilities a capital ship on offer will have. It works from the names in
    // the container's definition, since a reference ship has no levels or points worth showing.
    void EntityInfoCard::AddCapitalShipAbilityDescriptionLines()
    {
        const IAbilityContainer* container = m_Entity.GetIAbilityContainerPtr();
        const IAbilityContainerDef* def = container != nullptr ? container->GetAbilityContainerDef() : nullptr;
        if (!m_IsReference || m_Entity.GetICapitalShipPtr() == nullptr || def == nullptr || g_EntitySystem == nullptr)
        {
            return;
        }
        bool wrote = false;
        for (const EntityDefName& name : def->abilities)
        {
            if (!name.IsValid())
            {
                continue;
            }
            // Each ability is looked up by its definition name with player index -1, so the names
            // do not depend on who looks at the card. A name without a reference, or one that is
            // no ability, is passed over.
            const Entity* reference = g_EntitySystem->GetEntityRefForPlayer(name, -1);
            const IAbility* ability = reference != nullptr ? reference->GetIAbilityPtr() : nullptr;
            if (ability == nullptr || ability->GetAbilityDef() == nullptr)
            {
                continue;
            }
            m_Card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_CAPITALSHIPABILITYDESCRIPTION", m_Card.GetSubValueColor(),
                Item(Text(ability->GetAbilityDef()->m_nameStringID.Get()), m_Card.GetPositiveColor())));
            wrote = true;
        }
        // The names in the definition may all be unset or unknown, so the gap is tied to a line
        // having been written.
        if (wrote)
        {
            m_Card.AddCategoryGap();
        }
    }

    // Tells how many research labs a subject needs, in the normal colour if its owner has enough
    // and in the negative one if not. A subject at its maximum level has nothing left to research
    // and gets no line.
    void EntityInfoCard::AddResearchLabLine()
    {
        const IResearchSubject* subject = m_Entity.GetIResearchSubjectPtr();
        const IResearchSubjectDefinition* def = subject != nullptr ? subject->GetResearchSubjectDef() : nullptr;
        // The range test protects the lookup of the lab roles below, which takes the research
        // field as its argument.
        if (def == nullptr || subject->IsMaxLevel() || def->researchField < 0 || def->researchField >= ResearchField::EnumSize)
        {
            return;
        }
        const ResearchLabModuleRoles roles = ResearchField::GetLabModuleRoles(def->researchField);
        if (roles.Size() == 0)
        {
            return;
        }
        // A tier that needs no lab has nothing to tell.
        const int needed = subject->GetNeededLabCount();
        if (needed <= 0)
        {
            return;
        }
        const IPlayer* owner = subject->GetOwner();
        // Without an owner no labs are counted, and as at least one is needed by this point, the
        // line is then shown in the negative colour.
        const int have = owner != nullptr ? owner->GetBuiltLabCount(def->researchField) : 0;
        const Color literal = have >= needed ? m_Card.GetNormalColor() : m_Card.GetNegativeColor();
        const InfoCardStringInfo count = Item(String::FormatTemp(u"%d", needed), m_Card.GetHighlightColor());
        // When more than one kind of lab serves the field, no single name would be right, so this
        // text takes the count alone.
        if (roles.Size() > 1)
        {
            m_Card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTNEEDEDMANYROLETYPES", literal, count));
            return;
        }
        // Exactly one role is left at this point: none and several have both returned above, so
        // index 0 is valid.
        const char16_t* lab = subject->GetLabModuleName(roles[0]);
        m_Card.AddLine(InfoCardStringInfo::GetLine(needed == 1 ? u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDED"
                                                               : u"IDS_INFOCARD_LABEL_RESEARCHSUBJECTOUTPUTNEEDEDPLURAL",
                                                   literal, count,
                                                   Item(lab != nullptr ? lab : u"", m_Card.GetHighlightColor())));
    }

    // For an orbit body out of sight, shows how long ago the local player last detected it and
    // what was there then. The entities come from the group stored with that player's info, not
    // from the body, so the card does not reveal what has changed since.
    void EntityInfoCard::AddLastObservedLines()
    {
        const IOrbitBody* body = m_Entity.GetIOrbitBodyPtr();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (m_IsReference || m_IsVisibleToLocalPlayer || body == nullptr || local < 0)
        {
            return;
        }
        const AllPlayerOrbitBodyInfo* infos = body->GetAllPlayerOrbitBodyInfo();
        // The index is checked against the size before the info is fetched. Together with the
        // local < 0 test above, this keeps it inside the per-player list.
        const PlayerOrbitBodyInfo* info =
            infos != nullptr && local < infos->Size() ? body->GetConstPlayerOrbitBodyInfo(local) : nullptr;
        if (info == nullptr || info->GetSensorSystemLastDetectedFrame() == PlayerOrbitBodyInfo::NEVER_DETECTED)
        {
            return;
        }
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_INFOCARD_STRINGINFO_PLANETLASTOBSERVEDTIMEELAPSED", Plain(),
            Item(String::FormatTemp(u"%.0f", double(info->GetTimeSinceDetected())), m_Card.GetHighlightColor())));
        // Content kind 0 is none of the kinds EntityGroup defines, so the items show no value of
        // their own. Owner colours are on and the local player's items are left out. The group
        // adds its gap only after an item line, so an empty memory leaves just the time.
        info->GetLastDetectedEntityGroup().AddItemLines(m_Card, 0, true, false);
    }

    // The card's own form of the line, limited to placed stars. The overload it calls reads
    // nothing of this object and can serve another card or another kind of orbit body.
    void EntityInfoCard::AddSpaceMineCountLine()
    {
        if (!m_IsReference && m_Entity.GetIStarPtr() != nullptr)
        {
            AddSpaceMineCountLine(m_Card, m_Entity);
        }
    }

    void EntityInfoCard::AddSpaceMineCountLine(InfoCard& card, const Entity& orbitBody)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        if (body == nullptr)
        {
            return;
        }
        const int local = HUDWindowPaint::LocalPlayerIndex();
        const AllPlayerOrbitBodyInfo* infos = body->GetAllPlayerOrbitBodyInfo();
        // The player index is tested from both sides before it is used. With no local player or no
        // list for him, the line is simply left out.
        if (local < 0 || infos == nullptr || local >= infos->Size())
        {
            return;
        }
        // The count is the one recorded for the local player, so zero mines gives no line at all
        // instead of a 0 beside the limit.
        const PlayerOrbitBodyInfo* info = body->GetConstPlayerOrbitBodyInfo(local);
        const int count = info != nullptr ? info->GetSpaceMineCount() : 0;
        if (count <= 0)
        {
            return;
        }
        // Without a definition the limit is shown as 0, and the count beside it is still correct.
        const int limit = body->GetDefinition() != nullptr ? int(body->GetDefinition()->maxSpaceMineCountPerPlayer) : 0;
        card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_SPACEMINECOUNT",
                           InfoCardStringInfo(String::FormatTemp(u"%d", count), card.GetHighlightColor()),
                           InfoCardStringInfo(String::FormatTemp(u"%d", limit), card.GetNormalColor()));
    }

    // Shown for placed asteroids and references alike, as there is no test of m_IsReference. The
    // rate depends on the local player, who is looked up in the running galaxy and passed as null
    // when there is none.
    void EntityInfoCard::AddResourceAsteroidLine()
    {
        if (m_Entity.GetIResourceAsteroidPtr() == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const Entity* local = galaxy != nullptr ? galaxy->GetPlayer(HUDWindowPaint::LocalPlayerIndex()) : nullptr;
        m_Card.AddLine(InfoCardStringInfo::GetLine(
            u"IDS_ENTITYINFOCARD_RESOURCEASTEROID_RATE", Plain(),
            Item(String::FormatTemp(u"%.2f", double(IResourceAsteroid::GetExtractionRate(&m_Entity, local))),
                 m_Card.GetSubValueColor())));
        m_Card.AddCategoryGap();
    }

    // Lists the weapons of a placed entity or a reference and reports whether it wrote a line, so
    // that Fill adds the gap only when needed. Weapons of the same class are not merged: two of
    // them give two lines.
    bool EntityInfoCard::AddWeaponLines()
    {
        const IWeaponOwner* owner = m_Entity.GetIWeaponOwnerPtr();
        if (owner == nullptr)
        {
            return false;
        }
        bool wrote = false;
        for (int i = 0; i < owner->GetWeaponCount(); ++i)
        {
            const IWeapon* weapon = owner->GetIWeapon(i);
            // A weapon whose fire is constrained is passed over like a missing one. If that holds
            // for all of them, the method returns false.
            if (weapon == nullptr || weapon->GetDefinition() == nullptr || weapon->IsFireConstrained())
            {
                continue;
            }
            const int weaponClass = weapon->GetDefinition()->m_DamageEnums.m_WeaponClassType;
            // The damage per second is cut off by the cast to int, not rounded: 12.9 prints as 12,
            // and a weapon below 1 prints as 0.
            m_Card.AddStringLine(u"IDS_INFOCARD_WEAPONNAMEANDDPS",
                                 Item(Text(WeaponClassTypeDisplayName(weaponClass)), m_Card.GetNormalColor()),
                                 Item(String::FormatTemp(u"%d", int(weapon->GetDamagePerSecond())),
                                      m_Card.GetHighlightColor()));
            wrote = true;
        }
        return wrote;
    }

    // Shown for a unit on offer, not for a placed one. Having the interface is not enough, so
    // HasBombingCapability is asked too; without it a unit that cannot bomb would show a damage of
    // 0 or a meaningless one.
    bool EntityInfoCard::AddBombingDamageLine()
    {
        const IBombPlanet* bomber = m_Entity.GetIBombPlanetPtr();
        if (!m_IsReference || bomber == nullptr || !IBombPlanet::HasBombingCapability(&m_Entity))
        {
            return false;
        }
        m_Card.AddStringLine(u"IDS_INFOCARD_STRINGINFO_BOMBINGDAMAGE",
                             Item(String::FormatTemp(u"%.0f", double(bomber->GetBombingDamage())),
                                  m_Card.GetHighlightColor()));
        return true;
    }

    void EntityInfoCard::AddUnitDescription()
    {
        if (!m_IsReference)
        {
            return;
        }
        // Cargo ships and module constructors leave here, before the frigate test below could pick
        // up a text for them.
        if (m_Entity.GetICargoShipPtr() != nullptr || m_Entity.GetIModuleConstructorPtr() != nullptr)
        {
            return;
        }
        const char16_t* id = nullptr;
        if (const ISquad* squad = m_Entity.GetISquadPtr(); squad != nullptr && squad->GetSquadDef() != nullptr)
        {
            // A squad's build card tells what its fighters are good against.
            const Entity* fighter =
                g_EntitySystem != nullptr ? g_EntitySystem->GetEntityRefForPlayer(squad->GetSquadDef()->fighterEntityDef, -1)
                                          : nullptr;
            const IFighter* part = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
            const IFighterDef* def = part != nullptr ? part->GetFighterDef() : nullptr;
            id = def != nullptr ? def->counterDescriptionStringID.Get() : nullptr;
        }
        else if (const IFrigate* frigate = m_Entity.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef())
        {
            id = frigate->GetFrigateDef()->DescriptionStringID.Get();
        }
        if (id == nullptr || id[0] == 0)
        {
            return;
        }
        m_Card.AddMultiLineText(Text(id), m_Card.GetPositiveColor());
        m_Card.AddCategoryGap();
    }

    // Finds the one description that fits the entity and writes it in the highlight colour. The id
    // starts as null and stays so if no branch has a text, in which case neither text nor gap is
    // added.
    void EntityInfoCard::AddDescription()
    {
        const IAbility* ability = m_Entity.GetIAbilityPtr();
        const IResearchSubject* subject = m_Entity.GetIResearchSubjectPtr();
        const IResourceAsteroid* asteroid = m_Entity.GetIResourceAsteroidPtr();
        const ICannonShell* shell = m_Entity.GetICannonShellPtr();
        // A reference may always be described. A placed entity is described only if it is an
        // ability, a research subject, an asteroid, a cannon shell or a starbase upgrade; a placed
        // ship, squad or module leaves here.
        if (!m_IsReference && ability == nullptr && subject == nullptr && asteroid == nullptr && shell == nullptr &&
            m_Entity.GetIStarBaseUpgradePtr() == nullptr)
        {
            return;
        }
        const char16_t* id = nullptr;
        // The first branch that matches decides, so an entity with several of these interfaces is
        // described by the earliest. The branches for ships, modules, squads, abilities, subjects,
        // shells and asteroids test the definition as well, so a part without one falls through to
        // the next branch.
        if (const ICapitalShip* ship = m_Entity.GetICapitalShipPtr(); ship != nullptr && ship->GetCapitalShipDef())
        {
            id = ship->GetCapitalShipDef()->DescriptionStringID.Get();
        }
        else if (const IFrigate* frigate = m_Entity.GetIFrigatePtr(); frigate != nullptr && frigate->GetFrigateDef())
        {
            id = frigate->GetFrigateDef()->DescriptionStringID.Get();
        }
        else if (const IPlanetModule* module = m_Entity.GetIPlanetModulePtr();
                 module != nullptr && module->GetPlanetModuleDefinition())
        {
            id = module->GetPlanetModuleDefinition()->descriptionStringID.Get();
        }
        else if (const ISquad* squad = m_Entity.GetISquadPtr(); squad != nullptr && squad->GetSquadDef())
        {
            id = squad->GetSquadDef()->descriptionStringID.Get();
        }
        else if (ability != nullptr && ability->GetAbilityDef() != nullptr)
        {
            const IAbilityDef* def = ability->GetAbilityDef();
            // A toggled ability that is switched on is described by the text of its on state. The
            // next-level view ignores the toggle and shows the general description, since it
            // speaks of the ability after an upgrade.
            id = !m_ShowNextLevel && ability->IsToggleBuffApplied() ? def->m_buffApplyAction.toggleStateOnDescStringID.Get()
                                                                    : def->m_descStringID.Get();
        }
        else if (subject != nullptr && subject->GetResearchSubjectDef() != nullptr)
        {
            // An undiscovered artifact leaves the id null. AddArtifactLines has already written
            // the undiscovered text near the top of the card, and the real description would give
            // the artifact away.
            if (!subject->IsArtifactNeverOwned())
            {
                id = subject->GetResearchSubjectDef()->descriptionStringID.Get();
            }
        }
        else if (shell != nullptr && shell->GetCannonShellDefinition() != nullptr)
        {
            id = shell->GetCannonShellDefinition()->descStringID.Get();
        }
        else if (asteroid != nullptr && asteroid->GetResourceAsteroidDef() != nullptr)
        {
            id = asteroid->GetResourceAsteroidDef()->descStringID.Get();
        }
        else if (const IStarBaseUpgrade* upgrade = m_Entity.GetIStarBaseUpgradePtr())
        {
            // An upgrade is described by the stage that would be bought next, as the interface
            // counts it, and not by the one already in place. With no next stage there is no text.
            const StarBaseUpgradeStageDef* next = upgrade->GetNextStageDef(UISimulationContext::UserInterface);
            id = next != nullptr ? next->descStringID.Get() : nullptr;
        }
        if (id == nullptr || id[0] == 0)
        {
            return;
        }
        m_Card.AddMultiLineText(Text(id), m_Card.GetHighlightColor());
        m_Card.AddCategoryGap();
    }
}
