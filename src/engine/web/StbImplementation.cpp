// The desktop links Debian's compiled stb; the web edition compiles the two parts it uses.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
