#pragma once
// Variant<N>: one typed value (a string of up to N - 1 units, an int, a
// float, a bool or a colour) in one inline payload, with the kind it holds.
// The settings table keeps every setting in one.
//
// Typed access checks the kind and reports a mismatch, then answers from the
// payload all the same, so a caller that asked for the wrong kind gets a
// harmless value and goes on. The payload is zeroed at construction and
// only a terminator is ever stored in its last unit, so a mismatched string
// read always ends inside the payload.
//
// In an archive a variant is one labelled value of the kind it holds (an int
// through the unsigned-int form, its bits unchanged), and it reads a value as
// the kind it holds already: a value in a file never changes a variant's kind.
// An unset variant is reported and neither reads nor writes.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Color.h"
#include "Engine/String/String.h"

#include <cstring>

namespace Kvar
{
    struct DataType
    {
        enum Enum : int
        {
            NONE = -1,
            STRING = 0,
            INT = 1,
            FLOAT = 2,
            BOOL = 3,
            COLOR = 4,
        };
    };

    template <int N>
    class Variant : public SingleLineArchivable
    {
        static_assert(N >= 8, "the payload holds a colour (four floats) and is counted in 16-bit units");

    public:
        Variant() = default;
        virtual ~Variant() = default;

        int GetDataType() const { return m_DataType; }
        bool IsSet() const { return m_DataType != DataType::NONE; }

        const char16_t* GetString() const
        {
            Verify(m_DataType == DataType::STRING);
            return m_Payload;
        }
        int GetInt() const
        {
            Verify(m_DataType == DataType::INT);
            return PeekInt();
        }
        float GetFloat() const
        {
            Verify(m_DataType == DataType::FLOAT);
            return PeekFloat();
        }
        bool GetBool() const
        {
            Verify(m_DataType == DataType::BOOL);
            return PeekBool();
        }
        Color GetColor() const
        {
            Verify(m_DataType == DataType::COLOR);
            return PeekColor();
        }

        // The payload read as a kind without the kind check, for a caller
        // that has checked it already.
        int PeekInt() const { return Load<int>(); }
        float PeekFloat() const { return Load<float>(); }
        // Any non-zero byte reads as true, whatever wrote it.
        bool PeekBool() const
        {
            unsigned char byte = 0;
            std::memcpy(&byte, m_Payload, 1);
            return byte != 0;
        }
        Color PeekColor() const
        {
            const auto channels = Load<ColorChannels>();
            return Color(channels.c[0], channels.c[1], channels.c[2], channels.c[3]);
        }

        // A longer text is reported and cut to N - 1 units.
        void SetString(const char16_t* value)
        {
            m_DataType = DataType::STRING;
            String::Copy(StringBuffer(m_Payload, N), value);
        }
        void SetInt(int value) { Store(DataType::INT, value); }
        void SetFloat(float value) { Store(DataType::FLOAT, value); }
        void SetBool(bool value)
        {
            m_DataType = DataType::BOOL;
            const unsigned char byte = value ? 1 : 0;
            std::memcpy(m_Payload, &byte, 1);
        }
        void SetColor(const Color& value) { Store(DataType::COLOR, ColorChannels{{value.r, value.g, value.b, value.a}}); }

        void Read(const char16_t* label, Archive& archive) override
        {
            switch (m_DataType)
            {
            case DataType::STRING:
                archive.ReadString(label, m_Payload, N);
                break;
            case DataType::INT:
            {
                unsigned int bits = unsigned(PeekInt());
                archive.ReadUnsignedInt(label, bits);
                SetInt(int(bits));
                break;
            }
            case DataType::FLOAT:
            {
                float value = PeekFloat();
                archive.ReadFloat(label, value);
                SetFloat(value);
                break;
            }
            case DataType::BOOL:
            {
                bool value = PeekBool();
                archive.ReadBool(label, value);
                SetBool(value);
                break;
            }
            case DataType::COLOR:
            {
                // A colour the file does not hold keeps the present one.
                Color value = PeekColor();
                archive.ReadColor(label, value);
                SetColor(value);
                break;
            }
            default:
                Verify(false);
                break;
            }
        }

        void Write(const char16_t* label, Archive& archive) override
        {
            switch (m_DataType)
            {
            case DataType::STRING: archive.WriteString(label, m_Payload); break;
            case DataType::INT: archive.WriteUnsignedInt(label, unsigned(PeekInt())); break;
            case DataType::FLOAT: archive.WriteFloat(label, PeekFloat()); break;
            case DataType::BOOL: archive.WriteBool(label, PeekBool()); break;
            case DataType::COLOR: archive.WriteColor(label, GetColor()); break;
            default: Verify(false); break;
            }
        }

    private:
        struct ColorChannels
        {
            float c[4];
        };

        template <class T>
        T Load() const
        {
            T value;
            std::memcpy(&value, m_Payload, sizeof(T));
            return value;
        }

        template <class T>
        void Store(int dataType, const T& value)
        {
            m_DataType = dataType;
            std::memcpy(m_Payload, &value, sizeof(T));
        }

        int m_DataType = DataType::NONE;
        char16_t m_Payload[N] = {};
    };
}
