#pragma once

// The renderer's GL header for the browser: WebGL 2 is OpenGL ES 3.0, which the renderer
// keeps to, so the ES 3.0 header stands in for the desktop function loader.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
