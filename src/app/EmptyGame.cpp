// The game library is built from the game folders; this keeps it linkable while they are empty.
