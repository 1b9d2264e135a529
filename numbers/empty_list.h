#pragma once
// Shared by the computations that need at least one entered number.

// Raises Exception with the text the window shows when "Oblicz" finds nothing
// entered yet.
void RequireNumbers();
