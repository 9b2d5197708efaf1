/*
 * Drives one piece of flying debris from its random launch to its expiry. Start loads the mesh and
 * draws life time, velocity, spin and offset from the deterministic stream; Update then moves,
 * slows and turns the piece by the game time elapsed since the previous call. Save, Load and
 * GetCheckSum cover the same motion state plus the mesh name. The piece holds one mesh from the
 * mesh system, which must go back before another is loaded.
 */
#include "Game/Entity/Interfaces/IDebris.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDebrisDef.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/RandomSign.h"
#include "Game/Entity/Support/SyncCheckSum.h"

namespace Kvar
{
    namespace
    {
        // 45 degrees in radians.
        constexpr float MAX_DIRECTION_ANGLE = 0.7853982f;
        const Mesh::TextureOptions DEBRIS_MESH_OPTIONS{true, true, 18, 19, 20};

        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        // Three draws in [-1, 1), normalised; the x axis for the (unlikely) zero vector.
        Vector3 RandomUnitVector(RandomStream& random)
        {
            Vector3 v(random.RandomFloat(-1.0f, 1.0f), random.RandomFloat(-1.0f, 1.0f), random.RandomFloat(-1.0f, 1.0f));
            if (v.Normalize() <= 0.0f)
            {
                return Vector3(1.0f, 0.0f, 0.0f);
            }
            return v;
        }
    }

    IDebris::IDebris(const IDebrisDef* def) : m_def(def) {}

