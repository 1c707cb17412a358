#pragma once
// Small maths shared by every layer.

constexpr double degToRad = 0.017453292519943295;  // degrees to radians, in double precision
