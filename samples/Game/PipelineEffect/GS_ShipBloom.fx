// GS_ShipBloom: drawn by the device's own shaders.
