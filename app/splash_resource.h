// The splash picture, written by the packer at build time and compiled into
// the executable.
#pragma once

// Makes it the program resource 20000; false when the resource table is full.
bool RegisterSplashResource();
