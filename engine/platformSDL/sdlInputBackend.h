#pragma once
// The input backend on SDL: the system keyboard and mouse as buffered devices
// (while one is acquired, SDL's key or mouse events become its records, and the
// mouse is in relative mode), and every SDL joystick as a polled device with its axes, buttons and hat
// switches.
#include "platformSDL/inputBackend.h"

#include <memory>

std::unique_ptr<InputBackend> makeSDLInputBackend();
