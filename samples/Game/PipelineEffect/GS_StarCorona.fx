// GS_StarCorona: drawn by the device's own shaders.
