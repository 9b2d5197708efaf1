/*
 * Implements the tutorial's view interface without drawing anything, so a test can run a tutorial
 * and then read what it asked for. Window, grid, research, skybox and quit calls append to one
 * shared list of lines, which keeps their order across kinds. Highlights, zoom and expanded nodes
 * leave no line; they are held as state that the matching getters hand back to the tutorial.
 */
#pragma once
// The tutorial's view of the interface for the tutorial tests: what the
// steps show, mark and ask is recorded as lines; the camera's zoom, the
// action grid's buttons and the empire window's planet nodes answer what the
// test sets; the hot-key groups are the installed ones.

#include "Game/Tutorial/GalaxyTutorialView.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TutorialViewRecorder final : public GalaxyTutorialView
    {
    public:
        void ShowTutorialWindow(const GalaxyTutorialWindowContent& content) override
        {
            // The text ID is kept twice, alone and as a "show" line, so a test can check the steps
            // shown or their place among the other calls.
            shownTexts.push_back(Narrow(content.textStringID));
            lastShown = content;
            lines.push_back("show " + shownTexts.back());
        }
        void CloseTutorialWindow() override
        {
            lines.push_back("close");
            highlights.Clear();
        }
        void SetHighlights(const GalaxyTutorialHighlights& marks) override { highlights = marks; }
        int GetHighlightCount() const override { return highlights.Size(); }
        bool GetActionGridButtonArea(int userInputID, Rectangle& area) const override
        {
            // A made-up area that differs for each ID: ID 3 gives left 3 and right 13.
            area = Rectangle(userInputID, 0, userInputID + 10, 10);
            return true;
        }
        bool IsUserActionAvailable(int userAction) const override { return availableActions.count(userAction) > 0; }
        void SetActionGridState(int state) override { lines.push_back("grid " + std::to_string(state)); }
        void OpenResearchScreen(int field) override { lines.push_back("research " + std::to_string(field)); }
        void CloseResearchScreen() override { lines.push_back("research closed"); }
        void SetZoomDistance(float distance) override { zoomDistance = distance; }
        float GetZoomDistance() const override { return zoomDistance; }
        void SetPlanetNodeExpanded(Entity& planet, bool expanded) override
        {
            if (expanded)
            {
                expandedNodes.insert(&planet);
            }
            else
            {
                expandedNodes.erase(&planet);
            }
        }
        bool IsPlanetNodeExpanded(const Entity& planet) const override { return expandedNodes.count(&planet) > 0; }
        void SetSkyboxBackdrop(const char16_t* name) override { lines.push_back("skybox " + Narrow(name)); }
        void QuitGame() override
        {
            ++quitCount;
            lines.push_back("quit");
        }

        // Null gives an empty string. Each unit is cut to one char, so only ASCII text comes
        // through unchanged.
        static std::string Narrow(const char16_t* text)
        {
            std::string out;
            for (; text != nullptr && *text != 0; ++text)
            {
                out += char(*text);
            }
            return out;
        }

        std::vector<std::string> lines;
        std::vector<std::string> shownTexts;
        GalaxyTutorialWindowContent lastShown;
        GalaxyTutorialHighlights highlights;
        std::map<int, bool> availableActions;
        // The planets' addresses serve only as keys; they are neither owned nor read through.
        std::set<const Entity*> expandedNodes;
        float zoomDistance = 0.0f;
        int quitCount = 0;
    };
}
