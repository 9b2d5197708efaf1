/*
 * Keeps a fighter's ties to its squad and carrier and turns them into places to fly to. The
 * carrier is not stored but looked up through the squad on each call, so a squad that changes
 * hands needs no update here. Joining a squad fixes the formation offset, docking and illusion
 * changes are passed on to the squad, and GetLaunchOffset builds on GetDockPoint and
 * GetFormationOffset. Save and Load handle the squad link, the routines and the fighter's own
 * fields in the same order, which has to stay matched.
 */
#include "Game/Entity/Interfaces/IFighter.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshRecords.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/HUD/UserInterfaceCameraFocus.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    Entity* IFighter::GetFighterSquadOwner(const Entity* entity)
    {
        const IFighter* fighter = entity != nullptr ? entity->GetIFighterPtr() : nullptr;
        return fighter != nullptr ? fighter->GetSquadOwner() : nullptr;
    }

    Entity* IFighter::GetSquadOwner() const
    {
        const ISquad* squad = m_squad != nullptr ? m_squad->GetISquadPtr() : nullptr;
        if (squad == nullptr)
        {
            return nullptr;
        }
        return squad->GetOwner() != nullptr ? squad->GetOwner() : squad->GetIllusionOwner();
    }

    // Moving to another squad takes two calls, NULL first: a join while still in a squad is
    // refused and leaves link and offset alone. Leaving keeps the old offset, which the next join
    // overwrites.
    void IFighter::SetSquad(Entity* squad)
    {
        if (squad == nullptr)
        {
            VerifyText(m_squad != nullptr, u"m_squad != NULL");
            m_squad = nullptr;
            return;
        }
        if (!VerifyText(m_squad == nullptr, u"m_squad == NULL"))
        {
            return;
        }
        m_squad = squad;
        Vector3 direction;
        // Drawn even when the distance is 0 or there is no definition, so the use of the
        // deterministic stream does not depend on the data; an added or skipped draw would shift
        // the later results taken from it.
        direction.RandomDirection(g_Core.GetDeterministicRandomStream());
        m_formationOffset = direction * (m_def != nullptr ? m_def->formationOffsetDistance : 0.0f);
    }

    void IFighter::SetIsDocked(bool docked)
    {
        // Both changes are worked out before m_isDocked is overwritten. Setting the value it
        // already has makes both false, so squad, camera and sensors are told only of a real
        // change.
        const bool isLaunched = m_isDocked && !docked;
        const bool isDocking = !m_isDocked && docked;
        m_isDocked = docked;
        ISquad* squad = (isLaunched || isDocking) && m_squad != nullptr ? m_squad->GetISquadPtr() : nullptr;
        if (squad != nullptr)
        {
            squad->OnFighterDockedChanged(docked);
        }
        // A camera that followed the fighter follows its carrier instead.
        if (isDocking && m_entity != nullptr)
        {
            TransferCameraFocus(GetSquadOwner(), m_entity);
        }
        // A launched fighter is shown wherever its carrier is.
        const Galaxy* galaxy = m_entity != nullptr ? m_entity->GetGalaxy() : nullptr;
        if (GalaxySystems* systems = isLaunched && galaxy != nullptr ? galaxy->GetSystems() : nullptr)
        {
            systems->sensors.AddLaunchedFighter(*m_entity);
        }
    }

    // The squad is told only on the first call; calling again just moves the expiry time.
    void IFighter::MakeIllusion(float expiryTime)
    {
        ISquad* squad = m_squad != nullptr ? m_squad->GetISquadPtr() : nullptr;
        if (squad != nullptr && !m_isIllusion)
        {
            squad->OnFighterMadeIllusion();
        }
        m_isIllusion = true;
        m_illusionExpiryTime = expiryTime;
    }

    bool IFighter::GetDockPoint(GalaxyBasis& outBasis) const
    {
        const Entity* carrier = GetSquadOwner();
        const ISquadOwner* owner = carrier != nullptr ? carrier->GetISquadOwnerPtr() : nullptr;
        if (owner == nullptr || m_entity == nullptr)
        {
            return false;
        }
        // With 4 points, ID 10 takes point 2 and ID -1 gives (-1 + 4) % 4 = 3. The check for a
        // count above 0 also keeps the modulo from dividing by zero.
        const int count = owner->GetHangarPointCount();
        if (!VerifyText(count > 0, u"dockPointCount > 0"))
        {
            return false;
        }
        // Entity IDs are never negative once registered; a negative one
        // still lands on a point.
        const int index = ((m_entity->GetEntityID() % count) + count) % count;
        const MeshPoint* point = owner->GetHangarPoint(index);
        const ISpatial* spatial = carrier->GetISpatialPtr();
        if (point == nullptr || spatial == nullptr)
        {
            return false;
        }
        const GalaxyBasis& carrierBasis = spatial->GetBasis();
        // The point's own turn is applied first, then the carrier's; orthonormalizing removes the
        // rounding error the product picks up.
        outBasis.m_Orientation = point->m_Orientation * carrierBasis.m_Orientation;
        outBasis.m_Orientation.Orthonormalize();
        Vector3 offset = point->m_Position;
        offset.Transform(carrierBasis.m_Orientation);
        outBasis.m_Position = carrierBasis.m_Position + offset;
        return true;
    }

    Vector3 IFighter::GetLaunchOffset() const
    {
        const Entity* carrier = GetSquadOwner();
        GalaxyBasis dock;
        if (carrier == nullptr || !GetDockPoint(dock))
        {
            return Vector3();
        }
        const ISpatial* spatial = carrier->GetISpatialPtr();
        const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        // A hangar point 50 units out along its own forward row, on a carrier of radius 200, gives
        // 250 along that row before the formation offset is added.
        const GalaxyPosition launchPoint = dock.m_Position + dock.m_Orientation.GetRow(2) * radius;
        const GalaxyPosition carrierPosition = spatial != nullptr ? spatial->GetBasis().m_Position : dock.m_Position;
        return carrierPosition.GetVectorTo(launchPoint) + GetFormationOffset();
    }

    // The leader's zero is decided at each call, not stored: a fighter that becomes the squad's
    // first flies at the centre from then on, while its stored offset stays as it was for saves
    // and checksums.
    Vector3 IFighter::GetFormationOffset() const
    {
        const ISquad* squad = m_squad != nullptr ? m_squad->GetISquadPtr() : nullptr;
        if (squad != nullptr && squad->GetFirstFighter() == m_entity)
        {
            return Vector3();
        }
        return m_formationOffset;
    }

    // The squad is told while the link still stands, then the link is dropped here whatever the
    // squad did, so a second call has no squad to leave.
    void IFighter::OnDestroy()
    {
        if (m_squad != nullptr)
        {
            if (ISquad* squad = m_squad->GetISquadPtr())
            {
                squad->RemoveDestroyedFighter(m_entity);
            }
            m_squad = nullptr;
        }
        if (IChild* child = m_entity != nullptr ? m_entity->GetIChildPtr() : nullptr)
        {
            child->SetParent(nullptr);
        }
    }

    // The docked and illusion fields follow the routines' keys: without them
    // a loaded illusion would never expire and a loaded game's checksum
    // would part from one that was never saved. The formation offset joins
    // them for the checksum's sake.
    template <class IO>
    void IFighter::TransferOwnState(IO& io)
    {
        io.Bool(u"isDocked", m_isDocked);
        io.Bool(u"isIllusion", m_isIllusion);
        io.Float(u"illusionExpiryTime", m_illusionExpiryTime);
        io.Vector3(u"formationOffset", m_formationOffset);
    }

    void IFighter::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        TransferEntityPtr(io, u"squad", const_cast<IFighter*>(this)->m_squad);
        m_routines.Save(archive);
        const_cast<IFighter*>(this)->TransferOwnState(io);
    }

    void IFighter::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferEntityPtr(io, u"squad", m_squad);
        m_routines.Load(archive);
        TransferOwnState(io);
    }

    uint32_t IFighter::GetCheckSum() const
    {
        uint32_t sum = m_squad != nullptr ? uint32_t(m_squad->GetEntityID()) : 0u;
        sum += m_routines.GetCheckSum();
        sum += CalculateVector3CheckSum(m_formationOffset);
        sum += CalculateCheckSum(m_illusionExpiryTime);
        sum += m_isIllusion ? 1u : 0u;
        return sum;
    }
}
