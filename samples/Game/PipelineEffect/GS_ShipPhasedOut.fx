// GS_ShipPhasedOut: drawn by the device's own shaders.
