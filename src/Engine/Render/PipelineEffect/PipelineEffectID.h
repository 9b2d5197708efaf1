#pragma once
// The shader effects of the renderer, one per effect file. The text form of
// an id is its file name: particle files store "PipelineEffectID" that way
// ("Particle_Additive.fx"), and the effect system looks the files up by it.
// The order is fixed; ids index the effect system's array.

#include "Engine/Archive/EnumText.h"

#define KVAR_PIPELINE_EFFECT_ID(X, XN)                     \
    XN(SETUP_DEFAULT_STATES, u"SetupDefaultStates.fx")     \
    XN(PRIM2D, u"Prim2D.fx")                               \
    XN(PRIM2D_SHOW_CHANNEL, u"Prim2DShowChannel.fx")       \
    XN(PRIM2D_ADDITIVE, u"Prim2DAdditive.fx")              \
    XN(PRIM3D_MESH, u"Prim3D_Mesh.fx")                     \
    XN(PRIM3D_PRIMATIVE, u"Prim3D_Primative.fx")           \
    XN(PARTICLE_ADDITIVE, u"Particle_Additive.fx")         \
    XN(PARTICLE_MESH, u"Particle_Mesh.fx")                 \
    XN(PARTICLE_MESH_OLD, u"Particle_MeshOld.fx")          \
    XN(PARTICLE_ALPHA_MESH, u"Particle_AlphaMesh.fx")      \
    XN(PARTICLE_NOT_ADDITIVE, u"Particle_NotAdditive.fx")  \
    XN(BEAM_ADDITIVE, u"Beam_Additive.fx")                 \
    XN(BEAM_NOT_ADDITIVE, u"Beam_NotAdditive.fx")          \
    XN(TRANSFORMED_NO_LIGHT, u"TransformedNoLight.fx")     \
    XN(GS_ASTEROID, u"GS_Asteroid.fx")                     \
    XN(GS_EXHAUST, u"GS_Exhaust.fx")                       \
    XN(GS_SHIP, u"GS_Ship.fx")                             \
    XN(GS_SHIP_BUILDING, u"GS_ShipBuilding.fx")            \
    XN(GS_SHIP_PHASED_OUT, u"GS_ShipPhasedOut.fx")         \
    XN(GS_PLANET, u"GS_Planet.fx")                         \
    XN(GS_STAR, u"GS_Star.fx")                             \
    XN(GS_SKYBOX, u"GS_Skybox.fx")                         \
    XN(GS_SHIELD, u"GS_Shield.fx")                         \
    XN(GS_SHIELD_IMPACT, u"GS_ShieldImpact.fx")            \
    XN(GS_STAR_CORONA, u"GS_StarCorona.fx")                \
    XN(GS_PLANET_CORONA, u"GS_PlanetCorona.fx")            \
    XN(GS_BAND_BOX, u"GS_BandBox.fx")                      \
    XN(GS_ASTEROID_BLOOM, u"GS_AsteroidBloom.fx")          \
    XN(GS_SHIP_BLOOM, u"GS_ShipBloom.fx")                  \
    XN(GS_PLANET_BLOOM, u"GS_PlanetBloom.fx")              \
    XN(GS_STAR_BLOOM, u"GS_StarBloom.fx")                  \
    XN(GS_SKYBOX_BLOOM, u"GS_SkyboxBloom.fx")              \
    XN(POST_PROCESS_BLOOM, u"PostProcessBloom.fx")         \
    XN(POST_PROCESS_FINAL, u"PostProcessFinal.fx")

namespace Kvar
{
    KVAR_NAMED_ENUM(PipelineEffectID, KVAR_PIPELINE_EFFECT_ID)
    static_assert(PipelineEffectID::EnumSize == 34);
}
