#pragma once
// What the scripted tutorial's steps ask of the player's interface: the
// tutorial window, the action grid, the empire window, the pip clouds, the
// research screen, the camera, the skybox and the end of the game. The
// runner hands steps the one its owner installed (GalaxyTutorial::SetView);
// each owner derives from this class. Everything here is this machine's
// interface state: nothing changes the simulation.
//
// The game installs the HUD's view: it shows the HUD's tutorial window with
// its highlights, closes the rename and full-screen windows, refills the
// action grid and finds its slots' areas, answers the empire window's
// planet nodes and pip cloud areas, opens the research screen on a field
// and closes it. The skybox backdrop is g_SkyboxRenderer's, the hot-key
// groups the installed HotKeyGroups; quitting asks the game setup to quit
// after the frame's ticks.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    // What the tutorial window shows for one step.
    struct GalaxyTutorialWindowContent
    {
        const char16_t* textStringID = u"";
        bool isCursorInputBlocked = false;
        bool isOKButtonShown = false;
        int highlightArea = -1;
        FixedVector<int, 4> userInputs;
    };

    // At most ten rectangles marked by the tutorial window.
    using GalaxyTutorialHighlights = FixedVector<Rectangle, 10>;

    class GalaxyTutorialView
    {
    public:
        virtual ~GalaxyTutorialView() = default;

        // The tutorial window (the HUD's TutorialWindow); without a HUD
        // nothing is shown. Closing also drops the highlights.
        virtual void ShowTutorialWindow(const GalaxyTutorialWindowContent& /*content*/) {}
        virtual void CloseTutorialWindow() {}
        // An empty list removes the marks.
        virtual void SetHighlights(const GalaxyTutorialHighlights& /*highlights*/) {}
        virtual int GetHighlightCount() const { return 0; }

        // The action grid's slot holding the input, and its refill; the
        // HUD's view answers them, without a HUD no button has an area.
        virtual bool GetActionGridButtonArea(int /*userInputID*/, Rectangle& /*area*/) const { return false; }
        virtual void RefreshActionGrid() {}
        // The user actions' own answers: a user action is its input less the
        // first action input (18), available on the page the grid shows.
        virtual bool IsUserActionAvailable(int userAction) const;
        virtual void SetActionGridState(int state);

        // Closes the rename window; true when it was open. The HUD's view
        // answers this and the next; without it there is no window.
        virtual bool CloseRenameWindow() { return false; }
        // The empire window's (the HUD's view answers); without it no
        // window or pip cloud is on screen.
        virtual void RequestEmpireWindowRefresh() {}
        virtual void SetPlanetNodeExpanded(Entity& /*planet*/, bool /*expanded*/) {}
        virtual bool IsPlanetNodeExpanded(const Entity& /*planet*/) const { return false; }
        // The node's button while the empire window shows its page.
        virtual bool GetPlanetNodeButtonArea(const Entity& /*planet*/, Rectangle& /*area*/) const { return false; }
        virtual bool GetPipCloudArea(const Entity& /*planet*/, Rectangle& /*area*/) const { return false; }
        virtual void CloseFullScreenWindows() {}

        // The installed hot-key groups' (HotKeyGroups); NULL without them.
        virtual const EntityList* GetHotKeyGroup(int group) const;

        // The HUD's research screen (none without a HUD).
        // A field outside 0 to 5 leaves the page as it is.
        virtual void OpenResearchScreen(int /*researchField*/) {}
        virtual void CloseResearchScreen() {}

        // Camera 0's control (GalaxyViewCameraControl); without one no
        // camera moves and the zoom distance reads 0.
        virtual void ZoomToEntity(Entity& entity);
        // Sets the main camera's zoom distance and its second zoom value to 0.
        virtual void SetZoomDistance(float distance);
        virtual float GetZoomDistance() const;

        // The galaxy view's backdrop, with its lighting record.
        virtual void SetSkyboxBackdrop(const char16_t* name);

        // The game setup quits the game once the frame's ticks are done (the
        // galaxy must outlive the tick that asks).
        virtual void QuitGame();
    };
}
