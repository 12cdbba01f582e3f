#pragma once
// The wall clock as the program reads it.

// The minute of the current local time, 0 to 59.
int CurrentLocalMinute();
