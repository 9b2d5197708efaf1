#pragma once
// An entity's part in the user interface: whether it is selected or inside
// the selection rectangle being dragged, when its selection last changed
// (real time, for the highlight), and what the selection and the camera ask
// of it. The user interface keeps the state once per update; nothing is
// saved. The entity classes give their zoom distance and picture.

namespace Kvar
{
    class Brush;
    class Entity;

    class IUserInterface
    {
    public:
        // The highlight fades over this many seconds of real time.
        static constexpr float HIGHLIGHT_FADE_SECONDS = 3.0f;

        IUserInterface() = default;
        virtual ~IUserInterface() = default;
        IUserInterface(const IUserInterface&) = delete;
        IUserInterface& operator=(const IUserInterface&) = delete;

        // The spatial radius times the definition's "minZoomDistanceMult".
        virtual float GetMinZoomDistance() const = 0;
        // True unless the entity is dead.
        virtual bool IsSelectableByBox(const Entity* entity) const;
        virtual bool IsSelectable(const Entity* entity) const { return IsSelectableByBox(entity); }
        // The cursor may stand for it (icons and meshes under the cursor).
        virtual bool IsPickable(const Entity* entity) const { return IsSelectableByBox(entity); }
        // The brush of the definition's "picture".
        virtual Brush* GetPicture() const = 0;

        bool IsSelected() const { return isSelected; }
        // 1 at a selection, fading to 0 over three seconds of real time.
        float GetHighlightIntensity() const;

        bool selectedThisUpdate = false;
        bool boxMarkedThisUpdate = false;
        float selectionChangeTime = 0.0f;
        float selectedTime = 0.0f;
        bool isSelected = false;
        bool isBoxMarked = false;
        // Real time of the last order the player gave the entity.
        float lastOrderTime = 0.0f;
    };

    // Inside the selection rectangle being dragged; false for NULL and for
    // an entity without a user interface part.
    bool IsEntityBoxMarked(const Entity* entity);
}
