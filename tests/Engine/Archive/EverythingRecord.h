/*
 * Gives archive tests a record whose values and expected text are both fixed. Read and Write wrap
 * the archive in an ArchiveReader or ArchiveWriter and pass it to the same Transfer template, so
 * both directions visit the same labels in the same order. Everything holds a Level, which is
 * stored under its own label as one value, and an Inner, which is stored as an object with entries
 * of its own. Sample fills the record, and EVERYTHING_TEXT is the text it must produce, so a
 * change to a label, the order or a sample value has to be made in both.
 */
#pragma once
// A record that stores one value of each of the seventeen kinds, in the
// order of the archive's operations, with a nested object: the fixture of the
// golden files. Its key list is written once, for both directions.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Kvar::Test
{
    // A value stored as one labelled int.
    class Level : public SingleLineArchivable
    {
    public:
        // The label is handed straight on to the int, so no object is opened around it: the sample
        // gives the single line "level 7".
        void Read(const char16_t* label, Archive& archive) override { archive.ReadInt(label, m_Value); }
        void Write(const char16_t* label, Archive& archive) override { archive.WriteInt(label, m_Value); }

        int m_Value = 0;
    };

    class Inner : public Archivable
    {
    public:
        void Read(Archive& archive) override
        {
            // The adapter offers the same method names as ArchiveWriter, which is what lets one
            // Transfer serve both directions.
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        int m_Count = 0;
        FixedString<16> m_Name;

    private:
        // Instantiated once for the reader and once for the writer. It takes the fields by name,
        // so the reader can fill them in place.
        template <class IO>
        void Transfer(IO& io)
        {
            // The order is part of the stored form: the cache tests expect the entry for count
            // before the one for name.
            io.Int(u"count", m_Count);
            io.String(u"name", m_Name);
        }
    };

    class Everything : public Archivable
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        // The values of the golden files.
        static Everything Sample()
        {
            Everything e;
            // Binary 101, which fits the 3 bits that Transfer asks for.
            e.m_Bits = 5;
            // The arguments are red, green, blue, alpha, while the packed text puts alpha first:
            // 0.6 is 153 or 99, 1.0 is ff, 0.2 is 51 or 33 and 0.4 is 102 or 66, giving 99ff3366.
            e.m_Color = Color(1.0f, 0.2f, 0.4f, 0.6f);
            // Edges, not sizes: the text form prints position and size, so 110 - 10 gives 100 and
            // 70 - 20 gives 50.
            e.m_Area.left = 10;
            e.m_Area.top = 20;
            e.m_Area.right = 110;
            e.m_Area.bottom = 70;
            e.m_FrameSize.x = 640;
            e.m_FrameSize.y = 480;
            e.m_StartTopLeft.x = -5;
            e.m_StartTopLeft.y = 7;
            e.m_Rotation.x = 0.25f;
            e.m_Rotation.y = -0.5f;
            e.m_Rotation.z = 0.125f;
            e.m_Rotation.w = 1.0f;
            // Sets the first three elements of the last row. The others keep their defaults, and
            // the expected text relies on those being the identity matrix.
            e.m_Transform.m_Elements[3][0] = 1.0f;
            e.m_Transform.m_Elements[3][1] = 2.0f;
            e.m_Transform.m_Elements[3][2] = 3.0f;
            // The nine values run row by row, as the three lines of the text show. The matrix is
            // not symmetric, so swapped rows and columns would be noticed.
            e.m_Orientation = Matrix33(0, 0, 1, 0, 1, 0, -1, 0, 0);
            e.m_Position.x = 1.5f;
            e.m_Position.y = -2.25f;
            e.m_Position.z = 100000.0f;
            // One character outside ASCII, so that the conversion to UTF-8 is tested: it becomes
            // the two bytes C3 B6 in the text.
            e.m_Name = u"Hello W\u00F6rld";
            e.m_Visible = true;
            e.m_Mass = 2.5;
            // Unlike 2.5 or -2.25, 0.1 has no exact binary form, so the six decimals of the plain
            // text are a rounded value here.
            e.m_Scale = 0.1f;
            e.m_Offset = -42;
            // The largest 32-bit unsigned value. The text form prints it as -1, the same bits read
            // as signed.
            e.m_Mask = 4294967295u;
            e.m_Level.m_Value = 7;
            e.m_Inner.m_Count = 3;
            e.m_Inner.m_Name = u"inner";
            return e;
        }

        // Transfer stores this with a width of 3 bits, so values from 0 to 7 fit.
        unsigned int m_Bits = 0;
        Color m_Color;
        Rectangle m_Area;
        Point m_FrameSize;
        Point m_StartTopLeft;
        Quaternion m_Rotation;
        Matrix44 m_Transform;
        Matrix33 m_Orientation;
        Vector3 m_Position;
        FixedString<32> m_Name;
        bool m_Visible = false;
        double m_Mass = 0.0;
        float m_Scale = 0.0f;
        int m_Offset = 0;
        unsigned int m_Mask = 0;
        // Written through SingleLine, which passes the label to the value itself, unlike the
        // object below.
        Level m_Level;
        Inner m_Inner;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            // The width of 3 does not show in the text, and a cache drops it and replays the value
            // as a plain unsigned int.
            io.Bits(u"bits", m_Bits, 3);
            io.Color(u"color", m_Color);
            io.IntRect(u"area", m_Area);
            // This and the next call both take a Point and print alike, but they are separate
            // archive operations, so the record has a field for each.
            io.IntVector2(u"frameSize", m_FrameSize);
            io.IntPoint(u"startTopLeft", m_StartTopLeft);
            io.Vector4(u"rotation", m_Rotation);
            io.Matrix44(u"transform", m_Transform);
            io.Matrix33(u"orientation", m_Orientation);
            io.Vector3(u"position", m_Position);
            io.String(u"name", m_Name);
            io.Bool(u"visible", m_Visible);
            io.Double(u"mass", m_Mass);
            io.Float(u"scale", m_Scale);
            io.Int(u"offset", m_Offset);
            io.UnsignedInt(u"mask", m_Mask);
            io.SingleLine(u"level", m_Level);
            // The label gets a line of its own and the entries of Inner follow one level deeper.
            // Being last, it also closes the record: in a cache, the end tag of inner is followed
            // directly by that of the record.
            io.Object(u"inner", m_Inner);
        }
    };

    // The sample in the text form, one chunk per value.
    inline const char EVERYTHING_TEXT[] =
        "\xEF\xBB\xBF"                                           // byte-order mark
        "TXT\r\n"                                                // header
        "Everything\r\n"                                         // the record's label, alone
        "\tbits 5\r\n"                                           // bits: a whole unsigned int
        "\tcolor 99ff3366\r\n"                                   // colour: packed ARGB, lower-case hex
        "\tarea [ 10 , 20 , 100 , 50 ]\r\n"                      // rectangle: position and size
        "\tframeSize [ 640 , 480 ]\r\n"                          // integer pair (size)
        "\tstartTopLeft [ -5 , 7 ]\r\n"                          // integer pair (point)
        "\trotation [ 0.250000 -0.500000 0.125000 1.000000 ]\r\n" // four floats
        "\ttransform\r\n"                                        // 4 x 4: label, then one row per line
        "\t\t [ 1.000000 0.000000 0.000000 0.000000 ]\r\n"
        "\t\t [ 0.000000 1.000000 0.000000 0.000000 ]\r\n"
        "\t\t [ 0.000000 0.000000 1.000000 0.000000 ]\r\n"
        "\t\t [ 1.000000 2.000000 3.000000 1.000000 ]\r\n"
        "\torientation\r\n" // 3 x 3
        "\t\t [ 0.000000 0.000000 1.000000 ]\r\n"
        "\t\t [ 0.000000 1.000000 0.000000 ]\r\n"
        "\t\t [ -1.000000 0.000000 0.000000 ]\r\n"
        "\tposition [ 1.500000 -2.250000 100000.000000 ]\r\n" // Vector3, "%f" each
        "\tname \"Hello W\xC3\xB6rld\"\r\n"                       // string: UTF-8 between quotes
        "\tvisible TRUE\r\n"                                     // bool
        "\tmass 2.500000\r\n"                                    // double
        "\tscale 0.100000\r\n"                                   // float
        "\toffset -42\r\n"                                       // int
        "\tmask -1\r\n"                                          // unsigned 4294967295, printed signed
        "\tlevel 7\r\n"                                          // single-line value
        "\tinner\r\n"                                            // nested object, one TAB deeper
        "\t\tcount 3\r\n"
        "\t\tname \"inner\"\r\n";
}
