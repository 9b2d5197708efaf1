#pragma once
// The listener of positional sounds: camera 0 of the camera system. Sounds
// are placed relative to it, turned into its frame (its 3 x 3 orientation),
// and the music gets louder as it comes closer to the action (its distance).
// The camera system implements it.

namespace Kvar
{
    class Matrix33;

    class SoundListener
    {
    public:
        virtual const Matrix33& GetOrientation() const = 0;
        // The camera's distance from what it looks at.
        virtual float GetDistance() const = 0;

    protected:
        ~SoundListener() = default;
    };
}
