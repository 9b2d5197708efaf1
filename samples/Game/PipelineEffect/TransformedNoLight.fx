// TransformedNoLight: drawn by the device's own shaders.
