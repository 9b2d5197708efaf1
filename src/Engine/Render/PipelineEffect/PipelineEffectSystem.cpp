/*
 * Owns the array of shader effects, indexed by PipelineEffectID, and ties their device effects to
 * the life of the graphics device. OnDeviceCreated makes the shared effect pool and then runs
 * LoadEffect on each entry; OnDeviceDestroyed undoes this in reverse, and the lost and reset
 * events are passed on to every effect. The PipelineEffect objects themselves outlive the device,
 * so pointers from GetPipelineEffectPtr stay usable while their device effect comes and goes.
 */
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"

namespace Kvar
{
    namespace
    {
        constexpr int WHITE = 135;
        constexpr int RED = 112;
        constexpr int BLACK = 7;
    }

    // The text form of an id is its file name, so the name given here is also what LoadEffect
    // searches for: id 1 becomes "Prim2D.fx".
    PipelineEffectSystem::NamedEffects::NamedEffects()
    {
        for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
        {
            effects[id].ForPipelineEffectSystem_SetName(PipelineEffectID::ToName(id));
        }
    }

    PipelineEffectSystem::PipelineEffectSystem() = default;

    // OnDeviceDestroyed must have run before if a pool was made, since the pool is released there
    // and not here.
    PipelineEffectSystem::~PipelineEffectSystem()
    {
        VerifyText(m_pD3DXEffectPool == nullptr, u"m_pD3DXEffectPool == NULL");
    }

    PipelineEffect* PipelineEffectSystem::GetPipelineEffectPtr(int id)
    {
        if (!VerifyText(id >= 0 && id < PipelineEffectID::EnumSize,
                        u"(id >= 0) && (id < PipelineEffectID::EnumSize)"))
        {
            return nullptr;
        }
        // The system keeps ownership; callers must not delete the effect.
        return &m_Effects->effects[id];
    }

    // Runs the SETUP_DEFAULT_STATES effect without any draw call, only for the states its pass
    // sets.
    void PipelineEffectSystem::ApplyDefaultStates(const Matrix44& viewProjection)
    {
        PipelineEffect& effect = m_Effects->effects[PipelineEffectID::SETUP_DEFAULT_STATES];
        if (effect.HasParam(PipelineEffectParam::g_ViewProjection))
        {
            effect.SetMatrix(PipelineEffectParam::g_ViewProjection, viewProjection);
        }
        effect.Begin();
        const unsigned int numPasses = effect.GetNumPasses();
        // Without a device effect there is no pass to run and nothing to check.
        if (effect.HasDeviceEffect())
        {
            VerifyText(numPasses == 1U, u"numPasses == 1U");
        }
        for (unsigned int pass = 0; pass < numPasses; ++pass)
        {
            effect.BeginPass(pass);
            // Clears the pending change left by SetMatrix above, which EndPass would otherwise
            // report.
            effect.CommitChanges();
            effect.EndPass();
        }
        effect.End();
    }

    // Returns nothing: it draws one line per effect on the screen, coloured by whether a technique
    // was chosen, for example "Prim2D.fx : Technique=RenderWithPixelShader".
    void PipelineEffectSystem::GetDebugText()
    {
        if (!DebugTextRender::HasRenderer())
        {
            return;
        }
        DebugTextRender::StringList lines;
        const Color background = Color::GetNamedColor(BLACK);
        for (const PipelineEffect& effect : m_Effects->effects)
        {
            FixedString<256> line;
            if (effect.GetCurrentTechnique() != PipelineEffectTechnique::Invalid)
            {
                String::Format(line, u"%s : Technique=%s", effect.GetName(), effect.GetCurrentTechniqueName());
                DebugTextRender::AddString(lines, line.Get(), Color::GetNamedColor(WHITE), background);
            }
            else
            {
                String::Format(line, u"%s : No Valid Technique Available", effect.GetName());
                DebugTextRender::AddString(lines, line.Get(), Color::GetNamedColor(RED), background);
            }
        }
        DebugTextRender::RenderStrings(lines, Point(10, 100), DebugTextRender::Placement::TopLeft, false, char16_t(32));
    }

    // Expects an effect that holds no device effect yet; one that does is reported and left as it
    // is. When the data files, the device or the effect file cannot be found, the effect simply
    // stays without a device effect.
    void PipelineEffectSystem::LoadEffect(PipelineEffect* pPipelineEffect)
    {
        if (!VerifyText(pPipelineEffect != nullptr, u"pPipelineEffect != NULL") ||
            !VerifyText(pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == nullptr,
                        u"pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == NULL"))
        {
            return;
        }
        const DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        if (dataFiles == nullptr || device == nullptr)
        {
            return;
        }
        FixedString<260> path;
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::PipelineEffect);
        if (!dataFiles->FindDataFile(folder.Get(), path, pPipelineEffect->GetName().Get(), true))
        {
            return;
        }
        // Stored before the device effect is created, so the path is known even if creation fails.
        pPipelineEffect->ForPipelineEffectSystem_SetFilePath(path.Get());
        DeviceEffect* effect = nullptr;
        if (!DirectXVerify(device->CreateEffectFromFile(path.Get(), m_pD3DXEffectPool, &effect)))
        {
            // Makes sure that SetD3DXEffect gets null after a failure and takes its branch for no
            // effect, whatever the call left in the pointer.
            effect = nullptr;
        }
        pPipelineEffect->SetD3DXEffect(effect);
    }

    void PipelineEffectSystem::OnDeviceCreated()
    {
        GraphicsDevice* device = g_Core.GetGraphicsDevice();
        // The pool has to exist before the loop, because every effect is created with it. One that
        // is already there is kept, so it is not replaced while effects may still use it.
        if (device != nullptr && m_pD3DXEffectPool == nullptr)
        {
            DirectXVerify(device->CreateEffectPool(&m_pD3DXEffectPool));
        }
        for (PipelineEffect& effect : m_Effects->effects)
        {
            LoadEffect(&effect);
        }
    }

    void PipelineEffectSystem::OnDeviceDestroyed()
    {
        // Effects are let go before the pool they were created with. Setting null also clears
        // their handles and technique, which the effect's destructor checks.
        for (PipelineEffect& effect : m_Effects->effects)
        {
            if (effect.HasDeviceEffect())
            {
                effect.SetD3DXEffect(nullptr);
            }
        }
        if (m_pD3DXEffectPool != nullptr)
        {
            m_pD3DXEffectPool->Release();
            // Lets the next OnDeviceCreated make a new pool and satisfies the check in the
            // destructor.
            m_pD3DXEffectPool = nullptr;
        }
    }

    // Runs after a successful device reset; the effects loaded earlier are restored in place, with
    // no call to LoadEffect.
    void PipelineEffectSystem::OnDeviceReset()
    {
        for (PipelineEffect& effect : m_Effects->effects)
        {
            effect.OnDeviceReset();
        }
    }

    // Has to reach every effect before the device is reset, since D3DX effects can hold resources
    // that block the reset.
    void PipelineEffectSystem::OnDeviceLost()
    {
        for (PipelineEffect& effect : m_Effects->effects)
        {
            effect.OnDeviceLost();
        }
    }
}
