// GS_ShieldImpact: drawn by the device's own shaders.
