/*
 * Wraps one device effect and turns calls that name a parameter by enum into device calls that use
 * a handle. SetD3DXEffect comes first: it takes over the device effect, resolves parameter and
 * technique names to cached handles and ends in ChooseTechnique. The setters then go through
 * GetParamHandle and raise m_HasChangesToCommit, which CommitChanges clears and EndPass checks.
 * Begin, End, BeginPass and EndPass update their flags even when the device call fails or there is
 * no device effect, so the order of calls is checked in the same way in every case.
 */
#include "Engine/Render/PipelineEffect/PipelineEffect.h"

#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Texture/Texture.h"

#include <cstring>

namespace Kvar
{
    namespace
    {
        // The device's names are 8-bit; each byte becomes one character.
        FixedString<256> Widen(const char* text)
        {
            FixedString<256> wide;
            if (text == nullptr)
            {
                return wide;
            }
            // The loop stops at 255 characters to leave room for the terminator, so a name of 300
            // characters is cut to its first 255.
            char16_t buffer[256];
            int length = 0;
            for (; length < 255 && text[length] != 0; ++length)
            {
                // The cast to unsigned char prevents sign extension: where char is signed, byte
                // 0xE9 would otherwise become 0xFFE9 instead of 0x00E9.
                buffer[length] = char16_t(static_cast<unsigned char>(text[length]));
            }
            buffer[length] = 0;
            wide = buffer;
            return wide;
        }
    }

    // Releases nothing itself. SetD3DXEffect(nullptr) must have run before, as it both gives up
    // the device effect and sets the technique back to Invalid.
    PipelineEffect::~PipelineEffect()
    {
        VerifyText(m_pD3DXEffect == nullptr, u"m_pD3DXEffect == NULL");
        VerifyText(m_CurrentTechnique == PipelineEffectTechnique::Invalid,
                   u"m_CurrentTechnique == PipelineEffectTechnique::Invalid");
    }

    void PipelineEffect::Begin()
    {
        VerifyText(!m_IsStarted, u"! m_IsStarted");
        // Zeroed first, so a missing device effect or a failed Begin leaves 0 and the caller's
        // pass loop does not run.
        m_NumPasses = 0;
        if (m_pD3DXEffect != nullptr)
        {
            uint32_t passes = 0;
            if (DirectXVerify(m_pD3DXEffect->Begin(passes, 0)))
            {
                m_NumPasses = passes;
            }
        }
        m_IsStarted = true;
    }

