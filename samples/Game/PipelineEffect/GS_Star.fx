// GS_Star: drawn by the device's own shaders.
