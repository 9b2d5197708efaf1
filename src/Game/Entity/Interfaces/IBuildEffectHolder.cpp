/*
 * Keeps one effect slot per build point of an owner's mesh and runs attached effects in those
 * slots while a request is set. Setup fills the definition table once, through the
 * OnMeshPointEffect callback, and then adds one slot per table entry, so slot and entry share an
 * index. UpdateBuildEffects has to be called repeatedly: it starts effects in empty slots and
 * renews the running ones. Slot and effect point at each other, and either Stop or
 * OnEffectReleased ends that link. A separate mesh point gives the place where ships are built.
 */
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Render/Effect/AttachedEffect.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    namespace
    {
        // A missing owner, mesh part or mesh and a mesh that is not loaded yet all give NULL, so
        // callers need a single test.
        const Mesh* GetLoadedMesh(const Entity* owner)
        {
            const IMesh* meshPart = owner != nullptr ? owner->GetIMeshPtr() : nullptr;
            const Mesh* mesh = meshPart != nullptr ? meshPart->GetMesh() : nullptr;
            return mesh != nullptr && mesh->GetData().IsLoaded() ? mesh : nullptr;
        }

        // A mesh changed since the table was made may lack the point.
        const MeshPoint* FindPoint(const Mesh* mesh, int index)
        {
            if (mesh == nullptr || index < 0 || index >= mesh->GetData().GetPoints().Size())
            {
                return nullptr;
            }
            return &mesh->GetPoint(index);
        }
    }

    IBuildEffectHolder::BuildEffectRef::~BuildEffectRef()
    {
        // The holder stops its effects before its slots go, so a slot still holding one here is
        // reported and then stopped.
        if (!VerifyText(effect == nullptr, u"effect == NULL"))
        {
            Stop();
        }
    }

    void IBuildEffectHolder::BuildEffectRef::OnEffectReleased(EffectWithReference* released)
    {
        // The comparison ignores a notice about an effect that this slot no longer holds. The
        // pointer is only forgotten, because the effect is already being released.
        if (effect != nullptr && static_cast<EffectWithReference*>(effect) == released)
        {
            effect = nullptr;
        }
    }

    void IBuildEffectHolder::BuildEffectRef::Stop()
    {
        if (effect == nullptr)
        {
            return;
        }
        effect->Stop();
        // Undoes the SetReference of StartBuildEffect, and has to come before the pointer is
        // cleared because the call goes through it.
        effect->Detach(this);
        effect = nullptr;
    }

    IBuildEffectHolder::IBuildEffectHolder(Entity* owner, EffectTable* table)
        : m_owner(owner)
        , m_table(table)
    {
    }

    IBuildEffectHolder::~IBuildEffectHolder()
    {
        // No effect may keep a back reference to a holder that is gone.
        for (int i = 0; i < buildEffectRefs.Size(); ++i)
        {
            buildEffectRefs[i].Stop();
        }
    }

    void IBuildEffectHolder::ClearMeshData()
    {
        // Stopping comes first so that the slots are empty when Clear discards them. The table is
        // left alone, and a later Setup can use it again.
        StopBuildEffects();
        buildEffectRefs.Clear();
        shipBuildPointIndex = -1;
    }

    void IBuildEffectHolder::Setup()
    {
        if (m_table == nullptr)
        {
            return;
        }
        if (!m_table->isSetUp)
        {
            VerifyText(m_table->effectDefs.Size() == 0, u"def->effectDefs.Size() == 0");
            m_table->effectDefs.Clear();
            // When collecting fails, isSetUp stays false and the next Setup tries again; the Clear
            // above keeps entries of the failed attempt from being listed twice.
            m_table->isSetUp = CollectMeshPointEffects(*m_owner, u"Build", u"Build-", MAX_EFFECTS, *this);
        }
        // A second set-up must not leave running effects unreachable.
        if (!VerifyText(buildEffectRefs.Size() == 0, u"buildEffectRefs.Size() == 0"))
        {
            StopBuildEffects();
            buildEffectRefs.Clear();
        }
        // Three table entries give slots 0 to 2, and slot 1 plays effectDefs[1].
        for (int i = 0; i < m_table->effectDefs.Size(); ++i)
        {
            buildEffectRefs.AddEmpty().effect = nullptr;
        }
        if (const Mesh* mesh = GetLoadedMesh(m_owner))
        {
            const auto& points = mesh->GetData().GetPoints();
            for (int i = 0; i < points.Size(); ++i)
            {
                // The first point of this name wins. If none is found the index is left as it was,
                // and -1 stands for no point.
                if (String::IsEqual(points[i].m_Name.Get(), u"ShipBuild"))
                {
                    shipBuildPointIndex = i;
                    break;
                }
            }
        }
    }

    void IBuildEffectHolder::UpdateBuildEffects()
    {
        // Without a request nothing is started or renewed, but running effects are not stopped
        // here either.
        if (currentRequest == nullptr)
        {
            return;
        }
        for (int i = 0; i < buildEffectRefs.Size(); ++i)
        {
            // A slot emptied by OnEffectReleased is also filled again here, so an effect that
            // ended restarts while the request lasts.
            if (buildEffectRefs[i].effect == nullptr)
            {
                StartBuildEffect(i);
            }
            else
            {
                buildEffectRefs[i].effect->KeepAlive();
            }
        }
    }

    void IBuildEffectHolder::StartBuildEffect(int index)
    {
        if (index < 0 || index >= buildEffectRefs.Size() || m_table == nullptr || index >= m_table->effectDefs.Size())
        {
            // Only a bad slot index is reported; a missing or shorter table ends the call quietly.
            Verify(index >= 0 && index < buildEffectRefs.Size());
            return;
        }
        BuildEffectRef& ref = buildEffectRefs[index];
        if (!VerifyText(ref.effect == nullptr, u"buildEffectRefs.At(i).effect == NULL"))
        {
            return;
        }
        const EffectDef& effectDef = m_table->effectDefs[index];
        const MeshPoint* point = FindPoint(GetLoadedMesh(m_owner), effectDef.meshPointIndex);
        if (point == nullptr)
        {
            return;
        }
        const Galaxy* galaxy = m_owner->GetGalaxy();
        // An owner on its way out gets no new effect attached to it.
        if (galaxy == nullptr || galaxy->IsEntityBeingReleased(*m_owner))
        {
            return;
        }
        AttachedEffectSpawnInfo spawnInfo;
        spawnInfo.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point->m_Position), 1,
                       &effectDef.definition, m_owner,
                       GalaxyOrientation{GalaxyOrientation::LOCAL_SPACE, point->m_Orientation}, u"");
        AttachedEffect* effect = g_AttachedBuffEffectSystem.CreateEffect(0.0f, spawnInfo);
        // If no effect was created the slot stays empty, and the next UpdateBuildEffects tries
        // again.
        if (effect != nullptr)
        {
            effect->SetReference(&ref);
            ref.effect = effect;
        }
    }

    void IBuildEffectHolder::StopBuildEffects()
    {
        for (int i = 0; i < buildEffectRefs.Size(); ++i)
        {
            buildEffectRefs[i].Stop();
        }
    }

    GalaxyBasis IBuildEffectHolder::GetShipBuildBasis() const
    {
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        // An owner without a spatial part gets a default basis, which is also what the early
        // returns below then give.
        GalaxyBasis basis = spatial != nullptr ? spatial->GetBasis() : GalaxyBasis();
        if (shipBuildPointIndex == -1)
        {
            return basis;
        }
        const MeshPoint* point = FindPoint(GetLoadedMesh(m_owner), shipBuildPointIndex);
        if (point == nullptr)
        {
            return basis;
        }
        GalaxyBasis placed;
        // For an unrotated owner at (100, 0, 0), a point at (0, 0, 20) is placed at (100, 0, 20).
        placed.m_Position = GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, point->m_Position)
                                .GetPosition(basis.m_Position, basis.m_Orientation);
        // The point's own rotation is the left factor and the owner's the right; swapping them
        // gives a different result once both are rotated.
        placed.m_Orientation = point->m_Orientation * basis.m_Orientation;
        GalaxyBasis result;
        result.AssignOrthonormalized(placed);
        return result;
    }

    // Called back by CollectMeshPointEffects during Setup; the order of the calls sets each
    // entry's index. Points beyond the table's capacity are dropped silently.
    void IBuildEffectHolder::OnMeshPointEffect(int meshPointIndex, const char16_t* effectName)
    {
        if (m_table == nullptr || m_table->effectDefs.IsFull())
        {
            return;
        }
        EffectDef& entry = m_table->effectDefs.AddEmpty();
        entry.meshPointIndex = meshPointIndex;
        entry.definition.SetName(effectName);
    }

    AttachedEffect* IBuildEffectHolder::GetBuildEffect(int index) const
    {
        // NULL means either an index out of range or a slot with nothing running.
        return index >= 0 && index < buildEffectRefs.Size() ? buildEffectRefs[index].effect : nullptr;
    }
}