    void PipelineEffect::End()
    {
        VerifyText(m_IsStarted, u"m_IsStarted");
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->End());
        }
        m_IsStarted = false;
    }

    // The count is meaningful only between Begin and End. Outside them the call is reported and
    // still returns the stored value, which is ~0U before the first Begin.
    unsigned int PipelineEffect::GetNumPasses() const
    {
        VerifyText(m_IsStarted, u"m_IsStarted");
        return m_NumPasses;
    }

    void PipelineEffect::BeginPass(unsigned int pass)
    {
        VerifyText(m_IsStarted, u"m_IsStarted");
        VerifyText(!m_IsWithinPass, u"! m_IsWithinPass");
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->BeginPass(pass));
        }
        m_IsWithinPass = true;
    }

    void PipelineEffect::EndPass()
    {
        VerifyText(m_IsWithinPass, u"m_IsWithinPass");
        // A parameter set after the last CommitChanges of the pass is caught here, since draw
        // calls made after it would not have used the new value.
        VerifyText(!m_HasChangesToCommit, u"! m_HasChangesToCommit");
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->EndPass());
        }
        m_IsWithinPass = false;
    }

    // Gives null for an index out of range, such as Invalid (-1), and for a parameter the effect
    // does not declare. SetD3DXEffect fills the handles from a device effect and clears them when
    // it goes, so the setters take a non-null handle as proof that m_pD3DXEffect can be used.
    DeviceEffectHandle PipelineEffect::GetParamHandle(PipelineEffectParam::Enum param) const
    {
        if (!VerifyText(param >= 0 && param < PipelineEffectParam::EnumSize, u"false"))
        {
            return nullptr;
        }
        return m_ParamHandleArray[param];
    }

    void PipelineEffect::SetFloat(PipelineEffectParam::Enum param, float value)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            DirectXVerify(m_pD3DXEffect->SetFloat(handle, value));
            m_HasChangesToCommit = true;
        }
    }

    void PipelineEffect::SetMatrix(PipelineEffectParam::Enum param, const Matrix44& value)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            DirectXVerify(m_pD3DXEffect->SetMatrix(handle, value));
            m_HasChangesToCommit = true;
        }
    }

    void PipelineEffect::SetColor(PipelineEffectParam::Enum param, const Color& value)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            DirectXVerify(m_pD3DXEffect->SetVector(handle, DeviceVector4{value.r, value.g, value.b, value.a}));
            m_HasChangesToCommit = true;
        }
    }

    void PipelineEffect::SetTexture(PipelineEffectParam::Enum param, Texture* texture)
    {
        // The handle is tested before the texture is asked for its device texture, so an effect
        // that does not declare the parameter causes no load request.
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            DeviceTexture* deviceTexture = texture != nullptr ? texture->GetDeviceTexture() : nullptr;
            DirectXVerify(m_pD3DXEffect->SetTexture(handle, deviceTexture));
            m_HasChangesToCommit = true;
        }
    }

    void PipelineEffect::SetVectorArray(PipelineEffectParam::Enum param, const DeviceVector4* values, int count)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            // Checked before the cast to unsigned: a count of -1 would turn into 4294967295
            // elements.
            if (!Verify(count >= 0))
            {
                return;
            }
            DirectXVerify(m_pD3DXEffect->SetVectorArray(handle, values, uint32_t(count)));
            m_HasChangesToCommit = true;
        }
    }

    void PipelineEffect::SetVector2Array(PipelineEffectParam::Enum param, const Vector2* values, int count)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            if (!Verify(count >= 0))
            {
                return;
            }
            // SetRawValue takes a byte offset and a byte size, not an element count, so the count
            // is multiplied by the size of one Vector2.
            DirectXVerify(m_pD3DXEffect->SetRawValue(handle, values, 0, uint32_t(count) * uint32_t(sizeof(Vector2))));
            m_HasChangesToCommit = true;
        }
    }

    // The count is in floats, not in vectors: one float3 position is passed as count 3, which
    // sends 12 bytes.
    void PipelineEffect::SetFloatArray(PipelineEffectParam::Enum param, const float* values, int count)
    {
        if (DeviceEffectHandle handle = GetParamHandle(param))
        {
            if (!Verify(count >= 0))
            {
                return;
            }
            DirectXVerify(m_pD3DXEffect->SetRawValue(handle, values, 0, uint32_t(count) * uint32_t(sizeof(float))));
            m_HasChangesToCommit = true;
        }
    }

    // Needed after setters called inside a pass, because the device effect applies such changes to
    // later draw calls only once they are committed.
    void PipelineEffect::CommitChanges()
    {
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->CommitChanges());
        }
        m_HasChangesToCommit = false;
    }

    FixedString<256> PipelineEffect::GetCurrentTechniqueName() const
    {
        if (m_pD3DXEffect == nullptr)
        {
            return FixedString<256>();
        }
        DeviceTechniqueDesc desc;
        // Asks the device effect itself rather than translating m_CurrentTechnique, so the name is
        // the one the effect file declares.
        DeviceEffectHandle technique = m_pD3DXEffect->GetCurrentTechnique();
        if (technique == nullptr || !DirectXVerify(m_pD3DXEffect->GetTechniqueDesc(technique, desc)))
        {
            return FixedString<256>();
        }
        return Widen(desc.name);
    }

    // Takes over the caller's reference without adding one; it is released when another effect or
    // null replaces it. Passing the effect already held releases nothing and only repeats the
    // lookups.
    void PipelineEffect::SetD3DXEffect(DeviceEffect* effect)
    {
        if (m_pD3DXEffect != nullptr && m_pD3DXEffect != effect)
        {
            m_pD3DXEffect->Release();
        }
        m_pD3DXEffect = effect;
        // Handles belong to the effect they came from, so both arrays are emptied before anything
        // is looked up in the new one.
        for (DeviceEffectHandle& handle : m_ParamHandleArray)
        {
            handle = nullptr;
        }
        for (DeviceEffectHandle& handle : m_TechniqueHandleArray)
        {
            handle = nullptr;
        }
        if (effect == nullptr)
        {
            m_Desc = DeviceEffectDesc();
            m_CurrentTechnique = PipelineEffectTechnique::Invalid;
            return;
        }
        // Reset first, so that a failed GetDesc does not leave the previous effect's technique
        // count to drive the loop below.
        m_Desc = DeviceEffectDesc();
        DirectXVerify(effect->GetDesc(m_Desc));
        for (int param = 0; param < PipelineEffectParam::EnumSize; ++param)
        {
            // A name the effect does not declare leaves a null handle, which later makes the
            // setters skip that parameter.
            m_ParamHandleArray[param] = effect->GetParameterByName(PipelineEffectParam::GetName(param));
        }
        for (uint32_t index = 0; index < m_Desc.techniques; ++index)
        {
            DeviceEffectHandle technique = effect->GetTechnique(index);
            DeviceTechniqueDesc desc;
            if (technique == nullptr || !DirectXVerify(effect->GetTechniqueDesc(technique, desc)) ||
                desc.name == nullptr)
            {
                // An unreadable or unnamed technique is passed over and the rest are still
                // examined; the name must not be null for strcmp below.
                continue;
            }
            bool isKnown = false;
            for (int known = 0; known < PipelineEffectTechnique::EnumSize; ++known)
            {
                if (std::strcmp(desc.name, PipelineEffectTechnique::GetName(known)) == 0)
                {
                    // If the file declares the same technique name twice, the later one replaces
                    // the earlier.
                    m_TechniqueHandleArray[known] = technique;
                    isKnown = true;
                    break;
                }
            }
            if (!isKnown)
            {
                KVAR_DEBUG_PRINT(u"Unknown D3DX Effect Technique Name found in '%s':  '%s'\n", m_Name,
                                 Widen(desc.name));
            }
        }
        // Runs after all techniques are collected, because the choice follows a fixed preference
        // and not the order in the file.
        ChooseTechnique();
    }

    void PipelineEffect::ChooseTechnique()
    {
        // Without a vertex shader the effect would be drawn wrongly, so that
        // technique is never chosen.
        const PipelineEffectTechnique::Enum preferred[] = {PipelineEffectTechnique::RenderWithPixelShader,
                                                           PipelineEffectTechnique::RenderWithoutPixelShader};
        // The first entry with a handle wins: a file with both techniques gets
        // RenderWithPixelShader, and one with only RenderWithoutPixelShader gets that.
        for (PipelineEffectTechnique::Enum technique : preferred)
        {
            if (m_TechniqueHandleArray[technique] != nullptr)
            {
                DirectXVerify(m_pD3DXEffect->SetTechnique(m_TechniqueHandleArray[technique]));
                m_CurrentTechnique = technique;
                return;
            }
        }
    }

    // D3DX effects must let go of their device-bound resources before the device can be reset. The
    // effect object and its cached handles stay, so nothing is loaded again.
    void PipelineEffect::OnDeviceLost()
    {
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->OnLostDevice());
        }
    }

    // Counterpart of OnDeviceLost, to be called once the device has been reset.
    void PipelineEffect::OnDeviceReset()
    {
        if (m_pD3DXEffect != nullptr)
        {
            DirectXVerify(m_pD3DXEffect->OnResetDevice());
        }
    }
}
