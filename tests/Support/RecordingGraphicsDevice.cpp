/*
 * Stands in for a graphics device by turning calls into lines of text and handing out objects that
 * draw nothing. A line goes through Note, or straight to RecordingGraphicsDevice::Record, which
 * appends it to the log and decides whether a failure set up with FailNext applies. The create
 * calls make an object only when that result is not a failure. Each object holds a reference to
 * the device, counts itself in when constructed and out in Release, and then deletes itself, so
 * the objects must be released before the device. RecordingDeviceFactory makes and deletes the
 * device and answers adapter questions from the same setup.
 */
#include "Support/RecordingGraphicsDevice.h"

#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/DirectX/ImageFileHeader.h"
#include "Engine/DirectX/MemoryBufferLock.h"
#include "Engine/DirectX/MemoryMeshBuffers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Kvar::Test
{
    namespace
    {
        // Formats into a fixed buffer: vsnprintf cuts the text at 511 characters and the
        // terminating zero. A line that can grow without limit, such as the points of Line.Draw,
        // is therefore put together from several short pieces. Strings must be passed as C
        // strings, since the arguments are variadic.
        std::string Printf(const char* format, ...)
        {
            char buffer[512];
            va_list arguments;
            va_start(arguments, format);
            std::vsnprintf(buffer, sizeof(buffer), format, arguments);
            va_end(arguments);
            return buffer;
        }

        // The line is only formatted when the device logs it or may fail it.
        template <class... Args>
        DeviceResult Note(RecordingGraphicsDevice& device, const char* format, const Args&... args)
        {
            // A quiet device answers OK without reaching Record, so the cost of formatting is
            // saved. The arguments themselves are still evaluated by the caller, which is why the
            // costly ones test IsQuiet first.
            if (device.IsQuiet())
            {
                return DeviceResults::OK;
            }
            return device.Record(Printf(format, args...));
        }

        // The names become part of the log text that tests compare, so changing one changes the
        // expected lines. A type without a case gives "?".
        const char* PrimitiveName(PrimitiveType::Enum type)
        {
            switch (type)
            {
            case PrimitiveType::PointList: return "PointList";
            case PrimitiveType::LineList: return "LineList";
            case PrimitiveType::LineStrip: return "LineStrip";
            case PrimitiveType::TriangleList: return "TriangleList";
            }
            return "?";
        }

        // Keeps what follows the last slash of either kind, so "Data\Textures/a.dds" gives "a.dds"
        // and a path without a slash is returned whole. A null path gives an empty name. The log
        // and the setup's tables thus do not depend on the folder a test runs in.
        std::u16string FileNameOf(const char16_t* path)
        {
            std::u16string text = path != nullptr ? path : u"";
            const size_t slash = text.find_last_of(u"\\/");
            return slash == std::u16string::npos ? text : text.substr(slash + 1);
        }

        // Memory of the buffer's size; a lock outside it fails.
        class RecordingBuffer
        {
        public:
            // The bytes belong to the device, not to the buffer, and are only referred to here.
            // They outlive the buffer's Release, so a test can still read through VertexBytes or
            // IndexBytes what was written.
            RecordingBuffer(RecordingGraphicsDevice& device, const char* kind, std::vector<uint8_t>& bytes)
                : m_Device(device), m_Kind(kind), m_Bytes(bytes)
            {
                m_Device.ObjectCreated();
            }

            DeviceResult DoLock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
            {
                *data = nullptr;
                // DISCARD is tested first, so a lock with both flags is logged as " discard". With
                // neither flag nothing is appended.
                const char* mode = (flags & LockFlags::DISCARD) != 0        ? " discard"
                                   : (flags & LockFlags::NO_OVERWRITE) != 0 ? " nooverwrite"
                                                                            : "";
                // The call is logged before the memory is locked, so a failure set up with
                // FailNext leaves the buffer unlocked and *data null.
                const DeviceResult result = Note(m_Device, "%s.Lock %u %u%s", m_Kind, offset, size, mode);
                if (IsDeviceFailure(result))
                {
                    return result;
                }
                // A range the memory lock does not accept is a failure of its own, apart from the
                // scripted ones. It adds a second line, "VertexBuffer.Lock refused" for a vertex
                // buffer, so counting the prefix "VertexBuffer.Lock" finds two lines for this one
                // call.
                if (IsDeviceFailure(m_Lock.Lock(m_Bytes.data(), uint32_t(m_Bytes.size()), offset, size, data)))
                {
                    Note(m_Device, "%s.Lock refused", m_Kind);
                    return DeviceResults::FAIL;
                }
                return result;
            }

            // The memory is unlocked even when the call is made to fail, so the result only tells
            // the caller what was scripted.
            DeviceResult DoUnlock()
            {
                const DeviceResult result = Note(m_Device, "%s.Unlock", m_Kind);
                m_Lock.Unlock();
                return result;
            }

            // Logs and counts the release but does not delete: this base is not the complete
            // object, and RecordingBufferOf does that as its last step.
            void DoRelease()
            {
                Note(m_Device, "%s.Release", m_Kind);
                m_Device.ObjectReleased();
            }

        private:
            RecordingGraphicsDevice& m_Device;
            const char* m_Kind;
            std::vector<uint8_t>& m_Bytes;
            MemoryBufferLock m_Lock;
        };

        // A vertex or index buffer of the device: Interface is the device
        // layer's buffer type, kind its name in the call log.
        template <class Interface>
        class RecordingBufferOf final : public Interface, private RecordingBuffer
        {
        public:
            // The shared work sits in the non-template base, and this class only forwards the
            // interface's virtual calls to it. The base is private, so a caller sees nothing but
            // the device layer's buffer type.
            RecordingBufferOf(RecordingGraphicsDevice& device, const char* kind, std::vector<uint8_t>& bytes)
                : RecordingBuffer(device, kind, bytes)
            {
            }
            DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
            {
                return DoLock(offset, size, data, flags);
            }
            DeviceResult Unlock() override { return DoUnlock(); }
            void Release() override
            {
                // DoRelease uses the device reference held by this object, so it must run before
                // the delete, and nothing may touch a member afterwards.
                DoRelease();
                delete this;
            }
        };

        // Logs under "Line". Only DrawTransform leaves more than text behind: its points and
        // matrix go to the device as values.
        class RecordingLine final : public DeviceLine
        {
        public:
            explicit RecordingLine(RecordingGraphicsDevice& device)
                : m_Device(device)
            {
                m_Device.ObjectCreated();
            }
            DeviceResult SetWidth(float width) override { return Note(m_Device, "Line.SetWidth %g", width); }
            DeviceResult SetAntialias(bool isOn) override
            {
                return Note(m_Device, "Line.SetAntialias %d", isOn ? 1 : 0);
            }
            // A quiet device makes no line of these (a benchmark's frames
            // begin and end thousands of strips).
            DeviceResult Begin() override
            {
                return m_Device.IsQuiet() ? DeviceResults::OK : m_Device.Record("Line.Begin");
            }
            DeviceResult End() override { return m_Device.IsQuiet() ? DeviceResults::OK : m_Device.Record("Line.End"); }
            DeviceResult Draw(const Vector2* points, uint32_t count, uint32_t color) override
            {
                // Tested here and not left to Note, because the line is built point by point
                // before it is passed on.
                if (m_Device.IsQuiet())
                {
                    return DeviceResults::OK;
                }
                // The count and colour come first, then each point, so two points (0,0) and (10,5)
                // in opaque white give "Line.Draw 2 ffffffff (0,0) (10,5)". Appending to a string
                // keeps a long strip from being cut by the buffer of Printf.
                std::string line = Printf("Line.Draw %u %08x", count, color);
                for (uint32_t i = 0; i < count; ++i)
                {
                    line += Printf(" (%g,%g)", points[i].x, points[i].y);
                }
                return m_Device.Record(line);
            }
            DeviceResult DrawTransform(const Vector3* points, uint32_t count, const Matrix44& transform,
                                       uint32_t color) override
            {
                // The points are copied, since the caller's array need not outlive the call. They
                // are noted before the result is known, so a draw that is made to fail is noted
                // too. A quiet device keeps none.
                if (!m_Device.IsQuiet())
                {
                    m_Device.NoteTransformedLine({std::vector<Vector3>(points, points + count), transform, color});
                }
                return Note(m_Device, "Line.DrawTransform %u %08x", count, color);
            }
            void Release() override
            {
                // Goes to Record directly: the text is a literal, so there is no formatting to
                // save, and Record itself leaves the line out when logging is off.
                m_Device.Record("Line.Release");
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            RecordingGraphicsDevice& m_Device;
        };

        // A unit mesh (no buffers) or a mesh made by CreateMesh, whose locks
        // hand out its buffers.
        class RecordingMesh final : public DeviceMesh
        {
        public:
            // The counts default to zero, which is how the sphere, cylinder and box are made.
            // CreateMesh passes real counts and a stride, and m_Buffers is set up from them.
            RecordingMesh(RecordingGraphicsDevice& device, std::string name, uint32_t faceCount = 0,
                          uint32_t vertexCount = 0, uint32_t stride = 0)
                : m_Device(device), m_Name(std::move(name)), m_Buffers(faceCount, vertexCount, stride)
            {
                m_Device.ObjectCreated();
            }
            DeviceResult DrawSubset(uint32_t subset) override
            {
                return Note(m_Device, "%s.DrawSubset %u", m_Name.c_str(), subset);
            }
            // The locks and unlocks of a mesh are not logged, so FailNext cannot reach them. The
            // result of a lock is whatever m_Buffers answers, and an unlock has nothing to undo
            // and returns OK.
            DeviceResult LockVertexBuffer(void** data) override { return m_Buffers.LockVertexBuffer(data); }
            DeviceResult UnlockVertexBuffer() override { return DeviceResults::OK; }
            DeviceResult LockIndexBuffer(void** data) override { return m_Buffers.LockIndexBuffer(data); }
            DeviceResult UnlockIndexBuffer() override { return DeviceResults::OK; }
            DeviceResult LockAttributeBuffer(uint32_t** data) override { return m_Buffers.LockAttributeBuffer(data); }
            DeviceResult UnlockAttributeBuffer() override { return DeviceResults::OK; }
            DeviceResult GenerateAdjacency(float epsilon) override
            {
                return Note(m_Device, "%s.GenerateAdjacency %g", m_Name.c_str(), epsilon);
            }
            DeviceResult Validate() override { return Note(m_Device, "%s.Validate", m_Name.c_str()); }
            DeviceResult ComputeTangentFrame() override
            {
                return Note(m_Device, "%s.ComputeTangentFrame", m_Name.c_str());
            }
            DeviceResult OptimizeInplace() override
            {
                // The buffers are only optimized when the call succeeds, so after a scripted
                // failure the mesh keeps the contents it had.
                const DeviceResult result = Note(m_Device, "%s.OptimizeInplace", m_Name.c_str());
                if (!IsDeviceFailure(result))
                {
                    m_Buffers.OptimizeInplace();
                }
                return result;
            }
            DeviceResult GetAttributeTable(DeviceAttributeRange* table, uint32_t& count) override
            {
                return m_Buffers.GetAttributeTable(table, count);
            }
            void Release() override
            {
                Note(m_Device, "%s.Release", m_Name.c_str());
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            RecordingGraphicsDevice& m_Device;
            std::string m_Name;
            MemoryMeshBuffers m_Buffers;
        };

        // Named "Surface" until an image is loaded into it, then after the file.
        class RecordingSurface final : public DeviceSurface
        {
        public:
            explicit RecordingSurface(RecordingGraphicsDevice& device) : m_Device(device) { m_Device.ObjectCreated(); }
            void Release() override
            {
                Note(m_Device, "%s.Release", name.c_str());
                m_Device.ObjectReleased();
                delete this;
            }
            // Public because LoadSurfaceFromFile writes it and SetCursorProperties reads it. The
            // log can then tell which cursor image was set, not just that there was one.
            std::string name = "Surface";

        private:
            RecordingGraphicsDevice& m_Device;
        };

        // Level i is the level-0 size halved i times, at least 1.
        class RecordingTexture final : public DeviceTexture
        {
        public:
            // Width, height and level count describe level 0 as the texture is made. A load that
            // skips levels passes the reduced values, so the texture does not know of the skipped
            // ones.
            RecordingTexture(RecordingGraphicsDevice& device, std::string name, int format, int width, int height,
                             uint32_t levels)
                : m_Device(device), m_Name(std::move(name)), m_Format(format), m_Width(width), m_Height(height),
                  m_Levels(levels)
            {
                m_Device.ObjectCreated();
            }
            uint32_t GetLevelCount() override { return m_Levels; }
            DeviceResult GetLevelDesc(uint32_t level, DeviceTextureLevelDesc& desc) override
            {
                // Levels count from 0, so a texture of 3 levels answers for 0, 1 and 2. Beyond
                // that the call fails and desc is left as it was.
                if (level >= m_Levels)
                {
                    return DeviceResults::FAIL;
                }
                desc.format = m_Format;
                // Each side is halved on its own and held at 1. Level 7 of a 256 x 64 texture is 2
                // x 1, since 64 >> 7 would be 0.
                desc.width = std::max(1, m_Width >> level);
                desc.height = std::max(1, m_Height >> level);
                return DeviceResults::OK;
            }
            void Release() override
            {
                Note(m_Device, "%s.Release", m_Name.c_str());
                m_Device.ObjectReleased();
                delete this;
            }
            // Read by RecordingGraphicsDevice::NameOf, which puts the texture's name into the
            // lines of other calls.
            const std::string& Name() const { return m_Name; }

        private:
            RecordingGraphicsDevice& m_Device;
            std::string m_Name;
            int m_Format;
            int m_Width;
            int m_Height;
            uint32_t m_Levels;
        };

        // Holds no state of its own. Begin, End and the lost and reset notices are logged so that
        // a test can check their order against the text drawn between them.
        class RecordingSprite final : public DeviceSprite
        {
        public:
            explicit RecordingSprite(RecordingGraphicsDevice& device)
                : m_Device(device)
            {
                m_Device.ObjectCreated();
            }
            DeviceResult Begin() override { return m_Device.Record("Sprite.Begin"); }
            DeviceResult End() override { return m_Device.Record("Sprite.End"); }
            DeviceResult OnLostDevice() override { return m_Device.Record("Sprite.OnLostDevice"); }
            DeviceResult OnResetDevice() override { return m_Device.Record("Sprite.OnResetDevice"); }
            void Release() override
            {
                m_Device.Record("Sprite.Release");
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            RecordingGraphicsDevice& m_Device;
        };

        // Logs under "Font"; the text, rectangle, format and colour of a draw.
        class RecordingFont final : public DeviceFont
        {
        public:
            explicit RecordingFont(RecordingGraphicsDevice& device)
                : m_Device(device)
            {
                m_Device.ObjectCreated();
            }
            DeviceResult DrawText(DeviceSprite* sprite, const char16_t* text, int count, int left, int top, int right,
                                  int bottom, const DeviceTextFormat& format, uint32_t color) override
            {
                // Leaves before the text is copied and converted, which would be wasted work when
                // no line is kept.
                if (m_Device.IsQuiet())
                {
                    return DeviceResults::OK;
                }
                std::u16string drawn = text != nullptr ? text : u"";
                // A negative count draws the whole text, and a count past the end does too.
                // "Hello" with count 2 is logged as "He". The count is in UTF-16 units, so the cut
                // comes before the conversion to UTF-8.
                if (count >= 0 && size_t(count) < drawn.size())
                {
                    drawn.resize(size_t(count));
                }
                // Without a sprite the line ends in " unbatched", so a test can find the text that
                // was drawn outside a sprite batch.
                return m_Device.Record(Printf("Font.DrawText \"%s\" (%d,%d,%d,%d) %d %d %d %08x%s",
                                             ToUtf8(drawn).c_str(), left, top, right, bottom,
                                             format.horizontalAlignment, format.verticalAlignment, format.third,
                                             color, sprite != nullptr ? "" : " unbatched"));
            }
            DeviceResult OnLostDevice() override { return m_Device.Record("Font.OnLostDevice"); }
            DeviceResult OnResetDevice() override { return m_Device.Record("Font.OnResetDevice"); }
            void Release() override
            {
                m_Device.Record("Font.Release");
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            RecordingGraphicsDevice& m_Device;
        };

        // Has nothing to share between effects. It exists so that its release is logged and
        // counted, and so that an effect created with it is logged as " pooled".
        class RecordingEffectPool final : public DeviceEffectPool
        {
        public:
            explicit RecordingEffectPool(RecordingGraphicsDevice& device)
                : m_Device(device)
            {
                m_Device.ObjectCreated();
            }
            void Release() override
            {
                m_Device.Record("EffectPool.Release");
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            RecordingGraphicsDevice& m_Device;
        };

        // Handles are the addresses of the declared names, so a lookup
        // answers the same handle every time and a handle names its text.
        class RecordingEffect final : public DeviceEffect
        {
        public:
            // The declaration is taken by value and moved in, so the effect owns the strings its
            // handles point to. The two lists must not change after this, or handles already given
            // out would point at moved or freed strings.
            RecordingEffect(RecordingGraphicsDevice& device, std::string name, EffectDeclaration declaration)
                : m_Device(device), m_Name(std::move(name)), m_Declaration(std::move(declaration))
            {
                m_Device.ObjectCreated();
            }

            DeviceResult GetDesc(DeviceEffectDesc& desc) override
            {
                desc.creator = "recording device";
                desc.parameters = uint32_t(m_Declaration.parameters.size());
                desc.techniques = uint32_t(m_Declaration.techniques.size());
                desc.functions = 0;
                return DeviceResults::OK;
            }
            DeviceEffectHandle GetParameterByName(const char* name) override
            {
                for (const std::string& parameter : m_Declaration.parameters)
                {
                    // The null test guards the comparison, which would otherwise read through a
                    // null pointer. A null name and an undeclared one both give a null handle.
                    if (name != nullptr && parameter == name)
                    {
                        return Handle(parameter);
                    }
                }
                return nullptr;
            }
            DeviceEffectHandle GetTechnique(uint32_t index) override
            {
                // Handing out null past the last technique lets a caller walk the techniques by
                // index until it gets none.
                return index < m_Declaration.techniques.size() ? Handle(m_Declaration.techniques[index]) : nullptr;
            }
            DeviceResult GetTechniqueDesc(DeviceEffectHandle technique, DeviceTechniqueDesc& desc) override
            {
                // The name points into the declaration, so it stays valid until the effect is
                // released. A null technique is answered with the name "NULL", and the pass count
                // is the same for each technique.
                desc.name = Text(technique);
                desc.passes = m_Declaration.passes;
                return DeviceResults::OK;
            }
            DeviceResult SetTechnique(DeviceEffectHandle technique) override
            {
                // Stored before the call is logged, so GetCurrentTechnique returns the new handle
                // even when the call is made to fail.
                m_CurrentTechnique = technique;
                return Call("SetTechnique", technique);
            }
            DeviceEffectHandle GetCurrentTechnique() override { return m_CurrentTechnique; }
            DeviceResult Begin(uint32_t& passes, uint32_t) override
            {
                // The pass count is written whatever the result. An effect whose file is not in
                // the setup's table has 0 passes, so a loop over them does nothing.
                passes = m_Declaration.passes;
                return Call("Begin");
            }
            DeviceResult BeginPass(uint32_t pass) override
            {
                return Note(m_Device, "%s.BeginPass %u", m_Name.c_str(), pass);
            }
            DeviceResult EndPass() override { return Call("EndPass"); }
            DeviceResult End() override { return Call("End"); }
            DeviceResult CommitChanges() override { return Call("CommitChanges"); }
            DeviceResult SetFloat(DeviceEffectHandle parameter, float value) override
            {
                return Note(m_Device, "%s.SetFloat %s %g", m_Name.c_str(), Text(parameter), value);
            }
            DeviceResult SetMatrix(DeviceEffectHandle parameter, const Matrix44&) override
            {
                // Only the parameter's name is logged, not the sixteen values, so a test can see
                // that a matrix was set but not which one.
                return Call("SetMatrix", parameter);
            }
            DeviceResult SetVector(DeviceEffectHandle parameter, const DeviceVector4& value) override
            {
                return Note(m_Device, "%s.SetVector %s %g %g %g %g", m_Name.c_str(), Text(parameter),
                                              value.x, value.y, value.z, value.w);
            }
            DeviceResult SetVectorArray(DeviceEffectHandle parameter, const DeviceVector4*, uint32_t count) override
            {
                // The vectors themselves are left out; the line carries the parameter and how many
                // there were.
                return Note(m_Device, "%s.SetVectorArray %s %u", m_Name.c_str(), Text(parameter), count);
            }
            DeviceResult SetRawValue(DeviceEffectHandle parameter, const void*, uint32_t offset,
                                     uint32_t size) override
            {
                return Note(m_Device, "%s.SetRawValue %s %u %u", m_Name.c_str(), Text(parameter), offset, size);
            }
            DeviceResult SetTexture(DeviceEffectHandle parameter, DeviceTexture* texture) override
            {
                // NameOf returns a temporary string, which lives until the end of this statement,
                // so the pointer from c_str is valid while the line is formatted. A null texture
                // is logged as "NULL".
                return Note(m_Device, "%s.SetTexture %s %s", m_Name.c_str(), Text(parameter),
                            RecordingGraphicsDevice::NameOf(texture).c_str());
            }
            DeviceResult OnLostDevice() override { return Call("OnLostDevice"); }
            DeviceResult OnResetDevice() override { return Call("OnResetDevice"); }
            void Release() override
            {
                Call("Release");
                m_Device.ObjectReleased();
                delete this;
            }

        private:
            // The address of the string is the handle, so the argument must be an element of
            // m_Declaration. A temporary or a local copy would leave a dangling handle.
            static DeviceEffectHandle Handle(const std::string& text)
            {
                return reinterpret_cast<DeviceEffectHandle>(&text);
            }
            // Undoes Handle by reading the handle as a pointer to a string. Only handles from this
            // class may come here, and the effect that gave them out must still be alive. Null is
            // the one exception and reads as "NULL".
            static const char* Text(DeviceEffectHandle handle)
            {
                return handle != nullptr ? reinterpret_cast<const std::string*>(handle)->c_str() : "NULL";
            }
            DeviceResult Call(const char* operation, DeviceEffectHandle handle = nullptr)
            {
                // Tested before the strings are joined, so a quiet device allocates nothing for
                // calls made many times a frame.
                if (m_Device.IsQuiet())
                {
                    return DeviceResults::OK;
                }
                // A null handle leaves the argument out altogether. SetTechnique with null is
                // logged as "name.SetTechnique", while SetFloat, which uses Text directly, writes
                // "NULL" in the parameter's place.
                if (handle == nullptr)
                {
                    return m_Device.Record(m_Name + "." + operation);
                }
                return m_Device.Record(m_Name + "." + operation + " " + Text(handle));
            }

            RecordingGraphicsDevice& m_Device;
            std::string m_Name;
            EffectDeclaration m_Declaration;
            DeviceEffectHandle m_CurrentTechnique = nullptr;
        };
    }

    // Converts UTF-16 to UTF-8 one code point at a time, choosing one to four bytes by its size.
    // An empty text gives an empty string.
    std::string ToUtf8(const std::u16string& text)
    {
        std::string result;
        for (size_t i = 0; i < text.size(); ++i)
        {
            uint32_t c = text[i];
            // A high surrogate is joined with the unit after it, and ++i steps over that second
            // unit so it is not converted again. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The size test keeps the read inside the text when the high surrogate is the
            // last unit.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
            }
            if (c < 0x80)
            {
                result += char(c);
            }
            else if (c < 0x800)
            {
                // The first byte carries the top five bits and the second the low six. U+00E9
                // gives C3 A9.
                result += char(0xC0 | (c >> 6));
                result += char(0x80 | (c & 0x3F));
            }
            else if (c < 0x10000)
            {
                // Four, six and six bits: U+20AC gives E2 82 AC.
                result += char(0xE0 | (c >> 12));
                result += char(0x80 | ((c >> 6) & 0x3F));
                result += char(0x80 | (c & 0x3F));
            }
            else
            {
                // Three, six, six and six bits: 0x1F600 gives F0 9F 98 80.
                result += char(0xF0 | (c >> 18));
                result += char(0x80 | ((c >> 12) & 0x3F));
                result += char(0x80 | ((c >> 6) & 0x3F));
                result += char(0x80 | (c & 0x3F));
            }
        }
        return result;
    }

    RecordingGraphicsDevice::RecordingGraphicsDevice(const RecordingDeviceSetup& setup)
        : m_Setup(setup)
    {
        // The viewport starts as large as the back buffer, so GetViewport has a usable answer
        // before anything calls SetViewport.
        m_Viewport.width = setup.backBufferWidth;
        m_Viewport.height = setup.backBufferHeight;
        m_Viewport.maxZ = 1.0f;
    }

    RecordingGraphicsDevice::~RecordingGraphicsDevice()
    {
        // Reports leaked objects on stderr and does not fail the test by itself. The objects still
        // hold a reference to this device, so releasing one after this point would use a device
        // that is gone.
        if (m_LiveObjects != 0)
        {
            std::fprintf(stderr, "recording device: %d objects were not released\n", m_LiveObjects);
        }
    }

    std::vector<std::string> RecordingGraphicsDevice::TakeLog()
    {
        std::vector<std::string> log;
        // Swapping empties the device's log, so Count and Matching afterwards see only the calls
        // made since.
        log.swap(m_Log);
        return log;
    }

    int RecordingGraphicsDevice::Count(const std::string& prefix) const
    {
        return int(Matching(prefix).size());
    }

    // Compares the start of each line, so "CreateTexture" also finds "CreateTextureFromFile ..."
    // lines, while "CreateTexture " with a trailing space does not. Lines of failed calls are
    // included, and an empty prefix matches the whole log.
    std::vector<std::string> RecordingGraphicsDevice::Matching(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_Log)
        {
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    void RecordingGraphicsDevice::FailNext(const std::string& call, int count)
    {
        // Counts add up: asking for 1 and then 2 failures of the same call makes the next 3 fail.
        // The key must be the text Record cuts out, for example "CreateLine" or
        // "VertexBuffer.Lock".
        m_Failures[call] += count;
    }

    // The single place where a logged call gets its result. Failures are looked up whether or not
    // the log is on, so a test can script them without keeping lines.
    DeviceResult RecordingGraphicsDevice::Record(std::string line)
    {
        DeviceResult result = DeviceResults::OK;
        if (!m_Failures.empty())
        {
            // The call's name is all that precedes the first space, so "SetStreamSource 0 buffer 0
            // 32" is looked up as "SetStreamSource". A line without a space is its own name.
            const std::string call = line.substr(0, line.find(' '));
            auto failure = m_Failures.find(call);
            if (failure != m_Failures.end())
            {
                result = DeviceResults::FAIL;
                line += " failed";
                // The entry is removed once it is used up. With a count of 2 the first two calls
                // fail, the second erases the entry and the third succeeds.
                if (--failure->second <= 0)
                {
                    m_Failures.erase(failure);
                }
            }
        }
        if (m_IsLogging)
        {
            m_Log.push_back(std::move(line));
        }
        return result;
    }

    // n counts the vertex buffers in the order they were created, starting at 0. A creation that
    // failed takes no number. An n out of range gives an empty vector, so a test can compare sizes
    // without checking first.
    const std::vector<uint8_t>& RecordingGraphicsDevice::VertexBytes(int n) const
    {
        static const std::vector<uint8_t> none;
        return n >= 0 && size_t(n) < m_VertexBytes.size() ? *m_VertexBytes[size_t(n)] : none;
    }

    const std::vector<uint8_t>& RecordingGraphicsDevice::IndexBytes(int n) const
    {
        static const std::vector<uint8_t> none;
        return n >= 0 && size_t(n) < m_IndexBytes.size() ? *m_IndexBytes[size_t(n)] : none;
    }

    // Each buffer's bytes sit behind their own pointer, because RecordingBuffer keeps a reference
    // to them. Were the vectors stored in the list itself, its growth would move them and break
    // the references of earlier buffers. The bytes start at zero, so what was not written can be
    // foreseen.
    std::vector<uint8_t>* RecordingGraphicsDevice::NewBufferBytes(bool isVertex, uint32_t size)
    {
        auto& list = isVertex ? m_VertexBytes : m_IndexBytes;
        list.push_back(std::make_unique<std::vector<uint8_t>>(size, uint8_t(0)));
        return list.back().get();
    }

    // The pattern of the create calls: the output is cleared, the call is logged, and the object
    // is made only if the result is not a failure. The caller owns the object and gives it back
    // with Release. The bytes stay with the device.
    DeviceResult RecordingGraphicsDevice::CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t vertexFormat,
                                                             int pool, DeviceVertexBuffer** buffer)
    {
        *buffer = nullptr;
        const DeviceResult result =
            Note(*this, "CreateVertexBuffer %u usage=%#x format=%#x pool=%d", size, usage, vertexFormat, pool);
        if (!IsDeviceFailure(result))
        {
            *buffer = new RecordingBufferOf<DeviceVertexBuffer>(*this, "VertexBuffer", *NewBufferBytes(true, size));
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateIndexBuffer(uint32_t size, uint32_t usage, int indexFormat, int pool,
                                                            DeviceIndexBuffer** buffer)
    {
        *buffer = nullptr;
        const DeviceResult result =
            Note(*this, "CreateIndexBuffer %u usage=%#x format=%d pool=%d", size, usage, indexFormat, pool);
        if (!IsDeviceFailure(result))
        {
            *buffer = new RecordingBufferOf<DeviceIndexBuffer>(*this, "IndexBuffer", *NewBufferBytes(false, size));
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::SetStreamSource(uint32_t stream, DeviceVertexBuffer* buffer, uint32_t offset,
                                                          uint32_t stride)
    {
        // Tells only whether a buffer was bound, not which one. Binding null is logged as "NULL".
        return Note(*this, "SetStreamSource %u %s %u %u", stream, buffer != nullptr ? "buffer" : "NULL", offset,
                             stride);
    }

    DeviceResult RecordingGraphicsDevice::SetVertexFormat(uint32_t vertexFormat)
    {
        return Note(*this, "SetVertexFormat %#x", vertexFormat);
    }

    DeviceResult RecordingGraphicsDevice::SetIndices(DeviceIndexBuffer* buffer)
    {
        return Note(*this, "SetIndices %s", buffer != nullptr ? "buffer" : "NULL");
    }

    DeviceResult RecordingGraphicsDevice::DrawIndexedPrimitive(PrimitiveType::Enum type, int baseVertex,
                                                               uint32_t minIndex, uint32_t vertexCount,
                                                               uint32_t startIndex, uint32_t primitiveCount)
    {
        return Note(*this, "DrawIndexedPrimitive %s %d %u %u %u %u", PrimitiveName(type), baseVertex, minIndex,
                             vertexCount, startIndex, primitiveCount);
    }

    DeviceResult RecordingGraphicsDevice::DrawPrimitive(PrimitiveType::Enum type, uint32_t startVertex,
                                                        uint32_t primitiveCount)
    {
        return Note(*this, "DrawPrimitive %s %u %u", PrimitiveName(type), startVertex, primitiveCount);
    }

    DeviceResult RecordingGraphicsDevice::SetRenderState(RenderState::Enum state, uint32_t value)
    {
        // ZWriteEnable is the one state with a name here. Others are logged as "?" with their
        // value, so a test that must tell them apart needs their names added.
        const char* name = state == RenderState::ZWriteEnable ? "ZWriteEnable" : "?";
        return Note(*this, "SetRenderState %s %u", name, value);
    }

    DeviceResult RecordingGraphicsDevice::GetViewport(Viewport& viewport)
    {
        // The viewport is filled in even when the call is made to fail. The caller must go by the
        // result.
        const DeviceResult result = Record("GetViewport");
        viewport = m_Viewport;
        return result;
    }

    DeviceResult RecordingGraphicsDevice::SetViewport(const Viewport& viewport)
    {
        const DeviceResult result = Note(*this, "SetViewport %d %d %d %d %g %g", viewport.x, viewport.y,
                                                  viewport.width, viewport.height, viewport.minZ, viewport.maxZ);
        // A failed call leaves the old viewport in place, so the next GetViewport still returns
        // what was last accepted.
        if (!IsDeviceFailure(result))
        {
            m_Viewport = viewport;
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::Reset(const DeviceSettings& settings)
    {
        const DeviceResult result = Record(Printf("Reset %dx%d %s", settings.backBufferWidth,
                                                  settings.backBufferHeight,
                                                  settings.windowed ? "windowed" : "full screen"));
        // On success the new size goes into the device's own copy of the setup, where
        // GetBackBufferSize reads it. The factory's setup is not changed, so a device made later
        // starts with the original size.
        if (!IsDeviceFailure(result))
        {
            m_Setup.backBufferWidth = settings.backBufferWidth;
            m_Setup.backBufferHeight = settings.backBufferHeight;
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::Present()
    {
        return Note(*this, "Present");
    }

    DeviceResult RecordingGraphicsDevice::SaveBackBuffer(const char16_t* path)
    {
        // No image is written; only the file name is logged, without its folder.
        return Record("SaveBackBuffer " + ToUtf8(FileNameOf(path)));
    }

    void RecordingGraphicsDevice::ShowCursor(bool isShown)
    {
        Record(isShown ? "ShowCursor 1" : "ShowCursor 0");
    }

    DeviceResult RecordingGraphicsDevice::CreateOffscreenPlainSurface(int width, int height, int format, int pool,
                                                                      DeviceSurface** surface)
    {
        *surface = nullptr;
        const DeviceResult result =
            Note(*this, "CreateOffscreenPlainSurface %d %d %d pool=%d", width, height, format, pool);
        if (!IsDeviceFailure(result))
        {
            *surface = new RecordingSurface(*this);
        }
        return result;
    }

    // Gives the surface the name of the file, which later shows up in SetCursorProperties. The
    // surface must come from CreateOffscreenPlainSurface of a recording device, since it is cast
    // without a check.
    DeviceResult RecordingGraphicsDevice::LoadSurfaceFromFile(DeviceSurface* surface, const char16_t* path,
                                                              uint32_t colorKey)
    {
        const std::string name = ToUtf8(FileNameOf(path));
        const DeviceResult result = Note(*this, "LoadSurfaceFromFile %s %08x", name.c_str(), colorKey);
        // An image that is neither in the setup nor readable from disk fails the call as well, and
        // so does a null surface. In those cases the logged line has no " failed" at its end,
        // because Record had already accepted it.
        if (IsDeviceFailure(result) || surface == nullptr || !FindImage(path))
        {
            return DeviceResults::FAIL;
        }
        static_cast<RecordingSurface*>(surface)->name = name;
        return result;
    }

    DeviceResult RecordingGraphicsDevice::SetCursorProperties(int hotSpotX, int hotSpotY, DeviceSurface* surface)
    {
        const char* name = surface != nullptr ? static_cast<RecordingSurface*>(surface)->name.c_str() : "NULL";
        return Note(*this, "SetCursorProperties %d %d %s", hotSpotX, hotSpotY, name);
    }

    void RecordingGraphicsDevice::GetBackBufferSize(int& width, int& height)
    {
        width = m_Setup.backBufferWidth;
        height = m_Setup.backBufferHeight;
    }

    DeviceResult RecordingGraphicsDevice::CreateLine(DeviceLine** line)
    {
        *line = nullptr;
        const DeviceResult result = Record("CreateLine");
        if (!IsDeviceFailure(result))
        {
            *line = new RecordingLine(*this);
        }
        return result;
    }

    // The mesh has no buffers behind it; the radius and the subdivision are only found in the log
    // line.
    DeviceResult RecordingGraphicsDevice::CreateSphere(float radius, uint32_t slices, uint32_t stacks,
                                                       DeviceMesh** mesh)
    {
        *mesh = nullptr;
        const DeviceResult result = Note(*this, "CreateSphere %g %u %u", radius, slices, stacks);
        if (!IsDeviceFailure(result))
        {
            *mesh = new RecordingMesh(*this, "Sphere");
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateCylinder(float radius1, float radius2, float length, uint32_t slices,
                                                         uint32_t stacks, DeviceMesh** mesh)
    {
        *mesh = nullptr;
        const DeviceResult result =
            Note(*this, "CreateCylinder %g %g %g %u %u", radius1, radius2, length, slices, stacks);
        if (!IsDeviceFailure(result))
        {
            *mesh = new RecordingMesh(*this, "Cylinder");
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateBox(float width, float height, float depth, DeviceMesh** mesh)
    {
        *mesh = nullptr;
        const DeviceResult result = Note(*this, "CreateBox %g %g %g", width, height, depth);
        if (!IsDeviceFailure(result))
        {
            *mesh = new RecordingMesh(*this, "Box");
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateEffectPool(DeviceEffectPool** pool)
    {
        *pool = nullptr;
        const DeviceResult result = Record("CreateEffectPool");
        if (!IsDeviceFailure(result))
        {
            *pool = new RecordingEffectPool(*this);
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateEffectFromFile(const char16_t* path, DeviceEffectPool* pool,
                                                               DeviceEffect** effect)
    {
        *effect = nullptr;
        const std::u16string fileName = FileNameOf(path);
        const DeviceResult result = Note(*this, "CreateEffectFromFile %s%s", ToUtf8(fileName).c_str(),
                                                  pool != nullptr ? " pooled" : "");
        if (!IsDeviceFailure(result))
        {
            // The table is searched by file name without the folder. A file not listed still gives
            // an effect, one with no techniques, no parameters and 0 passes, so the creation
            // succeeds and lookups on it answer null.
            auto declaration = m_Setup.effects.find(fileName);
            *effect = new RecordingEffect(*this, ToUtf8(fileName),
                                          declaration != m_Setup.effects.end() ? declaration->second
                                                                               : EffectDeclaration{{}, {}, 0});
        }
        return result;
    }

    void RecordingGraphicsDevice::SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRampTable& ramp)
    {
        // The result is dropped because the call returns nothing. The ramp and its count are
        // updated whether or not the device is quiet, and the values are kept as data and not
        // written to the log.
        Note(*this, "SetGammaRamp %u %u", swapChain, flags);
        m_GammaRamp = ramp;
        ++m_GammaRampCount;
    }

    std::string RecordingGraphicsDevice::NameOf(DeviceTexture* texture)
    {
        // Every device texture of a test comes from a recording device.
        return texture != nullptr ? static_cast<RecordingTexture*>(texture)->Name() : "NULL";
    }

    // The setup's table comes first, so a test can describe an image that does not exist on disk
    // or override one that does. Only a name that is not listed has its file header read, using
    // the full path.
    std::optional<DeviceImageInfo> RecordingGraphicsDevice::FindImage(const char16_t* path) const
    {
        auto image = m_Setup.images.find(FileNameOf(path));
        if (image != m_Setup.images.end())
        {
            return image->second;
        }
        return ReadImageFileHeader(path);
    }

    // Not logged, so it does not appear in Count and cannot be made to fail with FailNext. It
    // fails only when the image is not found, and info is then left unchanged.
    DeviceResult RecordingGraphicsDevice::GetImageInfoFromFile(const char16_t* path, DeviceImageInfo& info)
    {
        const std::optional<DeviceImageInfo> image = FindImage(path);
        if (!image)
        {
            return DeviceResults::FAIL;
        }
        info = *image;
        return DeviceResults::OK;
    }

    DeviceResult RecordingGraphicsDevice::CreateTextureFromFile(const char16_t* path, const DeviceTextureLoad& load,
                                                                DeviceTexture** texture)
    {
        *texture = nullptr;
        const std::string name = ToUtf8(FileNameOf(path));
        // The pool number is the index into these names, and the range test before the lookup
        // turns any other number into "?".
        const char* pools[] = {"default", "managed", "system"};
        const DeviceResult result =
            Record(Printf("CreateTextureFromFile %s skip=%u conversion=%u flag=%d pool=%s", name.c_str(),
                          load.skippedMipLevels, load.conversion, load.flag ? 1 : 0,
                          load.pool >= 0 && load.pool < 3 ? pools[load.pool] : "?"));
        const std::optional<DeviceImageInfo> image = FindImage(path);
        // Checked after the line was logged, so a missing image shows in the log as an attempt,
        // without " failed".
        if (IsDeviceFailure(result) || !image)
        {
            return DeviceResults::FAIL;
        }
        // An image that reports 0 levels counts as having one, which also keeps levels - 1 below
        // from wrapping around. Skipping stops at the last level, so at least one is left.
        const uint32_t levels = uint32_t(std::max(1, image->mipLevels));
        // A 256 x 128 image with 9 levels and 2 skipped becomes a 64 x 32 texture with 7 levels.
        // With 3 levels and 20 asked to be skipped, 2 are skipped and 1 remains.
        const uint32_t skipped = std::min(load.skippedMipLevels, levels - 1);
        *texture = new RecordingTexture(*this, name, image->format, std::max(1, image->width >> skipped),
                                        std::max(1, image->height >> skipped), levels - skipped);
        return result;
    }

    // The level count is handed on as given, so GetLevelDesc answers for just that many levels.
    DeviceResult RecordingGraphicsDevice::CreateTexture(int width, int height, uint32_t levels, int format, int pool,
                                                        DeviceTexture** texture)
    {
        *texture = nullptr;
        const DeviceResult result = Note(*this, "CreateTexture %d %d %u %d pool=%d", width, height, levels, format, pool);
        if (!IsDeviceFailure(result))
        {
            *texture = new RecordingTexture(*this, "Texture", format, width, height, levels);
        }
        return result;
    }

    // Copies nothing; the two names in the line are all there is to check. A null texture is
    // logged as "NULL".
    DeviceResult RecordingGraphicsDevice::CopyTexture(DeviceTexture* source, DeviceTexture* destination)
    {
        return Note(*this, "CopyTexture %s %s", NameOf(source).c_str(), NameOf(destination).c_str());
    }

    // The target is an ordinary recording texture with a single level and a fixed format. All of
    // them share the name "RenderTarget", so the log does not tell two targets apart.
    DeviceResult RecordingGraphicsDevice::CreateRenderTarget(int width, int height, DeviceTexture** texture)
    {
        *texture = nullptr;
        const DeviceResult result = Note(*this, "CreateRenderTarget %d %d", width, height);
        if (!IsDeviceFailure(result))
        {
            *texture = new RecordingTexture(*this, "RenderTarget", 21, width, height, 1);
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::SetRenderTarget(DeviceTexture* target)
    {
        // A null target means the back buffer, and the line says so in place of the "NULL" that
        // NameOf would give.
        return Note(*this, "SetRenderTarget %s", target != nullptr ? NameOf(target).c_str() : "BackBuffer");
    }

    DeviceResult RecordingGraphicsDevice::CopyBackBuffer(DeviceTexture* destination)
    {
        return Note(*this, "CopyBackBuffer %s", NameOf(destination).c_str());
    }

    DeviceResult RecordingGraphicsDevice::Clear(uint32_t color)
    {
        return Note(*this, "Clear %08x", color);
    }

    // Unlike CreateTextureFromFile it takes no load options, so the texture keeps the image's full
    // size and its levels, with at least one. The faces are not represented.
    DeviceResult RecordingGraphicsDevice::CreateCubeTextureFromFile(const char16_t* path, DeviceTexture** texture)
    {
        *texture = nullptr;
        const std::string name = ToUtf8(FileNameOf(path));
        const DeviceResult result = Record("CreateCubeTextureFromFile " + name);
        const std::optional<DeviceImageInfo> image = FindImage(path);
        if (IsDeviceFailure(result) || !image)
        {
            return DeviceResults::FAIL;
        }
        *texture = new RecordingTexture(*this, name, image->format, image->width, image->height,
                                        uint32_t(std::max(1, image->mipLevels)));
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateVolumeTextureFromFile(const char16_t* path, DeviceTexture** texture)
    {
        *texture = nullptr;
        const std::string name = ToUtf8(FileNameOf(path));
        const DeviceResult result = Record("CreateVolumeTextureFromFile " + name);
        const std::optional<DeviceImageInfo> image = FindImage(path);
        // The image is looked for after the line was logged, so a test sees the attempt even when
        // the file is missing.
        if (IsDeviceFailure(result) || !image)
        {
            return DeviceResults::FAIL;
        }
        *texture = new RecordingTexture(*this, name, image->format, image->width, image->height,
                                        uint32_t(std::max(1, image->mipLevels)));
        return result;
    }

    // The depth appears only in the log line, since the texture object keeps just a width and a
    // height.
    DeviceResult RecordingGraphicsDevice::CreateVolumeTexture(int width, int height, int depth, uint32_t levels,
                                                              int format, DeviceTexture** texture)
    {
        *texture = nullptr;
        const DeviceResult result = Note(*this, "CreateVolumeTexture %d %d %d %u %d", width, height, depth, levels, format);
        if (!IsDeviceFailure(result))
        {
            *texture = new RecordingTexture(*this, "VolumeTexture", format, width, height, levels);
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::FillVolumeTextureWithTurbulence(DeviceTexture* texture)
    {
        return Note(*this, "FillVolumeTextureWithTurbulence %s", NameOf(texture).c_str());
    }

    // The counts and the stride are passed on to the mesh, whose locks then give out memory. This
    // is the mesh to use when a test reads back what was written.
    DeviceResult RecordingGraphicsDevice::CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride,
                                                     DeviceMesh** mesh)
    {
        *mesh = nullptr;
        const DeviceResult result = Note(*this, "CreateMesh %u %u %u", faceCount, vertexCount, vertexStride);
        if (!IsDeviceFailure(result))
        {
            *mesh = new RecordingMesh(*this, "Mesh", faceCount, vertexCount, vertexStride);
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateFont(const DeviceFontDesc& desc, DeviceFont** font)
    {
        *font = nullptr;
        // A missing typeface is logged as an empty name. Only the height and the face are in the
        // line; the other fields of the description do not show.
        const DeviceResult result = Note(*this, "CreateFont %d %s", desc.height,
                                         ToUtf8(desc.typeFace != nullptr ? desc.typeFace : u"").c_str());
        if (!IsDeviceFailure(result))
        {
            *font = new RecordingFont(*this);
        }
        return result;
    }

    DeviceResult RecordingGraphicsDevice::CreateSprite(DeviceSprite** sprite)
    {
        *sprite = nullptr;
        const DeviceResult result = Record("CreateSprite");
        if (!IsDeviceFailure(result))
        {
            *sprite = new RecordingSprite(*this);
        }
        return result;
    }

    // The settings are ignored: the back buffer size comes from the setup until a Reset changes
    // it. Only one device exists at a time, and asking for another before the first is released
    // gives null.
    GraphicsDevice* RecordingDeviceFactory::CreateDevice(const DeviceSettings&)
    {
        if (m_pDevice != nullptr)
        {
            return nullptr;
        }
        m_pDevice = new RecordingGraphicsDevice(m_Setup);
        ++m_CreatedCount;
        return m_pDevice;
    }

    void RecordingDeviceFactory::ReleaseDevice(GraphicsDevice* device)
    {
        // A device this factory did not make, or one already released, is ignored and not counted.
        // Clearing the pointer is what allows CreateDevice to make the next one.
        if (device != nullptr && device == m_pDevice)
        {
            delete m_pDevice;
            m_pDevice = nullptr;
            ++m_ReleasedCount;
        }
    }

    // One adapter with one device, enough for a search of the settings to find a match. The
    // desktop mode is also the second of its two display modes.
    D3D9EnumAdapterInfo StandardAdapter()
    {
        constexpr int X8R8G8B8 = 3;
        constexpr int A8R8G8B8 = 2;
        constexpr int D32 = 39;
        D3D9EnumAdapterInfo adapter;
        adapter.desktopDisplayMode = {1280, 1024, 60, X8R8G8B8};
        adapter.displayModes.Add({1024, 768, 60, X8R8G8B8});
        adapter.displayModes.Add({1280, 1024, 60, X8R8G8B8});
        D3D9EnumDeviceInfo hal;
        // One combination for a window and one for full screen, otherwise the same, so either
        // choice finds a match.
        for (bool windowed : {true, false})
        {
            D3D9EnumDeviceCombo combo;
            combo.adapterFormat = X8R8G8B8;
            combo.backBufferFormat = A8R8G8B8;
            combo.windowed = windowed;
            combo.depthStencilFormats.Add(D32);
            hal.deviceCombos.Add(combo);
        }
        adapter.deviceInfos.Add(hal);
        return adapter;
    }

    void RecordingDeviceFactory::Enumerate(D3D9Enum& enumeration)
    {
        // Cleared first, so enumerating again replaces the adapters and does not list them twice.
        enumeration.Clear();
        for (const D3D9EnumAdapterInfo& adapter : m_Setup.adapters)
        {
            enumeration.GetAdapters().Add(adapter);
        }
    }

    // Matches the adapter's own ordinal and not its place in the list; the first match wins. For
    // an ordinal that is not there the call fails and mode stays as it was.
    int32_t RecordingDeviceFactory::GetAdapterDisplayMode(int adapterOrdinal, DisplayMode& mode)
    {
        for (const D3D9EnumAdapterInfo& adapter : m_Setup.adapters)
        {
            if (adapter.adapterOrdinal == adapterOrdinal)
            {
                mode = adapter.desktopDisplayMode;
                return DeviceResults::OK;
            }
        }
        return DeviceResults::FAIL;
    }
}
