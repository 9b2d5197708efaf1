/*
 * Reads the layout, icons and text ids of the game info rows and paints them for one custom game.
 * Read fills one set of areas per row and, for each option, a table indexed by the option's enum
 * value. Show stores a copy of the game, and Paint turns its fields into texts, colours and icons
 * that PaintRow places. Without a game Paint draws nothing, so Show and Read may come in either
 * order.
 */
#include "Game/Window/Screens/OrvixCustomGameInfoWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/BuildSpeed.h"
#include "Game/Core/CultureSpeed.h"
#include "Game/Core/DiplomaticPointsSpeed.h"
#include "Game/Core/FleetSupplyScalar.h"
#include "Game/Core/IncomeSpeed.h"
#include "Game/Core/NumberOfVictors.h"
#include "Game/Core/ResearchSpeed.h"
#include "Game/Core/ShipPhysicsSpeed.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The shared text format: right-aligned (centred vertically), with a drop shadow.
        constexpr int ALIGNMENT = 2;
        constexpr int NO_DROP_SHADOW = 0;

        // Definition keys indexed by Row, so the order here must match the enum: ROW_KEYS[0]
        // belongs to HumanPlayerCount and ROW_KEYS[18] to HasPassword. A row inserted in only one
        // of the two places would give the later rows each other's areas.
        constexpr const char16_t* ROW_KEYS[OrvixCustomGameInfoWindow::RowCount] = {
            u"humanPlayerCountAreas",    u"aiPlayerCountAreas",          u"availableSlotCountAreas",
            u"availableForFriendSlotCountAreas", u"areTeamsLockedAreas", u"arePiratesActiveAreas",
            u"isBlackMarketActiveAreas", u"useQuickStartAreas",          u"diplomaticVictoryEnabledAreas",
            u"numberOfVictorsAreas",     u"diplomaticPointsSpeedAreas",  u"buildSpeedAreas",
            u"cultureSpeedAreas",        u"fleetSupplyScalarAreas",      u"incomeSpeedAreas",
            u"researchSpeedAreas",       u"shipPhysicsSpeedAreas",       u"scenarioNameAreas",
            u"hasPasswordAreas",
        };

        // Fills one option's table from the definition. Each key is the pattern with %s replaced
        // by the enum's own name for the value, and the result goes to the index of that value,
        // which is what lets ValueText and ValueIcon look it up by a plain cast.
        template <class T>
        void ReadOptionValues(ArchiveReader& io, const char16_t* iconKey, const char16_t* textKey,
                              OrvixCustomGameInfoWindow::OptionValues& values)
        {
            // The tables have a fixed size of 10, so an enum that grows past that stops the build
            // here instead of writing beyond the arrays.
            static_assert(T::EnumSize <= OrvixCustomGameInfoWindow::MAX_OPTION_VALUES);
            FixedString<256> key;
            // Options without icons pass a null pattern; their icon entries then keep their
            // default state.
            if (iconKey != nullptr)
            {
                for (int i = 0; i < T::EnumSize; ++i)
                {
                    String::Format(key, iconKey, T::NAMES[i]);
                    io.SingleLine(key.Get(), values.icons[i]);
                }
            }
            for (int i = 0; i < T::EnumSize; ++i)
            {
                String::Format(key, textKey, T::NAMES[i]);
                io.String(key.Get(), values.textIds[i]);
            }
        }

        // Looks up the text of an option's value. The value comes from the game's record, so it is
        // checked against the table first: -1 or 10 gives an empty text, while 0 to 9 reach an
        // entry.
        template <class E>
        const char16_t* ValueText(const OrvixCustomGameInfoWindow::OptionValues& values, E value)
        {
            const int index = static_cast<int>(value);
            return index >= 0 && index < OrvixCustomGameInfoWindow::MAX_OPTION_VALUES
                       ? HUDWindowPaint::Text(values.textIds[index].Get())
                       : u"";
        }

        // The same lookup for icons. A value outside the table gives null, which PaintRow takes as
        // a row without an icon.
        template <class E>
        Brush* ValueIcon(OrvixCustomGameInfoWindow::OptionValues& values, E value)
        {
            const int index = static_cast<int>(value);
            return index >= 0 && index < OrvixCustomGameInfoWindow::MAX_OPTION_VALUES ? values.icons[index].GetBrush()
                                                                                      : nullptr;
        }
    }

    void OrvixCustomGameInfoWindow::ValueAreas::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Int(u"labelOffsetFromLeft", labelOffsetFromLeft);
        io.Int(u"valueOffsetFromLeft", valueOffsetFromLeft);
        io.Int(u"iconOffsetFromLeft", iconOffsetFromLeft);
        io.Int(u"iconWidth", iconWidth);
    }

    void OrvixCustomGameInfoWindow::ValueAreas::Write(Archive&) { VerifyText(false, u"false"); }

    OrvixCustomGameInfoWindow::OrvixCustomGameInfoWindow() : Window(u"OrvixCustomGameInfoWindow") {}

    void OrvixCustomGameInfoWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        for (int row = 0; row < RowCount; ++row)
        {
            // Each row is an object of its own in the definition, so rows can be moved
            // independently of one another.
            io.Object(ROW_KEYS[row], rowAreas[row]);
        }
        // The four count icons are stored in the order of the first four rows, and Paint picks
        // them by the same fixed indices.
        io.SingleLine(u"humanPlayerCountIcon", countIcons[0]);
        io.SingleLine(u"aiPlayerCountIcon", countIcons[1]);
        io.SingleLine(u"availableSlotCountIcon", countIcons[2]);
        io.SingleLine(u"availableForFriendSlotCountIcon", countIcons[3]);
        // The Kvar:: prefix is needed: inside this class BuildSpeed and the other option names
        // mean the enumerators of Row, which hide the types of the same name.
        ReadOptionValues<Kvar::BuildSpeed>(io, u"buildSpeedIcon-%s", u"buildSpeedStringId-%s", buildSpeed);
        ReadOptionValues<Kvar::CultureSpeed>(io, u"cultureSpeedIcon-%s", u"cultureSpeedStringId-%s", cultureSpeed);
        ReadOptionValues<Kvar::FleetSupplyScalar>(io, u"fleetSupplyScalarIcon-%s", u"fleetSupplyScalarStringId-%s",
                                                  fleetSupplyScalar);
        ReadOptionValues<Kvar::IncomeSpeed>(io, u"incomeSpeedIcon-%s", u"incomeSpeedStringId-%s", incomeSpeed);
        ReadOptionValues<Kvar::ResearchSpeed>(io, u"researchSpeedIcon-%s", u"researchSpeedStringId-%s", researchSpeed);
        ReadOptionValues<Kvar::ShipPhysicsSpeed>(io, u"shipPhysicsSpeedIcon-%s", u"shipPhysicsSpeedStringId-%s",
                                                 shipPhysicsSpeed);
        // The two options read from here on have no icons, and Paint passes null for theirs.
        ReadOptionValues<Kvar::NumberOfVictors>(io, nullptr, u"numberOfVictorsStringId-%s", numberOfVictors);
        ReadOptionValues<Kvar::DiplomaticPointsSpeed>(io, nullptr, u"diplomaticPointsSpeedStringId-%s",
                                                      diplomaticPointsSpeed);
        // The area was just read, so the window is placed again; without this call it would stay
        // where it was until the parent next moved.
        OnParentAreaChanged();
    }

    // Computes the window's area from the definition's, which stays unchanged, so repeated calls
    // do not add up. A definition at (20, 30) in a parent at (100, 50) is placed at (120, 80).
    // Without a parent the area is left as it is.
    void OrvixCustomGameInfoWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    // Takes a copy, so later changes to the caller's record do not show until Show is called
    // again. With null the old record is replaced by a default one, so no data of the previous
    // game stays behind.
    void OrvixCustomGameInfoWindow::Show(const OrvixCustomGameInfo* game)
    {
        m_HasGame = game != nullptr;
        m_Game = game != nullptr ? *game : OrvixCustomGameInfo();
        // Nothing that was a password is kept, whatever the caller handed in.
        m_Game.password.Clear();
    }

    // Paints the label, the value and, if given, the icon of one row. The label id is looked up
    // here, but the value must be finished text. The label is always white, so the value colour
    // alone carries the meaning.
    void OrvixCustomGameInfoWindow::PaintRow(Row row, const char16_t* labelId, const char16_t* value,
                                             const Color& valueColour, Brush* icon)
    {
        const ValueAreas& areas = rowAreas[row];
        Rectangle rowArea = areas.area;
        // The row's area is relative to the window. With the window at (100, 200), a row from (10,
        // 40) to (210, 60) becomes (110, 240) to (310, 260).
        rowArea.Offset(area.GetTopLeft());
        Rectangle labelArea = rowArea;
        // The offsets shift the whole rectangle and keep its width. As the text is right-aligned,
        // they set where it ends: in the row from 110 to 310, an offset of 150 gives 260 to 460,
        // and the text ends at 460.
        labelArea.Offset(Point(areas.labelOffsetFromLeft, 0));
        Rectangle valueArea = rowArea;
        valueArea.Offset(Point(areas.valueOffsetFromLeft, 0));
        g_WindowPainter.AddFormattedText(HUDWindowPaint::Text(labelId), labelArea, FONT, ALIGNMENT,
                                         NO_DROP_SHADOW, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
        g_WindowPainter.AddFormattedText(value, valueArea, FONT, ALIGNMENT, NO_DROP_SHADOW, valueColour);
        if (icon != nullptr)
        {
            // The icon, unlike the texts, has its own width and takes the row's full height. With
            // a row left of 110, an offset of 160 and a width of 20, it covers 270 to 290.
            const int left = rowArea.left + areas.iconOffsetFromLeft;
            HUDWindowPaint::AddBrush(icon, Rectangle(left, rowArea.top, left + areas.iconWidth, rowArea.bottom),
                                     Color(1.0f, 1.0f, 1.0f, alpha));
        }
        // A layout aid: it outlines the two text areas after the row is drawn, so the lines lie on
        // top.
        if (HUDWindowPaint::ShowsWindowAreas())
        {
            HUDWindowPaint::Outline(labelArea, HUDWindowPaint::RED);
            HUDWindowPaint::Outline(valueArea, 50);
        }
    }

    // Paints the rows from the stored copy. Every colour is fetched with the window's current
    // alpha, so texts and icons fade together with it.
    void OrvixCustomGameInfoWindow::Paint(const Point&)
    {
        // The default record left by Show with null would otherwise be painted as a game with its
        // default counts.
        if (!m_HasGame)
        {
            return;
        }
        const OrvixCustomGameStatus& status = m_Game.status;
        const Color highlight = g_HUDColor.GetHighlight(alpha);
        // Returns the buffer by value. The temporary lives until the end of the full PaintRow
        // call, so the pointer from Get() is valid there but must not be kept in a variable.
        auto count = [](int value) {
            FixedString<32> text;
            String::Format(text, u"%d", value);
            return text;
        };
        // Marks a count as good as soon as it is above zero: 1 gives the positive colour, 0 the
        // one passed in.
        auto positiveOr = [this](int value, const Color& otherwise) {
            return value > 0 ? g_HUDColor.GetPositive(alpha) : otherwise;
        };
        PaintRow(HumanPlayerCount, u"IDSOrvixCustomGameInfoHumanPlayerCount", count(status.humanCount).Get(), highlight,
                 countIcons[0].GetBrush());
        // No AI players is neither good nor bad, so 0 is merely toned down, whereas missing slots
        // below turn negative.
        PaintRow(AiPlayerCount, u"IDSOrvixCustomGameInfoAiPlayerCount", count(status.aiCount).Get(),
                 status.aiCount > 0 ? highlight : g_HUDColor.GetSubValue(alpha), countIcons[1].GetBrush());
        const Color negative = g_HUDColor.GetNegative(alpha);
        PaintRow(AvailableSlotCount, u"IDSOrvixCustomGameInfoAvailableSlotCount", count(status.availableCount).Get(),
                 positiveOr(status.availableCount, negative), countIcons[2].GetBrush());
        PaintRow(AvailableForFriendSlotCount, u"IDSOrvixCustomGameInfoAvailableForFriendSlotCount",
                 count(status.availableForFriendsCount).Get(), positiveOr(status.availableForFriendsCount, negative),
                 countIcons[3].GetBrush());
        // For a saved game these rows stay blank. The rows after them do not move up, because each
        // row is placed by its own areas.
        if (m_Game.isNewGame)
        {
            const GameOptions& o = status.gameOptions;
            auto yesNo = [](bool value, const char16_t* trueId, const char16_t* falseId) {
                return HUDWindowPaint::Text(value ? trueId : falseId);
            };
            PaintRow(AreTeamsLocked, u"IDSOrvixCustomGameInfoAreTeamsLocked",
                     yesNo(o.areTeamsLocked, u"IDSOrvixCustomGameInfoAreTeamsLockedTrue",
                           u"IDSOrvixCustomGameInfoAreTeamsLockedFalse"),
                     highlight, nullptr);
            PaintRow(ArePiratesActive, u"IDSOrvixCustomGameInfoArePiratesActive",
                     yesNo(o.arePiratesActive, u"IDSOrvixCustomGameInfoArePiratesActiveTrue",
                           u"IDSOrvixCustomGameInfoArePiratesActiveFalse"),
                     highlight, nullptr);
            PaintRow(UseQuickStart, u"IDSOrvixCustomGameInfoUseQuickStart",
                     yesNo(o.useQuickStart, u"IDSOrvixCustomGameInfoUseQuickStartTrue",
                           u"IDSOrvixCustomGameInfoUseQuickStartFalse"),
                     highlight, nullptr);
            PaintRow(DiplomaticVictoryEnabled, u"IDSOrvixCustomGameInfoDiplomaticVictory",
                     yesNo(o.diplomaticVictoryEnabled, u"IDSOrvixCustomGameInfoDiplomaticVictoryEnabledTrue",
                           u"IDSOrvixCustomGameInfoDiplomaticVictoryEnabledFalse"),
                     highlight, nullptr);
            // From here on the values are enums rather than flags, so their texts come from the
            // tables that Read filled.
            PaintRow(NumberOfVictors, u"IDSOrvixCustomGameInfoAlliedVictory",
                     ValueText(numberOfVictors, o.numberOfVictors), highlight, nullptr);
            PaintRow(BuildSpeed, u"IDSOrvixCustomGameInfoBuildSpeed", ValueText(buildSpeed, o.buildSpeed), highlight,
                     ValueIcon(buildSpeed, o.buildSpeed));
            PaintRow(CultureSpeed, u"IDSOrvixCustomGameInfoCultureSpeed", ValueText(cultureSpeed, o.cultureSpeed),
                     highlight, ValueIcon(cultureSpeed, o.cultureSpeed));
            PaintRow(FleetSupplyScalar, u"IDSOrvixCustomGameInfoFleetSupplyScalar",
                     ValueText(fleetSupplyScalar, o.fleetSupplyScalar), highlight,
                     ValueIcon(fleetSupplyScalar, o.fleetSupplyScalar));
            PaintRow(IncomeSpeed, u"IDSOrvixCustomGameInfoIncomeSpeed", ValueText(incomeSpeed, o.incomeSpeed),
                     highlight, ValueIcon(incomeSpeed, o.incomeSpeed));
            PaintRow(ResearchSpeed, u"IDSOrvixCustomGameInfoResearchSpeed", ValueText(researchSpeed, o.researchSpeed),
                     highlight, ValueIcon(researchSpeed, o.researchSpeed));
            PaintRow(ShipPhysicsSpeed, u"IDSOrvixCustomGameInfoShipPhysics",
                     ValueText(shipPhysicsSpeed, o.shipPhysicsSpeed), highlight,
                     ValueIcon(shipPhysicsSpeed, o.shipPhysicsSpeed));
            PaintRow(DiplomaticPointsSpeed, u"IDSOrvixCustomGameInfoDiplomaticPointsSpeed",
                     ValueText(diplomaticPointsSpeed, o.diplomaticPointsSpeed), highlight, nullptr);
        }
        // One field holds either name, and isNewGame decides which label explains it.
        PaintRow(ScenarioName,
                 m_Game.isNewGame ? u"IDSOrvixCustomGameInfoScenarioName" : u"IDSOrvixCustomGameInfoLoadFileName",
                 m_Game.scenarioOrSaveName.Get(), highlight, nullptr);
        // Only the flag is used here; the password in the copy was cleared by Show and could not
        // answer this.
        PaintRow(HasPassword, u"IDSOrvixCustomGameInfoHasPassword",
                 HUDWindowPaint::Text(m_Game.hasPassword ? u"IDSOrvixCustomGameInfoHasPasswordTrueValue"
                                                         : u"IDSOrvixCustomGameInfoHasPasswordFalse"),
                 highlight, nullptr);
    }
}
