// GS_Ship: drawn by the device's own shaders.
