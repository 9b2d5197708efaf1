/*
 * Keeps the part's quest and the buttons that edit it in step. A button's change comes back
 * through ValidateMission, which lets the buttons check the quest in a fixed order, pass after
 * pass, until none asks for another. RefreshFromQuest goes the other way and loads the buttons
 * from the quest, holding validation back until the values are in; both share the running flag.
 * Paint sets the buttons' visibility from the quest before it draws. The definition, read from an
 * archive, is kept by reference and has to outlive the window.
 */
#include "Game/Window/Screens/PlayerCreateMissionWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateFleetStrength.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"

namespace Kvar
{
    namespace
    {
        // Position i here is also the slot in quantityDefs and the index in m_Quantities, so these
        // lists and the constructor's pairing of slot and button have to follow the Parameter enum
        // together. Key 4, rewardCreditsDef, fills quantityDefs[4], which the constructor hands to
        // rewardCreditsButton. Swapping two keys alone would give two buttons each other's
        // definition.
        constexpr const char16_t* QUANTITY_KEYS[QuantityButtonWindow::ParameterCount] = {
            u"timeLimitDef",   u"priceCreditsDef", u"priceMetalDef",   u"priceCrystalDef",
            u"rewardCreditsDef", u"rewardMetalDef", u"rewardCrystalDef", u"killShipsDef",
            u"killCapitalShipsDef", u"killTacticalStructuresDef", u"killCivilianStructuresDef"};

        // The order the composer validates the quantity buttons in.
        constexpr QuantityButtonWindow::Parameter VALIDATION_ORDER[] = {
            QuantityButtonWindow::TimeLimit,        QuantityButtonWindow::RewardCredits,
            QuantityButtonWindow::RewardMetal,      QuantityButtonWindow::RewardCrystal,
            QuantityButtonWindow::PriceCredits,     QuantityButtonWindow::PriceMetal,
            QuantityButtonWindow::PriceCrystal,     QuantityButtonWindow::KillShips,
            QuantityButtonWindow::KillCapitalShips, QuantityButtonWindow::KillTacticalStructures,
            QuantityButtonWindow::KillCivilianStructures};
    }

