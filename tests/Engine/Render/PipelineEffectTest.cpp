/*
 * Checks how effects and the system that holds them behave with a recording device, which logs
 * calls as text, and with no device at all. A RecordingDeviceScope creates the device effects from
 * a table of techniques and parameters and takes them away when it ends, while the effect objects
 * themselves live on in the global system. Because those objects are shared by the tests, an
 * effect has to be left neither started nor within a pass. Reports are captured and compared
 * beside the device log.
 */
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

#include "Support/DebugTextCapture.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Log = std::vector<std::string>;
        using Kvar::Test::RecordingDeviceScope;

        // Dereferences the system's answer without a check, so the id must lie from 0 to EnumSize
        // - 1; the system answers null for ids outside that range.
        PipelineEffect& Effect(int id)
        {
            return *g_PipelineEffectSystem.GetPipelineEffectPtr(id);
        }

        // Maps effect file names to the techniques and the parameters the recording device offers
        // for them. Files left out, such as PostProcessFinal.fx, are still created, but offer no
        // technique that can be chosen. Each row sets up one case of the choice checked in
        // TheBestTechniqueOfferedIsChosen.
        Kvar::Test::RecordingDeviceSetup TechniqueTable()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.effects[u"Prim2D.fx"] = RecordingDeviceScope::Effect({"RenderWithoutPixelShader"}, {});
            // The expected winner, RenderWithPixelShader, stands in the middle, so taking simply
            // the first or the last technique offered would fail the test.
            setup.effects[u"Prim2DAdditive.fx"] = RecordingDeviceScope::Effect(
                {"RenderWithoutVertexShader", "RenderWithPixelShader", "RenderWithoutPixelShader"}, {});
            setup.effects[u"Prim3D_Mesh.fx"] = RecordingDeviceScope::Effect({"renderWithPixelShader"}, {});
            setup.effects[u"GS_Ship.fx"] = RecordingDeviceScope::Effect({"RenderWithoutVertexShader"}, {});
            setup.effects[u"GS_Planet.fx"] =
                RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_TextureDiffuse0", "g_Time"});
            return setup;
        }
    }

    TEST(PipelineEffect, TheBestTechniqueOfferedIsChosen)
    {
        Kvar::Test::ReportCapture capture;
        {
            RecordingDeviceScope scope({&g_PipelineEffectSystem}, TechniqueTable());
            // The report comes while the scope creates the effects, so it is waiting as soon as
            // the scope exists. The lower-case r makes this the one unknown name in the table.
            capture.Expect({u"Unknown D3DX Effect Technique Name found in 'Prim3D_Mesh.fx':  'renderWithPixelShader'\n"});

            struct Case
            {
                int id;
                PipelineEffectTechnique::Enum technique;
                const char16_t* name;
            };
            const Case cases[] = {
                {PipelineEffectID::PRIM2D, PipelineEffectTechnique::RenderWithoutPixelShader, u"RenderWithoutPixelShader"},
                {PipelineEffectID::PRIM2D_ADDITIVE, PipelineEffectTechnique::RenderWithPixelShader,
                 u"RenderWithPixelShader"},
                // Another case is another name.
                {PipelineEffectID::PRIM3D_MESH, PipelineEffectTechnique::Invalid, u""},
                // Never the one without a vertex shader.
                {PipelineEffectID::GS_SHIP, PipelineEffectTechnique::Invalid, u""},
                {PipelineEffectID::GS_PLANET, PipelineEffectTechnique::RenderWithPixelShader, u"RenderWithPixelShader"},
                {PipelineEffectID::POST_PROCESS_FINAL, PipelineEffectTechnique::Invalid, u""},
            };
            for (const Case& c : cases)
            {
                const PipelineEffect& effect = Effect(c.id);
                EXPECT_TRUE(effect.HasDeviceEffect()) << c.id;
                EXPECT_EQ(c.technique, effect.GetCurrentTechnique()) << c.id;
                EXPECT_EQ(std::u16string(c.name), effect.GetCurrentTechniqueName().Get()) << c.id;
            }
            // The choice is passed on to the device once, at creation, rather than each time the
            // effect begins.
            EXPECT_EQ(1, scope.Device().Count("Prim2DAdditive.fx.SetTechnique RenderWithPixelShader"));
            // Every effect file is found and made, with the shared pool.
            EXPECT_EQ(int(PipelineEffectID::EnumSize), scope.Device().Count("CreateEffectFromFile"));
            EXPECT_EQ(1, scope.Device().Count("CreateEffectFromFile GS_Ship.fx pooled"));
            EXPECT_TRUE(Effect(PipelineEffectID::GS_PLANET).HasParam(PipelineEffectParam::g_Time));
            EXPECT_FALSE(Effect(PipelineEffectID::GS_PLANET).HasParam(PipelineEffectParam::g_World));
        }
        // The device's end takes every device effect and its technique away.
        for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
        {
            EXPECT_FALSE(Effect(id).HasDeviceEffect()) << id;
            EXPECT_EQ(PipelineEffectTechnique::Invalid, Effect(id).GetCurrentTechnique()) << id;
        }
        capture.ExpectNone();
    }

    TEST(PipelineEffect, SettersReachTheDeviceOnlyForDeclaredParametersAndMustBeCommitted)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope scope({&g_PipelineEffectSystem}, TechniqueTable());
        // Drops the report about the misspelt Prim3D_Mesh.fx technique, which creation with this
        // table produces and which has no part in this test.
        capture.TakeAll();
        PipelineEffect& effect = Effect(PipelineEffectID::GS_PLANET);
        // Creation has filled the log already; clearing it lets the whole sequence below be
        // compared from Begin onwards.
        scope.Device().ClearLog();

        effect.Begin();
        EXPECT_EQ(1u, effect.GetNumPasses());
        effect.BeginPass(0);
        // Not declared: nothing happens, not even the commit flag.
        effect.SetFloat(PipelineEffectParam::g_Radius, 2.0f);
        effect.SetColor(PipelineEffectParam::g_TeamColor, Color(1, 0, 0, 1));
        effect.SetTexture(PipelineEffectParam::g_TextureNormal, nullptr);
        // GS_Planet.fx declares just g_TextureDiffuse0 and g_Time, so the three setters above
        // leave no trace in the log either: its first EndPass follows straight after BeginPass.
        EXPECT_FALSE(effect.HasChangesToCommit());
        effect.EndPass();
        capture.ExpectNone();

        effect.BeginPass(0);
        effect.SetFloat(PipelineEffectParam::g_Time, 0.5f);
        EXPECT_TRUE(effect.HasChangesToCommit());
        effect.CommitChanges();
        EXPECT_FALSE(effect.HasChangesToCommit());
        effect.SetTexture(PipelineEffectParam::g_TextureDiffuse0, nullptr);
        // Ending the pass with an uncommitted change is reported, and the
        // pass ends all the same.
        effect.EndPass();
        capture.Expect({u"! m_HasChangesToCommit"});
        EXPECT_FALSE(effect.IsWithinPass());
        // A commit outside the pass still reaches the device, as the second CommitChanges in the
        // log shows, and End then follows without a report.
        effect.CommitChanges();
        effect.End();
        EXPECT_EQ((Log{"GS_Planet.fx.Begin", "GS_Planet.fx.BeginPass 0", "GS_Planet.fx.EndPass",
                       "GS_Planet.fx.BeginPass 0", "GS_Planet.fx.SetFloat g_Time 0.5", "GS_Planet.fx.CommitChanges",
                       "GS_Planet.fx.SetTexture g_TextureDiffuse0 NULL", "GS_Planet.fx.EndPass",
                       "GS_Planet.fx.CommitChanges", "GS_Planet.fx.End"}),
                  scope.Device().TakeLog());
        capture.ExpectNone();
    }

    TEST(PipelineEffect, BreaksOfTheProtocolAreReportedAndCarriedOut)
    {
        Kvar::Test::ReportCapture capture;
        PipelineEffect& effect = Effect(PipelineEffectID::GS_STAR);
        effect.End();
        effect.EndPass();
        // No Begin came first, so this reports m_IsStarted, yet the effect still counts as within
        // a pass afterwards. That is why the next BeginPass breaks two rules at once and reports
        // both. The text of each report is the condition that failed.
        effect.BeginPass(0);
        capture.Expect({u"m_IsStarted", u"m_IsWithinPass", u"m_IsStarted"});
        effect.BeginPass(0);
        capture.Expect({u"m_IsStarted", u"! m_IsWithinPass"});
        // Ends the pass left open above. It and the first Begin below are in order and stay
        // silent, so the single report expected next belongs to the second Begin.
        effect.EndPass();
        effect.Begin();
        effect.Begin();
        capture.Expect({u"! m_IsStarted"});
        // One End is enough after two Begins, since being started is a flag and not a count. It
        // also leaves the shared effect stopped for the tests that follow.
        effect.End();
        EXPECT_FALSE(effect.IsStarted());
        capture.ExpectNone();
    }

    TEST(PipelineEffect, WithoutADeviceEffectsHaveNoPassesAndNothingIsReported)
    {
        Kvar::Test::ReportCapture capture;
        for (int id = 0; id < PipelineEffectID::EnumSize; ++id)
        {
            PipelineEffect& effect = Effect(id);
            EXPECT_EQ(std::u16string(PipelineEffectID::ToName(id)), effect.GetName().Get());
            EXPECT_FALSE(effect.HasDeviceEffect());
            effect.SetMatrix(PipelineEffectParam::g_World, Matrix44());
            effect.Begin();
            // With zero passes, a caller that loops over the passes never enters its loop, so
            // drawing code needs no separate check for a missing device.
            EXPECT_EQ(0u, effect.GetNumPasses());
            effect.End();
            EXPECT_FALSE(effect.HasChangesToCommit());
        }
        g_PipelineEffectSystem.ApplyDefaultStates(Matrix44());
        capture.ExpectNone();
    }

    TEST(PipelineEffectSystem, AnIdThatNamesNoEffectAnswersNullOnce)
    {
        Kvar::Test::ReportCapture capture;
        // One id just below the range, the first one past its end, and one far outside it.
        for (int id : {-1, int(PipelineEffectID::EnumSize), 1000})
        {
            EXPECT_EQ(nullptr, g_PipelineEffectSystem.GetPipelineEffectPtr(id)) << id;
            capture.Expect({u"(id >= 0) && (id < PipelineEffectID::EnumSize)"});
        }
        EXPECT_NE(nullptr, g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP));
        capture.ExpectNone();
    }

    TEST(PipelineEffectSystem, DefaultStatesRunTheSetupEffectsOnePassWithTheViewProjection)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingDeviceSetup setup;
        setup.effects[u"SetupDefaultStates.fx"] =
            RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_ViewProjection"});
        RecordingDeviceScope scope({&g_PipelineEffectSystem}, setup);
        scope.Device().ClearLog();
        g_PipelineEffectSystem.ApplyDefaultStates(Matrix44());
        // The matrix is set before Begin but committed inside the pass. No SetTechnique shows up,
        // because the technique was chosen when the effect was created, before the log was
        // cleared.
        EXPECT_EQ((Log{"SetupDefaultStates.fx.SetMatrix g_ViewProjection", "SetupDefaultStates.fx.Begin",
                       "SetupDefaultStates.fx.BeginPass 0", "SetupDefaultStates.fx.CommitChanges",
                       "SetupDefaultStates.fx.EndPass", "SetupDefaultStates.fx.End"}),
                  scope.Device().TakeLog());
        capture.ExpectNone();
    }

    TEST(PipelineEffectSystem, TheDebugTextListsEveryEffectsTechnique)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::DebugTextCapture text;
        // The first call runs without a device and the second inside the scope, so block 0 holds
        // the text without device effects and block 1 the text with them.
        g_PipelineEffectSystem.GetDebugText();
        {
            RecordingDeviceScope scope({&g_PipelineEffectSystem}, TechniqueTable());
            capture.TakeAll();
            g_PipelineEffectSystem.GetDebugText();
        }
        ASSERT_EQ(2u, text.Blocks().size());
        for (const auto& block : text.Blocks())
        {
            EXPECT_EQ(Point(10, 100), block.position);
            ASSERT_EQ(size_t(PipelineEffectID::EnumSize), block.lines.size());
            for (const auto& line : block.lines)
            {
                EXPECT_EQ(Color::GetNamedColor(7), line.backgroundColor);
            }
        }
        const auto& without = text.Blocks()[0].lines;
        // Lines follow the order of the ids, so an index here is an effect id: 0 is
        // SetupDefaultStates.fx and 33 is PostProcessFinal.fx. The text colour tells the two
        // states apart, 112 without a technique and 135 with one.
        EXPECT_EQ(std::u16string(u"SetupDefaultStates.fx : No Valid Technique Available"), without[0].text);
        EXPECT_EQ(Color::GetNamedColor(112), without[0].color);
        const auto& with = text.Blocks()[1].lines;
        EXPECT_EQ(std::u16string(u"Prim2D.fx : Technique=RenderWithoutPixelShader"), with[1].text);
        EXPECT_EQ(Color::GetNamedColor(135), with[1].color);
        EXPECT_EQ(std::u16string(u"PostProcessFinal.fx : No Valid Technique Available"), with[33].text);
        capture.ExpectNone();
    }
}
