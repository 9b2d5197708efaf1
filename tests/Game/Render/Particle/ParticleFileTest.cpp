/*
 * Checks that particle definitions load from and save to files in both archive forms, with the
 * right values and the right reports. Most tests build a Fixture::File, turn it into bytes, load
 * these through a temporary folder and then look at the definition, at the captured reports, or at
 * the bytes it saves again. The expected bytes come from the fixture's own writer, so a mistake
 * shared by the definition's read and write still shows. ReportCapture is created before the call
 * whose reports a test examines, and taking the reports empties it for the next step.
 */
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Render/Particle/ParticleAffectorKinds.h"
#include "Game/Render/Particle/ParticleEmitterKinds.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include "Game/Render/Particle/ParticleFileFixture.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        namespace Fixture = Kvar::Test::ParticleFixture;
        using namespace std::string_literals;

        // Tests that loop over these make their definition and capture anew for each form, so
        // nothing carries over from text to binary.
        const ArchiveForm FORMS[] = {ArchiveForm::Text, ArchiveForm::Binary};

        const char* FormName(ArchiveForm form)
        {
            return form == ArchiveForm::Text ? "text" : "binary";
        }

        // The bytes of a file as the fixture writes it. The object label has to be
        // "ParticleSimulation", the one the definition looks for when it loads.
        std::string Bytes(const Fixture::File& file, ArchiveForm form)
        {
            Fixture::Writer writer(file);
            return Kvar::Test::WriteArchiveFile(writer, u"ParticleSimulation", form, false);
        }

        // Loads the bytes as "Fixture.particle"; LoadFromFile's answer.
        bool Load(const std::string& bytes, ParticleSimulationDefinition& definition)
        {
            // Each load gets its own folder and archive system. Locals are destroyed in reverse
            // order, so the archive system is gone before the folder it read from.
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("Fixture.particle", bytes);
            FileArchiveSystem archives;
            const bool isWhole =
                ParticleSimulationDefinition::LoadFromFile(archives, folder.Path("Fixture.particle").c_str(), definition);
            // Checked for every load, also the ones that fail: a read that stops early must still
            // close its archive.
            EXPECT_EQ(0, archives.GetArchiveCount());
            return isWhole;
        }

        // The bytes are read back from the file after SaveToFile has returned, so they are what
        // really reached the disk. Callers compare them with Bytes of the expected fixture.
        std::string Save(ParticleSimulationDefinition& definition, ArchiveForm form)
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            EXPECT_TRUE(
                ParticleSimulationDefinition::SaveToFile(archives, folder.Path("Out.particle").c_str(), form, definition));
            EXPECT_EQ(0, archives.GetArchiveCount());
            return folder.ReadBytes("Out.particle");
        }

        // Expects exactly these report texts, in order, since the last take.
        void ExpectReports(Kvar::Test::ReportCapture& capture, const std::vector<std::u16string>& expected)
        {
            const std::vector<std::u16string> texts = capture.TakeWhats();
            EXPECT_EQ(expected.size(), texts.size());
            // Runs to the end of the longer list and fills the shorter one with "(none)". If one
            // report is expected and two arrive, the second round compares "(none)" with the extra
            // text, so the failure message shows it.
            for (size_t i = 0; i < expected.size() || i < texts.size(); ++i)
            {
                // Narrowed so that a mismatch prints as readable text.
                EXPECT_EQ(Kvar::Test::Narrow(i < expected.size() ? expected[i] : u"(none)"),
                          Kvar::Test::Narrow(i < texts.size() ? texts[i] : u"(none)"))
                    << "report " << i;
            }
        }

        // Lets the tests pass the plain character pointers that Get and c_str return.
        std::string Narrow(const char16_t* text)
        {
            return Kvar::Test::Narrow(text);
        }
    }

    // Compares a definition filled only by its create functions with the default column of the
    // tables. A changed default, a renamed key, a moved key or a changed enum order all show up as
    // different bytes.
    TEST(ParticleFile, EveryKindWritesItsKeysInOrderWithTheirDefaults)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        // Stops before MeshSurface, which has no class to create. Creation follows the enum, the
        // fixture follows its table, and the bytes agree only if both have the same order.
        for (int kind = 0; kind < ParticleEmitterType::MeshSurface; ++kind)
        {
            ASSERT_NE(nullptr, definition.CreateEmitter(ParticleEmitterType::Enum(kind)));
        }
        // Exposed_By_Controller ends the kinds that can be created, in the same way as MeshSurface
        // does for emitters.
        for (int kind = 0; kind < ParticleAffectorType::Exposed_By_Controller; ++kind)
        {
            ASSERT_NE(nullptr, definition.CreateAffector(ParticleAffectorType::Enum(kind)));
        }
        const Fixture::File expected = Fixture::EveryKind(false);
        for (ArchiveForm form : FORMS)
        {
            EXPECT_EQ(Bytes(expected, form), Save(definition, form)) << FormName(form);
        }
    }

    // Each form is loaded and then saved in both forms. Saving as the other form matters: it shows
    // that the values in memory are equal, not just that a form can repeat its own bytes.
    TEST(ParticleFile, EveryKeyKeepsItsValueThroughBothForms)
    {
        Kvar::Test::ReportCapture capture;
        const Fixture::File sample = Fixture::EveryKind(true);
        const std::string text = Bytes(sample, ArchiveForm::Text);
        const std::string binary = Bytes(sample, ArchiveForm::Binary);

        ParticleSimulationDefinition fromText;
        ASSERT_TRUE(Load(text, fromText));
        EXPECT_EQ(text, Save(fromText, ArchiveForm::Text));
        // Equal only if the text form lost no precision, which is why the samples are values that
        // text can hold exactly.
        EXPECT_EQ(binary, Save(fromText, ArchiveForm::Binary));

        ParticleSimulationDefinition fromBinary;
        ASSERT_TRUE(Load(binary, fromBinary));
        EXPECT_EQ(text, Save(fromBinary, ArchiveForm::Text));
        EXPECT_EQ(binary, Save(fromBinary, ArchiveForm::Binary));

        // Both directions make the same calls, and re-reading gives the same
        // bytes and checksums.
        Kvar::Test::ExpectArchiveRoundTrip(fromBinary, u"ParticleSimulation");
    }

    // A round trip stays equal when a key is read into the wrong member and written back from that
    // same member. Looking at the members directly finds such a swap, since the samples of paired
    // keys differ.
    TEST(ParticleFile, ValuesLandInTheSettingsTheirKeysName)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ASSERT_TRUE(Load(Bytes(Fixture::EveryKind(true), ArchiveForm::Binary), definition));

        EXPECT_TRUE(definition.m_HasInfiniteLifeTime);
        EXPECT_EQ(7.5f, definition.m_TotalLifeTime);
        EXPECT_EQ(2.25f, definition.m_Length);
        // The sizes are asserted first because the indexes below are used without further checks.
        ASSERT_EQ(3, definition.GetEmitters().Size());
        ASSERT_EQ(11, definition.GetAffectors().Size());

        // The cast is to a reference, so an emitter of another kind at this index throws and fails
        // the test. The indexes are those of the fixture's table.
        const auto& point = dynamic_cast<const ParticleEmitter_Point&>(*definition.GetEmitters()[0]);
        EXPECT_TRUE(point.GetName() == u"MyPoint");
        EXPECT_EQ(10.0f, point.m_ParticleMinStartLinearSpeed);
        EXPECT_EQ(20.0f, point.m_ParticleMaxStartLinearSpeed);
        EXPECT_EQ(0.125f, point.m_ParticleMinStartRotation);
        EXPECT_EQ(0.625f, point.m_ParticleMaxStartRotation);
        EXPECT_EQ(40u, point.m_MaxEmitCount);
        // Stored as the string "Particle_Additive.fx" and turned into an enum value on reading,
        // like the spawn type on the next line.
        EXPECT_EQ(PipelineEffectID::PARTICLE_ADDITIVE, point.m_PipelineEffectID);
        EXPECT_EQ(TextureAnimationSpawnType::SequentialFrames, point.m_TextureAnimationSpawnType);
        EXPECT_TRUE(point.m_TextureNames[0] == u"Spark");
        EXPECT_TRUE(point.m_TextureNames[1] == u"Glow");
        EXPECT_EQ(3, point.GetBillboardAnchor());
        // The rectangle is not in the file. It has to follow from the anchor that was read, so
        // this fails if the anchor is stored without updating it.
        EXPECT_EQ(Billboard::GetAnchorRect(3), point.GetAnchorRect());
        EXPECT_EQ(ParticleFacing::Orientation, point.m_ParticleFacing);
        EXPECT_EQ(1, point.m_MeshParticleRotationAxisType);
        EXPECT_EQ(2, point.m_RotationDirectionType);
        EXPECT_EQ(0.5f, point.m_AngleVariance);

        const auto& sphere = dynamic_cast<const ParticleEmitter_Sphere&>(*definition.GetEmitters()[1]);
        EXPECT_EQ(12.0f, sphere.m_SphereRadiusXMax);
        EXPECT_EQ(8.0f, sphere.m_SphereRadiusXMin);
        EXPECT_EQ(0.25f, sphere.m_SpawnAngleLatitudinalStart);
        EXPECT_EQ(3.0f, sphere.m_SpawnAngleLongitudinalStop);

        const auto& ring = dynamic_cast<const ParticleEmitter_Ring&>(*definition.GetEmitters()[2]);
        EXPECT_EQ(4.0f, ring.m_RingRadiusXMin);
        EXPECT_EQ(16.0f, ring.m_RingRadiusXMax);
        EXPECT_EQ(-3.0f, ring.m_MinSpawnHeight);
        EXPECT_EQ(3.0f, ring.m_MaxSpawnHeight);
        EXPECT_EQ(7u, ring.m_NonRandomSpawnLoopEmittedParticleCount);

        const auto& oscillator =
            dynamic_cast<const ParticleAffector_ColorOscillator&>(*definition.GetAffectors()[0]);
        EXPECT_TRUE(oscillator.GetName() == u"MyColorOscillator");
        EXPECT_EQ(Color::FromPacked(0xff102030u), oscillator.m_StartColor);
        EXPECT_EQ(Color::FromPacked(0x40a0b0c0u), oscillator.m_EndColor);
        EXPECT_EQ(0.75f, oscillator.m_EndAlpha);
        // Index 9 in the table order of the affectors. Its axis and origin are both vectors with
        // different samples, so mixing them up would show.
        const auto& rotate = dynamic_cast<const ParticleAffector_RotateAboutAxis&>(*definition.GetAffectors()[9]);
        EXPECT_EQ(Vector3(0.0f, 0.0f, 1.0f), rotate.m_AxisOfRotation);
        EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), rotate.m_AxisOrigin);
        // Thresholds are shared affector keys, checked here on one affector as a stand for the
        // common part.
        EXPECT_EQ(0.75f, oscillator.m_YoungParticleAffectThreshold);
        EXPECT_EQ(1.25f, oscillator.m_OldParticleAffectThreshold);

        // Every affector names the Point and the Ring emitter, which come
        // before it in the file.
        for (const ParticleAffector* affector : definition.GetAffectors())
        {
            // The attached names MyPoint and MyRing resolve to the emitter indexes 0 and 2. Index
            // 1 is MySphere, which is not named, and 3 lies past the three emitters and must
            // simply give false.
            EXPECT_TRUE(affector->IsAttachedToEmitter(0));
            EXPECT_FALSE(affector->IsAttachedToEmitter(1));
            EXPECT_TRUE(affector->IsAttachedToEmitter(2));
            EXPECT_FALSE(affector->IsAttachedToEmitter(3));
        }
    }

    // Follows an absent key through both directions: it is reported, read as -1, and written back
    // as a key that is there again.
    TEST(ParticleFile, AbsentNumberKeysReadAsMinusOneAndAreWrittenSo)
    {
        struct Case
        {
            const char16_t* key;
            // A pointer to member, so one loop can check a different setting in each row.
            int ParticleEmitter::*member;
            // Reports expected before the one about the key. They are empty in all rows, which
            // makes the test insist on exactly one report.
            std::vector<std::u16string> extraReports;
        };
        const Case cases[] = {
            // An absent facing is said as the missing key alone.
            {u"ParticleFacing", &ParticleEmitter::m_ParticleFacing, {}},
            {u"MeshParticleRotationAxisType", &ParticleEmitter::m_MeshParticleRotationAxisType, {}},
            {u"RotationDirectionType", &ParticleEmitter::m_RotationDirectionType, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Kvar::Test::Narrow(c.key));
            Kvar::Test::ReportCapture capture;
            // Uses the text form only. The binary form holds no labels, so taking a value out
            // there would shift everything after it instead of leaving a key absent.
            Fixture::File file = Fixture::EveryKind(true);
            file.emitters[1].Remove(c.key);
            ParticleSimulationDefinition definition;
            // A missing key is reported but is no failed read.
            EXPECT_TRUE(Load(Bytes(file, ArchiveForm::Text), definition));
            // The missing key is said once the next key reads its line: after
            // what the record checks of the value it kept.
            std::vector<std::u16string> texts = capture.TakeTexts();
            // Asserted, because texts.back() on an empty list would be undefined.
            ASSERT_EQ(1 + c.extraReports.size(), texts.size());
            // The label is matched with its line breaks on both sides, so a longer key that merely
            // contains this one does not count.
            EXPECT_NE(std::u16string::npos, texts.back().find(u"\nLabel: "s + c.key + u"\n"));
            for (size_t i = 0; i < c.extraReports.size(); ++i)
            {
                EXPECT_EQ(c.extraReports[i], texts[i]);
            }
            EXPECT_EQ(-1, definition.GetEmitters()[1]->*c.member);
            // The other emitters keep their values.
            EXPECT_NE(-1, definition.GetEmitters()[0]->*c.member);

            Fixture::File expected = Fixture::EveryKind(true);
            // The setting is a signed -1 but is written as an unsigned int, which makes it
            // 0xFFFFFFFF. The key stands at its usual place in the expected file, since only the
            // loaded file lacked it.
            expected.emitters[1][c.key] = 0xFFFFFFFFu;
            EXPECT_EQ(Bytes(expected, ArchiveForm::Text), Save(definition, ArchiveForm::Text));
        }
    }

    // The anchor has a test of its own because a rectangle is derived from it. With -1 there is no
    // anchor to look up, and the rectangle must equal a default one.
    TEST(ParticleFile, AnAbsentBillboardAnchorIsMinusOneWithAnEmptyRectangle)
    {
        Kvar::Test::ReportCapture capture;
        Fixture::File file = Fixture::EveryKind(false);
        file.emitters[0].Remove(u"BillboardAnchor");
        ParticleSimulationDefinition definition;
        EXPECT_TRUE(Load(Bytes(file, ArchiveForm::Text), definition));
        std::vector<std::u16string> texts = capture.TakeTexts();
        // Said as the missing key alone.
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::u16string::npos, texts[0].find(u"\nLabel: BillboardAnchor\n"));
        const ParticleEmitter& emitter = *definition.GetEmitters()[0];
        EXPECT_EQ(-1, emitter.GetBillboardAnchor());
        EXPECT_EQ(BillboardAnchorRect(), emitter.GetAnchorRect());
        // The other emitters have the centre anchor of the file.
        EXPECT_EQ(Billboard::GetAnchorRect(BillboardAnchor::Center), definition.GetEmitters()[1]->GetAnchorRect());
    }

    // A speed key that is missing keeps its default, which may cross the
    // other end of its range: that is the missing key, said alone.
    TEST(ParticleFile, AMissingSpeedKeyIsNoCrossedRange)
    {
        // One end of a speed range is taken out and the other set so that the default of 0 crosses
        // it.
        struct Case
        {
            const char16_t* missing;
            const char16_t* other;
            float otherValue;
        };
        const Case cases[] = {
            // The minimum 10 stays; the maximum falls back to 0.
            {u"ParticleMaxStartLinearSpeed", u"ParticleMinStartLinearSpeed", 10.0f},
            // The minimum falls back to 0, above the maximum.
            {u"ParticleMinStartAngularSpeed", u"ParticleMaxStartAngularSpeed", -1.5f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Kvar::Test::Narrow(c.missing));
            Kvar::Test::ReportCapture capture;
            // Starts from the defaults, where both ends of each speed range are 0, so only the
            // value set below makes the range cross.
            Fixture::File file = Fixture::EveryKind(false);
            file.emitters[0].Remove(c.missing);
            // In the first row the definition ends up with a minimum of 10 and a maximum of 0. In
            // the second the minimum is 0 and the maximum -1.5.
            file.emitters[0][c.other] = c.otherValue;
            ParticleSimulationDefinition definition;
            EXPECT_TRUE(Load(Bytes(file, ArchiveForm::Text), definition));
            const std::vector<std::u16string> texts = capture.TakeTexts();
            // Exactly one report: a second one about the crossed range would fail here.
            ASSERT_EQ(1u, texts.size());
            EXPECT_NE(std::u16string::npos, texts[0].find(u"missing Label"));
            EXPECT_NE(std::u16string::npos, texts[0].find(u"\nLabel: "s + c.missing + u"\n"));
        }
    }

    // Whatever number of names a file has, up to two, the definition saves two. The unfilled
    // places are written as empty strings.
    TEST(ParticleFile, TexturesAreAlwaysWrittenAsTwo)
    {
        struct Case
        {
            std::vector<std::u16string> stored;
            std::vector<std::u16string> written;
        };
        const Case cases[] = {
            {{}, {u"", u""}},
            {{u"Spark"}, {u"Spark", u""}},
            {{u"Spark", u"Glow"}, {u"Spark", u"Glow"}},
        };
        for (const Case& c : cases)
        {
            for (ArchiveForm form : FORMS)
            {
                SCOPED_TRACE(FormName(form));
                Kvar::Test::ReportCapture capture;
                Fixture::File file = Fixture::EveryKind(true);
                file.emitters[2][u"numTextures"] = Fixture::Names{u"textureName", c.stored};
                ParticleSimulationDefinition definition;
                // Fewer names lose nothing: reported, not failed.
                EXPECT_TRUE(Load(Bytes(file, form), definition));
                // A full list must not be reported. For the others the text begins with the stored
                // count, so an empty list gives "0 names where the list holds 2".
                if (c.stored.size() != 2)
                {
                    capture.ExpectWhat({Platform::ToUtf16(std::to_string(c.stored.size()).c_str()) +
                                        u" names where the list holds 2: the others keep their names.\n"});
                }
                // The expected file differs from the loaded one only in its texture names, so this
                // also shows that a short list does not disturb the keys after it.
                Fixture::File expected = Fixture::EveryKind(true);
                expected.emitters[2][u"numTextures"] = Fixture::Names{u"textureName", c.written};
                EXPECT_EQ(Bytes(expected, form), Save(definition, form));
            }
        }
    }

    // Every fault of a particle file fails its read; the definition then
    // holds no empty entry and nothing past its storage, and what it read
    // before the fault stays in step with the file.
    TEST(ParticleFile, FaultsFailTheRead)
    {
        // Runs every row of the fault table in both forms. The reports must be the same text in
        // each, so a message that mentions a line or a label would not fit in the table.
        for (const Fixture::Fault& fault : Fixture::Faults())
        {
            for (ArchiveForm form : FORMS)
            {
                SCOPED_TRACE(std::string(fault.name) + ", " + FormName(form));
                Kvar::Test::ReportCapture capture;
                ParticleSimulationDefinition definition;
                // MakeFile's temporary lives until the end of this statement, long enough for the
                // writer that only refers to it.
                EXPECT_FALSE(Load(Bytes(fault.MakeFile(), form), definition));
                ExpectReports(capture, fault.reports);
                ASSERT_EQ(fault.emitters, definition.GetEmitters().Size());
                ASSERT_EQ(fault.affectors, definition.GetAffectors().Size());
                for (const ParticleEmitter* emitter : definition.GetEmitters())
                {
                    EXPECT_NE(nullptr, emitter);
                }
                for (const ParticleAffector* affector : definition.GetAffectors())
                {
                    // Asserted rather than expected, since the next line goes through the pointer.
                    ASSERT_NE(nullptr, affector);
                    // Holds for every fault, but matters for the row with eleven attached names,
                    // where the surplus one must not be stored.
                    EXPECT_LE(affector->GetAttachedEmitterNames().Size(), ParticleAffector::MAX_ATTACHED_EMITTERS);
                }
                // "length" is the last value of the file and 2.25 in the samples. A read that
                // stopped at a bad kind never gets there and leaves the initial 0.
                EXPECT_EQ(fault.isInStep ? 2.25f : 0.0f, definition.m_Length);
            }
        }
    }

    TEST(ParticleFile, AHostileCountReadsNothing)
    {
        for (ArchiveForm form : FORMS)
        {
            SCOPED_TRACE(FormName(form));
            Kvar::Test::ReportCapture capture;
            // A single emitter makes the count 1, the value both replacements below start from.
            Fixture::File file;
            file.emitters.push_back(Fixture::Emitter(u"Point", false));
            std::string bytes = Bytes(file, form);
            // The count 1 becomes 1000000: as text "NumEmitters 1000000", as
            // binary the little-endian word after the header and two values.
            if (form == ArchiveForm::Text)
            {
                // "NumEmitters 1" is 13 characters long, so exactly the label and its digit are
                // replaced and the line break after them stays.
                bytes.replace(bytes.find("NumEmitters 1"), 13, "NumEmitters 1000000");
            }
            else
            {
                // The offset is 4 bytes of header, 1 for the bool and 4 for the float, so the
                // count starts at byte 9. 1000000 is 0x000F4240, stored as 40 42 0F 00. The length
                // 4 must be given, since a string made from the literal alone would stop before
                // the zero byte.
                bytes.replace(4 + 1 + 4, 4, std::string("\x40\x42\x0f\x00", 4));
            }
            ParticleSimulationDefinition definition;
            EXPECT_FALSE(Load(bytes, definition));
            capture.ExpectWhat({u"Invalid count 'NumEmitters' = 1000000: negative, or more items than the rest of the "
                            u"input can hold.\n"});
            // Not even the one emitter that is really in the file is read: the count is refused
            // before any emitter is made.
            EXPECT_EQ(0, definition.GetEmitters().Size());
        }
    }

    // Two ways of having nothing to read, one after the other on the same definition: no file at
    // all, and a file whose only object is something else.
    TEST(ParticleFile, MissingFileOrObjectIsNoDefinition)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        FileArchiveSystem archives;
        ParticleSimulationDefinition definition;
        EXPECT_FALSE(ParticleSimulationDefinition::LoadFromFile(archives, folder.Path("Nowhere.particle").c_str(),
                                                                definition));
        // Asks only for at least one report, whatever its wording. Taking them here also clears
        // the capture, so the later check sees the second load alone.
        EXPECT_LE(1u, capture.TakeWhats().size());
        // Left as it was, name included.
        EXPECT_TRUE(definition.GetName().IsEmpty());
        // Still the initial value of a new definition.
        EXPECT_EQ(10.0f, definition.m_TotalLifeTime);

        // A text file whose object has another label is no particle file.
        folder.WriteBytes("Other.particle", "\xEF\xBB\xBFTXT\r\nMeshData\r\n\tHasInfiniteLifeTime TRUE\r\n");
        EXPECT_FALSE(ParticleSimulationDefinition::LoadFromFile(archives, folder.Path("Other.particle").c_str(),
                                                                definition));
        // Said once, as a line no key read, at the first line of the other object.
        const std::vector<std::u16string> texts = capture.TakeTexts();
        ASSERT_EQ(1u, texts.size());
        // A position of 0 means the text has to begin with these words, not just contain them.
        EXPECT_EQ(0u, texts[0].find(u"Text FileArchive line never read")) << Narrow(texts[0].c_str());
        EXPECT_NE(std::u16string::npos, texts[0].find(u"\nLabel: ParticleSimulation\nLine Number:2\n"))
            << Narrow(texts[0].c_str());
        // The file does say TRUE for this key, but inside the other object, so it must not reach
        // the definition.
        EXPECT_FALSE(definition.m_HasInfiniteLifeTime);
        EXPECT_EQ(0, archives.GetArchiveCount());
    }

    // The name changes with both loading and saving, and it is always that of the file last used.
    TEST(ParticleFile, TheNameIsTheFileNameWithoutFolderAndExtension)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // The name has two dots on purpose: only the last part is an extension, so "Big.Boom" must
        // remain. The file holds no emitters or affectors, which is valid.
        folder.WriteBytes("Effects/Big.Boom.particle", Bytes(Fixture::File(), ArchiveForm::Binary));
        const std::u16string path = folder.Path("Effects/Big.Boom.particle");
        FileArchiveSystem archives;
        ParticleSimulationDefinition definition;
        ASSERT_TRUE(ParticleSimulationDefinition::LoadFromFile(archives, path.c_str(), definition));
        EXPECT_EQ("Big.Boom", Narrow(definition.GetName().Get()));
        // The path, unlike the name, keeps its folder and extension.
        EXPECT_EQ(Kvar::Test::Narrow(path), Narrow(definition.GetFilePath().Get()));

        // Through the archive system of g_Core, as the tool saves.
        ASSERT_TRUE(ParticleSimulationDefinition::SaveToFile(folder.Path("Copy").c_str(), ArchiveForm::Text, definition));
        // A file name without an extension is used whole.
        EXPECT_EQ("Copy", Narrow(definition.GetName().Get()));
        // The shared archive system must be left without open archives too, as other tests use the
        // same one.
        EXPECT_EQ(0, g_Core.GetFileArchiveSystem()->GetArchiveCount());
    }

    // An odd life time is reported but neither corrected nor a failed read, so a file keeps its
    // value when it is saved again.
    TEST(ParticleFile, LifeTimesAreCheckedButKept)
    {
        struct Case
        {
            bool isInfinite;
            float totalLifeTime;
            std::vector<std::u16string> reports;
        };
        // Said with where the value stands, when the file closes.
        const std::u16string NOT_ABOVE_0 =
            u"Particle simulation life time not above 0 for a simulation that does not live forever (kept as read).\n";
        const std::u16string BELOW_0 = u"Particle simulation life time below 0 (kept as read).\n";
        // Zero is fine for a simulation that lives forever and reported for one that does not. A
        // negative value is reported in both cases, and in the last row it gives only the text for
        // below 0, although it is not above 0 either.
        const Case cases[] = {
            {false, 2.0f, {}},
            {true, 0.0f, {}},
            {false, 0.0f, {NOT_ABOVE_0}},
            {true, -1.0f, {BELOW_0}},
            {false, -1.0f, {BELOW_0}},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            Fixture::File file;
            file.hasInfiniteLifeTime = c.isInfinite;
            file.totalLifeTime = c.totalLifeTime;
            ParticleSimulationDefinition definition;
            EXPECT_TRUE(Load(Bytes(file, ArchiveForm::Binary), definition));
            ExpectReports(capture, c.reports);
            EXPECT_EQ(c.isInfinite, definition.m_HasInfiniteLifeTime);
            EXPECT_EQ(c.totalLifeTime, definition.m_TotalLifeTime);
        }
    }

    // Loading does not clear a definition. The second file is added to what the first left there,
    // up to the limits of the storage.
    TEST(ParticleFile, ReadingIntoAFilledDefinitionIsReportedAndKeepsItsStorage)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ASSERT_TRUE(Load(Bytes(Fixture::EveryKind(true), ArchiveForm::Binary), definition));
        Fixture::File more = Fixture::EveryKind(true);
        // Five sample Rings are appended to the three emitters. With the 3 already loaded that
        // makes 3 + 8 = 11, the number the report names, although neither file exceeds the limit
        // of 10 by itself.
        more.emitters.resize(8, Fixture::Emitter(u"Ring", true));
        EXPECT_FALSE(Load(Bytes(more, ArchiveForm::Binary), definition));
        // The affectors that do not fit either fail the read too, quietly:
        // only the file's first failure is said.
        capture.ExpectWhat({u"m_Emitters.Size() == 0",
                            u"NumEmitters exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger "
                            u"number is needed bug a programmer!\n",
                            u"m_Affectors.Size() == 0"});
        // Seven of the eight new emitters fit next to the first three.
        EXPECT_EQ(10, definition.GetEmitters().Size());
        // The second file brings 11 more affectors to the 11 already held; four of them fit and
        // the other seven are left out.
        EXPECT_EQ(15, definition.GetAffectors().Size());
    }
}
