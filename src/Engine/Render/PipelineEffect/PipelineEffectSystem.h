#pragma once
// The pipeline effect system (g_PipelineEffectSystem): one PipelineEffect
// per PipelineEffectID, named after its effect file.
//
// When a device is created every effect file is looked up in the
// "PipelineEffect" data folder and made into a device effect (sharing one
// effect pool), and each effect chooses its technique; device destruction
// releases them again, and reset and lost are passed to each. Without a
// device (the tool) the effects stay without device effects: they have no
// technique and no passes, and drawing with them draws nothing.

#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"

namespace Kvar
{
    class PipelineEffectSystem : public D3D9DeviceChangeCallback
    {
    public:
        PipelineEffectSystem();
        virtual ~PipelineEffectSystem();
        PipelineEffectSystem(const PipelineEffectSystem&) = delete;
        PipelineEffectSystem& operator=(const PipelineEffectSystem&) = delete;

        // NULL, after a report, for an id that names no effect (particle
        // files default to -1); callers then skip their drawing.
        PipelineEffect* GetPipelineEffectPtr(int id);

        // Effect 0 ("SetupDefaultStates.fx") sets the device's default
        // states in its one pass, given the view-projection matrix.
        void ApplyDefaultStates(const Matrix44& viewProjection);

        // One line per effect, in id order, on the debug text overlay at
        // (10, 100): its technique, or that it has none.
        void GetDebugText();

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override;
        void OnDeviceLost() override;

    private:
        void LoadEffect(PipelineEffect* pPipelineEffect);

        // One effect per id, named after its effect file.
        struct NamedEffects
        {
            NamedEffects();

            FixedArray<PipelineEffect, PipelineEffectID::EnumSize> effects;
        };

        // 56 KB that a run without a device never reads: built at the first
        // lookup or device change.
        BuiltOnFirstUse<NamedEffects> m_Effects;
        DeviceEffectPool* m_pD3DXEffectPool = nullptr;
    };

    extern PipelineEffectSystem g_PipelineEffectSystem;
}
