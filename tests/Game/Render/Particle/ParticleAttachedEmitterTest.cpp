/*
 * Pins down how an affector's list of emitter names becomes one flag per emitter of the same
 * definition. The tests fill a ParticleSimulationDefinition with emitters and affectors, then
 * compare two views of an affector: its names in list order and its flags by emitter index. A
 * rename, whether by SetName or by reading an archive, has to reach both views. Reports raised on
 * the way land in the ReportCapture made at the start of the test and are matched by Expect. A
 * last test covers the archived form of a definition reference.
 */
#include "Game/Render/Particle/ParticleAffectorKinds.h"
#include "Game/Render/Particle/ParticleEmitterKinds.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        // Keeps the list order, so a comparison fails on a reordered list as well as on a wrong
        // name. Narrowing lets the expected values be plain string literals.
        std::vector<std::string> AttachedNames(const ParticleAffector& affector)
        {
            std::vector<std::string> names;
            for (const ParticleAffector::Name& name : affector.GetAttachedEmitterNames())
            {
                names.push_back(Kvar::Test::Narrow(name.Get()));
            }
            return names;
        }

        // Asks for all indexes up to MAX_PARTICLE_EMITTERS, including those with no emitter behind
        // them, so a stray flag past the last emitter fails a comparison too.
        std::vector<bool> Flags(const ParticleAffector& affector)
        {
            std::vector<bool> flags;
            for (int i = 0; i < MAX_PARTICLE_EMITTERS; ++i)
            {
                flags.push_back(affector.IsAttachedToEmitter(i));
            }
            return flags;
        }

        // The length 10 here and in Only must equal MAX_PARTICLE_EMITTERS: vectors of different
        // lengths compare unequal whatever they hold.
        const std::vector<bool> NONE(10, false);

        // Only({0, 2}) gives true, false, true and then seven times false. Indexes must lie in 0
        // to 9, as operator[] does not check them.
        std::vector<bool> Only(std::initializer_list<int> indexes)
        {
            std::vector<bool> flags(10, false);
            for (int i : indexes)
            {
                flags[size_t(i)] = true;
            }
            return flags;
        }
    }

    TEST(ParticleAttachedEmitters, RenamingAnEmitterRenamesItInEveryAffectorInPlace)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleEmitter* smoke = definition.CreateEmitter(ParticleEmitterType::Point);
        ParticleEmitter* sparks = definition.CreateEmitter(ParticleEmitterType::Ring);
        smoke->SetName(u"Smoke");
        sparks->SetName(u"Sparks");
        ParticleAffector* drag = definition.CreateAffector(ParticleAffectorType::Drag);
        ParticleAffector* fade = definition.CreateAffector(ParticleAffectorType::Fade);
        drag->AddAttachedEmitterName(u"Smoke");
        drag->AddAttachedEmitterName(u"Sparks");
        fade->AddAttachedEmitterName(u"Sparks");
        // Flags are indexed by order of creation: Smoke is emitter 0 and Sparks is emitter 1.
        EXPECT_EQ(Only({0, 1}), Flags(*drag));
        EXPECT_EQ(Only({1}), Flags(*fade));

        smoke->SetName(u"Soot");
        // The order of the names, and so of the file, stays.
        EXPECT_EQ((std::vector<std::string>{"Soot", "Sparks"}), AttachedNames(*drag));
        EXPECT_EQ(std::vector<std::string>{"Sparks"}, AttachedNames(*fade));
        // The flags stay as they were because the emitter's name and the affector's entry change
        // together; a stale "Smoke" entry would match no emitter and clear flag 0.
        EXPECT_EQ(Only({0, 1}), Flags(*drag));
        EXPECT_EQ(Only({1}), Flags(*fade));

        sparks->SetName(u"Embers");
        EXPECT_EQ((std::vector<std::string>{"Soot", "Embers"}), AttachedNames(*drag));
        EXPECT_EQ(std::vector<std::string>{"Embers"}, AttachedNames(*fade));
        EXPECT_EQ(Only({1}), Flags(*fade));

        // Renaming to the same name changes nothing.
        sparks->SetName(u"Embers");
        EXPECT_EQ((std::vector<std::string>{"Soot", "Embers"}), AttachedNames(*drag));
    }

    TEST(ParticleAttachedEmitters, ReadingAnEmitterRenamesTheAffectorsOfItsDefinition)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleEmitter* emitter = definition.CreateEmitter(ParticleEmitterType::Sphere);
        ParticleAffector* jitter = definition.CreateAffector(ParticleAffectorType::Jitter);
        // The emitter was given no name here, yet "Sphere" matches it: a new emitter of this type
        // already bears that name.
        jitter->AddAttachedEmitterName(u"Sphere");
        EXPECT_EQ(Only({0}), Flags(*jitter));

        // The emitter's contents as another emitter writes them, named "Shell".
        ParticleEmitter_Sphere source(nullptr);
        // This emitter belongs to no definition, so naming it cannot touch the affector under
        // test.
        source.SetName(u"Shell");
        Kvar::Test::TraceArchive written;
        source.Write(written);
        Kvar::Test::TraceArchive replay(written.GetTrace());
        // Reading replaces the name "Sphere" by "Shell" and must carry the affectors along just as
        // SetName does.
        emitter->Read(replay);

        EXPECT_EQ(std::vector<std::string>{"Shell"}, AttachedNames(*jitter));
        EXPECT_EQ(Only({0}), Flags(*jitter));
    }

    TEST(ParticleAttachedEmitters, FlagsFollowTheEmittersThatExist)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector* inflate = definition.CreateAffector(ParticleAffectorType::LinearInflate);
        inflate->AddAttachedEmitterName(u"Late");
        inflate->AddAttachedEmitterName(u"Twin");
        inflate->AddAttachedEmitterName(u"Nobody");
        // Names that match no emitter are kept in the list and simply set no flag.
        EXPECT_EQ(NONE, Flags(*inflate));

        // An emitter made later is matched by name too; one name matches
        // every emitter that bears it.
        definition.CreateEmitter(ParticleEmitterType::Point)->SetName(u"Twin");
        definition.CreateEmitter(ParticleEmitterType::Point)->SetName(u"Other");
        definition.CreateEmitter(ParticleEmitterType::Point)->SetName(u"Late");
        definition.CreateEmitter(ParticleEmitterType::Ring)->SetName(u"Twin");
        // The emitters are Twin 0, Other 1, Late 2 and Twin 3, so "Late" sets flag 2 and the
        // single entry "Twin" sets both 0 and 3.
        EXPECT_EQ(Only({0, 2, 3}), Flags(*inflate));

        // The result is a position in the name list (Late 0, Twin 1, Nobody 2), not an emitter
        // index. The comparison is case-sensitive, and -1 stands for not found.
        EXPECT_EQ(1, inflate->FindAttachedEmitterName(u"Twin"));
        EXPECT_EQ(-1, inflate->FindAttachedEmitterName(u"twin"));
        inflate->RemoveAttachedEmitterName(1);
        EXPECT_EQ((std::vector<std::string>{"Late", "Nobody"}), AttachedNames(*inflate));
        EXPECT_EQ(Only({2}), Flags(*inflate));
        // Outside the list: nothing happens.
        inflate->RemoveAttachedEmitterName(2);
        inflate->RemoveAttachedEmitterName(-1);
        // With two names left the valid indexes are 0 and 1, so 2 is the nearest index past the
        // end.
        EXPECT_EQ(2, inflate->GetAttachedEmitterNames().Size());

        inflate->AttachAllEmitters(definition.GetEmitters());
        // Emitter 1, "Other", was never attached by name, so its flag shows that the whole emitter
        // list was taken in.
        EXPECT_EQ(Only({0, 1, 2, 3}), Flags(*inflate));
    }

    TEST(ParticleAttachedEmitters, FullListsAndMissingOwnersAreRefused)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector* drag = definition.CreateAffector(ParticleAffectorType::Drag);
        // Equal names are not merged: each call takes a slot of its own, which is how one name
        // fills the list.
        for (int i = 0; i < ParticleAffector::MAX_ATTACHED_EMITTERS; ++i)
        {
            drag->AddAttachedEmitterName(u"Name");
        }
        drag->AddAttachedEmitterName(u"Eleventh");
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(ParticleAffector::MAX_ATTACHED_EMITTERS, drag->GetAttachedEmitterNames().Size());

        // An affector without a definition has no emitters to match against; the name is stored
        // all the same, and the failed check is reported.
        ParticleAffector_Fade loose(nullptr);
        loose.AddAttachedEmitterName(u"Smoke");
        capture.Expect({u"m_def != NULL"});
        EXPECT_EQ(1, loose.GetAttachedEmitterNames().Size());

        // Kinds without a class, and full lists, add nothing.
        EXPECT_EQ(nullptr, definition.CreateEmitter(ParticleEmitterType::MeshSurface));
        EXPECT_EQ(nullptr, definition.CreateAffector(ParticleAffectorType::Exposed_By_Controller));
        // One failed check for the emitter kind and one for the affector kind.
        capture.Expect({u"false", u"false"});
        // The refused MeshSurface request used no slot, so exactly MAX_EMITTERS creations still
        // succeed and the next one raises the single report.
        for (int i = 0; i < ParticleSimulationDefinition::MAX_EMITTERS; ++i)
        {
            definition.CreateEmitter(ParticleEmitterType::Point);
        }
        EXPECT_EQ(nullptr, definition.CreateEmitter(ParticleEmitterType::Point));
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(ParticleSimulationDefinition::MAX_EMITTERS, definition.GetEmitters().Size());
        EXPECT_EQ(1, definition.GetAffectors().Size());
    }

    TEST(ParticleSimulationDefinitionRef, IsItsNameOnOneLine)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinitionRef reference(u"Explosion_Large");
        Kvar::Test::TraceArchive written;
        written.WriteSingleLine(u"particleEffect", reference);
        // Stops the test on a short trace, since the lines below index into it. The middle one of
        // the three entries carries the value.
        ASSERT_EQ(3u, written.GetTrace().size());
        EXPECT_TRUE(written.GetTrace()[1].operation == u"String");
        EXPECT_TRUE(written.GetTrace()[1].label == u"particleEffect");
        EXPECT_TRUE(written.GetTrace()[1].text == u"Explosion_Large");

        ParticleSimulationDefinitionRef read;
        EXPECT_TRUE(read.IsEmpty());
        Kvar::Test::TraceArchive replay(written.GetTrace());
        replay.ReadSingleLine(u"particleEffect", read);
        EXPECT_TRUE(read.GetName() == u"Explosion_Large");
    }
}
