/*
 * Holds the text names behind the two enums and hands them out by index. PipelineEffect uses them
 * while a device effect is loaded: parameter names to ask the effect for handles, technique names
 * to recognise the techniques it offers. Each table is read directly by enum value, so its order
 * has to follow the enum.
 */
#include "Engine/Render/PipelineEffect/PipelineEffectParam.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        // Entry n belongs to enum value n: index 2 is "g_ViewProjection", the value of
        // PipelineEffectParam::g_ViewProjection. The strings must match the effect files letter
        // for letter, including case and unusual spellings.
        constexpr const char* PARAM_NAMES[] = {
            "g_World", "g_WorldViewProjection", "g_ViewProjection", "g_TextureUVTransform", "g_TextureDiffuse0",
            "g_TextureDiffuse1", "g_TextureDiffuse2", "g_TextureNormal", "g_TextureTeamColor", "g_TextureNoise3D",
            "g_TextureSelfIllumination", "g_TextureEnvironmentCube", "g_TextureSceneSource",
            "g_TextureSceneDestination", "g_TextureSceneHighlights", "g_TextureSceneHBlur", "g_TextureSceneFinalBlur",
            "g_TextureSceneColor", "g_TextureSceneNormal", "g_TextureScenePosition", "g_TextureSourceColor",
            "g_TextureSourceNormal", "g_TextureSourcePosition", "g_Light_AmbientLite", "g_Light_AmbientDark",
            "g_Light0_Position", "g_Light0_DiffuseLite", "g_Light0_DiffuseDark", "g_Light0_Specular",
            "g_MaterialAmbient", "g_MaterialDiffuse", "g_MaterialSpecular", "g_MaterialEmmisive",
            "g_MaterialSpecularPower", "g_MaterialGlossiness", "g_ViewportSize", "g_ViewportArea", "g_Time",
            "g_GlowColor", "g_CloudColor", "g_UseSelfIllumInAlpha", "g_constructionPerc", "g_TeamColor",
            "g_ImpactPosition", "g_Radius", "g_ShieldPercent", "g_ExternalHitRadius", "g_InternalHitRadius",
            "g_CoronaStartColor", "g_CoronaEndColor", "g_CoronaStartColorDistance", "g_CoronaEndColorDistance",
            "g_MeshColor", "g_sceneTexture", "sampleOffsets", "sampleWeights", "bloomTexture", "inputTexture",
            "intensityThreshold", "g_channelMultipliers", "colorMultiplier", "ShowNormalMap", "DiffuseScalar",
            "AmbientScalar", "SelfIllumScalar", "SpecularScalar", "EnvironmentScalar", "TeamColorScalar",
            "g_buildPercentage", "g_maxExtents", "g_minExtents", "g_MinShadow",
        };
        // Catches a missing or extra name only. Two swapped names still compile and would send
        // values to the wrong shader parameters.
        static_assert(sizeof(PARAM_NAMES) / sizeof(PARAM_NAMES[0]) == PipelineEffectParam::EnumSize);

        // Compared with strcmp when an effect is loaded, so a different spelling makes that
        // technique count as unknown.
        constexpr const char* TECHNIQUE_NAMES[] = {
            "RenderWithoutVertexShader",
            "RenderWithoutPixelShader",
            "RenderWithPixelShader",
        };
        static_assert(sizeof(TECHNIQUE_NAMES) / sizeof(TECHNIQUE_NAMES[0]) == PipelineEffectTechnique::EnumSize);
    }

    const char* PipelineEffectParam::GetName(int param)
    {
        if (!VerifyText(param >= 0 && param < EnumSize, u"false"))
        {
            return nullptr;
        }
        return PARAM_NAMES[param];
    }

    // Valid indices are 0 to 2; Invalid (-1) and EnumSize (3) are reported and give null, which
    // must not reach strcmp.
    const char* PipelineEffectTechnique::GetName(int technique)
    {
        if (!VerifyText(technique >= 0 && technique < EnumSize, u"false"))
        {
            return nullptr;
        }
        return TECHNIQUE_NAMES[technique];
    }
}