    void PlayerCreateMissionWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"buttonsBackdrop", buttonsBackdrop);
        io.IntRect(u"buttonsArea", buttonsArea);
        io.Enum(u"labelFont", labelFont, FontID{});
        io.Enum(u"strengthFont", strengthFont, FontID{});
        io.IntRect(u"typeLabelArea", typeLabelArea);
        io.IntRect(u"targetLabelArea", targetLabelArea);
        io.IntRect(u"durationLabelArea", durationLabelArea);
        io.IntRect(u"amountLabelArea", amountLabelArea);
        io.IntRect(u"rewardLabelArea", rewardLabelArea);
        io.IntRect(u"pirateFleetTextArea", pirateFleetTextArea);
        io.IntRect(u"starLabelArea", starLabelArea);
        io.IntRect(u"planetTypeLabelArea", planetTypeLabelArea);
        io.IntRect(u"planetNameLabelArea", planetNameLabelArea);
        io.Object(u"cancelOfferMissionDef", cancelOfferMissionDef);
        io.Object(u"submitOfferMissionDef", submitOfferMissionDef);
        io.Object(u"changeMissionTypeDef", changeMissionTypeDef);
        io.Object(u"playerTargetDef", playerTargetDef);
        io.Object(u"quantityButtonSharedDef", quantityButtonSharedDef);
        for (int i = 0; i < QuantityButtonWindow::ParameterCount; ++i)
        {
            io.Object(QUANTITY_KEYS[i], quantityDefs[i]);
        }
        io.Object(u"planetStarDef", planetStarDef);
        io.Object(u"planetTypeDef", planetTypeDef);
        io.Object(u"planetNameDef", planetNameDef);
        io.Object(u"changeLevelDef", changeLevelDef);
    }

    void PlayerCreateMissionWindowDef::Write(Archive&) { Verify(false); }

    // Members are built in the order the header declares them, so missionTypeButton receives the
    // addresses of four kill buttons that do not exist yet, and each button receives a composer
    // whose m_Quantities and m_Part are still unset. Button constructors may keep these pointers
    // and references but must not call through them.
    PlayerCreateMissionWindow::PlayerCreateMissionWindow(PlayerCreateMissionWindowDef& def,
                                                         OfferMissionWindowInterface& part)
        : Window(u"PlayerCreateMissionWindow"),
          cancelButton(def.cancelOfferMissionDef, part, MissionButton::Cancel, *this),
          submitButton(def.submitOfferMissionDef, part, MissionButton::Submit, *this),
          missionTypeButton(def.changeMissionTypeDef, part, *this,
                            {&killShipsButton, &killCapitalShipsButton, &killTacticalStructuresButton,
                             &killCivilianStructuresButton}),
          targetButton(def.playerTargetDef, part, *this),
          timeLimitButton(def.quantityDefs[0], def.quantityButtonSharedDef, part, QuantityButtonWindow::TimeLimit, *this),
          priceCreditsButton(def.quantityDefs[1], def.quantityButtonSharedDef, part, QuantityButtonWindow::PriceCredits,
                             *this),
          priceMetalButton(def.quantityDefs[2], def.quantityButtonSharedDef, part, QuantityButtonWindow::PriceMetal, *this),
          priceCrystalButton(def.quantityDefs[3], def.quantityButtonSharedDef, part, QuantityButtonWindow::PriceCrystal,
                             *this),
          rewardCreditsButton(def.quantityDefs[4], def.quantityButtonSharedDef, part,
                              QuantityButtonWindow::RewardCredits, *this),
          rewardMetalButton(def.quantityDefs[5], def.quantityButtonSharedDef, part, QuantityButtonWindow::RewardMetal,
                            *this),
          rewardCrystalButton(def.quantityDefs[6], def.quantityButtonSharedDef, part,
                              QuantityButtonWindow::RewardCrystal, *this),
          killShipsButton(def.quantityDefs[7], def.quantityButtonSharedDef, part, QuantityButtonWindow::KillShips, *this),
          killCapitalShipsButton(def.quantityDefs[8], def.quantityButtonSharedDef, part,
                                 QuantityButtonWindow::KillCapitalShips, *this),
          killTacticalStructuresButton(def.quantityDefs[9], def.quantityButtonSharedDef, part,
                                       QuantityButtonWindow::KillTacticalStructures, *this),
          killCivilianStructuresButton(def.quantityDefs[10], def.quantityButtonSharedDef, part,
                                       QuantityButtonWindow::KillCivilianStructures, *this),
          planetStarButton(def.planetStarDef, part, *this, PlanetTargetButtonWindow::Star),
          planetTypeButton(def.planetTypeDef, part, *this, PlanetTargetButtonWindow::PlanetType),
          planetNameButton(def.planetNameDef, part, *this, PlanetTargetButtonWindow::PlanetName),
          levelButton(def.changeLevelDef, part, *this),
          m_Resettable{&missionTypeButton,   &targetButton,        &timeLimitButton,
                       &priceCreditsButton,  &priceMetalButton,    &priceCrystalButton,
                       &rewardCreditsButton, &rewardMetalButton,   &rewardCrystalButton,
                       &killShipsButton,     &killCapitalShipsButton, &killTacticalStructuresButton,
                       &killCivilianStructuresButton, &planetStarButton, &planetTypeButton,
                       &planetNameButton,    &levelButton},
          m_Quantities{&timeLimitButton,   &priceCreditsButton, &priceMetalButton,   &priceCrystalButton,
                       &rewardCreditsButton, &rewardMetalButton, &rewardCrystalButton, &killShipsButton,
                       &killCapitalShipsButton, &killTacticalStructuresButton, &killCivilianStructuresButton},
          m_Def(def), m_Part(part)
    {
        isVisible = false;
        const bool isPirate = part.IsPirateQuest();
        // The buttons are of different classes, and a braced list in a range-based for needs one
        // element type, hence the casts to Window*.
        for (Window* child : {static_cast<Window*>(&cancelButton), static_cast<Window*>(&submitButton),
                              static_cast<Window*>(&missionTypeButton), static_cast<Window*>(&targetButton),
                              static_cast<Window*>(&priceCreditsButton), static_cast<Window*>(&priceMetalButton),
                              static_cast<Window*>(&priceCrystalButton), static_cast<Window*>(&rewardCreditsButton)})
        {
            AddChild(child);
        }
        // A pirate quest has no reward metal or crystal, no time limit and no level.
        if (!isPirate)
        {
            // The flag is taken once, at construction, and this class never adds these four later.
            // They remain members all the same: the two rewards and the time limit are still in
            // m_Quantities, so they go on being validated and applied for a pirate quest.
            AddChild(&rewardMetalButton);
            AddChild(&rewardCrystalButton);
            AddChild(&timeLimitButton);
            AddChild(&levelButton);
        }
        for (Window* child : {static_cast<Window*>(&killShipsButton), static_cast<Window*>(&killCapitalShipsButton),
                              static_cast<Window*>(&killTacticalStructuresButton),
                              static_cast<Window*>(&killCivilianStructuresButton), static_cast<Window*>(&planetStarButton),
                              static_cast<Window*>(&planetTypeButton), static_cast<Window*>(&planetNameButton)})
        {
            AddChild(child);
        }
    }

    // The buttons leave the composer as they go.
    PlayerCreateMissionWindow::~PlayerCreateMissionWindow() = default;

    void PlayerCreateMissionWindow::ValidateMission()
    {
        // A button that changes the quest during a pass comes back in here, and the running flag
        // turns that call into a request. If pass 1 changes something and pass 2 nothing, the loop
        // ends with m_LastPassCount at 2.
        if (m_IsValidating)
        {
            m_ValidateAgain = true;
            return;
        }
        m_IsValidating = true;
        m_ValidateAgain = true;
        int passes = 0;
        while (m_ValidateAgain)
        {
            // Tested before the pass, so at most 32 passes run; a request left over after the last
            // of them is reported and dropped instead of looping forever. The quest then stays as
            // that pass left it.
            if (passes == MAX_VALIDATION_PASSES)
            {
                VerifyText(false, u"The mission composer's buttons kept changing each other; its validation stopped.");
                break;
            }
            ++passes;
            // Cleared before the buttons run and not after, so that a request made by one of them
            // during this pass survives to the loop test.
            m_ValidateAgain = false;
            missionTypeButton.Validate();
            // Validating the type can close the composer, and then the rest of the pass is
            // skipped. The break still leads through the lines below the loop, which clear the
            // running flag; returning here would leave it set and turn each later validation into
            // a mere request.
            if (!m_Part.isComposerOpen)
            {
                break;
            }
            targetButton.Validate();
            for (QuantityButtonWindow::Parameter parameter : VALIDATION_ORDER)
            {
                m_Quantities[parameter]->Validate();
            }
            planetStarButton.Validate();
            planetTypeButton.Validate();
            planetNameButton.Validate();
            if (!m_Part.IsPirateQuest())
            {
                levelButton.Validate();
            }
        }
        m_LastPassCount = passes;
        m_IsValidating = false;
    }

    void PlayerCreateMissionWindow::RefreshFromQuest()
    {
        // Raising the running flag makes a validation that the buttons ask for while being loaded
        // a mere request, so no pass works on half-loaded buttons. The former value is kept
        // because this method may itself be called from within a running pass.
        const bool wasValidating = m_IsValidating;
        m_IsValidating = true;
        QuestInfo& quest = m_Part.GetQuest();
        // With a target index of -1 nothing is copied from the quest; the buttons reset themselves
        // in m_Resettable's order instead.
        if (quest.targetIndex == -1)
        {
            for (MissionButton* button : m_Resettable)
            {
                if (button != &levelButton || !quest.isPirateQuest)
                {
                    button->Reset();
                }
            }
        }
        else
        {
            missionTypeButton.SetState(quest.type);
            targetButton.SetSelected(quest.targetIndex);
            targetButton.Validate();
            // Every quantity button takes its value before the first Apply below. The four kill
            // buttons share one field: with a kill value of 5, a button still holding 3 would
            // write 3 over it, so all four are loaded whatever the quest's type.
            timeLimitButton.SetValue(quest.duration);
            rewardCreditsButton.SetValue(quest.reward.m_Credits);
            rewardMetalButton.SetValue(quest.reward.m_Metal);
            rewardCrystalButton.SetValue(quest.reward.m_Crystal);
            priceCreditsButton.SetValue(quest.price.m_Credits);
            priceMetalButton.SetValue(quest.price.m_Metal);
            priceCrystalButton.SetValue(quest.price.m_Crystal);
            killShipsButton.SetValue(quest.killValue);
            killCapitalShipsButton.SetValue(quest.killValue);
            killTacticalStructuresButton.SetValue(quest.killValue);
            killCivilianStructuresButton.SetValue(quest.killValue);
            // Every quantity writes its value back; the kill buttons write the
            // kill value all alike.
            for (QuantityButtonWindow* button : m_Quantities)
            {
                button->Apply();
            }
        }
        // The flag has to be back before the call. When this method was called from outside, it is
        // false again and the loop runs now; when called from within a pass, it is still true and
        // the call only asks that loop for one more.
        m_IsValidating = wasValidating;
        ValidateMission();
    }

    void PlayerCreateMissionWindow::OnParentAreaChanged()
    {
        // Works on a copy, so the definition's area stays relative to the parent and repeated
        // calls do not add up. Without a parent the offset is zero.
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerCreateMissionWindow::UpdateButtonVisibility()
    {
        const int type = m_Part.GetQuest().type;
        const bool isPirate = m_Part.IsPirateQuest();
        // A gift takes the price buttons and the other types the reward buttons, so the two sets
        // are never shown together. An ordinary KillShips quest gets the three rewards, the time
        // limit, the level and killShipsButton; a pirate one keeps only the reward credits and
        // killShipsButton of these.
        const bool isGift = type == QuestType::GiveResources;
        priceCreditsButton.isVisible = isGift;
        priceMetalButton.isVisible = isGift;
        priceCrystalButton.isVisible = isGift;
        rewardCreditsButton.isVisible = !isGift;
        rewardMetalButton.isVisible = !isGift && !isPirate;
        rewardCrystalButton.isVisible = !isGift && !isPirate;
        timeLimitButton.isVisible = !isPirate;
        levelButton.isVisible = !isPirate;
        killShipsButton.isVisible = type == QuestType::KillShips;
        killCapitalShipsButton.isVisible = type == QuestType::KillCapitalShips;
        killTacticalStructuresButton.isVisible = type == QuestType::KillTacticalStructures;
        killCivilianStructuresButton.isVisible = type == QuestType::KillCivilianStructures;
        const bool isBombing = type == QuestType::BombAnyPlanet;
        planetStarButton.isVisible = isBombing;
        planetTypeButton.isVisible = isBombing;
        planetNameButton.isVisible = isBombing;
    }

    void PlayerCreateMissionWindow::Paint(const Point&)
    {
        UpdateButtonVisibility();
        const Point topLeft = area.GetTopLeft();
        Rectangle buttons = m_Def.buttonsArea;
        buttons.Offset(topLeft);
        HUDWindowPaint::AddBrush(m_Def.buttonsBackdrop.GetBrush(), buttons, HUDWindowPaint::Named(HUDWindowPaint::WHITE, 1.0f));
        if (m_Part.IsPirateQuest())
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PirateRaidSystem* pirates = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
            // The level follows the reward credits as they stand at this paint. Without a running
            // galaxy or a raid system it is -1, which still goes through the name and colour
            // lookups below.
            const int level = pirates != nullptr ? pirates->GetAffordableLevel(m_Part.GetQuest().reward.m_Credits) : -1;
            const char16_t* strength = PirateFleetStrength::GetNameStringID(level);
            FixedString<512> text;
            // The name's key can be null, which must not reach the text lookup or the "%s", so an
            // empty text takes its place and the label is followed by just the space.
            String::Format(text, u"%s %s", HUDWindowPaint::Text(u"IDS_OFFERMISSIONSCREEN_PIRATEFLEETLABEL"),
                           strength != nullptr ? HUDWindowPaint::Text(strength) : u"");
            Rectangle textArea = m_Def.pirateFleetTextArea;
            textArea.Offset(topLeft);
            Color colour = PirateFleetStrength::GetColor(level);
            colour.a *= alpha;
            g_WindowPainter.AddFormattedText(text.Get(), textArea, m_Def.labelFont, 0, 1, colour);
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
