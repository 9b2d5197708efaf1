/*
 * Records the places that engine points pass and draws them as fading strips of quads. Update
 * spawns trails, lets each drop old segments and add a new one, and puts the ship's object on the
 * camera's render list; Render later turns the rings into quads. A ring runs from its oldest
 * segment at index 0 to its newest at the back, and expiry, spacing and fading all rely on that
 * order. The trails live in g_TrailEffectSystem, while the slots here only point at them.
 */
#include "Game/Render/Effect/ExhaustTrailEffect.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ILinearVelocity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/Effect/EffectParent.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExhaustTrailDef.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    namespace
    {
        constinit const ExhaustTrailDef* s_pDef = nullptr;
        // The trails' textures: no preload, no quality setting, quality 3.
        constexpr FileTexture::LoadParams TEXTURE_PARAMS{false, -1, 3};

        float GetSpeed(const Entity* entity)
        {
            const ILinearVelocity* velocity = entity != nullptr ? entity->GetILinearVelocityPtr() : nullptr;
            return velocity != nullptr ? velocity->GetLinearVelocity().GetLength() : 0.0f;
        }

        const Mesh* GetCurrentMesh(const Entity* entity)
        {
            const IMesh* mesh = entity != nullptr ? entity->GetIMeshPtr() : nullptr;
            return mesh != nullptr ? mesh->GetMesh() : nullptr;
        }
    }

    void ExhaustTrailEffect::TrailEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        m_pOwner = spawnInfo.owner;
    }

    // Expiry runs here as well as in UpdateTrail, so a trail still empties its ring and finishes
    // when the ship's object no longer updates it.
    void ExhaustTrailEffect::TrailEffect::Update(float)
    {
        ExpireSegments(GetDef().segmentLifeTime);
    }

    bool ExhaustTrailEffect::TrailEffect::UpdateTrail(CameraID::Enum cameraID, float maxLength, float lifeTime,
                                                      int pointIndex)
    {
        const int count = GetSegmentCountSetting();
        // The ring follows the setting: a detail of 0.5 gives 10 segments. A detail of 0.02 passes
        // the test in ExhaustTrailEffect::Update but gives int(0.4) = 0, so the ring stays empty
        // and the result is false.
        if (count != m_Segments.MaxSize())
        {
            m_Segments.Reset(count);
        }
        if (count >= 1)
        {
            // Expiring first makes room before a push. If it empties the ring, the new segment
            // opens a fresh trail without the distance test.
            ExpireSegments(lifeTime);
            AddSegment(cameraID, maxLength, pointIndex);
        }
        return m_Segments.Size() > 0;
    }

    void ExhaustTrailEffect::TrailEffect::ExpireSegments(float lifeTime)
    {
        const double now = g_TimeSystem.GetGameSeconds();
        // Times grow towards the back, so the loop can end at the first segment young enough to
        // stay. With a life of 2, a segment made at 10 is kept at 12 and dropped just after.
        while (m_Segments.Size() > 0 && now > double(m_Segments[0].time + lifeTime))
        {
            m_Segments.PopFront();
        }
    }

    void ExhaustTrailEffect::TrailEffect::AddSegment(CameraID::Enum cameraID, float maxLength, int pointIndex)
    {
        const Mesh* mesh = GetCurrentMesh(m_pOwner);
        const IRender* render = m_pOwner != nullptr ? m_pOwner->GetIRenderPtr() : nullptr;
        // The point index was found during Setup, so it is tested against the mesh the ship has
        // now. A ship at or below MOVING_SPEED adds nothing, while its old segments go on
        // expiring.
        if (mesh == nullptr || render == nullptr || GetSpeed(m_pOwner) <= MOVING_SPEED || pointIndex < 0 ||
            pointIndex >= mesh->GetData().GetPoints().Size())
        {
            return;
        }
        const GalaxyBasis& basis = render->GetBasisForRender(render->GetVisibility(cameraID));
        GalaxyPosition position =
            GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, mesh->GetPoint(pointIndex).m_Position)
                .GetPosition(basis.m_Position, basis.m_Orientation);
        position.Normalize();
        const float now = float(g_TimeSystem.GetGameSeconds());
        // An empty ring has no last segment to measure from, so the first one goes in at once.
        if (m_Segments.Size() == 0)
        {
            m_Segments.Push(Segment{position, now});
            return;
        }
        // With a maxLength of 5, a point 4 units from the last segment adds nothing and one 6
        // units away adds a segment. A call adds one segment at most, so a long jump leaves one
        // long stretch rather than several short ones.
        if (m_Segments.Back().position.GetVectorToPrecise(position).GetLength() > maxLength)
        {
            m_Segments.Push(Segment{position, now});
        }
    }

    // Each pair of neighbouring segments gives one quad, so fewer than two draw nothing. Positions
    // are taken relative to the camera before the quad is built.
    void ExhaustTrailEffect::TrailEffect::DrawTrail(CameraID::Enum cameraID, const Color& color, float width)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        const int count = m_Segments.Size();
        if (camera == nullptr || count < 2)
        {
            return;
        }
        const Vector3 viewDirection = camera->GetViewDirection();
        float previousFactor = 0.0f;
        bool hasPrevious = false;
        Vector3 previousNewer[2];
        for (int k = 0; k + 1 < count; ++k)
        {
            // Opacity rises from the oldest end to the newest. With 4 segments the factors are 0,
            // 0.25 and 0.5: the first quad is fully transparent, the second goes from 0 to 0.25
            // and the third from 0.25 to 0.5. Each quad starts with the factor the one before
            // ended with, so the fade has no steps.
            float factor = float(k) / float(count);
            factor = factor < 1.0f ? factor : 1.0f;
            const float olderFactor = previousFactor;
            previousFactor = factor;
            const Vector3 a = camera->GetPosition().GetVectorToPrecise(m_Segments[k].position);
            const Vector3 b = camera->GetPosition().GetVectorToPrecise(m_Segments[k + 1].position);
            const Vector3 d = b - a;
            const float length = d.GetLength();
            // Two segments at the same place have no direction, and d / length would divide by
            // zero. The stored edge stays, so the next quad still joins the last one drawn.
            if (length == 0.0f)
            {
                continue;
            }
            const BillboardOrientation orientation = Billboard::MakeOrientation(d / length, viewDirection, 0.0f);
            const BillboardCornerOffsets offsets = Billboard::ComputeCornerOffsets(
                orientation, Billboard::GetAnchorRect(BillboardAnchor::Center), width, length);
            const Vector3 middle = (a + b) * 0.5f;
            Vector3 corners[4] = {middle + offsets.corners[0], middle + offsets.corners[1],
                                  middle + offsets.corners[2], middle + offsets.corners[3]};
            // The strip has no gaps: the older edge is the last quad's newer one.
            if (hasPrevious)
            {
                // Corners 0 and 1 form the newer edge, 2 and 3 the older one. Corner 3 takes the
                // old corner 0 and corner 2 the old corner 1, which keeps each side of the strip
                // on its own side.
                corners[3] = previousNewer[0];
                corners[2] = previousNewer[1];
            }
            previousNewer[0] = corners[0];
            previousNewer[1] = corners[1];
            hasPrevious = true;
            Color newer = color;
            newer.a = color.a * factor;
            Color older = color;
            older.a = color.a * olderFactor;
            g_Prim3D.AddQuad(corners, newer, older, TextureQuad());
        }
    }

    ExhaustTrailEffect::ExhaustTrailEffect(Entity* owner)
        : m_pOwner(owner)
    {
    }

    ExhaustTrailEffect::~ExhaustTrailEffect()
    {
        if (m_pTrailTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pTrailTexture);
            m_pTrailTexture = nullptr;
        }
        for (int i = 0; i < m_Slots.Size(); ++i)
        {
            if (m_Slots[i].trail != nullptr)
            {
                m_Slots[i].trail->Detach(this);
                m_Slots[i].trail = nullptr;
            }
        }
    }

    void ExhaustTrailEffect::Setup(const char16_t* textureName, float width)
    {
        // A texture already held is kept, because fetching over it would lose the pointer that the
        // destructor releases.
        if (VerifyText(m_pTrailTexture == nullptr, u"m_pTrailTexture == NULL") && textureName != nullptr)
        {
            m_pTrailTexture = g_TextureSystem.GetFileTexture(textureName, TEXTURE_PARAMS);
        }
        VerifyText(width > 0.0f, u"width > 0.0f");
        m_Width = width;
        const Mesh* mesh = GetCurrentMesh(m_pOwner);
        if (mesh == nullptr)
        {
            return;
        }
        const auto& points = mesh->GetData().GetPoints();
        // The points are counted first so that the array is sized once, then walked again to fill
        // it. Matches at points 2 and 5 give slot 0 the index 2 and slot 1 the index 5, both
        // without a trail.
        int count = 0;
        for (int i = 0; i < points.Size(); ++i)
        {
            count += String::IsEqual(points[i].m_Name.Get(), u"Exhaust") ? 1 : 0;
        }
        m_Slots.SetSize(count);
        int slot = 0;
        for (int i = 0; i < points.Size(); ++i)
        {
            if (String::IsEqual(points[i].m_Name.Get(), u"Exhaust"))
            {
                m_Slots[slot++] = Slot{i, nullptr};
            }
        }
    }

    void ExhaustTrailEffect::SpawnTrails()
    {
        for (int i = 0; i < m_Slots.Size(); ++i)
        {
            // A slot whose trail ended stays empty while the ship is slow and is filled again once
            // it moves. If CreateEffect returns null, the next Update tries again.
            if (m_Slots[i].trail != nullptr || GetSpeed(m_pOwner) <= MOVING_SPEED)
            {
                continue;
            }
            TrailEffect* trail = g_TrailEffectSystem.CreateEffect(0.0f, TrailSpawnInfo{m_pOwner});
            if (trail != nullptr)
            {
                m_Slots[i].trail = trail;
                trail->SetReference(this);
            }
        }
    }

    void ExhaustTrailEffect::Update(CameraID::Enum cameraID)
    {
        if (g_Settings.GetFloat(Settings::Index::ExhaustTrailDetail) <= 0.0f)
        {
            return;
        }
        // Spawning comes before the ring update, so a trail made in this call can get its first
        // segment in the same call; a trail with an empty ring counts as finished.
        SpawnTrails();
        bool update = true;
        if (!g_Settings.GetBool(Settings::Index::GS_EXHAUSTTRAILUPDATEINREALTIME))
        {
            const int tick = g_TimeSystem.GetGameTimeTick();
            // If three calls fall in tick 7, the first updates the rings and the other two leave
            // them alone. This holds across cameras too, since they share m_LastUpdateTick.
            update = tick != m_LastUpdateTick;
            m_LastUpdateTick = tick;
        }
        if (update)
        {
            const ExhaustTrailDef& def = GetDef();
            m_HasSomethingToDraw = false;
            for (int i = 0; i < m_Slots.Size(); ++i)
            {
                if (m_Slots[i].trail != nullptr &&
                    m_Slots[i].trail->UpdateTrail(cameraID, def.segmentMaxLength, def.segmentLifeTime,
                                                  m_Slots[i].pointIndex))
                {
                    m_HasSomethingToDraw = true;
                }
            }
        }
        // The flag keeps its value when the ring update was skipped, so trails are still listed
        // for drawing in frames between two ticks.
        if (m_HasSomethingToDraw)
        {
            const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
            if (ExhaustTrailRenderList* list = camera != nullptr ? camera->GetTrailRenderList() : nullptr)
            {
                ExhaustTrailEffectSystem::AddToRenderList(*list, this);
            }
        }
    }

    // Adds quads to the batch that ExhaustTrailEffectSystem::RenderTrails has opened with this
    // object's texture, so it has to be called between that batch's Start and Stop.
    void ExhaustTrailEffect::Render(CameraID::Enum cameraID)
    {
        if (!m_IsDrawEnabled)
        {
            return;
        }
        for (int i = 0; i < m_Slots.Size(); ++i)
        {
            if (m_Slots[i].trail != nullptr)
            {
                m_Slots[i].trail->DrawTrail(cameraID, m_Color, m_Width);
            }
        }
    }

    void ExhaustTrailEffect::OnEffectReleased(EffectWithReference* effect)
    {
        for (int i = 0; i < m_Slots.Size(); ++i)
        {
            if (m_Slots[i].trail != nullptr && static_cast<EffectWithReference*>(m_Slots[i].trail) == effect)
            {
                // The empty slot lets SpawnTrails make a new trail there while the ship moves.
                m_Slots[i].trail = nullptr;
                return;
            }
        }
    }

    int ExhaustTrailEffect::GetSegmentCountSetting()
    {
        const float detail = g_Settings.GetFloat(Settings::Index::ExhaustTrailDetail);
        // A larger ring than the storage would break it; a negative one is off.
        if (!(detail > 0.0f))
        {
            return 0;
        }
        const float count = detail * float(MAX_SEGMENTS);
        // The product is compared as a float before the conversion, so a huge setting cannot
        // overflow the int. A detail of 0.33 gives 6.6, cut to 6.
        return count >= float(MAX_SEGMENTS) ? MAX_SEGMENTS : int(count);
    }

    const ExhaustTrailDef& ExhaustTrailEffect::GetDef()
    {
        if (s_pDef != nullptr)
        {
            return *s_pDef;
        }
        // With no definition installed the life is 0, so segments expire as soon as game time
        // moves on. The static object keeps the returned reference valid.
        static const ExhaustTrailDef zeros;
        return zeros;
    }

    // Only the pointer is kept, so the definition has to stay alive while installed. The previous
    // one is returned for a caller that wants to put it back; null brings back the zeros.
    const ExhaustTrailDef* ExhaustTrailEffect::InstallDef(const ExhaustTrailDef* def)
    {
        const ExhaustTrailDef* previous = s_pDef;
        s_pDef = def;
        return previous;
    }
}
