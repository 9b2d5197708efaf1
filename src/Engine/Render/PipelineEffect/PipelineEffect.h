#pragma once
// One shader effect of the renderer and the protocol the renderers draw
// with:
//
//     Begin; for each pass 0 .. GetNumPasses() - 1:
//         BeginPass, setters, CommitChanges, draw calls, EndPass;
//     End.
//
// Parameters are addressed by PipelineEffectParam; a setter for a parameter
// the effect file does not declare does nothing at all. Every break of the
// protocol is reported with the text of the broken condition, and the call
// is carried out anyway.
//
// The device effect comes from PipelineEffectSystem when a device is made
// and goes when it is destroyed. Without one (always, in the tool) the
// effect has no technique and no passes, and the protocol is bookkeeping
// only, so a renderer draws nothing and nothing is reported.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/Render/PipelineEffect/PipelineEffectParam.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Color;
    class Texture;

    class PipelineEffect
    {
    public:
        PipelineEffect() = default;
        ~PipelineEffect();
        PipelineEffect(const PipelineEffect&) = delete;
        PipelineEffect& operator=(const PipelineEffect&) = delete;

        const FixedString<256>& GetName() const { return m_Name; }
        const FixedString<256>& GetFilePath() const { return m_FilePath; }

        void Begin();
        void End();
        // The pass count the device gave at Begin; 0 without a device effect.
        unsigned int GetNumPasses() const;
        void BeginPass(unsigned int pass);
        void EndPass();

        void SetFloat(PipelineEffectParam::Enum param, float value);
        void SetMatrix(PipelineEffectParam::Enum param, const Matrix44& value);
        void SetColor(PipelineEffectParam::Enum param, const Color& value);
        // NULL sets no texture; a texture is asked for its device texture,
        // which counts a request for one still waiting to be loaded.
        void SetTexture(PipelineEffectParam::Enum param, Texture* texture);
        void SetVectorArray(PipelineEffectParam::Enum param, const DeviceVector4* values, int count);
        // Sent as raw bytes.
        void SetVector2Array(PipelineEffectParam::Enum param, const Vector2* values, int count);
        // Sent as raw bytes (a float3 position, say).
        void SetFloatArray(PipelineEffectParam::Enum param, const float* values, int count);
        void CommitChanges();

        bool HasParam(PipelineEffectParam::Enum param) const { return GetParamHandle(param) != nullptr; }
        bool IsStarted() const { return m_IsStarted; }
        bool IsWithinPass() const { return m_IsWithinPass; }
        bool HasChangesToCommit() const { return m_HasChangesToCommit; }
        PipelineEffectTechnique::Enum GetCurrentTechnique() const { return m_CurrentTechnique; }
        // The device's name of its current technique; empty without one.
        FixedString<256> GetCurrentTechniqueName() const;
        bool HasDeviceEffect() const { return m_pD3DXEffect != nullptr; }

        // Only the effect system sets the name, the path and the device
        // effect. A new device effect gets its parameters looked up by name
        // and its best technique chosen; NULL (or another effect) releases
        // the one held.
        void ForPipelineEffectSystem_SetName(const char16_t* name) { m_Name = name; }
        void ForPipelineEffectSystem_SetFilePath(const char16_t* path) { m_FilePath = path; }
        DeviceEffect* ForPipelineEffectSystem_GetD3DXEffectPtr() const { return m_pD3DXEffect; }
        void SetD3DXEffect(DeviceEffect* effect);
        void OnDeviceLost();
        void OnDeviceReset();

    private:
        DeviceEffectHandle GetParamHandle(PipelineEffectParam::Enum param) const;
        void ChooseTechnique();

        FixedString<256> m_Name;
        unsigned int m_NumPasses = ~0U;
        bool m_IsStarted = false;
        bool m_IsWithinPass = false;
        bool m_HasChangesToCommit = false;
        FixedArray<DeviceEffectHandle, PipelineEffectParam::EnumSize> m_ParamHandleArray;
        FixedArray<DeviceEffectHandle, PipelineEffectTechnique::EnumSize> m_TechniqueHandleArray;
        PipelineEffectTechnique::Enum m_CurrentTechnique = PipelineEffectTechnique::Invalid;
        DeviceEffect* m_pD3DXEffect = nullptr;
        DeviceEffectDesc m_Desc;
        FixedString<256> m_FilePath;
    };
}
