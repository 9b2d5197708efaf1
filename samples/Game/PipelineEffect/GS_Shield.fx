// GS_Shield: drawn by the device's own shaders.
