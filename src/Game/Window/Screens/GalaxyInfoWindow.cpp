/*
 * Shows the details of one scenario or one saved file: a picture, label and value lines, or a
 * message when the item is not valid. The Show methods copy what they need into members and set
 * the mode, and Paint later draws from those members without touching files. ShowFileListSelection
 * and ShowGalaxySetup only pick which of the other Show methods, or Clear, applies. The window
 * holds at most one picture texture, taken in SetTexture and given back in ReleaseTexture. The
 * rectangles read from the definition are relative to the window and pass through Map before they
 * are drawn.
 */
#include "Game/Window/Screens/GalaxyInfoWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/Screens/GalaxyInfoTexts.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // Indices of named colours. The first tints the picture and its brushes; the others go to
        // the outline calls.
        constexpr int WHITE = 135;
        constexpr int INFO_PICTURE_OUTLINE = 111;
        constexpr int AREA_OUTLINE = 108;
        constexpr int INFO_LABEL_OUTLINE = 137;
        constexpr int VALUE_OUTLINE = 138;

        // Free-standing texts: top-left, word-wrapped, with the drop shadow.
        const Font::TextFormat& FreeTextFormat()
        {
            static const Font::TextFormat format{0, 0, 1, 1, 0};
            return format;
        }
    }

    // The quoted keys are the field names of the definition data, so renaming one here means
    // changing the data as well.
    void GalaxyInfoWindow::LabelValueDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.UnsignedInt(u"valueOffsetFromLeft", valueOffsetFromLeft);
        io.String(u"labelStringId", labelStringId);
    }

    // Definitions are only ever read; this and the other Write methods fail the Verify when
    // called.
    void GalaxyInfoWindow::LabelValueDef::Write(Archive&) { Verify(false); }

    void GalaxyInfoWindow::PictureDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"pictureArea", pictureArea);
        io.IntRect(u"pictureTextureArea", pictureTextureArea);
        io.SingleLine(u"pictureUnderlay", pictureUnderlay);
        io.SingleLine(u"pictureOverlay", pictureOverlay);
    }

    void GalaxyInfoWindow::PictureDef::Write(Archive&) { Verify(false); }

    void GalaxyInfoWindow::ScenarioContentDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"descArea", descArea);
        io.Object(u"scenarioNameDef", scenarioNameDef);
        io.Object(u"playerCountDef", playerCountDef);
        io.Object(u"planetCountDef", planetCountDef);
        io.Object(u"starCountDef", starCountDef);
        io.Object(u"recommendedGameTypesDef", recommendedGameTypesDef);
        io.IntRect(u"invalidScenarioMessageArea", invalidScenarioMessageArea);
        io.String(u"invalidScenarioMessageString", invalidScenarioMessageString);
    }

    void GalaxyInfoWindow::ScenarioContentDef::Write(Archive&) { Verify(false); }

    void GalaxyInfoWindow::SavedFileContentDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"fileNameDef", fileNameDef);
        io.Object(u"playerCountDef", playerCountDef);
        io.Object(u"gameTimeDef", gameTimeDef);
        io.Object(u"saveTimeDef", saveTimeDef);
        io.IntRect(u"saveDateArea", saveDateArea);
        io.IntRect(u"invalidSaveFileMessageArea", invalidSaveFileMessageArea);
        io.String(u"invalidSaveFileMessageString", invalidSaveFileMessageString);
    }

    void GalaxyInfoWindow::SavedFileContentDef::Write(Archive&) { Verify(false); }

    // The saved games may be NULL: scenarios still show, but each saved file then shows as
    // invalid. The pointer is kept, so the object behind it must outlive the window.
    GalaxyInfoWindow::GalaxyInfoWindow(bool showsDescription, SavedGames* savedGames)
        : Window(u"GalaxyInfoWindow"), m_pSavedGames(savedGames), m_ShowsDescription(showsDescription)
    {
        consumesCursorButtons = false;
    }

    GalaxyInfoWindow::~GalaxyInfoWindow() { ReleaseTexture(); }

    // One font serves all the lines and free texts of the panel, in both modes.
    void GalaxyInfoWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Enum(u"fontId", fontId, FontID{});
        io.Object(u"pictureDef", pictureDef);
        io.Object(u"scenarioContentDef", scenarioContentDef);
        io.Object(u"savedFileContentDef", savedFileContentDef);
    }

    // The texts and counts keep their old values. That does no harm, since Paint looks at the mode
    // first and draws nothing in this one.
    void GalaxyInfoWindow::Clear()
    {
        ReleaseTexture();
        m_Mode = ShowsNothing;
        m_IsValid = false;
    }

    // The scenario lives only for this call, so ShowScenario must not keep a reference to it. A
    // failed read that already filled in a name keeps that name; otherwise the file name stands
    // in.
    void GalaxyInfoWindow::ShowScenarioFile(const char16_t* name, int location)
    {
        GalaxyScenario scenario;
        // A file that does not read shows as an invalid scenario of its name.
        if (!GalaxyScenarioFileSystem::LoadScenario(name, location, scenario) && scenario.name.IsEmpty())
        {
            scenario.name.SetTruncated(name);
        }
        ShowScenario(scenario);
    }

    // Leaves m_GameOptions as it was; ShowGalaxySetup sets it after this call.
    void GalaxyInfoWindow::ShowScenario(const GalaxyScenario& scenario)
    {
        m_Mode = ShowsScenario;
        SetTexture(scenario.browsePictureName.Get());
        m_IsValid = scenario.hasValidVersion;
        scenario.GetDisplayName(m_Name);
        scenario.GetDisplayDescription(m_Description);
        // Copied to plain ints because JoinGameTypeNames takes a span of int, not of the enum.
        FixedVector<int, 10> types;
        for (GalaxyScenarioGameType::Enum type : scenario.recommendedGameTypes)
        {
            types.Add(int(type));
        }
        m_GameTypesText = GalaxyInfoTexts::JoinGameTypeNames(std::span<const int>(types.begin(), types.end()));
        m_PlayerCount = scenario.GetNormalPlayerCount();
        // A random scenario has no finished stars to count, so the numbers come from the
        // generator's parameters, and the planet count is the most it may make. A fixed scenario
        // is counted as it stands.
        if (scenario.useRandomGenerator)
        {
            m_StarCount = scenario.randomizerParams.stars.Size();
            m_PlanetCount = scenario.randomizerParams.GetMaxPlanetCount();
        }
        else
        {
            m_StarCount = scenario.stars.Size();
            m_PlanetCount = scenario.GetPlanetCount();
        }
    }

    void GalaxyInfoWindow::ShowSavedFile(GameSaveType::Enum type, const char16_t* fileName)
    {
        m_Mode = ShowsSavedFile;
        m_FileName.SetTruncated(fileName);
        GameSaveInfo info;
        if (m_pSavedGames == nullptr || !m_pSavedGames->ReadGameSaveInfo(type, fileName, info))
        {
            // A missing source and a failed read end up the same way. The other fields of info are
            // still copied below, but Paint does not show them while m_IsValid is false.
            info.isValid = false;
        }
        // The empty name still goes through SetTexture, which drops the picture of the item shown
        // before.
        SetTexture(info.isValid ? info.browsePictureName.Get() : u"");
        m_IsValid = info.isValid;
        m_PlayerCount = info.playerCount;
        m_GameTime = info.gameTime;
        m_GameOptions = info.gameOptions;
        FixedString<260> path;
        // The path is only worked out for a valid save. When either test fails both texts are
        // cleared; otherwise a valid save without a full path would show the time and date of the
        // previous one.
        if (m_IsValid && GameSaveFiles::GetFullFileName(type, fileName, false, path))
        {
            GalaxyInfoTexts::GetSaveTimeAndDate(path.Get(), m_SaveTime, m_SaveDate);
        }
        else
        {
            m_SaveTime.Clear();
            m_SaveDate.Clear();
        }
    }

    void GalaxyInfoWindow::ShowFileListSelection(FileNameListWindow& list)
    {
        // The list's location number doubles as the save type, so it is checked before the cast.
        // No selection, or a location that is no save type, empties the panel.
        if (list.IsFileNameSelected() && GameSaveFiles::IsValidType(list.location))
        {
            ShowSavedFile(GameSaveType::Enum(list.location), list.GetSelectedFileName());
        }
        else
        {
            Clear();
        }
    }

    // The first source that applies wins: the random scenario, then the saved game, then the
    // scenario file. A setup with both a saved game and a scenario file name shows the saved game.
    void GalaxyInfoWindow::ShowGalaxySetup(const GalaxySetup& setup)
    {
        if (setup.useRandomScenario)
        {
            ShowScenario(setup.randomScenario);
        }
        else if (setup.savedGameType != GameSaveType::Invalid)
        {
            ShowSavedFile(setup.savedGameType, setup.savedGameFileName.Get());
        }
        else if (!setup.scenarioFileName.IsEmpty())
        {
            ShowScenarioFile(setup.scenarioFileName.Get(), setup.scenarioFileLocation);
        }
        else
        {
            // A setup that names nothing yet.
            Clear();
        }
        // Must come after the calls above: ShowSavedFile stores the options found in the save, and
        // the setup's own options replace them here.
        m_GameOptions = setup.gameOptions;
    }

    bool GalaxyInfoWindow::IsShownValid() const { return m_Mode != ShowsNothing && m_IsValid; }

    // The old texture is released first, so each fetch is matched by one release. A NULL or empty
    // name leaves the window without a picture.
    void GalaxyInfoWindow::SetTexture(const char16_t* pictureName)
    {
        ReleaseTexture();
        if (pictureName != nullptr && pictureName[0] != u'\0')
        {
            m_pTexture = g_TextureSystem.GetFileTexture(pictureName, FileTexture::LoadParams{});
        }
    }

    // Resetting the pointer lets Clear, SetTexture and the destructor call this in any order
    // without releasing twice.
    void GalaxyInfoWindow::ReleaseTexture()
    {
        if (m_pTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pTexture);
            m_pTexture = nullptr;
        }
    }

    void GalaxyInfoWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Moves a copy, so definitionArea stays relative to the parent and repeated calls do
            // not add up. A left edge of 20 in a parent at 448 lands at 468. Without a parent the
            // area stays as it is.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    // A relative left edge of 10 in a window at 468 is drawn at 478. The result depends on the
    // current area, so it is worked out at each paint and not stored.
    Rectangle GalaxyInfoWindow::Map(const Rectangle& relative) const
    {
        Rectangle mapped = relative;
        mapped.Offset(area.GetTopLeft());
        return mapped;
    }

    // The value area is the label area with its left edge moved in; both end at the same right
    // edge. With the window at 100, an area from 10 to 210 and an offset of 80, the label has 110
    // to 310 and the value 190 to 310. A label without a string is skipped, but its value is still
    // drawn.
    void GalaxyInfoWindow::PaintLine(const LabelValueDef& def, const char16_t* value)
    {
        const float alpha = GetColor().a;
        const Rectangle labelArea = Map(def.area);
        Rectangle valueArea = labelArea;
        valueArea.left += int(def.valueOffsetFromLeft);
        if (const char16_t* label = WidgetPaint::GetString(def.labelStringId.Get()))
        {
            g_WindowPainter.AddFormattedText(label, labelArea, fontId, 0, 0, g_HUDColor.GetNormal(alpha));
        }
        g_WindowPainter.AddFormattedText(value, valueArea, fontId, 0, 0, g_HUDColor.GetHighlight(alpha));
        HUDWindowPaint::Outline(labelArea, INFO_LABEL_OUTLINE);
        HUDWindowPaint::Outline(valueArea, VALUE_OUTLINE);
    }

    // Accepts NULL and empty text and draws nothing, so callers can pass the result of a string
    // lookup directly.
    void GalaxyInfoWindow::PaintText(const char16_t* text, const Rectangle& relative, const Color& colour)
    {
        if (text != nullptr && text[0] != u'\0')
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(text, Map(relative), fontId, FreeTextFormat(), colour));
        }
    }

    // The order is the layering: underlay, picture, overlay. Without a texture the two brushes are
    // still drawn, so the frame stays in place. The picture has its own rectangle, apart from the
    // one the brushes fill.
    void GalaxyInfoWindow::PaintPicture()
    {
        const Rectangle pictureArea = Map(pictureDef.pictureArea);
        const Rectangle textureArea = Map(pictureDef.pictureTextureArea);
        const Color white = HUDWindowPaint::Named(WHITE, GetColor().a);
        HUDWindowPaint::AddBrush(pictureDef.pictureUnderlay.GetBrush(), pictureArea, white);
        if (m_pTexture != nullptr)
        {
            g_WindowPainter.AddRectangle(textureArea, white, m_pTexture);
        }
        HUDWindowPaint::AddBrush(pictureDef.pictureOverlay.GetBrush(), pictureArea, white);
        HUDWindowPaint::Outline(pictureArea, INFO_PICTURE_OUTLINE);
        HUDWindowPaint::Outline(textureArea, AREA_OUTLINE);
    }

    void GalaxyInfoWindow::Paint(const Point&)
    {
        const float alpha = GetColor().a;
        // Refilled for each count in turn, so a line has to be done with the text when PaintLine
        // returns. 32 characters are ample for an int, which needs at most 11 and the terminator.
        FixedString<32> number;
        if (m_Mode == ShowsScenario)
        {
            const ScenarioContentDef& def = scenarioContentDef;
            // Drawn before the validity test, so an invalid scenario still shows its name above
            // the message.
            PaintLine(def.scenarioNameDef, m_Name.Get());
            if (m_IsValid)
            {
                String::Format(number, u"%d", m_PlayerCount);
                PaintLine(def.playerCountDef, number.Get());
                String::Format(number, u"%d", m_PlanetCount);
                PaintLine(def.planetCountDef, number.Get());
                String::Format(number, u"%d", m_StarCount);
                PaintLine(def.starCountDef, number.Get());
                PaintLine(def.recommendedGameTypesDef, m_GameTypesText.Get());
                if (m_ShowsDescription)
                {
                    PaintText(m_Description.Get(), def.descArea, g_HUDColor.GetHighlight(alpha));
                }
            }
            else
            {
                PaintText(WidgetPaint::GetString(def.invalidScenarioMessageString.Get()),
                          def.invalidScenarioMessageArea, g_HUDColor.GetNegative(alpha));
            }
        }
        else if (m_Mode == ShowsSavedFile)
        {
            const SavedFileContentDef& def = savedFileContentDef;
            PaintLine(def.fileNameDef, m_FileName.Get());
            if (m_IsValid)
            {
                String::Format(number, u"%d", m_PlayerCount);
                PaintLine(def.playerCountDef, number.Get());
                // The formatted text is a temporary that lives until the end of this statement,
                // long enough for the call but not for keeping the pointer.
                PaintLine(def.gameTimeDef, GalaxyInfoTexts::FormatGameTime(m_GameTime).Get());
                PaintLine(def.saveTimeDef, m_SaveTime.Get());
                PaintText(m_SaveDate.Get(), def.saveDateArea, g_HUDColor.GetHighlight(alpha));
            }
            else
            {
                PaintText(WidgetPaint::GetString(def.invalidSaveFileMessageString.Get()),
                          def.invalidSaveFileMessageArea, g_HUDColor.GetNegative(alpha));
            }
        }
        // Shared by both modes and drawn after the texts, so the picture covers any text that
        // reaches into its area. An invalid item gets its frame too.
        if (m_Mode != ShowsNothing)
        {
            PaintPicture();
        }
    }
}
