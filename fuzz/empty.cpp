// Keeps the fuzz library non-empty.
