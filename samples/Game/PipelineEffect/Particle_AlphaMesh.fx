// Particle_AlphaMesh: drawn by the device's own shaders.
