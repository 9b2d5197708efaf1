#pragma once
// The exhaust trails' definition file and their drawing by camera: the game
// loads "ExhaustTrailDef.exhaustTrailDef" (and the debug tools reload it,
// then report "ExhaustTrailDef Reloaded: <path>"); each ship's trail object
// adds itself to its camera's render list, and the camera system draws the
// list, one batch per texture, with "Particle_Additive.fx".

#include "Engine/String/FixedString.h"
#include "Game/Render/CameraID.h"

namespace Kvar
{
    class Archive;
    class ExhaustTrailDef;
    class ExhaustTrailEffect;
    class ExhaustTrailRenderList;

    class ExhaustTrailEffectSystem
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"ExhaustTrailDef.exhaustTrailDef";

        // A missing file or one that does not read leaves the values. The
        // path found, or the empty text; isRead (when given) tells whether
        // the values were read.
        static FixedString<260> LoadDef(ExhaustTrailDef& def, bool* isRead = nullptr);
        // The debug tools' watched-file callback: LoadDef, then
        // "ExhaustTrailDef Reloaded: <path>" (or "ExhaustTrailDef Reload
        // Failed: <path>" when it read nothing) to the message hook. Whether
        // the values were read.
        static bool ReloadDef(ExhaustTrailDef& def);
        using ReloadMessageHook = void (*)(const char16_t* text);
        // Returns the hook it replaces.
        static ReloadMessageHook SetReloadMessageHook(ReloadMessageHook hook);
        // False, the values kept, when the read failed.
        static bool ReadDef(Archive& archive, ExhaustTrailDef& def);

        // A full group and a second texture drop the effect for this frame,
        // each reported once per run.
        static void AddToRenderList(ExhaustTrailRenderList& list, ExhaustTrailEffect* effect);
        static void RenderTrails(const ExhaustTrailRenderList& list, CameraID::Enum cameraID);
    };
}
