/*
 * Keeps the load screen's state and paints it from its definition. Start loads the brushes, hangs
 * the window in the tree, makes the random choices and forces the first frame; AddProgress then
 * moves the bar and forces further frames until Stop takes the window out and releases the
 * brushes. Paint runs inside those frames and only reads what the others left behind: the two
 * indices, the character and the progress. For that reason each of them must be set before a frame
 * is forced.
 */
#include "Game/Program/GameLoadingSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Debug/GameWatchedFiles.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The outlines of "Show Window Areas", opaque.
        constexpr Color PICTURE_BACKDROP_OUTLINE(0.0f, 0.0f, 1.0f, 1.0f);
        constexpr Color PICTURE_OUTLINE(0.54f, 0.17f, 0.89f, 1.0f);
        constexpr Color TIP_BACKDROP_OUTLINE(1.0f, 0.0f, 0.0f, 1.0f);
        constexpr Color TIP_TEXT_OUTLINE(1.0f, 1.0f, 0.0f, 1.0f);
        constexpr Color BAR_BACKDROP_OUTLINE(0.0f, 0.5f, 0.0f, 1.0f);
        constexpr Color BAR_PROGRESS_OUTLINE(0.6f, 0.8f, 0.2f, 1.0f);
        constexpr Color CHARACTER_OUTLINE(1.0f, 1.0f, 1.0f, 1.0f);
        constexpr int OUTLINE_WIDTH = 1;
        // Left and top aligned, word-wrapped, no drop shadow.
        constexpr Font::TextFormat TIP_TEXT_FORMAT{0, 0, 1, 1, 1};

        // A reference that resolves to no brush is skipped, so a missing brush leaves out its own
        // layer and the rest of the screen still paints.
        void PaintLoadScreenBrush(BrushRef& ref, const Rectangle& area, const Color& colour)
        {
            if (Brush* brush = ref.GetBrush())
            {
                g_WindowPainter.AddBrush(brush, area, colour);
            }
        }

        void OutlineLoadScreenArea(bool showAreas, const Rectangle& area, const Color& colour)
        {
            if (showAreas)
            {
                g_WindowPainter.AddRectangleBorder(area, colour, OUTLINE_WIDTH);
            }
        }
    }

    GameLoadingSystem::GameLoadingSystem()
        : Window(u"GameLoadingSystem")
    {
    }

    GameLoadingSystem::~GameLoadingSystem() = default;

    // The order matters because ForceFrame at the end paints at once: the brush set, the place in
    // the tree, the choices and the zeroed progress must all be ready by then. A second Start
    // without a Stop still chooses again and sets the bar back to zero.
    void GameLoadingSystem::Start(const EntityDefName& raceName)
    {
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            if (BrushSystem::BrushSet* set = brushes->FindBrushSet(BRUSH_SET_NAME))
            {
                brushes->ReadOnDemandSet(*set);
            }
        }
        // Started twice: reported, and the window stays in the tree once.
        if (VerifyText(!isStarted, u"!isStarted"))
        {
            g_MainWindow.GetProxyChild().AddChild(this);
        }
        isStarted = true;
        RandomStream& cosmetic = g_Core.GetRandomStream();
        // -1 marks an empty list, for which no random number is drawn. The paint methods take it
        // as nothing to show.
        currentTipIndex = def.tips.IsEmpty() ? -1 : cosmetic.RandomIndex(def.tips.Size());
        currentPictureIndex = def.pictureBrushes.IsEmpty() ? -1 : cosmetic.RandomIndex(def.pictureBrushes.Size());
        PickCharacterEntity(raceName);
        progress = 0.0f;
        // Started before the first frame is drawn, so the time that frame takes already counts
        // towards the next one. AddProgress restarts it after its frame instead.
        renderTimer.Start();
        ForceFrame();
    }

    // The window leaves the tree before the brush set is cleared, so no later frame paints this
    // screen with released brushes. The indices, the character and the progress keep their last
    // values until the next Start.
    void GameLoadingSystem::Stop()
    {
        if (VerifyText(isStarted, u"isStarted"))
        {
            g_MainWindow.GetProxyChild().RemoveChild(this);
        }
        isStarted = false;
        if (BrushSystem* brushes = g_Core.GetBrushSystem())
        {
            if (BrushSystem::BrushSet* set = brushes->FindBrushSet(BRUSH_SET_NAME))
            {
                brushes->ClearOnDemandSet(*set);
            }
        }
        if (m_pWatchedFiles != nullptr)
        {
            m_pWatchedFiles->RegisterDataFiles();
        }
    }

    void GameLoadingSystem::AddProgress(float amount, bool capAtLimit)
    {
        if (!isStarted)
        {
            return;
        }
        progress += amount;
        // The limit applies to the sum, not to the step: 253 mesh reports give about 0.94875, and
        // the next would give 0.9525 but is held at 0.95. Without capAtLimit the sum is kept as it
        // is.
        if (capAtLimit && progress > MESH_PROGRESS_CAP)
        {
            progress = MESH_PROGRESS_CAP;
        }
        // Real time has a resolution of one millisecond: a report within the
        // same millisecond as the last frame only moves the bar.
        if (renderTimer.GetElapsedTime() > 0.0f)
        {
            ForceFrame();
            // Restarted after the frame, so the wait is measured from the end of the drawing and a
            // slow frame does not by itself bring on the next one.
            renderTimer.Start();
        }
    }

    void GameLoadingSystem::OnRenderInfoCreated()
    {
        AddProgress(MESH_PROGRESS, true);
    }

    // With no mesh reports in between, the first call opens the screen at 0, the next four bring
    // it to 0.25, 0.5, 0.75 and 1.0, and the sixth closes it. A step of 0.25 adds up exactly in
    // floating point, so the test against 1.0 is met.
    void GameLoadingSystem::ForceShowStep()
    {
        if (!isStarted)
        {
            Start(EntityDefName());
        }
        else if (progress >= 1.0f)
        {
            Stop();
        }
        else
        {
            AddProgress(DEVELOPER_STEP, false);
        }
    }

    void GameLoadingSystem::PickCharacterEntity(const EntityDefName& raceName)
    {
        // Cleared first, so that with no entity system or no races the character of an earlier
        // load is not shown again.
        characterEntity = nullptr;
        if (g_EntitySystem == nullptr)
        {
            return;
        }
        if (raceName.IsValid())
        {
            characterEntity = g_EntitySystem->GetEntityRefForPlayer(raceName, -1);
            return;
        }
        // Reached only without a valid race name. The choice is made among the definition names of
        // the players list, and an empty list leaves the character null.
        const AllDefNameEntitySystemHelper::NameList& races =
            g_EntitySystem->GetDefNames(AllDefNameEntitySystemHelper::List::Players);
        if (!races.IsEmpty())
        {
            const int pick = g_Core.GetRandomStream().RandomIndex(races.Size());
            characterEntity = g_EntitySystem->GetEntityRefForPlayer(races[pick], -1);
        }
    }

    void GameLoadingSystem::ForceFrame()
    {
        // Without a graphics object only the drawing is left out; the sound system is still
        // updated.
        if (D3D9* graphics = g_Core.GetD3D9())
        {
            graphics->ForceRender();
        }
        g_SoundSystem.Update();
    }

    void GameLoadingSystem::OnParentAreaChanged()
    {
        // The window takes over the parent's whole area, so the black ground in Paint covers all
        // of it. With no parent, the last area stays.
        if (parent != nullptr)
        {
            SetArea(parent->area);
        }
    }

    // Centres the content area and keeps the corner from going negative. A 1280 x 1024 window at
    // the origin gives (128, 128). At 800 x 600 the halves would be -112 and -84, so both become 0
    // and the content runs over the right and bottom edges instead of losing its top left.
    Point GameLoadingSystem::GetContentTopLeft() const
    {
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        return Point(std::max(0, area.left + (width - CONTENT_WIDTH) / 2),
                     std::max(0, area.top + (height - CONTENT_HEIGHT) / 2));
    }

    // Moves a definition rectangle without scaling it: with the corner at (128, 128), one from 100
    // to 300 across lands at 228 to 428.
    Rectangle GameLoadingSystem::Place(const Rectangle& defArea) const
    {
        const Point corner = GetContentTopLeft();
        return Rectangle(defArea.left + corner.x, defArea.top + corner.y, defArea.right + corner.x,
                         defArea.bottom + corner.y);
    }

    void GameLoadingSystem::Paint(const Point&)
    {
        if (!isStarted)
        {
            return;
        }
        // The content area has a fixed size and may not fill the window, so everything is painted
        // on opaque black.
        g_WindowPainter.AddRectangle(area, Color(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
        const bool showAreas = WindowDebugOptions::Get().IsWindowOutlineShown();
        // The exclusive picture replaces picture, hint and character; the bar stays over it.
        Brush* exclusive = def.exclusivePictureBrush.GetBrush();
        if (exclusive != nullptr)
        {
            g_WindowPainter.AddBrush(exclusive, area, GetColor());
            OutlineLoadScreenArea(showAreas, Place(def.pictureBackdropArea), PICTURE_BACKDROP_OUTLINE);
            OutlineLoadScreenArea(showAreas, Place(def.pictureArea), PICTURE_OUTLINE);
        }
        else
        {
            PaintPicture(showAreas);
            PaintTip(showAreas);
        }
        // The bar comes after the hint but before the character, so a character that overlaps the
        // bar lies over it. This is why the exclusive picture is tested a second time below.
        PaintBar(showAreas);
        if (exclusive == nullptr)
        {
            PaintCharacter(showAreas);
        }
    }

    void GameLoadingSystem::PaintPicture(bool showAreas)
    {
        const Rectangle backdropArea = Place(def.pictureBackdropArea);
        const Rectangle pictureArea = Place(def.pictureArea);
        PaintLoadScreenBrush(def.pictureBackdrop, backdropArea, GetColor());
        // The definition is public and its list may have changed since Start, so the index is
        // checked against the present size. With no valid index the backdrop and overlay are still
        // painted.
        if (currentPictureIndex >= 0 && currentPictureIndex < def.pictureBrushes.Size())
        {
            PaintLoadScreenBrush(def.pictureBrushes[currentPictureIndex], pictureArea, GetColor());
        }
        // The overlay takes the backdrop's area rather than the picture's, so it can cover the
        // picture's edges as well.
        PaintLoadScreenBrush(def.pictureOverlay, backdropArea, GetColor());
        OutlineLoadScreenArea(showAreas, backdropArea, PICTURE_BACKDROP_OUTLINE);
        OutlineLoadScreenArea(showAreas, pictureArea, PICTURE_OUTLINE);
    }

    void GameLoadingSystem::PaintTip(bool showAreas)
    {
        const Rectangle backdropArea = Place(def.tipBackdropArea);
        const Rectangle textArea = Place(def.tipTextArea);
        PaintLoadScreenBrush(def.tipBackdrop, backdropArea, GetColor());
        if (currentTipIndex >= 0 && currentTipIndex < def.tips.Size())
        {
            const char16_t* text = g_StringSystem.GetString(def.tips[currentTipIndex].Get());
            // The text takes its alpha from the window's colour, so it fades together with the
            // brushes around it.
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(text, textArea, def.tipTextFont, TIP_TEXT_FORMAT,
                                                              g_HUDColor.GetNormal(GetColor().a)));
        }
        PaintLoadScreenBrush(def.tipOverlay, backdropArea, GetColor());
        OutlineLoadScreenArea(showAreas, backdropArea, TIP_BACKDROP_OUTLINE);
        OutlineLoadScreenArea(showAreas, textArea, TIP_TEXT_OUTLINE);
    }

    void GameLoadingSystem::PaintBar(bool showAreas)
    {
        const Rectangle backdropArea = Place(def.barBackdropArea);
        Rectangle progressArea = Place(def.barProgressArea);
        // Only the right edge moves: an area 401 wide at progress 0.5 gives 200.5, cut to 200
        // pixels from the left. The outline below uses the shortened area too, so it shows the
        // filled part.
        progressArea.right = progressArea.left + int(float(progressArea.right - progressArea.left) * progress);
        PaintLoadScreenBrush(def.barBackdrop, backdropArea, GetColor());
        PaintLoadScreenBrush(def.barProgress, progressArea, g_HUDColor.GetLoadBarProgressColor(progress, GetColor().a));
        PaintLoadScreenBrush(def.barOverlay, backdropArea, GetColor());
        OutlineLoadScreenArea(showAreas, backdropArea, BAR_BACKDROP_OUTLINE);
        OutlineLoadScreenArea(showAreas, progressArea, BAR_PROGRESS_OUTLINE);
    }

    void GameLoadingSystem::PaintCharacter(bool showAreas)
    {
        const Rectangle characterArea = Place(def.characterArea);
        const IPlayer* race = characterEntity != nullptr ? characterEntity->GetIPlayerPtr() : nullptr;
        // The const is cast away because PaintLoadScreenBrush takes a reference that is not const.
        // Without an entity, player interface or definition, only the outline can appear.
        IPlayerDef* raceDef = race != nullptr ? const_cast<IPlayerDef*>(race->GetDefinition()) : nullptr;
        if (raceDef != nullptr)
        {
            PaintLoadScreenBrush(raceDef->hudSkinData.loadScreenCharacterBrush, characterArea, GetColor());
        }
        OutlineLoadScreenArea(showAreas, characterArea, CHARACTER_OUTLINE);
    }
}
