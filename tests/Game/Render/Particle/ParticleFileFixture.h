/*
 * Turns tables of keys into archive calls, so tests can compare a particle definition's files with
 * bytes the definition had no part in making. MakeBlock copies the defaults or the samples of a
 * kind into a Block, EveryKind gathers the blocks into a File, and Writer and BlockWriter walk
 * that data and call the Archive. Blocks and files are plain copies that a test may edit, while
 * the writers only refer to them and must not outlive them. Table order matters twice: it is the
 * key order in the file, and it fixes the indexes by which tests and faults pick a block.
 */
#pragma once
// Particle files written from a table of kinds and keys, independently of
// the code under test: every emitter and affector kind with its keys in file
// order, each key with its default and a sample value that differs from it.
// A File lists emitter and affector blocks (a kind name and its keys); its
// Writer writes it in either form, so a test can change any key, count or
// kind name, or drop a key, before the file is made.
//
// Sample values are exact in the text form (floats with few binary digits,
// colours from packed values), so a sample file reads and writes back to the
// same bytes in both forms.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace Kvar::Test::ParticleFixture
{
    using namespace std::string_literals;

    // A count key's names: the count is their number.
    struct Names
    {
        // The label repeated before each name, such as "textureName"; the count itself goes under
        // the label of the key that holds this value.
        std::u16string itemKey;
        std::vector<std::u16string> names;
    };

    using Value = std::variant<bool, float, unsigned int, std::u16string, Color, Vector3, Matrix33, Names>;

    // One row of a table. Default and sample must hold the same alternative of Value, because the
    // alternative, not the key, decides which archive call writes it.
    struct Key
    {
        std::u16string key;
        // The suffixes in the tables pick the alternative: 1.0f is a float, 1u an unsigned int,
        // u""s a string. Under older variant rules a bare literal without the s is a pointer and
        // would become a bool.
        Value defaultValue;
        Value sample;
    };

    // The keys a kind adds to those all emitters or all affectors share. MakeBlock puts the shared
    // ones first.
    struct KindKeys
    {
        std::u16string type;
        std::vector<Key> keys;
    };

    // A key with the one value chosen for it. Unlike a table row it belongs to a single block, so
    // changing it leaves the tables and other blocks alone.
    struct Field
    {
        std::u16string key;
        Value value;
    };

    // One "EmitterContents" or "AffectorContents" object and the kind name before it.
    struct Block
    {
        // Kept apart from the fields, so a fault can rename the kind and leave the contents of the
        // old kind behind it.
        std::u16string type;
        std::vector<Field> fields;

        // Finds the key by a linear search and gives its value to read or replace. Assigning may
        // also change the alternative, and with it the archive call. It never adds a key: a
        // misspelled one fails the test instead of slipping an extra field into the file.
        Value& operator[](const std::u16string& key)
        {
            for (Field& field : fields)
            {
                if (field.key == key)
                {
                    return field.value;
                }
            }
            ADD_FAILURE() << "no key in the block";
            // Static because a reference to it is returned. It lets the caller's assignment land
            // somewhere after the failure is recorded, and it is shared by all blocks, so its
            // value means nothing.
            static Value none;
            return none;
        }

        // Takes the label and its value out together, so the next key directly follows the
        // previous one. Unlike operator[], a key that is not there is no test failure; the block
        // just stays as it was.
        void Remove(const std::u16string& key)
        {
            std::erase_if(fields, [&](const Field& field) { return field.key == key; });
        }
    };

    // The whole content of a particle file. The counts are not stored: the writer takes them from
    // the sizes of the two lists, so adding a block also raises the count in the file.
    struct File
    {
        // These initial values are those of a newly made definition. The test of the defaults
        // compares such a definition's file with one built from them, so they have to change
        // together.
        bool hasInfiniteLifeTime = false;
        float totalLifeTime = 10.0f;
        std::vector<Block> emitters;
        std::vector<Block> affectors;
        float length = 0.0f;
    };

    // A quarter turn about the Y axis. It is not symmetric, so a read that swapped rows and
    // columns would give other bytes when written back. Its elements are 0, 1 and -1, which text
    // holds exactly.
    inline const Matrix33 SAMPLE_ORIENTATION(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);

    // "Name" is the kind's name by default; the sample is "My" and the kind's name.
    inline const std::vector<Key>& EmitterBaseKeys()
    {
        // Each sample minimum lies below its maximum, for instance 10 and 20 for the linear speed.
        // The samples have to read without a report, since the fault tests expect the reports of
        // the fault and no others. The two empty names are placeholders that MakeBlock replaces.
        static const std::vector<Key> keys = {
            {u"Name", u""s, u""s},
            {u"Enabled", true, false},
            {u"EmitRate", 1.0f, 2.5f},
            {u"HasInfiniteEmitCount", true, false},
            {u"MaxEmitCount", 1u, 40u},
            {u"hasEmitIntervals", false, true},
            {u"emitIntervalRunDuration", 0.0f, 0.75f},
            {u"emitIntervalWaitDuration", 0.0f, 1.25f},
            {u"ParticleLifeTime", 3.0f, 4.5f},
            {u"ParticleMinStartLinearSpeed", 0.0f, 10.0f},
            {u"ParticleMaxStartLinearSpeed", 0.0f, 20.0f},
            {u"ParticleMinStartAngularSpeed", 0.0f, -1.5f},
            {u"ParticleMaxStartAngularSpeed", 0.0f, 1.5f},
            {u"ParticleMinStartRotation", 0.0f, 0.125f},
            {u"ParticleMaxStartRotation", 0.0f, 0.625f},
            {u"ParticleStartMass", 1.0f, 2.0f},
            {u"ParticleStartColor", Color(1.0f, 1.0f, 1.0f, 1.0f), Color::FromPacked(0x80336699u)},
            {u"ParticleWidth", 1.0f, 3.5f},
            {u"ParticleHeight", 1.0f, 5.5f},
            {u"MeshName", u""s, u"Debris"s},
            {u"Position", Vector3(), Vector3(1.5f, -2.0f, 300.0f)},
            {u"Orientation", Matrix33(), SAMPLE_ORIENTATION},
            {u"RotateAboutForward", 0.0f, 0.5f},
            {u"RotateAboutUp", 0.0f, 0.25f},
            {u"RotateAboutCross", 0.0f, -0.5f},
            {u"StartTime", 0.0f, 1.75f},
            {u"HasInfiniteLifeTime", true, false},
            {u"TotalLifeTime", 0.0f, 6.0f},
            {u"BillboardAnchor", 0u, 3u},
            {u"ParticleFacing", 0u, 2u},
            {u"PipelineEffectID", u"Invalid"s, u"Particle_Additive.fx"s},
            {u"AreParticlesAttached", true, false},
            {u"numTextures", Names{u"textureName", {u"", u""}}, Names{u"textureName", {u"Spark", u"Glow"}}},
            {u"textureAnimationName", u""s, u"Flicker"s},
            {u"textureAnimationSpawnType", u"RandomFrames"s, u"SequentialFrames"s},
            {u"textureAnimationOnParticleFPS", 0.0f, 12.0f},
            {u"ParticlesRotate", false, true},
            {u"MeshParticleRotationAxisType", 0u, 1u},
            {u"MeshParticleRotationAxis", Vector3(0.0f, 0.1f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)},
            {u"RotationDirectionType", 0u, 2u},
        };
        return keys;
    }

    inline const std::vector<KindKeys>& EmitterKinds()
    {
        // The order must follow ParticleEmitterType up to MeshSurface, because the test of the
        // defaults creates emitters by enum value and compares bytes. It also gives the indexes
        // used elsewhere: Point is 0, Sphere 1 and Ring 2.
        static const std::vector<KindKeys> kinds = {
            {u"Point", {{u"AngleVariance", 3.1415927f, 0.5f}}},
            {u"Sphere",
             {
                 {u"SphereRadiusXMax", 10.0f, 12.0f},
                 {u"SphereRadiusXMin", 10.0f, 8.0f},
                 {u"SphereRadiusYMax", 10.0f, 13.0f},
                 {u"SphereRadiusYMin", 10.0f, 7.0f},
                 {u"SphereRadiusZMax", 10.0f, 14.0f},
                 {u"SphereRadiusZMin", 10.0f, 6.0f},
                 {u"ParticleMaxStartSpeedAzimuthalTangential", 0.0f, 2.25f},
                 {u"ParticleMaxStartSpeedPolarTangential", 0.0f, 3.25f},
                 {u"ScaleStartSpeedsByRadius", false, true},
                 {u"SpawnAngleLatitudinalStart", 0.0f, 0.25f},
                 {u"SpawnAngleLatitudinalStop", 3.1415927f, 1.5f},
                 {u"SpawnAngleLongitudinalStart", 0.0f, 0.5f},
                 {u"SpawnAngleLongitudinalStop", 6.2831855f, 3.0f},
             }},
            {u"Ring",
             {
                 {u"RingRadiusXMin", 10.0f, 4.0f},
                 {u"RingRadiusXMax", 10.0f, 16.0f},
                 {u"RingRadiusYMin", 10.0f, 5.0f},
                 {u"RingRadiusYMax", 10.0f, 15.0f},
                 {u"ParticleMaxStartSpeedTangential", 0.0f, 1.75f},
                 {u"ParticleMaxStartSpeedRingNormal", 0.0f, 2.75f},
                 {u"ScaleStartSpeedsByRadius", false, true},
                 {u"SpawnAngleStart", 0.0f, 0.75f},
                 {u"SpawnAngleStop", 6.2831855f, 2.5f},
                 {u"minSpawnHeight", 0.0f, -3.0f},
                 {u"maxSpawnHeight", 0.0f, 3.0f},
                 {u"spawnDirectionIsParallelToPlane", true, false},
                 {u"isSpawnAngleRandom", true, false},
                 {u"nonRandomSpawnLoopEmittedParticleCount", 0u, 7u},
             }},
        };
        return kinds;
    }

    // The sample affectors act on the sample Point and Ring emitters.
    inline const std::vector<Key>& AffectorBaseKeys()
    {
        // The sample names MyPoint and MyRing exist because MakeBlock names sample emitters "My"
        // and their kind; rename one there and these attachments point at nothing. The default
        // list is empty, so only a count of 0 is written for it.
        static const std::vector<Key> keys = {
            {u"Name", u""s, u""s},
            {u"Enabled", true, false},
            {u"StartTime", 0.0f, 0.5f},
            {u"HasInfiniteLifeTime", true, false},
            {u"TotalLifeTime", 0.0f, 2.5f},
            {u"UseYoungParticleAffectThreshold", false, true},
            {u"YoungParticleAffectThreshold", 0.0f, 0.75f},
            {u"UseOldParticleAffectThreshold", false, true},
            {u"OldParticleAffectThreshold", 0.0f, 1.25f},
            {u"AffectAttachedParticles", true, false},
            {u"numAttachedEmitters", Names{u"attachedEmitterName", {}},
             Names{u"attachedEmitterName", {u"MyPoint", u"MyRing"}}},
        };
        return keys;
    }

    inline const std::vector<KindKeys>& AffectorKinds()
    {
        static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        // In the order of ParticleAffectorType up to Exposed_By_Controller, eleven kinds in all.
        // Tests and faults rely on the indexes: ColorOscillator is 0, Drag 1, Fade 2,
        // KillParticlesNearPoint 4, RotateAboutAxis 9 and SizeOscillator 10.
        static const std::vector<KindKeys> kinds = {
            {u"ColorOscillator",
             {
                 {u"TransitionPeriod", 1.0f, 2.0f},
                 {u"StartColor", white, Color::FromPacked(0xff102030u)},
                 {u"StartAlpha", 1.0f, 0.25f},
                 {u"EndColor", white, Color::FromPacked(0x40a0b0c0u)},
                 {u"EndAlpha", 1.0f, 0.75f},
             }},
            {u"Drag", {{u"DragCoefficient", 1.0f, 0.5f}}},
            {u"Fade",
             {
                 {u"DoFadeOut", true, false},
                 {u"FadeOutTime", 1.0f, 0.5f},
                 {u"DoFadeIn", false, true},
                 {u"FadeInTime", 1.0f, 0.25f},
             }},
            {u"Jitter", {{u"JitterForce", 0.0f, 4.0f}, {u"UseCommonForce", false, true}}},
            {u"KillParticlesNearPoint", {{u"Point", Vector3(), Vector3(5.0f, 6.0f, 7.0f)}, {u"Distance", 1.0f, 2.5f}}},
            {u"LinearBoundedInflate",
             {
                 {u"MinWidth", 0.0f, 1.0f},
                 {u"MaxWidth", 0.0f, 2.0f},
                 {u"MinHeight", 0.0f, 3.0f},
                 {u"MaxHeight", 0.0f, 4.0f},
             }},
            {u"LinearForceInDirection",
             {
                 {u"MinForce", 1.0f, 0.5f},
                 {u"MaxForce", 1.0f, 8.0f},
                 {u"Direction", Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f)},
             }},
            {u"LinearForceToPoint",
             {
                 {u"MinForce", 1.0f, 1.5f},
                 {u"MaxForce", 1.0f, 9.0f},
                 {u"Point", Vector3(), Vector3(-4.0f, 0.5f, 2.0f)},
             }},
            {u"LinearInflate", {{u"WidthInflateRate", 1.0f, -0.5f}, {u"HeightInflateRate", 1.0f, 0.25f}}},
            {u"RotateAboutAxis",
             {
                 {u"AngularVelocity", 1.0f, 3.0f},
                 {u"Radius", 1.0f, 25.0f},
                 {u"AxisOfRotation", Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)},
                 {u"AxisOrigin", Vector3(), Vector3(1.0f, 2.0f, 3.0f)},
             }},
            {u"SizeOscillator",
             {
                 {u"TransitionPeriod", 1.0f, 0.5f},
                 {u"BeginSizeX", 1.0f, 2.0f},
                 {u"BeginSizeY", 1.0f, 2.5f},
                 {u"EndSizeX", 3.0f, 6.0f},
                 {u"EndSizeY", 3.0f, 6.5f},
             }},
        };
        return kinds;
    }

    // Copies one column of both key lists into a new block. For a sample Drag that is every shared
    // affector key with its sample value, then DragCoefficient 0.5, and the name "MyDrag".
    inline Block MakeBlock(const std::u16string& type, const std::vector<Key>& base, const std::vector<Key>& own,
                           bool sample, const std::u16string& defaultName)
    {
        Block block{type, {}};
        // Shared keys go first, as in the file; swapping the two lists would change every byte
        // comparison. Pointers are used because an initializer list cannot hold references.
        for (const std::vector<Key>* keys : {&base, &own})
        {
            for (const Key& key : *keys)
            {
                block.fields.push_back({key.key, sample ? key.sample : key.defaultValue});
            }
        }
        // Both shared lists contain "Name", so the lookup finds it. The name depends on the kind
        // and so cannot stand in a table that all kinds share.
        block[u"Name"] = sample ? u"My" + type : defaultName;
        return block;
    }

    // Matches the kind name exactly, case included, and returns a reference into the static table,
    // which stays valid for the whole run. An unknown kind fails the test and yields the first
    // kind so the caller can go on; the table must therefore not be empty.
    inline const KindKeys& FindKind(const std::vector<KindKeys>& kinds, const std::u16string& type)
    {
        for (const KindKeys& kind : kinds)
        {
            if (kind.type == type)
            {
                return kind;
            }
        }
        ADD_FAILURE() << "no such kind in the table";
        return kinds.front();
    }

    // By default an emitter is named after its kind, so a default Point is called "Point" and a
    // sample one "MyPoint".
    inline Block Emitter(const std::u16string& type, bool sample)
    {
        return MakeBlock(type, EmitterBaseKeys(), FindKind(EmitterKinds(), type).keys, sample, type);
    }

    // An affector has no name by default, in contrast to an emitter; a sample Fade is still called
    // "MyFade".
    inline Block Affector(const std::u16string& type, bool sample)
    {
        return MakeBlock(type, AffectorBaseKeys(), FindKind(AffectorKinds(), type).keys, sample, u"");
    }

    // One emitter of every kind and one affector of every kind.
    inline File EveryKind(bool sample)
    {
        // Without samples the file keeps the initial values of File, which the comparison with a
        // new definition needs.
        File file;
        if (sample)
        {
            file.hasInfiniteLifeTime = true;
            file.totalLifeTime = 7.5f;
            // The last value in the file and different from the initial 0, so a test can tell from
            // it whether a read got to the end.
            file.length = 2.25f;
        }
        for (const KindKeys& kind : EmitterKinds())
        {
            file.emitters.push_back(Emitter(kind.type, sample));
        }
        for (const KindKeys& kind : AffectorKinds())
        {
            file.affectors.push_back(Affector(kind.type, sample));
        }
        return file;
    }

    // Presents one block as an object the archive can write, with a call for each field in the
    // order of the list. It checks nothing, so a block with dropped or altered keys is written
    // just as it stands.
    class BlockWriter : public Archivable
    {
    public:
        // Keeps a reference, not a copy, so the block has to live until the writing is done.
        explicit BlockWriter(const Block& block) : m_Block(block) {}

        // Archivable asks for both directions; a fixture that is read would mean the test has its
        // objects mixed up.
        void Read(Archive&) override { ADD_FAILURE() << "a fixture is only written"; }

        void Write(Archive& archive) override
        {
            for (const Field& field : m_Block.fields)
            {
                WriteValue(archive, field.key.c_str(), field.value);
            }
        }

    private:
        // The alternative held by the value picks the archive call: 40u goes through
        // WriteUnsignedInt, 2.5f through WriteFloat. Each get_if gives null for the alternatives
        // it was not asked for, so exactly one branch runs.
        static void WriteValue(Archive& archive, const char16_t* key, const Value& value)
        {
            if (const bool* b = std::get_if<bool>(&value))
                archive.WriteBool(key, *b);
            else if (const float* f = std::get_if<float>(&value))
                archive.WriteFloat(key, *f);
            else if (const unsigned int* u = std::get_if<unsigned int>(&value))
                archive.WriteUnsignedInt(key, *u);
            else if (const std::u16string* s = std::get_if<std::u16string>(&value))
                archive.WriteString(key, s->c_str());
            else if (const Color* c = std::get_if<Color>(&value))
                archive.WriteColor(key, *c);
            else if (const Vector3* v = std::get_if<Vector3>(&value))
                archive.WriteVector3(key, *v);
            else if (const Matrix33* m = std::get_if<Matrix33>(&value))
                archive.WriteMatrix33(key, *m);
            else
            {
                // Names is what remains once the others are ruled out. An alternative added to
                // Value without a branch above would end up here and make std::get throw.
                const Names& names = std::get<Names>(value);
                // The count comes from the list, so it agrees with the names that follow. Spark
                // and Glow give "numTextures" 2 and then two "textureName" strings; an empty list
                // gives a count of 0 and nothing after it.
                archive.WriteUnsignedInt(key, unsigned(names.names.size()));
                for (const std::u16string& name : names.names)
                {
                    archive.WriteString(names.itemKey.c_str(), name.c_str());
                }
            }
        }

        const Block& m_Block;
    };

    // Write it under "ParticleSimulation".
    class Writer : public Archivable
    {
    public:
        // Refers to the file without copying it. A temporary File is fine only as long as the
        // writing ends within the same full expression.
        explicit Writer(const File& file) : m_File(file) {}

        void Read(Archive&) override { ADD_FAILURE() << "a fixture is only written"; }

        void Write(Archive& archive) override
        {
            // The order of the calls in this method is the layout of the file. A bool and a float
            // stand before the emitter count, and the test that patches this count in the binary
            // form works out its position from them.
            archive.WriteBool(u"HasInfiniteLifeTime", m_File.hasInfiniteLifeTime);
            archive.WriteFloat(u"TotalLifeTime", m_File.totalLifeTime);
            WriteBlocks(archive, u"NumEmitters", u"EmitterType", u"EmitterContents", m_File.emitters);
            WriteBlocks(archive, u"NumAffectors", u"AffectorType", u"AffectorContents", m_File.affectors);
            archive.WriteFloat(u"length", m_File.length);
        }

    private:
        // Writes the count, then for each block its kind name and its contents object. The name
        // must come first, as a reader has to know the kind before it can make the object to read
        // the contents into.
        static void WriteBlocks(Archive& archive, const char16_t* countKey, const char16_t* typeKey,
                                const char16_t* contentsKey, const std::vector<Block>& blocks)
        {
            archive.WriteUnsignedInt(countKey, unsigned(blocks.size()));
            for (const Block& block : blocks)
            {
                archive.WriteString(typeKey, block.type.c_str());
                BlockWriter contents(block);
                archive.WriteObject(contentsKey, contents);
            }
        }

        const File& m_File;
    };

    // A file that cannot be read whole: the sample file of every kind with
    // one fault, the reports its read gives, and what the definition holds
    // afterwards.
    struct Fault
    {
        // Shown in the trace of a failing test, to tell which row it was.
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. That is
        // why they call LongName themselves instead of using the local string.
        void (*change)(File& file);
        // The exact texts, in the order they are reported; one report too many or too few also
        // fails the test.
        std::vector<std::u16string> reports;
        // How many the definition holds afterwards, not how many the file lists: with eleven
        // emitters in the file this is 10.
        int emitters;
        int affectors;
        // Whether the read went on to the end ("length" read).
        bool isInStep;

        File MakeFile() const
        {
            // A new sample for every call, so that faults do not add up and both archive forms
            // start from the same file.
            File file = EveryKind(true);
            change(file);
            return file;
        }

        // A name that does not fit in the 63 characters names are kept in.
        static std::u16string LongName() { return std::u16string(70, u'x'); }
    };

    inline const std::vector<Fault>& Faults()
    {
        const std::u16string longName = Fault::LongName();
        // There are two groups. A kind that cannot be made stops the read at that block: a bad
        // kind in affectors[4] leaves 3 emitters and the 4 affectors before it. A count or name
        // that is too large loses something, but the read goes on to "length", so those rows are
        // in step.
        static const std::vector<Fault> faults = {
            {"emitter kind without a class",
             [](File& f) { f.emitters[1].type = u"MeshSurface"; },
             {u"EmitterType 'MeshSurface' has no class to read it into; the particle file cannot be read.\n"}, 1, 0,
             false},
            {"unknown emitter kind",
             [](File& f) { f.emitters[0].type = u"Spiral"; },
             {u"Failed to convert 'Spiral' to an enum value.\n"},
             0, 0, false},
            {"affector kind of a controller",
             [](File& f) { f.affectors[4].type = u"Exposed_By_Controller"; },
             {u"AffectorType 'Exposed_By_Controller' has no class to read it into; the particle file cannot be "
              u"read.\n"},
             3, 4, false},
            {"affector kind Invalid",
             [](File& f) { f.affectors[0].type = u"Invalid"; },
             {u"AffectorType 'Invalid' has no class to read it into; the particle file cannot be read.\n"}, 3, 0,
             false},
            {"misspelled affector kind",
             [](File& f) { f.affectors[10].type = u"sizeOscillator"; },
             {u"Failed to convert 'sizeOscillator' to an enum value.\n"},
             3, 10, false},
            {"eleven emitters",
             [](File& f) {
                 // The sample has 3 emitters, so eight Spheres are added. Ten of the eleven are
                 // kept, and the affectors after them are still read.
                 while (f.emitters.size() < 11)
                 {
                     f.emitters.push_back(Emitter(u"Sphere", true));
                 }
             },
             {u"NumEmitters exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger number is "
              u"needed bug a programmer!\n"},
             10, 11, true},
            {"sixteen affectors",
             [](File& f) {
                 // Five Fades join the eleven sample affectors, one more than the definition
                 // takes.
                 while (f.affectors.size() < 16)
                 {
                     f.affectors.push_back(Affector(u"Fade", true));
                 }
             },
             {u"NumAffectors exceeds the maximum allowed. 16 requested but only 15 allowed. If a larger number is "
              u"needed bug a programmer!\n"},
             3, 15, true},
            {"three textures",
             [](File& f) {
                 // Count and names agree at three, so the file itself is well formed; only the
                 // definition's list of two is too short.
                 f.emitters[0][u"numTextures"] = Names{u"textureName", {u"A", u"B", u"C"}};
             },
             {u"3 names where the list holds 2: the others would be lost.\n"}, 3, 11, true},
            {"eleven attached emitter names",
             [](File& f) {
                 // The limit is on the entries, not on different names, so the same name eleven
                 // times is enough to pass it.
                 f.affectors[2][u"numAttachedEmitters"] =
                     Names{u"attachedEmitterName", std::vector<std::u16string>(11, u"MyRing")};
             },
             {u"numAttachedEmitters exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger "
              u"number is needed bug a programmer!\n"},
             3, 11, true},
            {"emitter name too long",
             [](File& f) { f.emitters[2][u"Name"] = Fault::LongName(); },
             {u"Name '" + longName + u"' is longer than 63 characters.\n"}, 3, 11, true},
            {"attached emitter name too long",
             [](File& f) {
                 // The short name comes first, so the fault lies in a later entry of the list and
                 // not in its count.
                 f.affectors[1][u"numAttachedEmitters"] =
                     Names{u"attachedEmitterName", {u"MyPoint", Fault::LongName()}};
             },
             {u"attachedEmitterName '" + longName + u"' is longer than 63 characters.\n"}, 3, 11, true},
        };
        return faults;
    }
}
