/*
 * Pins the two-way conversion between effect ids and effect file names. A table fixes chosen ids
 * to their exact text, a loop over the whole id range checks that each name leads back to its id,
 * and failing conversions are checked for both their result and their report.
 */
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(PipelineEffectID, TheTextIsTheEffectFileName)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            int id;
            const char16_t* name;
        };
        const Case cases[] = {
            {PipelineEffectID::Invalid, u"Invalid"},
            {0, u"SetupDefaultStates.fx"},
            {5, u"Prim3D_Primative.fx"},
            {6, u"Particle_Additive.fx"},
            {7, u"Particle_Mesh.fx"},
            {10, u"Particle_NotAdditive.fx"},
            {11, u"Beam_Additive.fx"},
            {PipelineEffectID::GS_SHIP, u"GS_Ship.fx"},
            {16, u"GS_Ship.fx"},
            {26, u"GS_BandBox.fx"},
            {33, u"PostProcessFinal.fx"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(std::u16string(c.name), PipelineEffectID::ToName(c.id)) << c.id;
            EXPECT_EQ(c.id, PipelineEffectID::FromName(c.name));
        }
        // The round trip also proves the names distinct: if two ids shared a name, FromName could
        // return just one of them and the other would fail here.
        for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
        {
            EXPECT_EQ(id, PipelineEffectID::FromName(PipelineEffectID::ToName(id)));
        }
    }

    TEST(PipelineEffectID, NamesAreExact)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(PipelineEffectID::Invalid, PipelineEffectID::FromName(u"particle_additive.fx"));
        capture.Expect({u"Failed to convert 'particle_additive.fx' to an enum value.\n"});
        // EnumSize is one past the last id, so it is the first value without a name.
        EXPECT_EQ(nullptr, PipelineEffectID::ToName(PipelineEffectID::EnumSize));
        capture.Expect({u"false"});
    }
}