    IDebris::~IDebris()
    {
        // Gives back the mesh that LoadMesh obtained; a piece that was never started or loaded has
        // none.
        if (m_mesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_mesh);
        }
    }

    void IDebris::LoadMesh(const char16_t* name, const char16_t* source)
    {
        // The pointer is overwritten below, so a mesh still held here could no longer be released.
        Verify(m_mesh == NULL);
        m_meshName = name;
        m_mesh = DataMesh::Get(name, DEBRIS_MESH_OPTIONS, source, u"meshName");
    }

    void IDebris::Start(const char16_t* meshName, const Entity& sourceEntity)
    {
        LoadMesh(meshName, u"debris");
        m_lastTimeUpdated = Now();
        // The stream is shared game state: adding, dropping or reordering a draw shifts the
        // numbers of every later draw and breaks the match between synchronised games.
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        // Without a definition each range below collapses to zero, so the life time is 0 and the
        // first Update reports the piece as expired.
        const float average = m_def != nullptr ? m_def->averageLifetime : 0.0f;
        const float variance = m_def != nullptr ? m_def->lifetimeVariancePerc : 0.0f;
        // An average of 10 with a variance of 0.25 gives a life time between 7.5 and 12.5 seconds.
        m_lifetime = random.RandomFloat(average * (1.0f - variance), average * (1.0f + variance));

        // The deviation stays within a cone around the x axis, and the random sign can mirror it,
        // so pieces leave through two opposite cones.
        const Vector3 direction = random.GetRandomDeviation(Vector3(1.0f, 0.0f, 0.0f), MAX_DIRECTION_ANGLE);
        const float sign = RandomSign(random);
        const float speed = random.RandomFloat(m_def != nullptr ? m_def->minLinearSpeed : 0.0f,
                                               m_def != nullptr ? m_def->maxLinearSpeed : 0.0f);
        m_linearVelocity = direction * (speed * sign);
        // The piece inherits 30 to 60 percent of the source's velocity. This draw is made only for
        // a source with a rigid body, so the number of draws depends on the source.
        if (const IRigidBody* body = sourceEntity.GetIRigidBodyPtr())
        {
            m_linearVelocity += body->GetLinearVelocity() * random.RandomFloat(0.3f, 0.6f);
        }

        m_axisOfSelfRotation = RandomUnitVector(random);
        const float spinSign = RandomSign(random);
        m_angularSpeed = spinSign * random.RandomFloat(m_def != nullptr ? m_def->minAngularSpeed : 0.0f,
                                                       m_def != nullptr ? m_def->maxAngularSpeed : 0.0f);

        const ISpatial* spatial = sourceEntity.GetISpatialPtr();
        const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        // Drawn even when the radius is 0, so a missing spatial part does not change the number of
        // draws. A radius of 200 moves the piece 20 to 100 units along its velocity.
        const float offset = random.RandomFloat(0.1f, 0.5f) * radius;
        m_basis.m_Position = m_basis.m_Position + m_linearVelocity.GetNormalized() * offset;
    }

    bool IDebris::Update()
    {
        const float now = Now();
        // The step is the time since the last call and not a fixed frame, so a piece that is
        // updated less often covers the same time in larger steps.
        const float timeElapsed = now - m_lastTimeUpdated;
        Verify(timeElapsed >= 0.f);
        m_lastTimeUpdated = now;
        m_lifetime -= timeElapsed;
        if (m_lifetime <= 0.0f)
        {
            return true;
        }
        // The position uses the velocity from before this step's drag; swapping the two lines
        // would change the path.
        m_basis.m_Position = m_basis.m_Position + m_linearVelocity * timeElapsed;
        // Not clamped: a drag above 1 per step turns the piece back.
        m_linearVelocity = m_linearVelocity * (1.0f - (m_def != nullptr ? m_def->dragRate : 0.0f) * timeElapsed);
        // The spin is multiplied on the right of the current orientation. Repeated products gather
        // rounding errors, which the orthonormalisation below removes at each step.
        m_basis.m_Orientation =
            m_basis.m_Orientation * Matrix33::CreateRotationAxisAngle(m_axisOfSelfRotation, m_angularSpeed * timeElapsed);
        m_basis.m_Orientation.Orthonormalize();
        return false;
    }

    // The parts are added with unsigned wrap-around. The mesh counts through its name, since a
    // pointer value differs between machines.
    uint32_t IDebris::GetCheckSum() const
    {
        uint32_t nameSum = 0;
        CalculateStringCheckSum(nameSum, m_meshName.Get());
        return CalculateTransformCheckSum(m_basis) + CalculateCheckSum(m_lastTimeUpdated) + CalculateCheckSum(m_lifetime) +
               CalculateVector3CheckSum(m_linearVelocity) + CalculateVector3CheckSum(m_axisOfSelfRotation) +
               CalculateCheckSum(m_angularSpeed) + nameSum;
    }

    void IDebris::Save(Archive& archive) const
    {
        // The members are const here, so the writer gets modifiable copies. Load reads the same
        // keys in the same order, and the two must change together.
        ArchiveWriter io{archive};
        GalaxyBasis basis = m_basis;
        io.Object(u"basis", basis);
        float value = m_lastTimeUpdated;
        io.Float(u"lastTimeUpdated", value);
        value = m_lifetime;
        io.Float(u"lifetime", value);
        Vector3 vector = m_linearVelocity;
        io.Vector3(u"linearVelocity", vector);
        vector = m_axisOfSelfRotation;
        io.Vector3(u"axisOfSelfRotation", vector);
        value = m_angularSpeed;
        io.Float(u"angularSpeed", value);
        FixedString<256> name = m_meshName;
        io.String(u"meshName", name);
    }

    void IDebris::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"basis", m_basis);
        io.Float(u"lastTimeUpdated", m_lastTimeUpdated);
        io.Float(u"lifetime", m_lifetime);
        io.Vector3(u"linearVelocity", m_linearVelocity);
        io.Vector3(u"axisOfSelfRotation", m_axisOfSelfRotation);
        io.Float(u"angularSpeed", m_angularSpeed);
        FixedString<256> name;
        io.String(u"meshName", name);
        // A piece that already has a mesh must give it up first, because LoadMesh demands an empty
        // pointer.
        if (m_mesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_mesh);
            m_mesh = nullptr;
        }
        // A saved game is outside input: its name is only looked up in the data folders.
        LoadMesh(name.Get(), u"saved debris");
    }
}
