// GS_Exhaust: drawn by the device's own shaders.
