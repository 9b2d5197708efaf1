/*
 * Defines two dense, zero-based sets of indices. PipelineEffect sizes its handle arrays by the
 * EnumSize values, fills them through GetName when a device effect is set, and from then on
 * reaches each handle by its enum value. The order of the values is therefore tied to the name
 * tables behind GetName.
 */
#pragma once
// The parameters that the renderers set on shader effects, each by a fixed
// name that the effect files declare, and the techniques an effect can
// offer. Names are 8-bit: they are the effect files' own identifiers.

namespace Kvar
{
    // The struct gives the plain enum a scope, so short names such as sampleOffsets do not leak
    // into the namespace, while the values still convert to int for indexing.
    struct PipelineEffectParam
    {
        enum Enum
        {
            // Starts the count at -1 so that g_World is 0. As an index it fails the range checks
            // and yields no handle or name.
            Invalid = -1,
            g_World,
            g_WorldViewProjection,
            g_ViewProjection,
            g_TextureUVTransform,
            g_TextureDiffuse0,
            g_TextureDiffuse1,
            g_TextureDiffuse2,
            g_TextureNormal,
            g_TextureTeamColor,
            g_TextureNoise3D,
            g_TextureSelfIllumination,
            g_TextureEnvironmentCube,
            g_TextureSceneSource,
            g_TextureSceneDestination,
            g_TextureSceneHighlights,
            g_TextureSceneHBlur,
            g_TextureSceneFinalBlur,
            g_TextureSceneColor,
            g_TextureSceneNormal,
            g_TextureScenePosition,
            g_TextureSourceColor,
            g_TextureSourceNormal,
            g_TextureSourcePosition,
            g_Light_AmbientLite,
            g_Light_AmbientDark,
            g_Light0_Position,
            g_Light0_DiffuseLite,
            g_Light0_DiffuseDark,
            g_Light0_Specular,
            g_MaterialAmbient,
            g_MaterialDiffuse,
            g_MaterialSpecular,
            g_MaterialEmmisive,
            g_MaterialSpecularPower,
            g_MaterialGlossiness,
            g_ViewportSize,
            g_ViewportArea,
            g_Time,
            g_GlowColor,
            g_CloudColor,
            g_UseSelfIllumInAlpha,
            g_constructionPerc,
            g_TeamColor,
            g_ImpactPosition,
            g_Radius,
            g_ShieldPercent,
            g_ExternalHitRadius,
            g_InternalHitRadius,
            g_CoronaStartColor,
            g_CoronaEndColor,
            g_CoronaStartColorDistance,
            g_CoronaEndColorDistance,
            g_MeshColor,
            g_sceneTexture,
            sampleOffsets,
            sampleWeights,
            bloomTexture,
            inputTexture,
            intensityThreshold,
            g_channelMultipliers,
            colorMultiplier,
            ShowNormalMap,
            DiffuseScalar,
            AmbientScalar,
            SelfIllumScalar,
            SpecularScalar,
            EnvironmentScalar,
            TeamColorScalar,
            g_buildPercentage,
            g_maxExtents,
            g_minExtents,
            g_MinShadow,
            // One past g_MinShadow (71), hence 72. A new parameter goes before it and needs its
            // name at the same position in PARAM_NAMES, with the asserted count raised.
            EnumSize
        };

        // The name effect files use; another index is reported and has none
        // (NULL).
        static const char* GetName(int param);
    };
    static_assert(PipelineEffectParam::EnumSize == 72);

    // The numeric order is not an order of preference; PipelineEffect::ChooseTechnique sets that
    // itself.
    struct PipelineEffectTechnique
    {
        enum Enum
        {
            Invalid = -1,
            // Listed so that loading recognises the name instead of printing it as unknown, though
            // ChooseTechnique does not pick it.
            RenderWithoutVertexShader,
            RenderWithoutPixelShader,
            RenderWithPixelShader,
            EnumSize
        };

        // Reports an index outside 0 to 2 and returns null for it.
        static const char* GetName(int technique);
    };
}
