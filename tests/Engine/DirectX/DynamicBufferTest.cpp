/*
 * Checks the dynamic vertex and index buffers, and the device layer's create and release cycle,
 * against a recording device that writes each call down as a line of text. The buffer tests lock,
 * unlock, discard and draw, then compare the device's log with the expected lines and the captured
 * reports with the expected texts. TakeLog hands the log over and leaves it empty, so each
 * comparison covers only the calls since the one before. The last test swaps the device for a
 * factory and follows the layer through a callback that notes its events in order.
 */
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Support/RecordingGraphicsDevice.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Eight floats are 32 bytes, which is what the format below needs: 12 for the position, 4
        // for the colour and 16 for two pairs of texture coordinates. The byte offsets in the
        // expected logs are counts times this 32.
        struct TestVertex
        {
            static constexpr uint32_t FORMAT = VertexFormat::XYZ | VertexFormat::DIFFUSE | VertexFormat::TEX2;
            float values[8];
        };

        using Log = std::vector<std::string>;

        // The device is declared first, so it is constructed before the buffers that use it and
        // destroyed after them.
        struct Buffers
        {
            Kvar::Test::RecordingGraphicsDevice device{Kvar::Test::RecordingDeviceSetup()};
            DynamicVertexBuffer<TestVertex> vertices{4000};
            DynamicIndexBuffer<uint16_t> indices{6000};

            Buffers()
            {
                vertices.Create(&device);
                indices.Create(&device);
                // Drops the two creation calls, so that a test's log begins with its own first
                // lock.
                device.ClearLog();
            }
            ~Buffers()
            {
                // Both buffers go back while the device is still alive, because the destructor
                // body runs before any member is destroyed.
                vertices.Release();
                indices.Release();
            }
        };
    }

    TEST(DynamicBuffers, LocksHandOutTheRoomFrontToBackAndADiscardStartsAgain)
    {
        Kvar::Test::ReportCapture capture;
        Buffers b;

        // 3996 then 4 vertices fill the 4000 exactly.
        TestVertex* first = b.vertices.Lock(3996);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(b.device.VertexBytes().data(), reinterpret_cast<const uint8_t*>(first));
        b.vertices.Unlock();
        TestVertex* last = b.vertices.Lock(4);
        // The second range begins where the first ended: 3996 vertices of 32 bytes put it at byte
        // 127872, and its 4 vertices take the last 128 bytes.
        EXPECT_EQ(b.device.VertexBytes().data() + 3996 * 32, reinterpret_cast<const uint8_t*>(last));
        b.vertices.Unlock();
        EXPECT_EQ(0, b.vertices.GetVerticesAvailableCount());
        // Both locks carry the no-overwrite flag, since neither touches bytes already handed out.
        EXPECT_EQ((Log{"VertexBuffer.Lock 0 127872 nooverwrite", "VertexBuffer.Unlock",
                       "VertexBuffer.Lock 127872 128 nooverwrite", "VertexBuffer.Unlock"}),
                  b.device.TakeLog());

        // After a discard the next lock starts at the front, discarding.
        b.vertices.Discard();
        EXPECT_EQ(4000, b.vertices.GetVerticesAvailableCount());
        // The lock sits inside the comparison and takes 10 vertices, so the log shows 320 bytes
        // and 3990 vertices are left.
        EXPECT_EQ(b.device.VertexBytes().data(), reinterpret_cast<const uint8_t*>(b.vertices.Lock(10)));
        b.vertices.Unlock();
        EXPECT_EQ(3990, b.vertices.GetVerticesAvailableCount());
        // Indices are two bytes each, so 12 of them lock 24 bytes. The discard before the second
        // lock sends it back to offset 0 and changes its flag; without it the 6 indices would
        // follow at byte 24.
        b.indices.Lock(12);
        b.indices.Unlock();
        b.indices.Discard();
        b.indices.Lock(6);
        b.indices.Unlock();
        EXPECT_EQ((Log{"VertexBuffer.Lock 0 320 discard", "VertexBuffer.Unlock", "IndexBuffer.Lock 0 24 nooverwrite",
                       "IndexBuffer.Unlock", "IndexBuffer.Lock 0 12 discard", "IndexBuffer.Unlock"}),
                  b.device.TakeLog());
        capture.ExpectNone();
    }

    TEST(DynamicBuffers, ALockOfMoreThanTheRoomLeftHandsOutNothingAndCountsNothing)
    {
        Kvar::Test::ReportCapture capture;
        Buffers b;
        // Leaves 1000 of the 4000 vertices and 1000 of the 6000 indices, so that the requests for
        // 1001 below are one too many for either buffer.
        b.vertices.Lock(3000);
        b.vertices.Unlock();
        b.indices.Lock(5000);
        b.indices.Unlock();
        b.device.ClearLog();

        EXPECT_EQ(nullptr, b.vertices.Lock(1001));
        EXPECT_EQ(nullptr, b.indices.Lock(1001));
        // The reports carry the text of the failed condition, and they must come in the order of
        // the two refused locks.
        capture.Expect({u"nVerticesNeeded <= GetVerticesAvailableCount()",
                        u"nIndicesNeeded <= GetIndicesAvailableCount()"});
        EXPECT_EQ(1000, b.vertices.GetVerticesAvailableCount());
        EXPECT_EQ(1000, b.indices.GetIndicesAvailableCount());
        // A refused lock leaves the buffer unlocked, so no Unlock has to follow it.
        EXPECT_FALSE(b.vertices.IsLocked());
        EXPECT_TRUE(b.device.Log().empty()) << "the device was never asked";

        // The room that is left can still be had.
        EXPECT_NE(nullptr, b.vertices.Lock(1000));
        b.vertices.Unlock();
        capture.ExpectNone();
    }

    TEST(DynamicBuffers, DrawsConsumeEveryUsedVertex)
    {
        Kvar::Test::ReportCapture capture;
        Buffers b;
        b.vertices.Lock(5);
        b.vertices.Unlock();
        // Drawing does not use up the range: after these two draws the indexed draw below still
        // works with all 5 vertices.
        b.vertices.DrawLines();
        b.vertices.DrawPoints();
        b.indices.Lock(6);
        b.indices.Unlock();
        b.device.ClearLog();
        // The 6 indices make 2 triangles. The logged numbers are the base vertex, the lowest
        // index, the 5 vertices in use, the first index and the triangle count; the stream's 32 is
        // the vertex size.
        b.vertices.DrawIndexed(b.indices, 6);
        EXPECT_EQ((Log{"SetStreamSource 0 buffer 0 32", "SetVertexFormat 0x242", "SetIndices buffer",
                       "DrawIndexedPrimitive TriangleList 0 0 5 0 2"}),
                  b.device.TakeLog());
        capture.ExpectNone();

        // 5 used vertices draw 2 lines (the odd one is left out) and 5 points.
        Buffers c;
        c.vertices.Lock(5);
        c.vertices.Unlock();
        c.device.ClearLog();
        c.vertices.DrawLines();
        c.vertices.DrawPoints();
        // Counts just the two draw lines, so the calls that set the stream and the format do not
        // matter here.
        EXPECT_EQ(1, c.device.Count("DrawPrimitive LineList 0 2"));
        EXPECT_EQ(1, c.device.Count("DrawPrimitive PointList 0 5"));
        capture.ExpectNone();
    }

    TEST(DynamicBuffers, WithoutADeviceBufferLocksCountButMapNothing)
    {
        Kvar::Test::ReportCapture capture;
        DynamicVertexBuffer<TestVertex> vertices(4000);
        // Create with no device leaves the object without a buffer, but the later calls must still
        // cope with that.
        vertices.Create(nullptr);
        EXPECT_FALSE(vertices.IsCreated());
        EXPECT_EQ(nullptr, vertices.Lock(4));
        // The 4 vertices are taken from the room although Lock returned null, so a caller's
        // counting goes on as it would with a device.
        EXPECT_EQ(3996, vertices.GetVerticesAvailableCount());
        vertices.Unlock();
        vertices.DrawLines();
        // Three equal texts: the number of reports is checked as well as their wording.
        capture.Expect({u"m_pVertexBuffer != NULL", u"m_pVertexBuffer != NULL", u"m_pVertexBuffer != NULL"});
        // Release gives the room back even though there was no buffer to free, and it reports
        // nothing.
        vertices.Release();
        EXPECT_EQ(4000, vertices.GetVerticesAvailableCount());
        capture.ExpectNone();
    }

    TEST(DynamicBuffers, ASecondCreateIsReportedAndKeepsTheFirstBuffer)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingGraphicsDevice device{Kvar::Test::RecordingDeviceSetup()};
        DynamicIndexBuffer<uint16_t> indices(6);
        indices.Create(&device);
        indices.Create(&device);
        // The second Create is caught by the check that no buffer is held yet. It does not reach
        // the device: the log has one creation, of 6 two-byte indices or 12 bytes, and one live
        // object.
        capture.Expect({u"m_pIndexBuffer == NULL"});
        EXPECT_EQ((Log{"CreateIndexBuffer 12 usage=0x208 format=49 pool=0"}), device.Log());
        EXPECT_EQ(1, device.LiveObjectCount());
        indices.Release();
        EXPECT_EQ(0, device.LiveObjectCount());
        capture.ExpectNone();
    }

    TEST(DynamicBuffers, AFailedDeviceCallIsReportedAndTheBufferStaysUsable)
    {
        Kvar::Test::ReportCapture capture;
        Buffers b;
        // Makes the device refuse its next vertex lock, the one on the line below.
        b.device.FailNext("VertexBuffer.Lock");
        EXPECT_EQ(nullptr, b.vertices.Lock(4));
        // An assertion when it is the run's first failed device result, else
        // a line on the debug output only.
        const std::vector<std::u16string> texts = capture.TakeTexts();
        EXPECT_LE(texts.size(), 1u);
        // Runs once or not at all, so the wording is compared only if an assertion was raised.
        for (const std::u16string& text : texts)
        {
            EXPECT_EQ(std::u16string(u"DirectXAssert: [!FAILED(dxVerifyHR)]\nContext: m_pVertexBuffer->Lock( "
                                     u"uint32_t(first) * sizeof(VERTEX_TYPE), uint32_t(count) * sizeof(VERTEX_TYPE), "
                                     u"&data, isDiscarding ? LockFlags::DISCARD : LockFlags::NO_OVERWRITE)\n"
                                     u"HR: (0x80004005)-Unknown error"),
                      text);
        }
        // The range stays handed out and the buffer locked until unlocked,
        // but the device is not asked to undo a lock it refused.
        EXPECT_TRUE(b.vertices.IsLocked());
        b.vertices.Unlock();
        // One line and no Unlock: the buffer clears its own locked state without passing the call
        // on.
        EXPECT_EQ((Log{"VertexBuffer.Lock 0 128 nooverwrite failed"}), b.device.TakeLog());

        b.device.FailNext("CreateIndexBuffer");
        DynamicIndexBuffer<uint16_t> more(6);
        more.Create(&b.device);
        // A failed creation leaves the object in the same state as one that was not created.
        EXPECT_FALSE(more.IsCreated());
        EXPECT_LE(capture.TakeTexts().size(), 1u);
    }

    TEST(D3D9, TheFactoryMakesTheDeviceAndTheCallbacksFollowIt)
    {
        Kvar::Test::ReportCapture capture;
        // Keeps the callbacks in the order they arrive. It is declared before both layers because
        // they hold its address, and the second one still calls it while being destroyed.
        struct Journal final : D3D9DeviceChangeCallback
        {
            std::vector<std::string> events;
            void OnDeviceCreated() override { events.push_back("created"); }
            void OnDeviceDestroyed() override { events.push_back("destroyed"); }
            void OnDeviceReset() override { events.push_back("reset"); }
            void OnDeviceLost() override { events.push_back("lost"); }
        } journal;

        // The program's factory makes no device: nothing is announced.
        D3D9 program;
        program.RegisterDeviceChangeCallback(&journal);
        EXPECT_FALSE(program.CreateDevice());
        program.ReleaseDevice();
        EXPECT_TRUE(journal.events.empty());

        // Stands outside the inner block so that it outlives the layer and can be asked afterwards
        // whether the device was given back.
        Kvar::Test::RecordingDeviceFactory factory;
        {
            D3D9 layer(factory);
            layer.RegisterDeviceChangeCallback(&journal);
            // A frame that needs a device makes one.
            layer.ChangeDevice(layer.GetCurrentSettings(), true);
            // The change only notes that a device is wanted; RenderFrame is what makes it.
            EXPECT_TRUE(layer.NeedsDevice());
            layer.RenderFrame();
            EXPECT_NE(nullptr, layer.GetDevice());
            EXPECT_EQ(factory.GetDevice(), layer.GetDevice());
            // Making a device announces two events, created and then reset. Releasing it announces
            // lost and then destroyed.
            EXPECT_EQ((Log{"created", "reset"}), journal.events);
            layer.ReleaseDevice();
            EXPECT_EQ(nullptr, factory.GetDevice());
            EXPECT_EQ((Log{"created", "reset", "lost", "destroyed"}), journal.events);
            // Made directly this time, and left for the layer's destructor to release at the end
            // of the block.
            EXPECT_TRUE(layer.CreateDevice());
        }
        // The layer's end releases its device.
        EXPECT_EQ((Log{"created", "reset", "lost", "destroyed", "created", "reset", "lost", "destroyed"}),
                  journal.events);
        EXPECT_EQ(nullptr, factory.GetDevice());
        capture.ExpectNone();
    }
}
