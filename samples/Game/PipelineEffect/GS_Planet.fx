// GS_Planet: drawn by the device's own shaders.
