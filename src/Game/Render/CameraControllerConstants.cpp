/*
 * Moves the camera's tuning constants between their settings file and a CameraControllerConstants
 * object. One table pairs each float's label with its member and the rule its value must meet, and
 * a single template walks that table both to read and to write, so the two directions keep the
 * same order. On reading, a float that breaks its rule is reported and replaced by its default,
 * while the rest of the file is still read. Load builds the path and hands the work to a small
 * adapter, which calls back into Read or Write.
 */
#include "Game/Render/CameraControllerConstants.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/VersionedFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Math.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        using Constants = CameraControllerConstants;

        // What a value must be for the camera to stay finite.
        enum class Rule
        {
            // Any finite number passes, zero and negatives included.
            Finite,
            // A logarithm's base: ln(pc) must be above 0.
            AboveOne,
            // A divisor of elapsed time.
            AboveZero,
        };

        // One float of the file. The member pointer lets the same table serve whichever constants
        // object is being read or written, and the defaults too.
        struct FloatKey
        {
            const char16_t* label;
            float Constants::*member;
            Rule rule;
        };

        // The file's order. The two switches stand between "iconZoomTolerance"
        // and "frontEndHorizontalOffsetPercentage" (BOOL_KEYS_AT).
        constexpr FloatKey FLOAT_KEYS[] = {
            {u"secondsPerZoom", &Constants::secondsPerZoom, Rule::Finite},
            {u"minZoomPowerConstant", &Constants::minZoomPowerConstant, Rule::AboveOne},
            {u"maxZoomPowerConstant", &Constants::maxZoomPowerConstant, Rule::AboveOne},
            {u"zoomMult", &Constants::zoomMult, Rule::Finite},
            {u"slowZoomMult", &Constants::slowZoomMult, Rule::Finite},
            {u"transitionTime", &Constants::transitionTime, Rule::AboveZero},
            {u"transitionSplineExtension", &Constants::transitionSplineExtension, Rule::Finite},
            {u"baseRotationSpeed", &Constants::baseRotationSpeed, Rule::Finite},
            {u"maxRotationSpeed", &Constants::maxRotationSpeed, Rule::Finite},
            {u"rotationDragRate", &Constants::rotationDragRate, Rule::Finite},
            {u"baseStrafeSpeed", &Constants::baseStrafeSpeed, Rule::Finite},
            {u"maxStrafeSpeed", &Constants::maxStrafeSpeed, Rule::Finite},
            {u"strafeDragRate", &Constants::strafeDragRate, Rule::Finite},
            {u"strafeDistanceToTargetScale", &Constants::strafeDistanceToTargetScale, Rule::Finite},
            {u"noFreeRotateMinVerticalAngle", &Constants::noFreeRotateMinVerticalAngle, Rule::Finite},
            {u"noFreeRotateMaxVerticalAngle", &Constants::noFreeRotateMaxVerticalAngle, Rule::Finite},
            {u"noFreeRotateHorizontalSnapBackBaseSpeed", &Constants::noFreeRotateHorizontalSnapBackBaseSpeed,
             Rule::Finite},
            {u"noFreeRotateMinHorizontalSnapBackSpeedMult", &Constants::noFreeRotateMinHorizontalSnapBackSpeedMult,
             Rule::Finite},
            {u"cinematicStartDistMult", &Constants::cinematicStartDistMult, Rule::Finite},
            {u"cinematicStopDistMult", &Constants::cinematicStopDistMult, Rule::Finite},
            {u"shakeMaxDuration", &Constants::shakeMaxDuration, Rule::Finite},
            {u"shakeMinDuration", &Constants::shakeMinDuration, Rule::Finite},
            {u"shakeFrameTime", &Constants::shakeFrameTime, Rule::Finite},
            {u"shake_xtrans", &Constants::shake_xtrans, Rule::Finite},
            {u"shake_ytrans", &Constants::shake_ytrans, Rule::Finite},
            {u"shake_ztrans", &Constants::shake_ztrans, Rule::Finite},
            {u"shake_xrot", &Constants::shake_xrot, Rule::Finite},
            {u"shake_yrot", &Constants::shake_yrot, Rule::Finite},
            {u"shake_zrot", &Constants::shake_zrot, Rule::Finite},
            {u"destabilise_xtrans", &Constants::destabilise_xtrans, Rule::Finite},
            {u"destabilise_ytrans", &Constants::destabilise_ytrans, Rule::Finite},
            {u"destabilise_ztrans", &Constants::destabilise_ztrans, Rule::Finite},
            {u"destabilise_xrot", &Constants::destabilise_xrot, Rule::Finite},
            {u"destabilise_yrot", &Constants::destabilise_yrot, Rule::Finite},
            {u"destabilise_zrot", &Constants::destabilise_zrot, Rule::Finite},
            {u"translationReductionFactorForFighters", &Constants::translationReductionFactorForFighters,
             Rule::Finite},
            {u"defaultRecenteringFactor", &Constants::defaultRecenteringFactor, Rule::Finite},
            {u"entityRecenteringFactor", &Constants::entityRecenteringFactor, Rule::Finite},
            {u"zoomSpeedTargettingThreshold", &Constants::zoomSpeedTargettingThreshold, Rule::Finite},
            {u"gravWellZoomMultiplier", &Constants::gravWellZoomMultiplier, Rule::Finite},
            {u"iconZoomTolerance", &Constants::iconZoomTolerance, Rule::Finite},
            {u"frontEndHorizontalOffsetPercentage", &Constants::frontEndHorizontalOffsetPercentage, Rule::Finite},
            {u"frontEndVerticalOffsetPercentage", &Constants::frontEndVerticalOffsetPercentage, Rule::Finite},
            {u"frontEndVerticalDegreeAngle", &Constants::frontEndVerticalDegreeAngle, Rule::Finite},
            {u"maxDistanceMult", &Constants::maxDistanceMult, Rule::Finite},
            {u"distanceToEntitySnap", &Constants::distanceToEntitySnap, Rule::Finite},
        };
        // Counted from 0 in FLOAT_KEYS: "iconZoomTolerance" is entry 40 and
        // "frontEndHorizontalOffsetPercentage" entry 41, so the switches go just before entry 41.
        // Adding or removing a float above that point means changing this number too.
        constexpr int BOOL_KEYS_AT = 41;
        // The 2 stands for the two switches, which are not in the table. This catches a missing or
        // extra key, but not a wrong order or a stale BOOL_KEYS_AT.
        static_assert(sizeof(FLOAT_KEYS) / sizeof(FLOAT_KEYS[0]) + 2 == Constants::KEY_COUNT);

        // The bounds are exclusive: under AboveOne 1.0 fails, since ln(1) is 0, and under
        // AboveZero 0.0 fails. The finite test is needed beside the comparison because infinity
        // would pass "above 1" by itself; a NaN fails both.
        bool IsSound(float value, Rule rule)
        {
            switch (rule)
            {
            case Rule::AboveOne:
                return Math::IsFinite(value) && value > 1.0f;
            case Rule::AboveZero:
                return Math::IsFinite(value) && value > 0.0f;
            case Rule::Finite:
                break;
            }
            return Math::IsFinite(value);
        }

        // Gives the message for a value IsSound refused. The wording repeats the bounds tested
        // there, so the two switches must change together.
        const char16_t* RuleText(Rule rule)
        {
            switch (rule)
            {
            case Rule::AboveOne:
                return u"The value must be a finite number above 1; the default is used.";
            case Rule::AboveZero:
                return u"The value must be a finite number above 0; the default is used.";
            case Rule::Finite:
                break;
            }
            return u"The value must be a finite number; the default is used.";
        }

        // Ties the versioned file format to the constants' own Read and Write. It keeps only a
        // reference, so the constants must outlive it.
        class ConstantsVersionedFileArchive final : public VersionedFileArchive
        {
        public:
            ConstantsVersionedFileArchive(FileArchiveSystem& archives, const char16_t* fileName,
                                          Constants& constants)
                : VersionedFileArchive(archives, fileName, Constants::FILE_VERSION), m_Constants(constants)
            {
            }

        private:
            // The version number is ignored: whatever version is passed in, the same keys are read
            // in the same order.
            void ReadVersioned(Archive& archive, int) override { m_Constants.Read(archive); }
            void WriteVersioned(Archive& archive) override { m_Constants.Write(archive); }

            Constants& m_Constants;
        };
    }

    // Shared by Read and Write, so a key added to the table is handled in both directions. It is
    // defined here and not in a header, so only this file can instantiate it.
    template <class IO>
    void CameraControllerConstants::Transfer(IO& io)
    {
        // Built once, on the first call, from the class's own initial values. A refused float
        // therefore returns to its built-in default, not to what the object held before the read.
        static const Constants defaults;
        int index = 0;
        for (const FloatKey& key : FLOAT_KEYS)
        {
            // The index is compared before it is incremented, so the switches are transferred
            // ahead of float 41, exactly once per pass.
            if (index++ == BOOL_KEYS_AT)
            {
                io.Bool(u"zoomToCursorLocksOnMovingEntities", zoomToCursorLocksOnMovingEntities);
                io.Bool(u"zoomToCursorSnapsToEntities", zoomToCursorSnapsToEntities);
            }
            float& value = this->*key.member;
            io.Float(key.label, value);
            // Dropped at compile time when writing, so values are written as they stand, without a
            // check.
            if constexpr (IO::IS_READING)
            {
                // The value has already been stored in the member, so a refused one must be
                // overwritten. For example, a "transitionTime" of 0 is read, fails AboveZero, is
                // reported under its label and becomes the default; the loop then goes on to the
                // next key.
                if (!IsSound(value, key.rule))
                {
                    ArchiveValueReport::Report(io.GetArchive(), key.label, RuleText(key.rule));
                    value = defaults.*key.member;
                }
            }
        }
    }

    void CameraControllerConstants::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CameraControllerConstants::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Builds the path anew on each call from the settings directory and FILE_NAME.
    FixedString<260> CameraControllerConstants::GetFileName()
    {
        FixedString<260> path = g_Core.GetDirectoryPath(Directories::Index::Setting);
        const int length = path.GetLength();
        // Adds the separator only if it is not there: "Setting" and "Setting\" both end in one
        // backslash. An empty directory gets none, which leaves a bare relative file name instead
        // of one at the drive's root. The length test also keeps the index from reaching -1.
        if (length > 0 && path.Get()[length - 1] != u'\\')
        {
            String::Append(path, u"\\");
        }
        String::Append(path, FILE_NAME);
        return path;
    }

    // Reads the file into this object and passes on the archive's result.
    bool CameraControllerConstants::Load()
    {
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        // Without an archive system nothing is read and the constants keep their present values.
        if (archives == nullptr)
        {
            return false;
        }
        const FixedString<260> path = GetFileName();
        // The adapter is a temporary that lives until this statement ends; the named path and this
        // object both outlast it.
        return ConstantsVersionedFileArchive(*archives, path.Get(), *this).Load();
    }
}
