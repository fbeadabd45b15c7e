#pragma once

#include <string>

// The selected skins as the game shows them. A selection the player does not own (a save
// edited by hand, or written by another build) falls back to the default skin, with a
// warning; the stored selection is left as it is.
namespace SkinOwnership {

// Data::SelectSkin when it is owned (listed, or a member of an owned pack), else "BREAD_01".
std::string SelectedBread();
// Data::SelectFace when it is owned or the default face, else "FACE_01".
std::string SelectedFace();

}  // namespace SkinOwnership
