#pragma once
// The galaxy view's queue of main-view icons, as the entities see it: an
// entity hands in its icon for a camera and the view draws the icons it
// took. The camera system installs the queue; without one an icon is
// dropped.

#include "Game/Render/CameraID.h"

namespace Kvar
{
    class Entity;
    class Rectangle;

    // The camera system installs its icon system's queue while the game
    // runs; with none installed every icon is dropped.
    class MainViewIconQueue
    {
    public:
        // Asserts the camera is active; fills the entity's icon cache when
        // the icon is taken.
        virtual void AddMainViewIcon(CameraID::Enum cameraID, Entity& entity, const Rectangle& rectangle, float alpha,
                                     float rotation, float fadeAlpha, int cacheValue) = 0;

        static MainViewIconQueue* Get();
        // The previous queue is returned.
        static MainViewIconQueue* Install(MainViewIconQueue* queue);

    protected:
        ~MainViewIconQueue() = default;
    };
}
